// The last-used settings of a queue: the ticket of the last job the dialog printed on it,
// in printdialog/last-used/QUEUE.plist of the per-user preferences folder (SavedSettings.h),
// and where the next dialog for that queue starts (unless --fresh).
#pragma once
#include <ostream>
#include <string>

#include "host/PrinterDescription.h"
#include "platform/print/Ticket.h"

namespace ard::host {

// The file of queue's last-used settings; empty when there is no preferences folder or
// the queue's name cannot be a file name.
std::string lastUsedPath(const std::string& queue, bool createFolder = false);

// Stores the printed ticket, without its secrets, as queue's last-used settings. false
// with a message naming the file.
bool rememberLastUsed(const std::string& queue, const print::Ticket& printed, std::string& error);

// Replaces ticket's items and PPD choices with queue's last-used settings, held to the
// printer. true when they were used. A file that cannot be read is kept aside (one line);
// settings that cannot be used, and PPD choices the printer lacks, get one line on err.
bool restoreLastUsed(const std::string& queue, const PrinterDescription& printer, print::Ticket& ticket,
                     std::ostream& err);

}  // namespace ard::host
