/*
 * Parses input bytes as a property list, then either reads the whole as a ticket or copies a
 * dictionary's entries into a fresh one. The byte form of TicketOfItems ends in the dictionary
 * form, so both set items under the same client.
 */
#include "fuzz/support/FuzzTickets.h"

#include "platform/core/PropertyList.h"
#include "platform/print/TicketFile.h"

namespace ard::fuzz {

namespace {
constexpr const char* kClient = "fuzz";
}  // namespace

print::TicketRef TicketFromBytes(std::string_view bytes) {
    auto parsed = plist::parse(bytes);
    if (!parsed.value) return nullptr;
    std::string error;
    return print::ticketFromPropertyList(*parsed.value, kClient, &error);
}

print::TicketRef TicketOfItems(std::string_view bytes) {
    auto parsed = plist::parse(bytes);
    if (!parsed.value || !parsed.value->dictionary()) return print::Ticket::create();
    return TicketOfItems(*parsed.value->dictionary());
}

print::TicketRef TicketOfItems(const Dictionary& items) {
    auto ticket = print::Ticket::create();
    for (const auto& [key, value] : items) ticket->setItem(kClient, key, value);
    return ticket;
}

}  // namespace ard::fuzz
