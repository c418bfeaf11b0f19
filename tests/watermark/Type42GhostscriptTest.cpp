// Converted programs run in a PostScript interpreter: Ghostscript must define the font
// under its name as FontType 42 and draw glyphs from the Encoding (page 1) and from
// across the whole glyph range (page 2) without reporting an error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/watermark/Type42TestSupport.h"

namespace ard::test {
namespace {

namespace fs = std::filesystem;

// Dark pixels of a binary PGM (P5, 8-bit) page; -1 when the file is not one.
long darkPixels(const fs::path& page) {
    const std::vector<uint8_t> bytes = readBytes(page.string());
    size_t at = 0;
    std::vector<long> header;  // width, height, maxval
    // White space and comments may alternate between header fields, so one loop handles both; a
    // comment runs to its line feed, which the next round skips as white space.
    auto skipSpaceAndComments = [&] {
        while (at < bytes.size() && (std::isspace(bytes[at]) || bytes[at] == '#')) {
            if (bytes[at] == '#')
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            else
                ++at;
        }
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5') return -1;
    at = 2;
    while (header.size() < 3) {
        skipSpaceAndComments();
        long v = 0;
        const size_t digits = at;
        while (at < bytes.size() && std::isdigit(bytes[at])) v = v * 10 + (bytes[at++] - '0');
        // No digit where a number must start: giving up here also keeps the loop from running
        // forever on the same byte.
        if (at == digits) return -1;
        header.push_back(v);
    }
    ++at;  // the single white space before the raster
    // With maxval 255 a pixel is one byte, so a 306 x 396 page must be followed by exactly 121176
    // bytes. If the file ends with the header, the subtraction wraps to a huge value and the page
    // is rejected too.
    if (header[2] != 255 || bytes.size() - at != size_t(header[0] * header[1])) return -1;
    return std::count_if(bytes.begin() + std::ptrdiff_t(at), bytes.end(), [](uint8_t v) { return v < 128; });
}

struct GhostscriptCase {
    // Becomes part of the font name and of the test name, so letters and digits only.
    const char* label;
    std::string font;
};
void PrintTo(const GhostscriptCase& c, std::ostream* os) { *os << c.label; }
class Type42Ghostscript : public ::testing::TestWithParam<GhostscriptCase> {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/type42-gs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when dir_ is still empty.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_P(Type42Ghostscript, DefinesTheFontAndDrawsGlyphs) {
    const std::vector<uint8_t> font = readBytes(GetParam().font);
    ASSERT_FALSE(font.empty()) << GetParam().font;
    const std::string fontName = std::string("ArdentaCheck-") + GetParam().label;
    const Converted c = convert(font, fontName);
    ASSERT_EQ(c.status, Type42Status::ok);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Ghostscript opens it.
    std::ofstream(dir_ / "font.t42", std::ios::binary) << c.program;

    // The files run in order: font.t42 defines the font, then glyphcheck.ps uses it under the name
    // passed as FONTNAME. Ghostscript replaces %d with the page number, which gives the two pages
    // read below.
    const std::string command = std::string(ARD_GHOSTSCRIPT) +
                                " -dSAFER -dBATCH -dNOPAUSE -q -r36 -sDEVICE=pgmraw -sOutputFile=" +
                                (dir_ / "page-%d.pgm").string() + " -sFONTNAME=" + fontName + " " +
                                (dir_ / "font.t42").string() + " " ARD_SOURCE_DIR "/tests/watermark/glyphcheck.ps > " +
                                (dir_ / "gs.log").string() + " 2>&1";
    const int rc = std::system(command.c_str());
    const std::vector<uint8_t> logBytes = readBytes((dir_ / "gs.log").string());
    const std::string log(logBytes.begin(), logBytes.end());
    EXPECT_EQ(rc, 0) << log;
    // The exit status is not enough: Ghostscript can replace a font it does not find and still
    // finish normally, so the log is searched as well.
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("GLYPHCHECK-FAILED"), std::string::npos) << log;
    EXPECT_EQ(log.find("Substituting"), std::string::npos) << log;
    for (const char* page : {"page-1.pgm", "page-2.pgm"}) {
        const long dark = darkPixels(dir_ / page);
        // A blank page counts 0 and an unreadable one -1, so both fail this bound.
        EXPECT_GT(dark, 10) << page << " of " << GetParam().font << " is blank or unreadable";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, Type42Ghostscript,
    ::testing::Values(GhostscriptCase{"DejaVuSans", kDejaVuSans}, GhostscriptCase{"LiberationSans", kLiberationSans},
                      GhostscriptCase{"NotoSansSignWriting", kNotoSignWriting},
                      // 'post' 3.0: no glyph names; every name draws glyph 0.
                      GhostscriptCase{"NotoMono", kNotoMono},
                      GhostscriptCase{"Large", fixturePath("large.ttf")},
                      GhostscriptCase{"Golden", fixturePath("golden.ttf")}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ard::test
