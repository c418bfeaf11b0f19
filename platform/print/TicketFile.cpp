/*
 * Turns a ticket into a property list and back, and moves that list to and from disk as XML.
 * Saving builds the list and hands its XML to an atomic write; loading reads the list and then
 * checks its shape while filling a new ticket. Sub-tickets are not written, so a loaded ticket has
 * none.
 */
#include "platform/print/TicketFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/PropertyList.h"

namespace ard::print {

Value ticketToPropertyList(const Ticket& ticket) {
    auto items = Dictionary::create();
    // Deep copies keep later changes to the list from reaching the ticket's nested values.
    for (const auto& [key, item] : ticket.items()) items->set(key, item.value.deepCopy());
    auto root = Dictionary::create();
    root->set("Items", items);
    root->set("PPDChoices", Value(ticket.ppdDict()).deepCopy());
    return root;
}

// A missing "Items" or "PPDChoices" is accepted and leaves that part empty; a wrong type fails and
// drops the partly filled ticket.
TicketRef ticketFromPropertyList(const Value& plist, std::string_view client, std::string* error) {
    auto fail = [&](const char* msg) -> TicketRef {
        if (error) *error = msg;
        return nullptr;
    };
    auto root = plist.dictionary();
    if (!root) return fail("the root of a ticket file must be a dictionary");
    auto t = Ticket::create();
    if (auto itemsValue = root->get("Items")) {
        auto items = itemsValue->dictionary();
        if (!items) return fail("\"Items\" must be a dictionary");
        // The ticket is new and holds no locked item, so setItem has nothing to refuse and its
        // status is not looked at.
        for (const auto& [k, v] : *items) t->setItem(client, k, v.deepCopy());
    }
    if (auto ppdValue = root->get("PPDChoices")) {
        auto ppd = ppdValue->dictionary();
        if (!ppd) return fail("\"PPDChoices\" must be a dictionary");
        for (const auto& [k, v] : *ppd) {
            if (!v.isString()) return fail("every PPD choice must be a string");
            t->ppdDict()->set(k, v);
        }
    }
    return t;
}

bool saveTicket(const Ticket& ticket, const std::string& path, std::string* error, unsigned mode) {
    file::WriteOptions options;
    options.mode = mode;
    return file::writeAtomically(path, plist::toXml(ticketToPropertyList(ticket)), error, options);
}

TicketRef loadTicket(const std::string& path, std::string_view client, std::string* error) {
    auto r = plist::readFile(path, file::FileKind::ticket);
    if (!r) {
        if (error) *error = r.error;
        return nullptr;
    }
    std::string why;
    auto t = ticketFromPropertyList(*r.value, client, &why);
    // Shape messages do not name the file, so the path is put in front here.
    if (!t && error) *error = path + ": " + why;
    return t;
}

}  // namespace ard::print
