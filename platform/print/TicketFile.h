// A print-settings ticket as an XML property list: root key "Items" maps each item key
// to its plain value and "PPDChoices" maps PPD keyword to choice. Client identifiers and
// locks are not stored. This is how a job's settings are handed on.
#pragma once
#include <string>

#include "platform/print/Ticket.h"

namespace ard::print {

Value ticketToPropertyList(const Ticket& ticket);
// Fills a new ticket from a property list; nullptr with error when the shape is wrong.
TicketRef ticketFromPropertyList(const Value& plist, std::string_view client, std::string* error);

// Writes the ticket to path (replacing it whole); mode is the new file's permissions.
bool saveTicket(const Ticket& ticket, const std::string& path, std::string* error, unsigned mode = 0644);
TicketRef loadTicket(const std::string& path, std::string_view client, std::string* error);

}  // namespace ard::print
