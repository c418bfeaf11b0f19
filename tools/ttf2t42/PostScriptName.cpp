/*
 * Walks the records of a font's 'name' table once and turns a candidate's raw bytes into ASCII
 * with the decoder for its platform. A Macintosh record that decodes ends the walk at once, while
 * a decoded Windows record is held until the end.
 */
#include "tools/ttf2t42/PostScriptName.h"

#include "platform/core/ByteReader.h"
#include "watermark/TrueTypeToType42.h"

namespace ard {
namespace {

constexpr uint16_t kPostScriptNameId = 6;

// Leaves out the space (0x20) and DEL (0x7F).
bool printableAscii(unsigned c) { return c >= 0x21 && c <= 0x7E; }

// Text of a Macintosh Roman record; nullopt when empty or not printable ASCII.
std::optional<std::string> fromMacRoman(std::string_view bytes) {
    for (char c : bytes)
        if (!printableAscii(uint8_t(c))) return std::nullopt;
    if (bytes.empty()) return std::nullopt;
    return std::string(bytes);
}

// Text of a UTF-16BE record; nullopt when empty, odd or not printable ASCII.
std::optional<std::string> fromUtf16(std::string_view bytes) {
    if (bytes.empty() || bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    for (size_t j = 0; j < bytes.size(); j += 2) {
        // Bytes 01 41 give 0x0141 and are refused, not cut down to 'A'.
        const unsigned code = unsigned(uint8_t(bytes[j])) << 8 | uint8_t(bytes[j + 1]);
        if (!printableAscii(code)) return std::nullopt;
        text.push_back(char(code));
    }
    return text;
}

}  // namespace

std::optional<std::string> postScriptNameOf(std::span<const uint8_t> font) {
    const auto table = find_table("name", font);
    if (!table) return std::nullopt;
    ByteReader whole(font);
    ByteReader name = whole.sub(table->offset, table->length);
    const uint16_t count = name.u16(2);
    const size_t stringsAt = name.u16(4);
    std::optional<std::string> windows;
    for (uint16_t i = 0; i < count && name.ok(); ++i) {
        // The header takes 6 bytes and a record 12, so record 2 starts at 30.
        const size_t rec = 6 + 12 * size_t(i);
        const uint16_t platform = name.u16(rec), encoding = name.u16(rec + 2);
        if (name.u16(rec + 6) != kPostScriptNameId) continue;
        const std::string_view bytes = name.chars(stringsAt + name.u16(rec + 10), name.u16(rec + 8));
        // One matching record that points outside the table fails the lookup, even with a Windows
        // name in hand.
        if (!name.ok()) return std::nullopt;
        if (platform == 1 && encoding == 0) {
            if (auto text = fromMacRoman(bytes)) return text;
        } else if (platform == 3 && (encoding == 1 || encoding == 10) && !windows) {
            // Stays empty after a failed decode, so a later Windows record gets its turn.
            windows = fromUtf16(bytes);
        }
    }
    return name.ok() ? windows : std::nullopt;
}

}  // namespace ard
