// vCard 3.0 and 4.0 import into, and export from, the contact store.
//
// Words: a vCard stream holds cards between BEGIN:VCARD and END:VCARD; each card is made
// of content lines "[group.]NAME[;PARAM=VALUE...]:VALUE", folded onto several physical
// lines by a line break followed by a blank (unfolding joins them again). Text values
// escape "\n", "\\", "\," and "\;". A "group card" (KIND:group) names a group and its
// members; CATEGORIES on a person names the groups it belongs to.
//
// What the store does not model (addresses, birthdays, notes, ...) is kept verbatim and
// written back on export.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/addressbook/ContactStore.h"

namespace ard::addressbook {

enum class VCardVersion { V3, V4 };

// Limits of one card; a card over them is skipped and reported.
inline constexpr std::size_t kMaxVCardLineBytes = 16u << 20;
inline constexpr std::size_t kMaxVCardProperties = 10000;
inline constexpr std::size_t kMaxVCardUidBytes = 255;

struct ParsedGroup {
    std::string uid;  // empty: none given
    std::string name;
    std::vector<std::string> memberUids;
};

struct ParsedVCards {
    struct Card {
        Person person;
        std::vector<std::string> categories;
        bool uidGiven = false;  // false: the card had no usable UID and got a new one
    };
    std::vector<Card> persons;
    std::vector<ParsedGroup> groups;
    std::vector<std::string> problems;  // "line N: why", one per skipped card
};

// Parses a stream; nullopt when the text is not a vCard stream at all (its first line
// that is not blank is not BEGIN:VCARD). Persons without a usable UID (missing, longer
// than 255 bytes, or repeated in the stream) get a new one.
std::optional<ParsedVCards> parseVCards(std::string_view text);

struct ImportReport {
    int added = 0;
    int updated = 0;
    int groups = 0;
    std::vector<std::string> problems;
};

// Adds the stream's persons and groups to the store and saves, in one transaction: a
// person whose UID the book knows is updated; groups are matched by UID, else by name.
// false with error set when the text is not a vCard stream or the save fails; the book
// is then unchanged.
bool importVCards(ContactStore& store, std::string_view text, ImportReport& report, std::string* error = nullptr);

// The whole book as a vCard stream (CRLF line ends, folded at 75 octets, never inside a
// UTF-8 sequence): persons in the order added, then the groups as group cards.
std::string exportVCards(const ContactStore& store, VCardVersion version);
std::string exportVCards(const std::vector<Person>& persons, const std::vector<Group>& groups, VCardVersion version);

}  // namespace ard::addressbook
