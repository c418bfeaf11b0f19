// Text in the model is UTF-8; lengths and selections count characters (code points).
// Bytes that are not valid UTF-8 count as one character each.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ard::ui {

std::size_t utf8Length(std::string_view s);
// Byte offset of character index (clamped to the end).
std::size_t utf8Offset(std::string_view s, std::size_t index);
// The characters of s, one string each.
std::vector<std::string> utf8Characters(std::string_view s);
// The code point of the first character (U+FFFD for a malformed byte).
char32_t utf8First(std::string_view s);

}  // namespace ard::ui
