/*
 * Reads a converted program back and collects every departure of its sfnts strings from the font's
 * bytes or from the rules for breaking them. The allowed break points are worked out here from the
 * font alone, without asking the converter. A first pass decodes the hex strings and checks the
 * line feeds; a second walks the decoded strings with a running font offset and checks padding,
 * length, content and where each one ends. Text that cannot be decoded ends the check early. An
 * empty problem list means the program passed, and the counts returned with it let tests demand a
 * minimum of strings or forced cuts.
 */
#include "tests/watermark/Type42Structure.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/core/ByteReader.h"

namespace ard::test {
namespace {

// Font bytes per string: with the zero pad byte this makes 65535, the longest string PostScript
// allows.
constexpr uint64_t kMaxData = 65534;

// Offsets where a string may end, read straight from the directory, 'head' and 'loca'.
std::set<uint64_t> breakPoints(std::span<const uint8_t> font) {
    ByteReader r(font);
    std::set<uint64_t> points;
    const uint16_t numTables = r.u16(4);
    uint64_t glyf = 0, loca = 0, locaLength = 0, head = 0;
    bool haveGlyf = false, haveLoca = false, haveHead = false, haveMaxp = false;
    uint64_t maxp = 0;
    // Also stops once a read has failed, so a table count larger than the data does not keep the
    // loop going.
    for (uint16_t i = 0; i < numTables && r.ok(); ++i) {
        const size_t rec = 12 + 16 * size_t(i);
        const std::string_view tag = r.chars(rec, 4);
        const uint32_t offset = r.u32(rec + 8), length = r.u32(rec + 12);
        // Every record counts as a break point, even a repeated tag whose later record is ignored
        // below.
        points.insert(offset);
        // The converter uses the first record of each tag.
        if (tag == "glyf" && !haveGlyf) glyf = offset, haveGlyf = true;
        if (tag == "loca" && !haveLoca) loca = offset, locaLength = length, haveLoca = true;
        if (tag == "head" && !haveHead) head = offset, haveHead = true;
        if (tag == "maxp" && !haveMaxp) maxp = offset, haveMaxp = true;
    }
    // Without these tables no glyph start can be located, so only the table starts remain.
    if (!haveGlyf || !haveHead || !haveMaxp) return points;
    const uint16_t numGlyphs = r.u16(maxp + 4);
    const int16_t format = r.s16(head + 50);
    if (format != 0 && format != 1) {
        if (numGlyphs > 0) points.insert(glyf);
        return points;
    }
    if (!haveLoca) return points;
    // Stops before the extra last entry of 'loca', which marks the end of the glyph data and not a
    // glyph start.
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        const uint64_t entry = loca + (format == 0 ? 2 : 4) * uint64_t(g);
        // An entry must lie wholly inside the table; the sums are 64-bit, so a huge offset or
        // length cannot wrap.
        if (entry + (format == 0 ? 2 : 4) > loca + locaLength) break;
        // The short format stores half the offset: 50 means byte 100, which is a break point,
        // while 51 means 102, which is not a multiple of 4.
        const uint64_t off = format == 0 ? uint64_t(r.u16(entry)) * 2 : r.u32(entry);
        if (off % 4 == 0) points.insert(glyf + off);
    }
    return points;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not what the converter writes
}

}  // namespace

Type42Structure checkType42Structure(std::span<const uint8_t> font, std::string_view program) {
    Type42Structure result;
    auto problem = [&](std::string text) {
        // The cap keeps one early slip, which can upset everything after it, from flooding the
        // test log.
        if (result.problems.size() < 20) result.problems.push_back(std::move(text));
    };

    const std::string_view open = "/sfnts [\n";
    const size_t first = program.find(open);
    if (first == std::string_view::npos || program.find(open, first + 1) != std::string_view::npos) {
        problem("no single /sfnts array");
        return result;
    }
    size_t at = first + open.size();
    std::vector<std::string> strings;
    while (at < program.size() && program[at] == '<') {
        const size_t close = program.find('>', at);
        if (close == std::string_view::npos) {
            problem("unterminated string");
            return result;
        }
        // Font offset of this string's first byte: the sizes of the earlier strings without their
        // pads. Earlier strings of 65535 and 1001 bytes give 65534 + 1000 = 66534.
        const uint64_t start = [&] {
            uint64_t n = 0;
            for (const std::string& s : strings) n += s.size() - 1;
            return n;
        }();
        const uint64_t k = strings.size();
        // Bytes as hex pairs, each maybe followed by a line feed.
        std::string bytes;
        std::vector<bool> lineFeedAfter;
        for (size_t i = at + 1; i < close; i += 2) {
            const int hi = hexValue(program[i]);
            // An odd number of digits leaves no partner for the last one and is reported as a bad
            // character.
            const int lo = i + 1 < close ? hexValue(program[i + 1]) : -1;
            if (hi < 0 || lo < 0) {
                problem("string " + std::to_string(k) + ": bad character at " + std::to_string(i));
                return result;
            }
            bytes.push_back(char(hi << 4 | lo));
            const bool lineFeed = i + 2 < close && program[i + 2] == '\n';
            lineFeedAfter.push_back(lineFeed);
            // Steps over the line feed in addition to the two digits, so a second one in a row is
            // read as a digit and rejected.
            if (lineFeed) ++i;
        }
        // A line feed follows data byte p exactly when (p + 2k) % 30 == 29; none follows the pad.
        for (size_t j = 0; j < bytes.size(); ++j) {
            const bool pad = j + 1 == bytes.size();
            // In string 0 the breaks follow offsets 29, 59 and so on. In string 1, starting at
            // 65534, the first follows 65547, since 65547 + 2 leaves 29 when divided by 30.
            const bool wanted = !pad && (start + j + 2 * k) % 30 == 29;
            if (lineFeedAfter[j] != wanted)
                problem("string " + std::to_string(k) + ": line feed rule broken after offset " +
                        std::to_string(start + j));
        }
        strings.push_back(std::move(bytes));
        at = close + 1;
    }
    if (program.substr(at, 6) != "] def\n") problem("sfnts array not closed by \"] def\"");

    result.strings = strings.size();
    const std::set<uint64_t> points = breakPoints(font);
    uint64_t start = 0;
    for (size_t k = 0; k < strings.size(); ++k) {
        const std::string& s = strings[k];
        const std::string name = "string " + std::to_string(k);
        if (s.empty() || s.back() != '\0') {
            problem(name + ": no zero pad byte");
            continue;
        }
        const uint64_t data = s.size() - 1;
        if (s.size() > 65535) problem(name + ": longer than 65535 bytes");
        // The odd total means an even number of font bytes plus the pad; only a string that
        // reaches the end of the font may differ.
        if (s.size() % 2 == 0 && start + data < font.size()) problem(name + ": even length");
        // The range test comes first, so memcmp cannot read past the font.
        if (start + data > font.size() ||
            std::memcmp(s.data(), font.data() + start, data) != 0)
            problem(name + ": bytes differ from the font");
        const uint64_t end = start + data;
        const bool last = k + 1 == strings.size();
        if (last) {
            if (end != font.size()) problem("strings end before the font does");
        } else {
            // A rest of 65533 bytes or less must not be split again.
            if (font.size() - start <= kMaxData - 1) problem(name + ": could have been the last string");
            // The latest break point within reach must be the end; without one, a cut at 65534.
            auto reach = points.upper_bound(start + kMaxData);
            // The point must lie beyond the start, or the string would be empty. With points at 0,
            // 60000 and 70000, a string from 0 must end at 60000; without the 60000 it is cut at
            // 65534 and counted as mended.
            const bool haveBreak = reach != points.begin() && *std::prev(reach) > start;
            if (haveBreak && end != *std::prev(reach))
                problem(name + ": ends at " + std::to_string(end) + ", not at the last break point " +
                        std::to_string(*std::prev(reach)));
            if (!haveBreak && data != kMaxData) problem(name + ": cut without reason at " + std::to_string(end));
            if (!haveBreak) ++result.mendedCuts;
        }
        start = end;
    }
    if (strings.empty() && !font.empty()) problem("no sfnts strings");
    return result;
}

}  // namespace ard::test
