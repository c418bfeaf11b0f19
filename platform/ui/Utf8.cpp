/*
 * Steps through UTF-8 one character at a time. The counting, offset, splitting and decoding
 * functions share charLength, so they agree on character boundaries even across malformed bytes.
 */
#include "platform/ui/Utf8.h"

namespace ard::ui {

namespace {
// Length in bytes of the character starting at s[i]; 1 for malformed input.
std::size_t charLength(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // n is 0 for a stray continuation byte. Callers keep i below s.size(), so the subtraction
    // cannot wrap; a truncated sequence counts byte by byte.
    if (n == 0 || n > s.size() - i) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) ++n;
    return n;
}

std::size_t utf8Offset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < index; ++n) i += charLength(s, i);
    return i;
}

std::vector<std::string> utf8Characters(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = charLength(s, i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

char32_t utf8First(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t n = charLength(s, 0);
    auto c = static_cast<unsigned char>(s[0]);
    if (n == 1) return c < 0x80 ? char32_t(c) : char32_t(0xFFFD);
    // The mask keeps the lead byte's payload: E2 82 AC has n = 3, mask 0x0F, and yields 0x2, 0x82,
    // then 0x20AC.
    char32_t cp = c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

}  // namespace ard::ui
