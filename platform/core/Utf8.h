// UTF-8, the text form inside this code. Lengths and selections count characters (code
// points); bytes that are not valid UTF-8 count as one character each. A sequence with a
// lead byte and the right number of continuation bytes is one character even when it is
// not well-formed (an overlong form, a surrogate, past U+10FFFF); utf8Valid and
// Utf8Char::wellFormed tell those apart.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ard {

// One character read from a text.
struct Utf8Char {
    char32_t codePoint;  // U+FFFD for a malformed byte; the bits as encoded otherwise
    std::size_t length;  // bytes taken, at least 1 (1 for a malformed byte)
    bool wellFormed;     // the shortest form of a scalar value
};

// The character at byte offset i (i < s.size()).
Utf8Char utf8Decode(std::string_view s, std::size_t i);

// Whether s is well-formed UTF-8 throughout (no overlongs, surrogates or values past
// U+10FFFF).
bool utf8Valid(std::string_view s);

std::size_t utf8Length(std::string_view s);
// Byte offset of character index (clamped to the end).
std::size_t utf8Offset(std::string_view s, std::size_t index);
// The characters of s, one string each.
std::vector<std::string> utf8Characters(std::string_view s);
// The code point of the first character (U+FFFD for a malformed byte), 0 for "".
char32_t utf8First(std::string_view s);

// Appends the UTF-8 form of codePoint; a surrogate or a value past U+10FFFF appends U+FFFD.
void utf8Append(std::string& out, char32_t codePoint);

}  // namespace ard
