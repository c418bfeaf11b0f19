// A ticket handed in with --ticket-in is held to what a person could enter in the dialog:
// copies from 1 to kMaxCopies, a page range that starts at page 1 or later and does not
// run backwards, a page list in CUPS's syntax, and only PPD choices the printer's PPD has.
#pragma once
#include <string>
#include <vector>

#include "host/PrinterDescription.h"
#include "platform/print/Ticket.h"

namespace ard::host {

// Empty when the ticket may be used; else what is refused, naming the item and its value.
// PPD choices the printer's PPD lacks are removed from the ticket and listed in dropped
// ("KEYWORD=CHOICE").
std::string checkTicketIn(print::Ticket& ticket, const PrinterDescription& printer, std::vector<std::string>& dropped);

// The one line that names the dropped choices: "dropped the PPD choices the printer's PPD
// lacks: KEYWORD=CHOICE, ...".
std::string describeDropped(const std::vector<std::string>& dropped);

}  // namespace ard::host
