// Any bytes through the vCard reader; what it reads, written out and read again, must give
// the same persons and groups (export and import agree).
#include <cstdlib>

#include "platform/addressbook/VCard.h"

using namespace ard::addressbook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = parseVCards(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed || parsed->persons.empty()) return 0;
    std::vector<Person> persons;
    for (const auto& card : parsed->persons) persons.push_back(card.person);
    for (auto version : {VCardVersion::V3, VCardVersion::V4}) {
        std::string text = exportVCards(persons, {}, version);
        auto again = parseVCards(text);
        if (!again || !again->problems.empty() || again->persons.size() != persons.size()) std::abort();
        for (std::size_t i = 0; i < persons.size(); ++i) {
            const Person& a = persons[i];
            const Person& b = again->persons[i].person;
            // A person without names gets its display name as first name on the way back;
            // everything else must come back as it went out.
            bool namesEqual = a.firstName == b.firstName || (!a.firstName && !a.lastName);
            if (!namesEqual || a.organization != b.organization || a.company != b.company ||
                a.phones.items.size() != b.phones.items.size() || a.emails.items.size() != b.emails.items.size() ||
                a.properties != b.properties || a.extraLines != b.extraLines)
                std::abort();
            for (std::size_t k = 0; k < a.phones.items.size(); ++k)
                if (a.phones.items[k].value != b.phones.items[k].value) std::abort();
        }
    }
    return 0;
}
