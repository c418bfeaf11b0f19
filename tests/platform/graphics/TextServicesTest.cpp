// Fonts, text lines, line breaking, PDF documents through byte sinks, and pictures.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>
#include <openjpeg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/graphics/Fonts.h"
#include "platform/graphics/Pdf.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/TextLine.h"
#include "tests/support/TempFolder.h"

namespace ard::graphics {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh folder for one test. The destructor removes it with its contents, also when an ASSERT
// leaves the test early.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array and not a string literal.
        char t[] = "/tmp/ard-text-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The blob duplicates the bytes, so the face stays valid after the vector is gone; callers pass
// temporaries. The face holds its own reference to the blob, which can therefore be released here.
// The caller destroys the face.
hb_face_t* faceOfBytes(const Bytes& bytes) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()),
                                     HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    return face;
}

// A font of its own over the bytes (the font holds the face).
hb_font_t* fontOfBytes(const Bytes& bytes) {
    hb_face_t* face = faceOfBytes(bytes);
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    return font;
}

// HarfBuzz takes the buffer's capacity in size and cuts a longer name to fit with its terminator.
// Without such a name in the font the result is empty.
std::string postScriptNameOf(hb_face_t* face) {
    char name[128] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    return name;
}

TEST(Fonts, ResolutionTakesExactNameThenFamilyThenDefault) {
    auto exact = resolveFont("DejaVuSans-Bold");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->postScriptName, "DejaVuSans-Bold");
    EXPECT_TRUE(exact->bold);

    // Style and MT or PSMT endings are removed to get the family. A name that is nothing but the
    // ending is kept, since the family would otherwise be empty.
    EXPECT_EQ(familyForPostScriptName("ArialMT"), "Arial");
    EXPECT_EQ(familyForPostScriptName("Arial-BoldMT"), "Arial");
    EXPECT_EQ(familyForPostScriptName("TimesNewRomanPSMT"), "TimesNewRoman");
    EXPECT_EQ(familyForPostScriptName("MT"), "MT");
    // No exact ArialMT is expected here: the family leads to Liberation Sans, and the bold name to
    // that family's bold face. The test needs the Liberation and DejaVu fonts installed.
    auto arial = resolveFont("ArialMT");
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->family, "Liberation Sans");
    EXPECT_EQ(arial->postScriptName, "LiberationSans");
    auto arialBold = resolveFont("Arial-BoldMT");
    ASSERT_TRUE(arialBold);
    EXPECT_EQ(arialBold->postScriptName, "LiberationSans-Bold");

    // resolveFont still gives a usable face for an unknown name, while the exact lookup gives
    // none. Code that must know whether a font exists has to use the latter.
    auto fallback = resolveFont("NoSuchFontAnywhere-Regular");
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->path.empty());
    EXPECT_FALSE(findFontByPostScriptName("NoSuchFontAnywhere-Regular"));
}

TEST(Fonts, ListHasEachPostScriptNameOnce) {
    auto fonts = listFonts();
    std::set<std::string> names;
    for (const auto& f : fonts) {
        // insert reports false in second for a name already in the set, so a duplicate fails with
        // that name in the message.
        EXPECT_TRUE(names.insert(f.postScriptName).second) << f.postScriptName;
        EXPECT_FALSE(f.displayName.empty());
    }
    EXPECT_TRUE(names.count("DejaVuSans"));
    EXPECT_TRUE(names.count("LiberationSans"));
}

TEST(Fonts, Type42SubsetsOnlyForTrueTypeOutlines) {
    EXPECT_TRUE(canMakeType42Subset(*findFontByPostScriptName("DejaVuSans")));
    auto cff = findFontByPostScriptName("NimbusSans-Regular");
    ASSERT_TRUE(cff);
    EXPECT_FALSE(canMakeType42Subset(*cff));
    // trueTypeSubset must refuse the same face that canMakeType42Subset rejects, by returning
    // nothing.
    EXPECT_FALSE(trueTypeSubset(*cff, std::vector<std::uint16_t>{36}));
}

TEST(Fonts, SubsetKeepsTheListedGlyphsUnderTheirIdentifiers) {
    auto face = *findFontByPostScriptName("DejaVuSans");
    auto line = TextLine::layout("Draft", TextStyle{"DejaVuSans", 72});
    ASSERT_TRUE(line);
    // The identifiers come from laying out the word with the whole font. The subset must keep them
    // unchanged, because glyphs already laid out refer to them.
    auto ids = line->glyphIDs();
    auto subset = trueTypeSubset(face, ids);
    ASSERT_TRUE(subset);
    auto whole = fontFaceBytes(face);
    ASSERT_TRUE(whole);
    // Shows that outlines were really left out: five characters' glyphs must take less than a
    // quarter of the whole file.
    EXPECT_LT(subset->size(), whole->size() / 4);

    hb_face_t* sub = faceOfBytes(*subset);
    hb_font_t* font = hb_font_create(sub);
    for (std::uint16_t id : ids) {
        hb_glyph_extents_t e{};
        ASSERT_TRUE(hb_font_get_glyph_extents(font, id, &e));
        EXPECT_GT(e.width, 0) << id;
    }
    // A glyph that was not asked for is empty ("x" is not in "Draft").
    hb_codepoint_t x = 0;
    hb_font_t* original = fontOfBytes(*whole);
    // The identifier of "x" is looked up in the whole font, since the subset was requested by
    // glyph numbers and not by characters.
    ASSERT_TRUE(hb_font_get_nominal_glyph(original, 'x', &x));
    hb_glyph_extents_t e{};
    hb_font_get_glyph_extents(font, x, &e);
    EXPECT_EQ(e.width, 0);
    hb_font_destroy(original);
    hb_font_destroy(font);
    hb_face_destroy(sub);
}

TEST(Fonts, OneFaceOfACollectionBecomesAFontOfItsOwn) {
    TempDir dir;
    const auto ttc = dir.path / "pair.ttc";
    // Joins two installed fonts into one collection with fontTools, LiberationSans as face 0 and
    // DejaVuSans as face 1. Needs /usr/bin/python3 with that module.
    const std::string make = "/usr/bin/python3 -c \"from fontTools.ttLib import TTFont, TTCollection; c = TTCollection(); "
                             "c.fonts = [TTFont('" + findFontByPostScriptName("LiberationSans")->path + "'), TTFont('" +
                             findFontByPostScriptName("DejaVuSans")->path + "')]; c.save('" + ttc.string() + "')\"";
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto bytes = fontFaceBytes(FontFace{ttc.string(), 1});
    ASSERT_TRUE(bytes);
    // A collection file starts with the tag "ttcf". Its absence shows that the face was rebuilt as
    // a single font instead of the whole file being returned.
    EXPECT_NE(std::string(bytes->begin(), bytes->begin() + 4), "ttcf");
    hb_face_t* face = faceOfBytes(*bytes);
    EXPECT_EQ(postScriptNameOf(face), "DejaVuSans");
    // The same glyph count as the separately installed font shows that the extracted face is
    // complete.
    hb_face_t* original = faceOfBytes(*fontFaceBytes(*findFontByPostScriptName("DejaVuSans")));
    EXPECT_EQ(hb_face_get_glyph_count(face), hb_face_get_glyph_count(original));
    hb_face_destroy(original);
    hb_face_destroy(face);
    // The collection has faces 0 and 1, so index 2 is refused, as is a missing file.
    EXPECT_FALSE(fontFaceBytes(FontFace{ttc.string(), 2}));
    EXPECT_FALSE(fontFaceBytes(FontFace{(dir.path / "missing.ttf").string(), 0}));
}

TEST(TextLine, GlyphsAreTheFontsOwnInLineOrder) {
    auto line = TextLine::layout("AV", TextStyle{"DejaVuSans", 100});
    ASSERT_TRUE(line);
    // The bytes of the face the line really used are loaded, so the expected glyph numbers come
    // from the same font as the line's.
    hb_font_t* font = fontOfBytes(*fontFaceBytes(line->face()));
    hb_codepoint_t a = 0, v = 0;
    hb_font_get_nominal_glyph(font, 'A', &a);
    hb_font_get_nominal_glyph(font, 'V', &v);
    hb_font_destroy(font);
    EXPECT_EQ(line->glyphIDs(), (std::vector<std::uint16_t>{std::uint16_t(a), std::uint16_t(v)}));
    EXPECT_GT(line->advance(), 100);
    EXPECT_GT(line->ascent(), 50);
    EXPECT_GT(line->descent(), 10);
    // A size of 0 gives no line at all rather than an empty one.
    EXPECT_FALSE(TextLine::layout("x", TextStyle{"DejaVuSans", 0}));
}

TEST(TextLine, InkBoundsFollowTheRotation) {
    TextStyle style{"DejaVuSans", 72};
    auto flat = TextLine::layout("Draft", style, 0)->inkBounds();
    // "f" rises to 0.76 em, the round letters overshoot the baseline a little.
    EXPECT_NEAR(flat.top, -55, 1);
    EXPECT_GE(flat.bottom, 0);
    EXPECT_LE(flat.bottom, 2);
    EXPECT_GE(flat.left, 0);
    EXPECT_LE(flat.left, 8);
    // A quarter turn anticlockwise takes a point (x, y) to (y, -x) while y points down. The flat
    // top therefore becomes the left edge, and the flat right edge becomes the top with its sign
    // changed.
    auto up = TextLine::layout("Draft", style, 90)->inkBounds();
    EXPECT_NEAR(up.left, flat.top, 1);
    EXPECT_NEAR(up.right, flat.bottom, 1);
    EXPECT_NEAR(up.top, -flat.right, 1);
    EXPECT_NEAR(up.bottom, -flat.left, 1);
    auto diagonal = TextLine::layout("Draft", style, 45)->inkBounds();
    // At 45 degrees the end of the line rises by about 0.71 of its length, so the top must lie
    // above half the flat width, and the right edge must fall short of it.
    EXPECT_LT(diagonal.top, -flat.right / 2);
    EXPECT_GT(diagonal.right, 0);
    EXPECT_LT(diagonal.right, flat.right);
    // Spaces advance the line but draw nothing, so the ink box is empty.
    EXPECT_TRUE(TextLine::layout("   ", style)->inkBounds().empty());
}

TEST(TextLine, RightToLeftRunsComeInVisualOrder) {
    TextStyle style{"DejaVuSans", 40};
    // Two Latin letters, a space and two Hebrew letters, stored in reading order. The glyphs must
    // come out as drawn from left to right, which swaps the Hebrew pair.
    auto mixed = TextLine::layout(u"ab \u05D0\u05D1", style);
    auto latin = TextLine::layout("ab ", style);
    auto hebrewReversed = TextLine::layout(u"\u05D1", style)->glyphIDs().front();
    auto hebrewFirst = TextLine::layout(u"\u05D0", style)->glyphIDs().front();
    ASSERT_TRUE(mixed);
    auto ids = mixed->glyphIDs();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(std::vector<std::uint16_t>(ids.begin(), ids.begin() + 3), latin->glyphIDs());
    EXPECT_EQ(ids[3], hebrewReversed);  // the second letter is drawn left of the first
    EXPECT_EQ(ids[4], hebrewFirst);
    // Positions must rise strictly along the list, so the glyph order and the drawing order agree.
    for (std::size_t i = 1; i < mixed->glyphs().size(); ++i)
        EXPECT_GT(mixed->glyphs()[i].x, mixed->glyphs()[i - 1].x);
}

// The glyphs hb-shape gives for text in a font, in its output order (visual for RTL).
std::vector<std::uint16_t> hbShape(const std::string& font, const std::string& text, const char* direction) {
    // The options reduce the output to glyph numbers between separators, which is what makes the
    // digit scan below sufficient.
    const std::string command = std::string(ARD_HB_SHAPE) + " --no-glyph-names --no-positions --no-clusters --direction=" +
                                std::string(direction) + " '" + font + "' '" + text + "'";
    std::vector<std::uint16_t> ids;
    FILE* p = ::popen(command.c_str(), "r");
    // An empty result stands for a failed run; the caller asserts that the list is not empty.
    if (!p) return ids;
    char line[4096] = {};
    if (std::fgets(line, sizeof line, p)) {
        // strtoul moves s past the number, and the step back offsets the loop's own increment. In
        // "36|57" s stops on the bar, returns to the 6, and the loop goes on from the bar. Without
        // it, a number ending the text would make the loop step over the terminator.
        for (char* s = line; *s; ++s)
            if (*s >= '0' && *s <= '9') ids.push_back(std::uint16_t(std::strtoul(s, &s, 10))), --s;
    }
    ::pclose(p);
    return ids;
}

TEST(TextLine, ComplexScriptsShapeAsHarfBuzzShapesThemRunByRun) {
    // The macro holds the tool's path, and an empty one skips the test.
    if (!*ARD_HB_SHAPE) GTEST_SKIP() << "hb-shape is not installed";
    // visualRuns lists the runs from left to right as drawn, each with its direction. hb-shape
    // handles one run at a time, so the expected glyphs are its outputs joined in that order.
    struct Case {
        const char* font;
        std::string text;
        std::vector<std::pair<std::string, const char*>> visualRuns;
    } cases[] = {
        // Arabic with harakat: one right-to-left run, marks on their letters.
        {"NotoSansArabic-Regular", "\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627",
         {{"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627", "rtl"}}},
        // Hebrew with niqqud followed by digits: the digits' run is drawn left of the word.
        {"NotoSansHebrew-Regular", "\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD 2024",
         {{"2024", "ltr"}, {"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD ", "rtl"}}},
        // Devanagari: a conjunct (k + virama + ss) and a pre-base matra (i) reordered.
        {"NotoSansDevanagari-Regular", "\u0915\u094D\u0937\u093F\u0924\u093F", {{"\u0915\u094D\u0937\u093F\u0924\u093F", "ltr"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        auto face = findFontByPostScriptName(c.font);
        ASSERT_TRUE(face);
        std::vector<std::uint16_t> expected;
        for (const auto& [run, direction] : c.visualRuns) {
            // hb-shape gets the file of the face found by name, so both sides shape with the same
            // font.
            auto ids = hbShape(face->path, run, direction);
            ASSERT_FALSE(ids.empty()) << run;
            expected.insert(expected.end(), ids.begin(), ids.end());
        }
        auto line = TextLine::layout(std::string_view(c.text), TextStyle{c.font, 72});
        ASSERT_TRUE(line);
        EXPECT_EQ(line->glyphIDs(), expected);
    }
}

// The ink box of a line at angle 0 against the ink hb-view draws for the same text and font
// (no margin, so its baseline lies the font's ascent below the top), within 2 points.
TEST(TextLine, InkBoxMatchesHbViewsDrawing) {
    if (!*ARD_HB_VIEW) GTEST_SKIP() << "hb-view is not installed";
    struct Case {
        const char* font;
        const char* text;
    } cases[] = {
        {"DejaVuSans", "Draft"},
        {"NotoSansArabic-Regular", "\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627"},
        {"NotoSansHebrew-Regular", "\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"},
        {"NotoSansDevanagari-Regular", "\u0915\u094D\u0937\u093F\u0924\u093F"},
    };
    ard::test::UniqueFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        auto line = TextLine::layout(std::string_view(c.text), TextStyle{c.font, 72});
        ASSERT_TRUE(line);
        // A fallback face would make the comparison meaningless, so the face must be the one asked
        // for.
        ASSERT_EQ(line->face().postScriptName, c.font);
        const std::string png = folder.path() + "/line.png";
        const std::string command = std::string(ARD_HB_VIEW) + " --margin=0 --font-size=72 -O png -o '" + png +
                                    "' '" + line->face().path + "' '" + c.text + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        // The picture is painted over white on a surface without alpha, so transparent and white
        // areas look alike and ink can be told by colour alone.
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                                          cairo_image_surface_get_height(image));
        cairo_t* cr = cairo_create(rgb);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        const int w = cairo_image_surface_get_width(rgb), h = cairo_image_surface_get_height(rgb);
        // The box starts inside out, so the first ink pixel sets all four sides. If there is no
        // ink, left stays at w and right at 0, which the assertion below catches.
        int left = w, right = 0, top = h, bottom = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(rgb) +
                                                                       y * cairo_image_surface_get_stride(rgb))[x];
                // Pixels with all three channels above 250 count as paper, which ignores the
                // faintest smoothing at the edges.
                if ((px & 0xFF) > 250 && (px >> 8 & 0xFF) > 250 && (px >> 16 & 0xFF) > 250) continue;
                // Right and bottom are one past the last ink pixel, so the box covers whole
                // pixels: ink in columns 3 to 9 gives 3 and 10.
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        // Both surfaces are released before the assertion, which would leave the function early.
        cairo_surface_destroy(rgb);
        cairo_surface_destroy(image);
        ASSERT_LT(left, right) << "hb-view drew no ink";
        // Image rows count from the top, ink bounds from the baseline. With an ascent of 70, ink
        // in row 20 corresponds to -50.
        const double baseline = line->ascent();
        const InkBounds ink = line->inkBounds();
        EXPECT_NEAR(ink.left, left, 2);
        EXPECT_NEAR(ink.right, right, 2);
        EXPECT_NEAR(ink.top, top - baseline, 2);
        EXPECT_NEAR(ink.bottom, bottom - baseline, 2);
    }
}

TEST(LineBreaking, BreaksAtWordsAndInsideOverWideWords) {
    TextStyle style{"DejaVuSans", 10};
    const double wordWidth = TextLine::layout("gamma", style)->advance();  // the widest word
    // The margin of a tenth lets the widest word fit, but not two words with a space between them.
    // The spaces at the breaks belong to neither line's text.
    auto lines = breakTextIntoLines("alpha beta gamma", style, wordWidth * 1.1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "alpha");
    EXPECT_EQ(lines[1].text, "beta");
    EXPECT_EQ(lines[2].text, "gamma");
    for (const auto& l : lines) {
        EXPECT_LE(l.width, wordWidth * 1.1);
        EXPECT_GT(l.ascent, 5);
        EXPECT_GT(l.descent, 1);
    }
    // Without a space there is no word break, so the text is cut inside the word. Joining the
    // pieces must give back every letter.
    auto wide = breakTextIntoLines("abcdefghijklmnop", style, wordWidth);
    ASSERT_GE(wide.size(), 3u);
    std::string joined;
    for (const auto& l : wide) {
        EXPECT_LE(l.width, wordWidth);
        joined += l.text;
    }
    EXPECT_EQ(joined, "abcdefghijklmnop");
    // The width would hold both words, so the newline alone causes the break.
    auto hard = breakTextIntoLines("one\ntwo", style, 1000);
    ASSERT_EQ(hard.size(), 2u);
    EXPECT_EQ(hard[1].text, "two");
    EXPECT_EQ(breakTextIntoLines("fits on one line", style, 1000).size(), 1u);
}

// A byte sink over a vector that refuses everything beyond limit.
struct VectorSink {
    Bytes bytes;
    // The largest size means no limit unless a test lowers it.
    std::size_t limit = SIZE_MAX;
    // Counts the release callbacks, so a test can see both a missing and a repeated one.
    int releases = 0;
};
constexpr DataConsumerCallbacks kVectorCallbacks{
    [](void* info, const void* data, std::size_t count) -> std::size_t {
        auto* s = static_cast<VectorSink*>(info);
        // A block that would pass the limit is refused whole by reporting 0 bytes taken, so bytes
        // never grows beyond limit.
        if (s->bytes.size() + count > s->limit) return 0;
        auto* p = static_cast<const std::uint8_t*>(data);
        s->bytes.insert(s->bytes.end(), p, p + count);
        return count;
    },
    [](void* info) { ++static_cast<VectorSink*>(info)->releases; }};

TEST(Pdf, DocumentWrittenToASinkReadsBack) {
    VectorSink sink;
    {
        // The consumer is declared before the context, so the context is destroyed first while its
        // consumer still exists. The sink lives outside the block and can be read afterwards.
        DataConsumer consumer(&sink, kVectorCallbacks);
        PdfContext pdf(consumer);
        cairo_t* cr = pdf.beginPage(200, 100);
        ASSERT_TRUE(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 10, 10, 20, 30);  // page space: lower left (10, 10)
        cairo_fill(cr);
        EXPECT_TRUE(pdf.finish());
        // finish completes the document but does not release the sink; that happens once, when the
        // consumer goes out of scope.
        EXPECT_EQ(sink.releases, 0);
    }
    EXPECT_EQ(sink.releases, 1);
    auto doc = PdfDocument::create(sink.bytes);
    ASSERT_TRUE(doc);
    EXPECT_DOUBLE_EQ(doc->pageWidth(), 200);
    EXPECT_DOUBLE_EQ(doc->pageHeight(), 100);
    auto ink = measurePageInk(*doc);
    ASSERT_TRUE(ink.any);
    // The rectangle starts at (10, 10) and is 20 wide and 30 high, so its ink ends at 30 and 40.
    // Reading y back as 10 to 40 shows that y counts from the bottom of the page.
    EXPECT_NEAR(ink.x0, 10, 0.5);
    EXPECT_NEAR(ink.y0, 10, 0.5);
    EXPECT_NEAR(ink.x1, 30, 0.5);
    EXPECT_NEAR(ink.y1, 40, 0.5);
    EXPECT_NEAR(ink.red, 1, 0.01);
    EXPECT_NEAR(ink.green, 0, 0.01);

    VectorSink tiny;
    // Too little for the document, so the sink refuses part of it. beginPage still succeeds, and
    // the failure shows in finish. What did arrive must not open as a document.
    tiny.limit = 100;
    DataConsumer small(&tiny, kVectorCallbacks);
    PdfContext failing(small);
    ASSERT_TRUE(failing.beginPage(200, 100));
    EXPECT_FALSE(failing.finish());
    EXPECT_FALSE(PdfDocument::create(tiny.bytes));
    EXPECT_FALSE(PdfDocument::create(Bytes{'%', 'P', 'D', 'F'}));
    PdfContext noPage(small);
    EXPECT_FALSE(noPage.beginPage(0, 100));
}

TEST(Pdf, FitAndCentreIsUniform) {
    auto t = fitAndCentre(612, 792, RectF{0, 0, 100, 100});
    ASSERT_TRUE(t);
    // The smaller ratio wins: 100 / 792 is about 0.126 against 0.163 for the width. The height
    // then fills the box, and the width of about 77.3 leaves 11.4 on either side.
    EXPECT_DOUBLE_EQ(t->scale, 100.0 / 792);
    EXPECT_DOUBLE_EQ(t->dy, 0);
    EXPECT_NEAR(t->dx, (100 - 612 * 100.0 / 792) / 2, 1e-9);
    // A page or a box without width gives no transform, which also avoids dividing by zero.
    EXPECT_FALSE(fitAndCentre(0, 792, RectF{0, 0, 100, 100}));
    EXPECT_FALSE(fitAndCentre(612, 792, RectF{0, 0, 0, 100}));
}

void writeJp2(const fs::path& path, int w, int h) {
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    // Rate 0 with allocation by rate makes OpenJPEG encode without loss, so the test can compare a
    // decoded pixel exactly.
    params.tcp_rates[0] = 0;
    params.cp_disto_alloc = 1;
    // Every further resolution level halves the picture, and OpenJPEG rejects more levels than the
    // picture's size allows, so the small picture gets two.
    params.numresolution = 2;
    opj_image_cmptparm_t comps[3] = {};
    for (auto& c : comps) {
        c.dx = c.dy = 1;
        c.w = OPJ_UINT32(w);
        c.h = OPJ_UINT32(h);
        c.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, comps, OPJ_CLRSPC_SRGB);
    // opj_image_create does not set the image area, and without it the encoder would see an empty
    // picture.
    image->x1 = OPJ_UINT32(w);
    image->y1 = OPJ_UINT32(h);
    // The three components are red, green and blue, so every pixel is 0x0080FF.
    for (int i = 0; i < w * h; ++i) {
        image->comps[0].data[i] = 0;
        image->comps[1].data[i] = 128;
        image->comps[2].data[i] = 255;
    }
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_setup_encoder(codec, &params, image);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    // An ASSERT here leaves this helper but not the calling test, which would then fail when it
    // loads the picture.
    ASSERT_TRUE(opj_start_compress(codec, image, stream));
    ASSERT_TRUE(opj_encode(codec, stream));
    ASSERT_TRUE(opj_end_compress(codec, stream));
    // Destroying the stream closes the file, so the complete picture is on disk when the function
    // returns.
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
}

TEST(Pictures, OpensOnlyAbsoluteRegularFilesAndDecodesJpeg2000) {
    TempDir dir;
    const auto jp2 = dir.path / "blue.jp2";
    writeJp2(jp2, 40, 20);
    auto image = loadPicture(jp2.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 40);
    EXPECT_EQ(image->height(), 20);
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image->surface()));
    // The mask drops the top byte, so the check does not depend on how alpha is stored.
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x0080FFu);

    // Opening a FIFO for reading normally waits for a writer, so a loader that did not look at the
    // file type first would hang here.
    const auto fifo = dir.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto garbage = dir.path / "garbage.png";
    std::ofstream(garbage) << "not a picture";
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {fifo.string(), "not a regular file"},
        {dir.path.string(), "not a regular file"},
        {(dir.path / "missing.png").string(), "No such file"},
        {"relative/blue.jp2", "not an absolute path"},
        {garbage.string(), ""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(loadPicture(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // The first 16 bytes are enough to recognise the format but hold no picture, so recognition
    // succeeds and decoding fails.
    Bytes truncated(16);
    std::ifstream(jp2, std::ios::binary).read(reinterpret_cast<char*>(truncated.data()), 16);
    EXPECT_TRUE(isJpeg2000(truncated));
    EXPECT_FALSE(decodePicture(truncated));
}

// A font path that names a FIFO or a device is refused at once, never waited on or read.
TEST(Fonts, AFontPathThatIsNotARegularFileIsRefused) {
    ard::test::UniqueFolder folder;
    const std::string fifo = folder.path() + "/font.ttf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(fontFaceBytes(FontFace{fifo, 0}));
    // This device never reaches an end, so reading it until the end would not finish.
    EXPECT_FALSE(fontFaceBytes(FontFace{"/dev/zero", 0}));
}

// A font file fontconfig lists is read through the file opener when a line is laid out:
// replaced by a FIFO after it was listed, it is refused at once instead of waited on.
TEST(TextLine, AListedFontReplacedByAFifoIsRefusedNotWaitedOn) {
    ard::test::UniqueFolder folder;
    const std::string font = folder.path() + "/ardenta-test.ttf";
    fs::copy_file(ARD_SOURCE_DIR "/tests/watermark/fixtures/ascii.ttf", font);
    // Each case in a child of its own: the font cache lives for the process.
    auto layoutInChild = [&font](bool replaceByFifo) {
        const pid_t pid = ::fork();
        // The parent gets the child's number and returns at once; everything below runs in the
        // child.
        if (pid != 0) return pid;
        ::alarm(20);  // a reader waiting on the FIFO ends the child with SIGALRM
        // Adds the copied font to this process's fontconfig configuration, so it can be found by
        // name without being installed.
        FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(font.c_str()));
        auto face = findFontByPostScriptName("ArdentaTest-Regular");
        // Exit code 2 means the copied font was not the one found, 3 that it could not be
        // replaced, and 1 that the layout result was not the expected one.
        if (!face || face->path != font) ::_exit(2);
        // The swap comes after the lookup, so fontconfig has already listed the path as a font
        // when it turns into a FIFO.
        if (replaceByFifo && (::unlink(font.c_str()) != 0 || ::mkfifo(font.c_str(), 0644) != 0)) ::_exit(3);
        const bool laidOut = TextLine::layout("AB", TextStyle{"ArdentaTest-Regular", 20}).has_value();
        ::_exit(laidOut == !replaceByFifo ? 0 : 1);
    };
    // The untouched font must lay out first. This shows that the refusal in the second child comes
    // from the FIFO and not from the setup.
    ard::test::expectChildrenSucceed(std::vector<pid_t>{layoutInChild(false)});
    ard::test::expectChildrenSucceed(std::vector<pid_t>{layoutInChild(true)});
}

}  // namespace
}  // namespace ard::graphics
