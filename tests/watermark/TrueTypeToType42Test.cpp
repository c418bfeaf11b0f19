// The TrueType to Type 42 converter: golden programs, the encoding rules, the sfnts
// string layout, and fonts that must be refused without output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "tests/watermark/Type42Structure.h"
#include "tests/watermark/Type42TestSupport.h"
#include "watermark/Type42GlyphNames.h"

namespace ard::test {
namespace {

// Stores big-endian, the byte order of TrueType. The at() calls throw when an offset lies outside
// the font, so a patch aimed at the wrong place fails the test instead of writing past the vector.
void put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
    b.at(off) = uint8_t(v >> 8);
    b.at(off + 1) = uint8_t(v);
}
// High half first, so the four bytes end up big-endian as well: 0x5F0F3CF4 is stored as 5F 0F 3C
// F4.
void put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    put16(b, off, uint16_t(v >> 16));
    put16(b, off + 2, uint16_t(v));
}
// Start of a table's data, to which the tests add field offsets. A missing table is only a
// non-fatal failure here, because the ASSERT macros need a function returning void; the 0 returned
// then makes the caller patch the file header in a test that has already failed.
uint32_t tableOffset(const std::vector<uint8_t>& font, std::string_view tag) {
    auto t = find_table(tag, font);
    EXPECT_TRUE(t) << tag;
    return t ? t->offset : 0;
}
// Offset of the directory record of `tag`.
size_t recordOf(const std::vector<uint8_t>& font, std::string_view tag) {
    // Records start at byte 12 and take 16 bytes each: tag, then checksum at +4, offset at +8 and
    // length at +12. The loop is bounded by the size of the data and not by the table count, so it
    // does not depend on a count that a test has patched.
    for (size_t rec = 12; rec + 16 <= font.size(); rec += 16)
        if (std::string_view(reinterpret_cast<const char*>(&font[rec]), 4) == tag) return rec;
    ADD_FAILURE() << "no record " << tag;
    return 0;
}

// code -> name from the "dup N /name put" lines.
std::map<int, std::string> encodingOf(const std::string& program) {
    // Keyed by code, so a code written twice keeps its last name and a size of 256 means that
    // every code from the array is present.
    std::map<int, std::string> enc;
    size_t at = 0;
    while ((at = program.find("\ndup ", at)) != std::string::npos) {
        // For "\ndup 33 /exclam put\n" found at 0, the slash match is at 7 and the put match at
        // 15: the code is the 2 characters from 5, the name the 6 characters from 9.
        const size_t slash = program.find(" /", at + 5), put = program.find(" put\n", at);
        enc[std::stoi(program.substr(at + 5, slash - at - 5))] = program.substr(slash + 2, put - slash - 2);
        // Resumes at " put\n" and not behind it, since its line feed is also the one that opens
        // the next "\ndup " match.
        at = put;
    }
    return enc;
}

// The CharStrings dictionary from its header to just before the closing "end". Without a
// dictionary substr throws, which googletest reports as a failure of the calling test.
std::string charStringsOf(const std::string& program) {
    const size_t begin = program.find("/CharStrings ");
    return program.substr(begin, program.find("end readonly def\n", begin) - begin);
}

// Golden programs, compared byte for byte. ARD_UPDATE_GOLDEN=1 rewrites them (on purpose only).
class Type42Golden : public ::testing::TestWithParam<const char*> {};

// With ARD_UPDATE_GOLDEN set the file is written first and then read back, so that run compares
// the program with itself and passes; only a run without the variable checks anything.
TEST_P(Type42Golden, MatchesByteForByte) {
    const std::string font = GetParam();
    const std::string golden = fixturePath(font.substr(0, font.size() - 4) + ".t42");
    const Converted c = convert(readBytes(fixturePath(font)));
    // Must stay ahead of the rewrite: a refused conversion has an empty program, which would
    // otherwise replace the golden file.
    ASSERT_EQ(c.status, Type42Status::ok);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read again below.
    if (std::getenv("ARD_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << c.program;
    const std::vector<uint8_t> expected = readBytes(golden);
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_EQ(c.program, std::string(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Type42Golden, ::testing::Values("golden.ttf", "post3.ttf"));

// rfind with position 0 can match only at the start, so the first check is a prefix test. The box
// is scaled by 65536 and truncated toward zero: -50/1000 gives -3276.8, kept as -3276, and
// -3276/65536 prints as -0.049988. Rounding down to -3277 would print -0.050003 instead.
TEST(Type42Program, HeaderVmUsageAndNegativeBoundingBox) {
    const Converted c = convert(readBytes(fixturePath("golden.ttf")));
    ASSERT_EQ(c.status, Type42Status::ok);
    // head version 1.0, revision 2.5; minMemType42 16384, maxMemType42 65536.
    EXPECT_EQ(c.program.rfind("%!PS-TrueTypeFont-1.0000-2.5000\n%%VMUsage: 16384 65536\n11 dict begin\n"
                              "/FontName /ArdentaTest-Regular def\n/Encoding 256 array\n", 0),
              0u);
    // xMin -50, yMin -200 per 1000 units stay negative; 16.16 truncation gives ...997.
    EXPECT_NE(c.program.find("readonly def/PaintType 0 def\n/FontMatrix [1 0 0 1 0 0] def\n"
                             "/FontBBox [-0.049988 -0.199997 0.899994 0.759995] def\n"),
              std::string::npos);
    // The VMUsage comment is optional: for this font the converter leaves the line out altogether.
    const Converted noVm = convert(readBytes(fixturePath("post3.ttf")));
    EXPECT_EQ(noVm.program.find("VMUsage"), std::string::npos);
}

// Lists only the codes that matter for a font; the test also demands that all 256 codes are
// present, but does not compare the unlisted ones.
struct EncodingCase {
    const char* font;
    std::map<int, std::string> expected;
};
// Found by googletest through argument-dependent lookup. Without it the parameter would be printed
// as raw bytes, pointers included, which differ from run to run.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.font; }
class Type42Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Type42Encoding, FillsCodesInOrder) {
    const Converted c = convert(readBytes(fixturePath(GetParam().font)));
    ASSERT_EQ(c.status, Type42Status::ok);
    const auto enc = encodingOf(c.program);
    // Fatal, because enc.at() below throws for a code that is absent.
    ASSERT_EQ(enc.size(), 256u);
    for (const auto& [code, name] : GetParam().expected) EXPECT_EQ(enc.at(code), name) << "code " << code;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Type42Encoding,
    ::testing::Values(
        // Everything from space to asciitilde present: extras go to 127 and 128; "fi"
        // (174), which the font lacks, takes glyph 0's name.
        EncodingCase{"ascii.ttf",
                     {{31, ".notdef"}, {32, "space"}, {33, "exclam"}, {126, "asciitilde"}, {127, "Euro"},
                      {128, "ardenta.one"}, {129, ".notdef"}, {174, ".notdef"}}},
        // Without "exclam" its code 33 is the first free one.
        EncodingCase{"ascii-noexclam.ttf",
                     {{32, "space"}, {33, "Euro"}, {34, "quotedbl"}, {127, "ardenta.one"}, {128, ".notdef"}}},
        // Without "space" code 32 is free too: the first unencoded glyph takes it.
        EncodingCase{"ascii-nospace.ttf",
                     {{31, ".notdef"}, {32, "Euro"}, {33, "exclam"}, {127, "ardenta.one"}, {128, ".notdef"}}},
        // Few glyphs: the missing codes from 33 on take the unencoded glyphs; codes
        // below 32 are never filled.
        EncodingCase{"golden.ttf",
                     {{0, ".notdef"}, {32, "space"}, {33, "uni0416"}, {34, "ardenta.logo"}, {35, "fi.alt"},
                      {36, ".notdef"}, {65, "A"}, {66, "B"}, {174, ".notdef"}}}));

TEST(Type42Names, Post3KeepsStandardEncodingAndOnlyNotdef) {
    const Converted c = convert(readBytes(fixturePath("post3.ttf")));
    ASSERT_EQ(c.status, Type42Status::ok);
    const auto enc = encodingOf(c.program);
    ASSERT_EQ(enc.size(), 256u);
    // StandardEncodings is indexed by character code, so with no names in the font every code must
    // keep its standard name, and none is replaced by glyph 0's.
    for (int code = 0; code < 256; ++code) EXPECT_EQ(enc.at(code), StandardEncodings[code]) << code;
    // The dictionary is declared with room for 4 entries but holds one, so its size must not be
    // read as the number of names.
    EXPECT_EQ(charStringsOf(c.program), "/CharStrings 4 dict dup begin\n/.notdef 0 def\n");
}

TEST(Type42Names, MissingNamesTakeGlyphZerosName) {
    // Glyph 0 renamed to the custom name "ardenta.logo" (index 259): every code whose
    // name the font lacks takes that name, so no code is left to fill, and CharStrings
    // still maps /.notdef to glyph 0.
    std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
    // The 'post' header takes 32 bytes and the glyph count 2, so glyph 0's name index is at 34.
    // Indices from 258 on select the font's own strings: 258 is "uni0416", 259 "ardenta.logo".
    put16(font, tableOffset(font, "post") + 34, 259);
    const Converted c = convert(font);
    ASSERT_EQ(c.status, Type42Status::ok);
    const auto enc = encodingOf(c.program);
    EXPECT_EQ(enc.at(0), "ardenta.logo");
    // In the unpatched font this code goes to "uni0416", because a missing name there becomes
    // .notdef and counts as free. Here the replacement is "ardenta.logo", so the code is taken.
    EXPECT_EQ(enc.at(33), "ardenta.logo");
    EXPECT_EQ(enc.at(174), "ardenta.logo");
    EXPECT_EQ(enc.at(65), "A");
    EXPECT_EQ(enc.at(32), "space");
    // Glyphs 0 and 5 now share a name, yet "ardenta.logo" must map to 5 alone and .notdef to 0.
    EXPECT_EQ(charStringsOf(c.program),
              "/CharStrings 7 dict dup begin\n/.notdef 0 def\n/space 1 def\n/A 2 def\n/B 3 def\n"
              "/uni0416 4 def\n/ardenta.logo 5 def\n/fi.alt 6 def\n");
}

TEST(Type42Tables, StandardNamesAndTheTwelveMacintoshExceptions) {
    EXPECT_EQ(StandardEncodings[32], "space");
    EXPECT_EQ(StandardEncodings[127], ".notdef");
    EXPECT_EQ(StandardEncodings[174], "fi");
    EXPECT_EQ(StandardEncodings[255], ".notdef");
    // Indices where the table departs from the usual Macintosh glyph names, such as "CR" at 2 for
    // nonmarkingreturn. The spellings are pinned exactly as they stand, because they become names
    // in the converted program.
    const std::map<size_t, std::string_view> exceptions = {
        {2, "CR"},          {147, "plusinus"},      {151, "mu1"},       {159, "Ohm"},
        {168, "increment"}, {172, "nbspace"},       {190, "guilsingleft"}, {191, "guilsingright"},
        {210, "applelogo"}, {218, "overscore"},     {250, "Idot"},      {257, "dmacron"}};
    for (const auto& [index, name] : exceptions) EXPECT_EQ(macGlyphEncoding[index], name) << index;
    EXPECT_EQ(macGlyphEncoding[0], ".notdef");
    EXPECT_EQ(macGlyphEncoding[3], "space");
    EXPECT_EQ(macGlyphEncoding[36], "A");
}

// The sfnts strings of fixtures and installed fonts, read back independently.
struct LayoutCase {
    const char* label;
    std::string path;
    // A lower bound, so an installed font may grow without breaking the case.
    size_t minStrings;
    // Strings cut at the size limit for want of a break point. Above zero this is a lower bound;
    // zero means that not one such cut is allowed.
    size_t minMendedCuts;
    // Optional patch applied before conversion; null leaves the font as read.
    std::function<void(std::vector<uint8_t>&)> mutate = nullptr;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }
class Type42Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Type42Layout, StringsHoldTheFontAndBreakByTheRules) {
    std::vector<uint8_t> font = readBytes(GetParam().path);
    ASSERT_FALSE(font.empty()) << GetParam().path;
    if (GetParam().mutate) GetParam().mutate(font);
    const Converted c = convert(font);
    ASSERT_EQ(c.status, Type42Status::ok);
    // The checker gets the patched font, the same bytes the converter saw, since it compares the
    // strings byte for byte and derives the break points from that directory.
    const Type42Structure s = checkType42Structure(font, c.program);
    for (const std::string& p : s.problems) ADD_FAILURE() << p;
    EXPECT_GE(s.strings, GetParam().minStrings);
    EXPECT_GE(s.mendedCuts, GetParam().minMendedCuts);
    if (GetParam().minMendedCuts == 0) {
        EXPECT_EQ(s.mendedCuts, 0u);
    }
    // The structure check stops at the end of the sfnts array, so this is what shows that the rest
    // of the program was written to its end.
    EXPECT_TRUE(c.program.ends_with("end readonly def\nFontName currentdict end definefont pop\n"));
}

// In the large font, 160 KB of names is about 2.4 times 65534 bytes, hence at least two forced
// cuts. The patch at 'head' + 50 sets the loca format, where only 0 and 1 are defined. Labels
// become test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fonts, Type42Layout,
    ::testing::Values(
        // Smaller than one string: exactly one.
        LayoutCase{"Golden", fixturePath("golden.ttf"), 1, 0},
        // 'glyf' breaks at glyph starts whose loca offset is a multiple of 4; 'post'
        // (160 KB of names) has no break point and is cut at 65534 bytes.
        LayoutCase{"Large", fixturePath("large.ttf"), 5, 2},
        // An unknown loca format: 'glyf' offers only its own start, so it is cut too.
        LayoutCase{"LargeUnknownLocaFormat", fixturePath("large.ttf"), 6, 4,
                   [](std::vector<uint8_t>& f) { put16(f, tableOffset(f, "head") + 50, 2); }},
        // No 'loca': table starts only.
        LayoutCase{"LargeWithoutLoca", fixturePath("large.ttf"), 6, 4,
                   [](std::vector<uint8_t>& f) { std::memcpy(&f[recordOf(f, "loca")], "xxxx", 4); }},
        LayoutCase{"DejaVuSans", kDejaVuSans, 12, 0}, LayoutCase{"LiberationSans", kLiberationSans, 3, 0},
        LayoutCase{"NotoSansSignWriting", kNotoSignWriting, 80, 8}, LayoutCase{"NotoMono", kNotoMono, 2, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Type42Sfnts, SmallFontIsOneString) {
    const Converted c = convert(readBytes(fixturePath("golden.ttf")));
    // The pattern is 10 characters long and ends with the "<", so sfnts + 9 below is the opening
    // bracket; counting from there leaves out the line feed after "[".
    const size_t sfnts = c.program.find("/sfnts [\n<");
    ASSERT_NE(sfnts, std::string::npos);
    const size_t close = c.program.find(">] def\n/CharStrings", sfnts);
    ASSERT_NE(close, std::string::npos);
    // The first ">" is already the one that closes the array, so there is just one string.
    EXPECT_EQ(c.program.find('>', sfnts), close);
    // 944 bytes: line feeds after offsets 29, 59, ..., 929; the pad follows byte 943 directly.
    EXPECT_EQ(std::count(c.program.begin() + sfnts + 9, c.program.begin() + close, '\n'), 31);
    const std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
    // Room for two hex digits and the terminating zero.
    char last[3];
    std::snprintf(last, sizeof last, "%02X", font.back());
    // The four characters before ">" are the last font byte and the zero pad. No line feed comes
    // between them, as 943 % 30 is 13 and not 29.
    EXPECT_EQ(c.program.substr(close - 4, 4), std::string(last) + "00");
}

// Fonts that are refused: nothing written, and the two messages for the cases that have one.
struct RefusalCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
    Type42Status status;
    // Compared with the whole of stderr, so the empty default demands that the refusal is silent.
    const char* message = "";
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
class Type42Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Type42Refusal, WritesNothing) {
    std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
    GetParam().mutate(font);
    ::testing::internal::CaptureStderr();
    const Converted c = convert(font);
    // Ends the capture started before convert; the two calls must stay paired, or later output
    // would remain swallowed.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.status, GetParam().status);
    EXPECT_EQ(c.program, "");
    EXPECT_EQ(err, GetParam().message);
}

const char* const kMissing = "DEBUG: Malformed TrueType file - missing vital table.\n";
// Hides a table by overwriting its tag in the directory. The data stays where it is, so all other
// offsets remain valid and only the lookup fails.
void rename(std::vector<uint8_t>& f, std::string_view tag) { std::memcpy(&f[recordOf(f, tag)], "xxxx", 4); }

// The seven glyphs put the 'post' name indices at 34 to 47 and the first string's length byte at
// 48. So 48 + 4 turns "uni0416" into "uni 416", a length of 40 cuts the index array after three
// entries, and index 300 asks for custom string 42 of three. 'loca' needs eight entries, at least
// 16 bytes, not 6. A length of 0xFFFFFFF0 added to the offset in 32 bits would wrap to a small,
// plausible end. 1000 tables need 16012 bytes of directory in a 944-byte font.
INSTANTIATE_TEST_SUITE_P(
    Fonts, Type42Refusal,
    ::testing::Values(
        RefusalCase{"NoMaxp", [](auto& f) { rename(f, "maxp"); }, Type42Status::missingTable, kMissing},
        RefusalCase{"NoHead", [](auto& f) { rename(f, "head"); }, Type42Status::missingTable, kMissing},
        RefusalCase{"NoPost", [](auto& f) { rename(f, "post"); }, Type42Status::missingTable, kMissing},
        RefusalCase{"NoName", [](auto& f) { rename(f, "name"); }, Type42Status::missingTable, kMissing},
        RefusalCase{"BadMagic", [](auto& f) { put32(f, tableOffset(f, "head") + 12, 0x5F0F3CF4); },
                    Type42Status::badMagic, "DEBUG: Malformed TrueType file - Bad magic number\n"},
        RefusalCase{"PostGlyphCount", [](auto& f) { put16(f, tableOffset(f, "post") + 32, 6); },
                    Type42Status::glyphCountMismatch},
        RefusalCase{"NameFormat1", [](auto& f) { put16(f, tableOffset(f, "name"), 1); },
                    Type42Status::unsupportedName},
        RefusalCase{"UnitsPerEmZero", [](auto& f) { put16(f, tableOffset(f, "head") + 18, 0); },
                    Type42Status::malformed},
        RefusalCase{"TooManyTables", [](auto& f) { put16(f, 4, 1000); }, Type42Status::malformed},
        RefusalCase{"MaxpOutside", [](auto& f) { put32(f, recordOf(f, "maxp") + 8, uint32_t(f.size())); },
                    Type42Status::malformed},
        RefusalCase{"HeadLengthWraps", [](auto& f) { put32(f, recordOf(f, "head") + 12, 0xFFFFFFF0); },
                    Type42Status::malformed},
        RefusalCase{"HeadTooShort", [](auto& f) { put32(f, recordOf(f, "head") + 12, 50); },
                    Type42Status::malformed},
        RefusalCase{"PostTooShort", [](auto& f) { put32(f, recordOf(f, "post") + 12, 20); },
                    Type42Status::malformed},
        RefusalCase{"PostIndexCut", [](auto& f) { put32(f, recordOf(f, "post") + 12, 40); },
                    Type42Status::malformed},
        RefusalCase{"NameIndexBeyondStrings", [](auto& f) { put16(f, tableOffset(f, "post") + 34 + 8, 300); },
                    Type42Status::malformed},
        RefusalCase{"LocaTooShort", [](auto& f) { put32(f, recordOf(f, "loca") + 12, 6); },
                    Type42Status::malformed},
        // A custom name ("uni0416", the first string after the index) that would end the
        // PostScript name early and inject text into the program.
        RefusalCase{"GlyphNameWithSpace", [](auto& f) { f[tableOffset(f, "post") + 48 + 4] = ' '; },
                    Type42Status::badGlyphName},
        RefusalCase{"GlyphNameWithParen", [](auto& f) { f[tableOffset(f, "post") + 48 + 1] = '('; },
                    Type42Status::badGlyphName},
        RefusalCase{"Empty", [](auto& f) { f.clear(); }, Type42Status::malformed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Type42Input, FontNameMustBeOnePostScriptName) {
    const std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
    // Empty, or holding a character that ends a PostScript name: white space or one of the
    // delimiters.
    for (std::string_view bad : {"", "Two Words", "A/B", "A(B", "Tab\tName", "A%B"}) {
        const Converted c = convert(font, bad);
        EXPECT_EQ(c.status, Type42Status::badFontName) << bad;
        EXPECT_EQ(c.program, "");
    }
    // The limit lies between these two calls: 512 bytes are refused, 511 accepted and written out
    // in full.
    EXPECT_EQ(convert(font, std::string(512, 'F')).status, Type42Status::badFontName);
    const Converted longest = convert(font, std::string(511, 'F'));
    ASSERT_EQ(longest.status, Type42Status::ok);
    EXPECT_NE(longest.program.find("/FontName /" + std::string(511, 'F') + " def\n"), std::string::npos);
    // The literal is split because the "e" would otherwise be read as a further hex digit of \x9F.
    // Bytes above 0x7F are legal in the name.
    EXPECT_EQ(convert(font, "Gr\xC3\xBC\xC3\x9F" "e-Bold").status, Type42Status::ok);  // UTF-8
}

TEST(Type42Input, TablesWithoutGlyphDataStillConvert) {
    // 'loca' and 'glyf' only add break points; without them the font is still converted.
    for (std::string_view tag : {"loca", "glyf"}) {
        std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
        rename(font, tag);
        const Converted c = convert(font);
        EXPECT_EQ(c.status, Type42Status::ok) << tag;
        // Checked against the renamed font, so the checker also has only table starts as break
        // points. At this size the font fits one string; the large fonts in the layout test cover
        // the cuts.
        EXPECT_TRUE(checkType42Structure(font, c.program).problems.empty()) << tag;
    }
}

TEST(Type42Input, EveryTruncationIsRefusedOrSound) {
    // Prefixes of a small and a large font: each either converts soundly or writes nothing.
    for (const char* name : {"golden.ttf", "large.ttf"}) {
        const std::vector<uint8_t> font = readBytes(fixturePath(name));
        // Every length for the small font, every 997th for the large one. 997 leaves remainder 1
        // when divided by 4, so successive cuts run through all four alignments.
        const size_t step = font.size() > 10000 ? 997 : 1;
        for (size_t n = 0; n < font.size(); n += step) {
            // A copy of exactly n bytes: a read beyond the cut leaves the vector instead of
            // finding the rest of the font there.
            const std::vector<uint8_t> prefix(font.begin(), font.begin() + std::ptrdiff_t(n));
            ::testing::internal::CaptureStderr();
            const Converted c = convert(prefix);
            ::testing::internal::GetCapturedStderr();
            if (c.status != Type42Status::ok) {
                ASSERT_EQ(c.program, "") << name << " cut at " << n;
                continue;
            }
            const Type42Structure s = checkType42Structure(prefix, c.program);
            // front() is evaluated only when the assertion fails, that is, when there is at least
            // one problem to show.
            ASSERT_TRUE(s.problems.empty()) << name << " cut at " << n << ": " << s.problems.front();
        }
    }
}

TEST(Type42FindTable, FirstMatchingRecordOrNone) {
    std::vector<uint8_t> font = readBytes(fixturePath("golden.ttf"));
    const auto post = find_table("post", font);
    ASSERT_TRUE(post);
    // 32 bytes of header, 2 of count, 14 for seven indices and 28 for the three strings with their
    // length bytes: 8 + 13 + 7.
    EXPECT_EQ(post->length, 76u);
    // A second record with the same tag earlier in the directory wins.
    const size_t glyfRecord = recordOf(font, "glyf");
    // The test only means something if the record renamed next comes before the real 'post'
    // record.
    ASSERT_LT(glyfRecord, recordOf(font, "post"));
    std::memcpy(&font[glyfRecord], "post", 4);
    const auto first = find_table("post", font);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->offset, uint32_t(font[glyfRecord + 8] << 24 | font[glyfRecord + 9] << 16 |
                                      font[glyfRecord + 10] << 8 | font[glyfRecord + 11]));
    EXPECT_FALSE(find_table("GSUB", font));
    // 200 records would need 12 + 3200 bytes. The lookup must fail although the 'post' record
    // itself is still intact.
    put16(font, 4, 200);  // directory longer than the data
    EXPECT_FALSE(find_table("post", font));
    // Five bytes end in the middle of the table count at bytes 4 and 5.
    EXPECT_FALSE(find_table("post", std::vector<uint8_t>(5)));
}

}  // namespace
}  // namespace ard::test
