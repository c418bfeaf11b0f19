// Text converted between two encodings by their iconv names ("UTF-8", "ISO-8859-1",
// "MACINTOSH", "SHIFT_JIS", ...).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ard {

// text from encoding from to encoding to, the shift state closed at the end; none when
// iconv knows either name not, or the text does not convert (bytes from does not define,
// an incomplete last character, a character to cannot hold). The same name on both
// sides still checks the text.
std::optional<std::string> transcode(std::string_view text, const char* from, const char* to);

}  // namespace ard
