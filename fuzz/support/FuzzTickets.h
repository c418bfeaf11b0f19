// Print-settings tickets made of a fuzz target's input bytes, the way outside input reaches
// the panels: a whole ticket property list (--ticket-in, saved settings), or one dictionary
// whose entries are the ticket's items.
#pragma once
#include <string_view>

#include "platform/core/Value.h"
#include "platform/print/Ticket.h"

namespace ard::fuzz {

// The ticket a ticket property list holds (items and PPD choices); null when the bytes are
// no property list or no ticket.
print::TicketRef TicketFromBytes(std::string_view bytes);

// A ticket whose items (client "fuzz") are the entries of the property-list dictionary in
// bytes; empty when the bytes are no dictionary.
print::TicketRef TicketOfItems(std::string_view bytes);
print::TicketRef TicketOfItems(const Dictionary& items);

}  // namespace ard::fuzz
