// The PostScript name of a TrueType font (name ID 6 of its 'name' table).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ard {

// The Macintosh Roman record (platform 1, encoding 0) when there is one, else the
// Windows Unicode record (platform 3, encoding 1 or 10) reduced to ASCII; nullopt when
// neither exists, is empty, or holds a character outside printable ASCII. Every read is
// checked against the data.
std::optional<std::string> postScriptNameOf(std::span<const uint8_t> font);

}  // namespace ard
