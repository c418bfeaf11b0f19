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
// in the slots and creates a cover for each option whose current choice (or, when the
// ticket has none, the current PPD's default) names a tray: built from its dictionary in
// the ticket when there is one, else with default settings, and with that tray as its
// source; with booklet layout on the back cover is a copy of the front cover. Returns the
// ticket's status; -50 without a ticket.
OSStatus SyncCovers(const print::TicketRef& ticket, int direction, std::unique_ptr<Cover>& front,
                    std::unique_ptr<Cover>& back);

}  // namespace ard
