/*
 * Reads and writes UTF-8 one character at a time. The reading functions step through the text by
 * the length utf8Decode reports, which is at least 1, so their loops end on malformed bytes too.
 * Only utf8Valid looks at wellFormed; the others accept whatever was decoded.
 */
#include "platform/core/Utf8.h"

namespace ard {

Utf8Char utf8Decode(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or a byte from
    // 0xF8 up.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 1) return {c, 1, true};
    // A sequence cut off by the end gives up one byte only: a final E2 82 counts as two
    // characters.
    if (n == 0 || n > s.size() - i) return {0xFFFD, 1, false};
    // Keeps the payload bits of the lead byte: for E2, n is 3, the mask is 0x0F and 2 remains.
    char32_t cp = c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return {0xFFFD, 1, false};
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length, indexed by n. C0 80 decodes to 0, below 0x80, so
    // it is overlong.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool wellFormed = cp >= kShortest[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    return {cp, n, wellFormed};
}

bool utf8Valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = utf8Decode(s, i);
        if (!c.wellFormed) return false;
        i += c.length;
    }
    return true;
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8Decode(s, i).length) ++n;
    return n;
}

std::size_t utf8Offset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < index; ++n) i += utf8Decode(s, i).length;
    return i;
}

std::vector<std::string> utf8Characters(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Decode(s, i).length;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

char32_t utf8First(std::string_view s) { return s.empty() ? 0 : utf8Decode(s, 0).codePoint; }

void utf8Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace ard
