// TrueType to Type 42 conversion: validates the font, plans the whole program (glyph
// names, encoding, sfnts string boundaries), then writes it in one pass.
//
// Terms: a "break point" is a file offset at which an sfnts string may end (a table
// start, or a glyph start inside 'glyf'); "loca" holds each glyph's offset in 'glyf'.
#include "watermark/TrueTypeToType42.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/ByteReader.h"
#include "watermark/Type42GlyphNames.h"

namespace ard {
namespace {

constexpr uint32_t kHeadMagic = 0x5F0F3CF5;
constexpr uint32_t kPostVersion2 = 0x00020000;
constexpr size_t kMaxFontNameBytes = 511;
// Font bytes per sfnts string; with the pad byte a string stays within 65535 bytes.
constexpr uint64_t kMaxStringData = 65534;
constexpr uint64_t kBytesPerLine = 30;
constexpr size_t kDirectoryRecordSize = 16;

// Bytes that end a PostScript name token or make it unreadable: white space, control
// characters and the delimiters ( ) < > [ ] { } / %.
constexpr std::array<bool, 256> kBreaksName = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c <= 0x20; ++c) table[c] = true;
    table[0x7F] = true;
    for (char c : std::string_view("()<>[]{}/%")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// True when `/` followed by `name` reads back as exactly that one name.
bool isPostScriptName(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return kBreaksName[static_cast<unsigned char>(c)]; });
}

// One sfnts string: the font bytes [start, end).
struct Piece {
    uint64_t start;
    uint64_t end;
};

// Everything the program is written from, gathered and checked before any output.
struct Type42Plan {
    int32_t headVersion = 0;
    int32_t fontRevision = 0;
    uint32_t minMemType42 = 0;
    uint32_t maxMemType42 = 0;
    std::array<int32_t, 4> bbox{};  // 16.16, already divided by unitsPerEm
    uint16_t numGlyphs = 0;
    bool hasGlyphNames = false;  // version 2.0 'post'
    std::vector<std::string_view> glyphNames;
    bool onlyNamedGlyphs = false;  // CharStrings lists only glyphs with a name (subsets)
    std::array<std::string_view, 256> encoding{};
    std::vector<Piece> pieces;
};

// Glyph names of a version 2.0 'post' table (the caller has checked the glyph count).
Type42Status readGlyphNames(ByteReader post, uint16_t numGlyphs, std::vector<std::string_view>& names) {
    const size_t indexStart = 34;
    if (!post.contains(indexStart, size_t(numGlyphs) * 2)) return Type42Status::malformed;

    // The custom names: length-prefixed strings after the index array. A string cut off
    // by the end of the table is not one; it only matters when a glyph refers to it.
    std::vector<std::string_view> custom;
    for (size_t p = indexStart + size_t(numGlyphs) * 2; p < post.size();) {
        const size_t len = post.u8(p);
        if (!post.contains(p + 1, len)) break;
        custom.push_back(post.chars(p + 1, len));
        p += 1 + len;
    }

    names.resize(numGlyphs);
    for (uint16_t i = 0; i < numGlyphs; ++i) {
        const uint16_t n = post.u16(indexStart + 2 * size_t(i));
        if (n < macGlyphEncoding.size()) {
            names[i] = macGlyphEncoding[n];
            continue;
        }
        if (size_t(n - macGlyphEncoding.size()) >= custom.size()) return Type42Status::malformed;
        names[i] = custom[n - macGlyphEncoding.size()];
        if (!isPostScriptName(names[i])) return Type42Status::badGlyphName;
    }
    return post.ok() ? Type42Status::ok : Type42Status::malformed;
}

// A set of at most 512 glyph names (the encoding's entries), with a cheap hash: it is
// asked once or twice for every glyph of the font.
class NameSet {
public:
    bool contains(std::string_view name) const {
        for (size_t i = hash(name) & kMask;; i = (i + 1) & kMask) {
            if (!used_[i]) return false;
            if (slots_[i] == name) return true;
        }
    }
    void insert(std::string_view name) {
        size_t i = hash(name) & kMask;
        for (; used_[i]; i = (i + 1) & kMask)
            if (slots_[i] == name) return;
        slots_[i] = name;
        used_[i] = true;
    }

private:
    static constexpr size_t kMask = 1023;  // twice the most names ever held
    static size_t hash(std::string_view s) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return size_t(h ^ (h >> 29));
    }
    std::array<std::string_view, kMask + 1> slots_{};
    std::array<bool, kMask + 1> used_{};
};

// The 256-entry encoding: StandardEncoding, codes whose name no glyph has taken over by
// glyph 0's name, then every glyph not yet encoded placed at the first free code >= 32.
void buildEncoding(Type42Plan& plan) {
    plan.encoding = StandardEncodings;
    if (!plan.hasGlyphNames || plan.numGlyphs == 0) return;

    NameSet wanted, present;
    for (std::string_view name : StandardEncodings) wanted.insert(name);
    for (std::string_view name : plan.glyphNames) {
        if (wanted.contains(name)) present.insert(name);
    }
    for (std::string_view& entry : plan.encoding) {
        if (!present.contains(entry)) entry = plan.glyphNames[0];
    }

    NameSet encoded;
    for (std::string_view name : plan.encoding) encoded.insert(name);
    size_t freeCode = 32;
    for (std::string_view name : plan.glyphNames) {
        if (encoded.contains(name)) continue;
        while (freeCode < plan.encoding.size() && plan.encoding[freeCode] != ".notdef") ++freeCode;
        if (freeCode == plan.encoding.size()) break;  // no free code: the rest stay unencoded
        plan.encoding[freeCode] = name;
        encoded.insert(name);
    }
}

// Splits the file into sfnts strings. Each string ends at the last break point within
// kMaxStringData bytes of its start; where there is none (a table other than 'glyf'
// larger than that), it is cut at exactly kMaxStringData bytes, an even length, so
// the program stays complete and every interpreter reads the same bytes.
// `breaks` is sorted.
std::vector<Piece> planPieces(uint64_t fileLength, const std::vector<uint64_t>& breaks) {
    std::vector<Piece> pieces;
    uint64_t start = 0;
    while (start < fileLength) {
        uint64_t end = start;
        if (fileLength - start <= kMaxStringData - 1) {
            end = fileLength;
        } else {
            auto it = std::upper_bound(breaks.begin(), breaks.end(), start + kMaxStringData);
            if (it != breaks.begin() && *(it - 1) > start) end = *(it - 1);
            if (end == start) end = start + kMaxStringData;
        }
        pieces.push_back({start, end});
        start = end;
    }
    return pieces;
}

// Table starts, and each glyph start whose loca offset is a multiple of 4 (only those
// are safe string ends for every interpreter), sorted. Only the order of the few table
// starts is unknown; glyph starts nearly always come in file order already.
// Glyph starts inside 'glyf' that may end a string, in glyph order.
Type42Status collectGlyphStarts(ByteReader& font, const Type42Plan& plan, int16_t indexToLocFormat,
                                std::span<const uint8_t> data, std::vector<uint64_t>& starts) {
    const auto glyf = find_table("glyf", data);
    if (!glyf) return Type42Status::ok;
    if (indexToLocFormat != 0 && indexToLocFormat != 1) {
        if (plan.numGlyphs > 0) starts.push_back(glyf->offset);
        return Type42Status::ok;
    }
    const auto loca = find_table("loca", data);
    if (!loca) return Type42Status::ok;
    ByteReader locaReader = font.sub(loca->offset, loca->length);
    starts.reserve(plan.numGlyphs);
    for (uint32_t i = 0; i < plan.numGlyphs; ++i) {
        const uint64_t offset = indexToLocFormat == 0 ? uint64_t(locaReader.u16(2 * i)) * 2 : locaReader.u32(4 * i);
        if (offset % 4 == 0) starts.push_back(glyf->offset + offset);
    }
    return font.ok() && locaReader.ok() ? Type42Status::ok : Type42Status::malformed;
}

// Every offset at which a string may end, sorted: table starts, and glyph starts whose
// loca offset is a multiple of 4 (only those are safe string ends for every
// interpreter). Glyph starts nearly always come in file order already.
Type42Status collectBreaks(ByteReader& font, const Type42Plan& plan, int16_t indexToLocFormat,
                           std::span<const uint8_t> data, std::vector<uint64_t>& breaks) {
    std::vector<uint64_t> glyphStarts;
    if (auto status = collectGlyphStarts(font, plan, indexToLocFormat, data, glyphStarts); status != Type42Status::ok)
        return status;
    if (!std::is_sorted(glyphStarts.begin(), glyphStarts.end())) std::sort(glyphStarts.begin(), glyphStarts.end());

    const uint16_t numTables = font.u16(4);
    std::vector<uint64_t> tableStarts;
    for (uint16_t i = 0; i < numTables; ++i) tableStarts.push_back(font.u32(12 + kDirectoryRecordSize * i + 8));
    std::sort(tableStarts.begin(), tableStarts.end());

    breaks.resize(tableStarts.size() + glyphStarts.size());
    std::merge(tableStarts.begin(), tableStarts.end(), glyphStarts.begin(), glyphStarts.end(), breaks.begin());
    return font.ok() ? Type42Status::ok : Type42Status::malformed;
}

Type42Status planProgram(std::span<const uint8_t> data, Type42Plan& plan) {
    ByteReader font(data);
    if (!font.contains(12, kDirectoryRecordSize * font.u16(4)) || !font.ok()) return Type42Status::malformed;
    const auto maxp = find_table("maxp", data);
    const auto head = find_table("head", data);
    const auto post = find_table("post", data);
    const auto name = find_table("name", data);
    if (!maxp || !head || !post || !name) {
        std::fputs("DEBUG: Malformed TrueType file - missing vital table.\n", stderr);
        return Type42Status::missingTable;
    }
    ByteReader maxpReader = font.sub(maxp->offset, maxp->length);
    ByteReader headReader = font.sub(head->offset, head->length);
    ByteReader postReader = font.sub(post->offset, post->length);
    ByteReader nameReader = font.sub(name->offset, name->length);
    if (!font.ok()) return Type42Status::malformed;

    plan.numGlyphs = maxpReader.u16(4);
    const uint32_t magic = headReader.u32(12);
    plan.headVersion = headReader.s32(0);
    plan.fontRevision = headReader.s32(4);
    const uint16_t unitsPerEm = headReader.u16(18);
    for (size_t i = 0; i < 4; ++i) plan.bbox[i] = headReader.s16(36 + 2 * i);
    const int16_t indexToLocFormat = headReader.s16(50);
    if (!maxpReader.ok() || !headReader.ok()) return Type42Status::malformed;
    if (magic != kHeadMagic) {
        std::fputs("DEBUG: Malformed TrueType file - Bad magic number\n", stderr);
        return Type42Status::badMagic;
    }
    // The bounding box is divided by unitsPerEm; a font without one cannot be scaled.
    if (unitsPerEm == 0) return Type42Status::malformed;
    for (int32_t& v : plan.bbox) v = v * 65536 / int32_t(unitsPerEm);

    const uint32_t postVersion = postReader.u32(0);
    plan.minMemType42 = postReader.u32(16);
    plan.maxMemType42 = postReader.u32(20);
    if (!postReader.ok()) return Type42Status::malformed;
    plan.hasGlyphNames = postVersion == kPostVersion2;
    if (plan.hasGlyphNames) {
        const uint16_t postGlyphs = postReader.u16(32);
        if (!postReader.ok()) return Type42Status::malformed;
        if (postGlyphs != plan.numGlyphs) return Type42Status::glyphCountMismatch;
        if (auto status = readGlyphNames(postReader, plan.numGlyphs, plan.glyphNames); status != Type42Status::ok)
            return status;
    }

    const uint16_t nameFormat = nameReader.u16(0);
    if (!nameReader.ok()) return Type42Status::malformed;
    if (nameFormat != 0) return Type42Status::unsupportedName;

    buildEncoding(plan);

    std::vector<uint64_t> breaks;
    if (auto status = collectBreaks(font, plan, indexToLocFormat, data, breaks); status != Type42Status::ok)
        return status;
    plan.pieces = planPieces(data.size(), breaks);
    return Type42Status::ok;
}

// The hexadecimal digits of every byte value, two characters per byte.
constexpr std::array<char, 512> kHexDigits = [] {
    std::array<char, 512> table{};
    constexpr char digits[] = "0123456789ABCDEF";
    for (size_t b = 0; b < 256; ++b) {
        table[2 * b] = digits[b >> 4];
        table[2 * b + 1] = digits[b & 15];
    }
    return table;
}();

#if defined(__SSE2__)
// 16 bytes as 32 hexadecimal digits: each nibble n becomes '0' + n, plus 7 when n > 9.
inline void hex16(const uint8_t* in, char* out) {
    const __m128i nibbleMask = _mm_set1_epi8(0x0F);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibbleMask);
    const __m128i low = _mm_and_si128(v, nibbleMask);
    const auto digits = [](__m128i n) {
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
        return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letter);
    };
    const __m128i h = digits(high), l = digits(low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(h, l));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(h, l));
}
#endif

// One whole line: 30 bytes as 60 digits.
inline void hexLine(const uint8_t* in, char* out) {
#if defined(__SSE2__)
    // Bytes 0-15 and 14-29; the two overlapping digits pairs are written twice, equally.
    hex16(in, out);
    hex16(in + 14, out + 28);
#else
    for (size_t j = 0; j < kBytesPerLine; ++j) std::memcpy(out + 2 * j, &kHexDigits[2 * size_t(in[j])], 2);
#endif
}

// Collects output in a fixed block and hands full blocks to the sink.
class BlockWriter {
public:
    explicit BlockWriter(Type42Sink& sink) : sink_(sink) {}
    ~BlockWriter() { flush(); }

    void text(std::string_view s) {
        if (s.size() > kBlock - used_) flush();
        if (s.size() > kBlock) {
            sink_.write(s);
            return;
        }
        std::memcpy(block_.data() + used_, s.data(), s.size());
        used_ += s.size();
    }
    void number(uint64_t v) {
        char digits[24];
        auto result = std::to_chars(digits, digits + sizeof digits, v);
        text({digits, size_t(result.ptr - digits)});
    }
    template <class... Args>
    void format(const char* fmt, Args... args) {
        char line[128];
        const int n = std::snprintf(line, sizeof line, fmt, args...);
        text({line, size_t(n)});
    }
    // Bytes as upper-case hexadecimal pairs, with a line feed after every byte for which
    // (file offset + lineShift) % 30 == 29.
    void hex(std::span<const uint8_t> bytes, uint64_t fileOffset, uint64_t lineShift) {
        const uint8_t* in = bytes.data();
        const uint8_t* const inEnd = in + bytes.size();
        // The first, possibly partial, line.
        const size_t column = size_t((fileOffset + lineShift) % kBytesPerLine);
        const size_t head = std::min<size_t>(bytes.size(), kBytesPerLine - column);
        hexRun(in, head, column + head == kBytesPerLine);
        in += head;
        // Whole lines, then the rest.
        while (size_t(inEnd - in) >= kBytesPerLine) {
            if (kLineChars > kBlock - used_) flush();
            char* out = block_.data() + used_;
            hexLine(in, out);
            out[2 * kBytesPerLine] = '\n';
            used_ += kLineChars;
            in += kBytesPerLine;
        }
        hexRun(in, size_t(inEnd - in), false);
    }
    void flush() {
        if (used_ > 0) sink_.write({block_.data(), used_});
        used_ = 0;
    }

private:
    static constexpr size_t kBlock = 1 << 16;
    static constexpr size_t kLineChars = 2 * kBytesPerLine + 1;

    void hexRun(const uint8_t* in, size_t n, bool endsLine) {
        if (2 * n + 1 > kBlock - used_) flush();
        char* out = block_.data() + used_;
        for (size_t j = 0; j < n; ++j) std::memcpy(out + 2 * j, &kHexDigits[2 * size_t(in[j])], 2);
        out += 2 * n;
        if (endsLine) *out++ = '\n';
        used_ = size_t(out - block_.data());
    }

    Type42Sink& sink_;
    std::array<char, kBlock> block_;
    size_t used_ = 0;
};

double fixedToDouble(int32_t v) { return v / 65536.0; }

// The size of the whole program, so a buffer sink grows once. Exact for the sfnts
// strings, which are nearly all of it.
size_t estimateSize(const Type42Plan& plan, std::string_view fontName) {
    size_t size = 1024 + fontName.size();
    for (size_t k = 0; k < plan.pieces.size(); ++k) {
        const Piece& p = plan.pieces[k];
        const uint64_t lineFeeds = (p.end + 2 * k) / kBytesPerLine - (p.start + 2 * k) / kBytesPerLine;
        size += 4 + 2 * (p.end - p.start) + lineFeeds;
    }
    for (std::string_view name : plan.encoding) size += name.size() + 14;
    for (std::string_view name : plan.glyphNames) size += name.size() + 12;
    return size;
}

void writeProgram(const Type42Plan& plan, std::span<const uint8_t> data, std::string_view fontName,
                  Type42Sink& sink) {
    sink.reserve(estimateSize(plan, fontName));
    BlockWriter out(sink);
    out.format("%%!PS-TrueTypeFont-%.4f-%.4f\n", fixedToDouble(plan.headVersion), fixedToDouble(plan.fontRevision));
    if (plan.maxMemType42 != 0)
        out.format("%%%%VMUsage: %lu %lu\n", (unsigned long)plan.minMemType42, (unsigned long)plan.maxMemType42);
    out.text("11 dict begin\n/FontName /");
    out.text(fontName);
    out.text(" def\n/Encoding 256 array\n");
    for (size_t code = 0; code < plan.encoding.size(); ++code) {
        out.text("dup ");
        out.number(code);
        out.text(" /");
        out.text(plan.encoding[code]);
        out.text(" put\n");
    }
    out.text("readonly def/PaintType 0 def\n/FontMatrix [1 0 0 1 0 0] def\n");
    out.format("/FontBBox [%f %f %f %f] def\n", fixedToDouble(plan.bbox[0]), fixedToDouble(plan.bbox[1]),
               fixedToDouble(plan.bbox[2]), fixedToDouble(plan.bbox[3]));
    out.text("/FontType 42 def\n/FontInfo 8 dict dup begin\nend readonly def\n/sfnts [\n");
    for (size_t k = 0; k < plan.pieces.size(); ++k) {
        const Piece& p = plan.pieces[k];
        out.text("<");
        out.hex(data.subspan(p.start, p.end - p.start), p.start, 2 * k);
        out.text("00>");
    }
    out.text("] def\n/CharStrings ");
    out.number(plan.numGlyphs);
    out.text(" dict dup begin\n");
    // Glyph 0 is always /.notdef: a Type 42 font needs that entry, also when the font
    // carries no glyph names ('post' other than version 2.0).
    if (plan.numGlyphs > 0) out.text("/.notdef 0 def\n");
    for (size_t i = 1; i < plan.glyphNames.size(); ++i) {
        if (plan.onlyNamedGlyphs && plan.glyphNames[i].empty()) continue;
        out.text("/");
        out.text(plan.glyphNames[i]);
        out.text(" ");
        out.number(i);
        out.text(" def\n");
    }
    out.text("end readonly def\nFontName currentdict end definefont pop\n");
}

}  // namespace

std::optional<FontTableRecord> find_table(std::string_view tag, std::span<const uint8_t> fontData) {
    ByteReader font(fontData);
    const uint16_t numTables = font.u16(4);
    if (!font.ok() || !font.contains(12, kDirectoryRecordSize * numTables)) return std::nullopt;
    for (uint16_t i = 0; i < numTables; ++i) {
        const size_t record = 12 + kDirectoryRecordSize * i;
        if (font.chars(record, 4) == tag) return FontTableRecord{font.u32(record + 8), font.u32(record + 12)};
    }
    return std::nullopt;
}

Type42Status convertTTFtoPS42(std::span<const uint8_t> fontData, std::string_view fontName, Type42Sink& output) {
    if (fontName.empty() || fontName.size() > kMaxFontNameBytes || !isPostScriptName(fontName))
        return Type42Status::badFontName;
    Type42Plan plan;
    if (auto status = planProgram(fontData, plan); status != Type42Status::ok) return status;
    writeProgram(plan, fontData, fontName, output);
    return Type42Status::ok;
}

Type42Status convertTTFtoPS42WithGlyphEncoding(std::span<const uint8_t> fontData, std::string_view fontName,
                                               const std::array<uint16_t, 256>& encoding, Type42Sink& output) {
    if (fontName.empty() || fontName.size() > kMaxFontNameBytes || !isPostScriptName(fontName))
        return Type42Status::badFontName;
    Type42Plan plan;
    if (auto status = planProgram(fontData, plan); status != Type42Status::ok) return status;
    // The names are made here: "gN" for glyph N, whatever the font's 'post' table says.
    std::vector<std::string> names(plan.numGlyphs);
    for (uint16_t id : encoding)
        if (id != 0 && id < plan.numGlyphs && names[id].empty()) names[id] = "g" + std::to_string(id);
    plan.glyphNames.assign(plan.numGlyphs, std::string_view{});
    for (size_t i = 1; i < names.size(); ++i) plan.glyphNames[i] = names[i];
    plan.onlyNamedGlyphs = true;
    for (size_t code = 0; code < 256; ++code) {
        const uint16_t id = encoding[code];
        plan.encoding[code] = id != 0 && id < plan.numGlyphs ? std::string_view(names[id]) : ".notdef";
    }
    writeProgram(plan, fontData, fontName, output);
    return Type42Status::ok;
}

}  // namespace ard
