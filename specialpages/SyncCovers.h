// Keeps the job's two covers in step with the print-settings ticket: the cover
// dictionaries, and the PPD options that name each cover's tray.
#pragma once
#include <memory>

#include "platform/core/Status.h"
#include "platform/print/Ticket.h"
#include "specialpages/Cover.h"

namespace ard {

enum CoverSyncDirection : int {
    kCoverSyncWrite = 0,  // covers to ticket
    kCoverSyncRead = 1,   // ticket to covers
};

// Writing stores each present cover's dictionary and sets its tray option from its stock
// source (the back cover's tray is left alone while booklet layout is on); an absent
// cover sets its option to "None" and removes its key. Reading destroys the covers held
// in the slots and creates a default cover for each option whose current choice (or, when
// the ticket has none, the current PPD's default) names a tray, with that tray as source; with booklet layout on the back cover is a copy of the front cover.
// The cover dictionaries are not read back. Returns the ticket's status; -50 without a
// ticket.
OSStatus SyncCovers(const print::TicketRef& ticket, int direction, std::unique_ptr<Cover>& front,
                    std::unique_ptr<Cover>& back);

}  // namespace ard
