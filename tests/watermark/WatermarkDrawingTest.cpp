// The preview buffer and DrawWatermark, checked on the rendered page's ink.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "platform/core/PropertyList.h"
#include "platform/graphics/TextLine.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "watermark/WatermarkDrawing.h"
#include "watermark/WatermarkPreview.h"
#include "watermark/WatermarkStore.h"

using namespace ard;

namespace {

// Capacity doubles until the written bytes plus one free byte fit. 15 + 1 fill the first 16
// exactly, the 16th byte needs 17 and so 32, and 100 bytes need 101 and so 128.
TEST(MemoryBuffer, GrowsByDoublingAndKeepsOneByteFree) {
    MemoryConsumer c;
    // A zero size and a missing consumer are both refused with -50 before a real one is made.
    EXPECT_EQ(CreateMemoryConsumer(0, &c), -50);
    EXPECT_EQ(CreateMemoryConsumer(16, nullptr), -50);
    ASSERT_EQ(CreateMemoryConsumer(16, &c), 0);
    std::uint8_t bytes[100];
    for (int i = 0; i < 100; ++i) bytes[i] = std::uint8_t(i);
    EXPECT_EQ(MemoryConsumerPutBytes(&c, bytes, 15), 15u);  // exactly the room with the free byte
    EXPECT_EQ(c.storage->size, 16u);
    EXPECT_EQ(MemoryConsumerPutBytes(&c, bytes + 15, 1), 1u);
    EXPECT_EQ(c.storage->size, 32u);
    EXPECT_EQ(MemoryConsumerPutBytes(&c, bytes + 16, 84), 84u);  // 32 -> 64 -> 128
    EXPECT_EQ(c.storage->size, 128u);
    EXPECT_EQ(c.offset, 100u);
    EXPECT_EQ(std::memcmp(c.storage->bytes.get(), bytes, 100), 0);
    // A document beyond the cap fails without touching what is there.
    EXPECT_EQ(MemoryConsumerPutBytes(&c, bytes, kMemoryConsumerMaxSize), 0u);
    // The refusal has to come before any copying or growing, since the source array holds just 100
    // bytes.
    EXPECT_EQ(c.offset, 100u);
    EXPECT_EQ(c.storage->size, 128u);
    MemoryConsumerReleaseInfo(&c);
}

// A reader shares the consumer's storage but keeps its own position. It is bounded by what has
// been written, not by what is allocated, and the shared storage lives until both sides have let
// go.
TEST(MemoryBuffer, ReadsStopAtTheWrittenBytesAndStorageIsFreedOnce) {
    MemoryConsumer c;
    ASSERT_EQ(CreateMemoryConsumer(64, &c), 0);
    const char text[] = "0123456789";
    MemoryConsumerPutBytes(&c, text, 10);
    MemoryConsumer r = MemoryProviderFor(c);
    char out[64] = {};
    EXPECT_EQ(MemoryProviderGetBytes(&r, out, 4), 4u);
    // 64 bytes are asked for but 10 - 4 = 6 remain.
    EXPECT_EQ(MemoryProviderGetBytes(&r, out + 4, 64), 6u);  // not the 53 allocated bytes after them
    EXPECT_STREQ(out, "0123456789");
    EXPECT_EQ(MemoryProviderGetBytes(&r, out, 64), 0u);
    MemoryProviderRewind(&r);
    // Skipping returns how far it really moved: 3, then the remaining 7 of the 1000 asked for.
    EXPECT_EQ(MemoryProviderSkipBytes(&r, 3), 3);
    EXPECT_EQ(MemoryProviderSkipBytes(&r, 1000), 7);  // clamped at the end
    EXPECT_EQ(MemoryProviderGetBytes(&r, out, 64), 0u);
    MemoryProviderRewind(&r);
    EXPECT_EQ(MemoryProviderGetBytes(&r, out, 1), 1u);

    // A new document starts at 0 and the reader sees only it.
    MemoryConsumerRestart(&c, &r);
    MemoryConsumerPutBytes(&c, "ab", 2);
    EXPECT_EQ(MemoryProviderGetBytes(&r, out, 64), 2u);

    // A weak pointer watches the storage without keeping it alive, so it shows at which release
    // the memory goes.
    std::weak_ptr<MemoryStorage> storage = c.storage;
    MemoryConsumerReleaseInfo(&c);
    EXPECT_FALSE(storage.expired());  // the reader still holds it
    // Releasing the same side twice must not drop the reader's share; the storage goes when the
    // reader is released below.
    MemoryConsumerReleaseInfo(&c);
    MemoryProviderReleaseInfo(&r);
    EXPECT_TRUE(storage.expired());
    MemoryProviderReleaseInfo(&r);
    // After release, reading, skipping and writing report zero bytes instead of touching freed
    // memory.
    EXPECT_EQ(MemoryProviderGetBytes(&r, out, 64), 0u);
    EXPECT_EQ(MemoryProviderSkipBytes(&r, 5), 0);
    EXPECT_EQ(MemoryConsumerPutBytes(&c, "x", 1), 0u);
}

// The pen origin is the page centre plus the offset in inches times 72, less half the ink box
// horizontally and plus half of it vertically, in 16.16 fixed point. The ink bounds are given as
// top, left, bottom, right.
TEST(WatermarkPenOrigin, SumsInSinglePrecisionHalvesTruncatedAndSaturated) {
    const graphics::RectF letter{0, 0, 612, 792};
    // 306 + 0.1f * 72 rounds to the float 313.20001220703125, exactly 20525876 / 65536.
    FixedPoint p = WatermarkPenOrigin(letter, 0.1f, 0, graphics::InkBounds{-55, -3, 2, 10});
    EXPECT_EQ(p.x, 20525876 - 3 * 65536);       // (-3 + 10) / 2 = 3
    EXPECT_EQ(p.y, 396 * 65536 - 26 * 65536);   // (-55 + 2) / 2 = -26, towards zero
    // An offset that is not a number or is infinite counts as 0, so the result equals that of the
    // centred pen.
    FixedPoint centred = WatermarkPenOrigin(letter, 0, 0, {});
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        FixedPoint q = WatermarkPenOrigin(letter, bad, bad, {});
        EXPECT_EQ(q.x, centred.x);
        EXPECT_EQ(q.y, centred.y);
    }
    // 1e30 x 72 is still a finite float, so this takes the saturating path rather than the one for
    // unusable offsets. Each coordinate stops at the end of the 32-bit range on its own side.
    FixedPoint huge = WatermarkPenOrigin(letter, 1e30f, -1e30f, graphics::InkBounds{-100, -100, 100, 100});
    EXPECT_EQ(huge.x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(huge.y, std::numeric_limits<std::int32_t>::min());
    // The two box halves cancel out, leaving 306 + 20000 x 72 = 1440306 points, far above the
    // 32767 or so that 16.16 can hold.
    FixedPoint far = WatermarkPenOrigin(letter, 20000, 0, graphics::InkBounds{0, -2000000000, 0, 2000000000});
    EXPECT_EQ(far.x, std::numeric_limits<std::int32_t>::max());
}

// Renders records through one preview object and measures the ink on the resulting page. Tests may
// render several times in a row, each time reading the preview's current document. The base class
// supplies the folder for pictures and the shared store.
class DrawWatermarkTest : public ard::test::PreferenceFolders {
protected:
    // A full-density blue text at 72 points with its offsets in inches. Blue on white paper leaves
    // the blue component at 1, so the density can be read from red and green.
    static WatermarkData text(const char* s, const char* font, std::int32_t angle, float x = 0, float y = 0) {
        WatermarkData r;
        setWatermarkText(r.textString, s);
        setWatermarkText(r.fontName, font);
        r.fontSize = 72;
        r.angle = angle;
        r.density = 100;
        r.scale = 100;
        r.xOffset = x;
        r.yOffset = y;
        r.wellColor = {0, 0, 1, 1};
        r.isText = 1;
        return r;
    }
    // The record is passed by reference because drawing writes the pen position and the glyphs
    // back into it, and the tests check them afterwards. With an empty store name nothing is
    // saved.
    graphics::PageInk render(WatermarkData& r, std::string_view store = {}, double w = 612, double h = 792) {
        EXPECT_TRUE(preview.render(w, h, r, WatermarkAlpha(r), store));
        return preview.document() ? graphics::measurePageInk(*preview.document()) : graphics::PageInk{};
    }
    std::string writePng(const std::string& name, int w, int h) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        // The context is finished with before the surface is written out, and the surface is kept
        // until the file exists.
        cairo_destroy(cr);
        const std::string path = base_ + "/" + name;
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }
    WatermarkPreview preview;
};

TEST_F(DrawWatermarkTest, TextInkIsCentredOnThePageMovedByTheOffsets) {
    struct Case {
        const char* text;
        const char* font;
        std::int32_t angle;
        float x, y;  // inches
    } cases[] = {
        {"Draft", "ArialMT", 0, 0, 0},
        {"Draft", "ArialMT", 45, 0, 0},
        {"Confidential", "ArialMT", 90, 0, 0},
        {"Copy", "DejaVuSans", 30, 1.5f, -2.0f},
        {"Copy", "DejaVuSans", -135, -1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.angle);
        WatermarkData r = text(c.text, c.font, c.angle, c.x, c.y);
        auto ink = render(r);
        ASSERT_TRUE(ink.any);
        // The offsets move the centre by 72 points per inch: 1.5 gives 306 + 108 = 414. The 1.5
        // point tolerance is for the measured ink, while the pen position below is held to 0.001.
        EXPECT_NEAR((ink.x0 + ink.x1) / 2, 306 + c.x * 72, 1.5);
        EXPECT_NEAR((ink.y0 + ink.y1) / 2, 396 + c.y * 72, 1.5);
        // The pen origin is the ink's centre moved back by half the measured box.
        auto line = graphics::TextLine::layout(std::string_view(c.text), graphics::TextStyle{c.font, 72}, c.angle);
        auto box = line->inkBounds();
        EXPECT_NEAR(r.xPos, 306 + c.x * 72 - (box.left + box.right) / 2, 0.001);
        // The box counts downwards from the baseline and the page counts upwards, hence the plus
        // sign here against the minus for x.
        EXPECT_NEAR(r.yPos, 396 + c.y * 72 + (box.top + box.bottom) / 2, 0.001);
        ASSERT_TRUE(r.glyphs);
        EXPECT_EQ(*r.glyphs, line->glyphIDs());
    }
    // At angle 0 the pen sits on the baseline, half the ink height below the centre.
    WatermarkData flat = text("Draft", "ArialMT", 0);
    auto ink = render(flat);
    // None of the letters of "Draft" goes below the baseline, so the ink's height is also its
    // height above the pen.
    EXPECT_NEAR(flat.yPos, 396 - (ink.y1 - ink.y0) / 2, 2);
    // 45 degrees moves the pen although the offsets stay 0.
    WatermarkData diagonal = text("Draft", "ArialMT", 45);
    render(diagonal);
    // Turning the text changes its ink box, and the pen must move to keep the new box centred. The
    // sum of both shifts is tested, as either one alone could be small.
    EXPECT_GT(std::abs(diagonal.xPos - flat.xPos) + std::abs(diagonal.yPos - flat.yPos), 20);
}

TEST_F(DrawWatermarkTest, ArialMTDrawsWithLiberationSans) {
    WatermarkData r = text("Draft", "ArialMT", 45);
    render(r);
    auto liberation = graphics::TextLine::layout("Draft", graphics::TextStyle{"LiberationSans", 72}, 45);
    ASSERT_TRUE(r.glyphs);
    // Glyph numbers belong to a particular font file, so equal lists from both names show that the
    // same font was used. The count of 5 is one glyph for each letter of "Draft".
    EXPECT_EQ(*r.glyphs, liberation->glyphIDs());
    EXPECT_EQ(r.glyphCount(), 5);
}

TEST_F(DrawWatermarkTest, LongTextStaysCentredPastBothEdges) {
    WatermarkData r = text("This watermark is much longer than the page is wide", "DejaVuSans", 0);
    auto ink = render(r);
    ASSERT_TRUE(ink.any);
    EXPECT_LT(ink.x0, 40);  // letters up to the edges, the gaps between them aside
    EXPECT_GT(ink.x1, 572);
    auto box = graphics::TextLine::layout(std::string_view(r.textString), graphics::TextStyle{"DejaVuSans", 72})->inkBounds();
    // With more than 1200 points of text on a 612 point page, the box must start left of 0 and end
    // right of 612. Ink is measured only on the page, so centring is checked from the pen and the
    // box instead.
    EXPECT_GT(box.right - box.left, 1200);
    EXPECT_NEAR(r.xPos + (box.left + box.right) / 2.0, 306, 1);
}

TEST_F(DrawWatermarkTest, SavesOnlyIntoTheNamedStore) {
    WatermarkData r = text("Draft", "ArialMT", 45);
    render(r);
    // The first render names no store, so not even the file may appear. The second names it and
    // must leave the record there with the values that drawing filled in.
    EXPECT_FALSE(std::filesystem::exists(sharedFile(kWatermarkStoreFile)));
    r.isText = 0;  // stored under its text all the same
    render(r, kWatermarkStoreFile);
    WatermarkData stored;
    ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, "Draft", stored));
    EXPECT_EQ(stored.glyphs, r.glyphs);
    EXPECT_DOUBLE_EQ(stored.xPos, r.xPos);
    EXPECT_DOUBLE_EQ(stored.yPos, r.yPos);
}

TEST_F(DrawWatermarkTest, DensityAndColourReachTheInk) {
    WatermarkData r = text("WWW", "DejaVuSans-Bold", 0);
    r.density = 25;
    auto ink = render(r);
    ASSERT_TRUE(ink.any);
    // A quarter of opaque blue over white leaves red and green at 1 - 0.25 = 0.75 and blue at 1.
    EXPECT_NEAR(ink.blue, 1, 0.02);
    EXPECT_NEAR(ink.red, 0.75, 0.08);
    EXPECT_NEAR(ink.green, 0.75, 0.08);
}

// At 50 percent, 200 x 120 pixels become 100 x 60 points, so the edges lie 50 and 30 points from
// the page centre. The offsets, the angle and the density of 10 are set to show that they have no
// effect on a picture.
TEST_F(DrawWatermarkTest, PictureAtHalfScaleIsCentredWhateverOffsetsAndAngle) {
    WatermarkData r;
    setWatermarkText(r.filename, "red.png");
    setWatermarkText(r.filePath, writePng("red.png", 200, 120));
    r.scale = 50;
    r.angle = 45;
    r.xOffset = 2;
    r.yOffset = -1;
    r.density = 10;
    auto ink = render(r);
    ASSERT_TRUE(ink.any);
    EXPECT_NEAR(ink.x0, 306 - 50, 0.5);
    EXPECT_NEAR(ink.x1, 306 + 50, 0.5);
    EXPECT_NEAR(ink.y0, 396 - 30, 0.5);
    EXPECT_NEAR(ink.y1, 396 + 30, 0.5);
    EXPECT_NEAR(ink.red, 1, 0.01);  // pictures draw opaque
    EXPECT_NEAR(ink.green, 0, 0.01);
    // A picture has no text to lay out, so the glyph array stays absent.
    EXPECT_FALSE(r.glyphs);
}

// A picture whose quadrants are red, green, blue and black (or transparent) with noise in
// every pixel, so that its bytes do not compress and a misplaced part shows.
std::string writeNoisyQuadrants(const std::string& path, int w, int h, bool transparentQuadrant = false) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo may hold drawing back, so the surface is flushed before its memory is touched directly
    // and marked dirty afterwards, before cairo reads it for the PNG.
    cairo_surface_flush(s);
    // The fixed seed gives the same picture on every run.
    std::mt19937 noise(7);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 0 and 1 are the upper left and right, 2 and 3 the lower ones. In 200 x 120 pixels, x
            // = 150 and y = 10 gives 0 x 2 + 1 = 1, the green quadrant.
            const int quadrant = (y >= h / 2) * 2 + (x >= w / 2);
            const std::uint32_t base[] = {0xE00000, 0x00E000, 0x0000E0, 0x000000};
            // The noise fills the low five bits of each component, which are clear in every base
            // colour, so a quadrant stays recognisable: its strong component runs from 0xE0 to
            // 0xFF, the others from 0 to 0x1F.
            const std::uint32_t pixel = 0xFF000000u | base[quadrant] | (noise() & 0x1F1F1F);
            // Rows are found by the stride, which may be longer than w x 4 bytes. A transparent
            // pixel is zero in all four parts because ARGB32 stores colours already multiplied by
            // alpha.
            reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] =
                transparentQuadrant && quadrant == 3 ? 0 : pixel;
        }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

// A Letter page with the record drawn at no more than pixelsPerPoint (0: all the picture's
// pixels): the document's bytes.
std::vector<std::uint8_t> letterPageWith(WatermarkData& r, double pixelsPerPoint) {
    MemoryConsumer consumer;
    EXPECT_EQ(CreateMemoryConsumer(32768, &consumer), 0);
    // The reader is made before anything is written, so it has to follow the consumer as the
    // storage grows past its first 32768 bytes.
    MemoryConsumer reader = MemoryProviderFor(consumer);
    {
        // The inner block ends the PDF context and its sink before the bytes are read. finish()
        // must come first, as a PDF is complete only once its closing parts are written.
        graphics::DataConsumer sink(&consumer, kMemoryConsumerCallbacks);
        graphics::PdfContext pdf(sink);
        cairo_t* cr = pdf.beginPage(612, 792);
        DrawWatermark(cr, graphics::RectF{0, 0, 612, 792}, r, {}, pixelsPerPoint);
        EXPECT_TRUE(pdf.finish());
    }
    graphics::DataProvider source(&reader, kMemoryProviderCallbacks);
    return source.readAll();
}

// The mean colours of 16-point cells of two pages drawn at 72 dpi: their largest difference
// in any component (0..1), so that a part moved, flipped or missing shows, noise does not.
double largestCellDifference(const graphics::PdfDocument& a, const graphics::PdfDocument& b) {
    // 612 / 16 = 38 columns and 792 / 16 = 49 rows. The 4 points at the right and 8 at the bottom
    // that do not fill a cell are left out of the comparison.
    constexpr int kCell = 16, kColumns = 612 / kCell, kRows = 792 / kCell;
    auto cells = [](const graphics::PdfDocument& doc) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 612, 792);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Cairo images count y downwards and PDF pages upwards, so the page is flipped about its
        // height of 792 before it is drawn.
        cairo_translate(cr, 0, 792);
        cairo_scale(cr, 1, -1);
        doc.drawPage(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        std::vector<double> sums(kColumns * kRows * 3, 0);
        for (int y = 0; y < kRows * kCell; ++y)
            for (int x = 0; x < kColumns * kCell; ++x) {
                const auto px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                       y * cairo_image_surface_get_stride(s))[x];
                double* cell = &sums[((y / kCell) * kColumns + x / kCell) * 3];
                // The shift is 16, 8 and 0 for red, green and blue. Dividing each pixel by the
                // cell's 256 pixels makes the finished sum the cell's mean.
                for (int k = 0; k < 3; ++k) cell[k] += (px >> (16 - 8 * k) & 0xFF) / 255.0 / (kCell * kCell);
            }
        cairo_surface_destroy(s);
        return sums;
    };
    const auto ca = cells(a), cb = cells(b);
    double largest = 0;
    for (std::size_t i = 0; i < ca.size(); ++i) largest = std::max(largest, std::abs(ca[i] - cb[i]));
    return largest;
}

// Previews draw pictures at preview resolution and only the part on the page: the page
// looks as with every pixel drawn, in a fraction of the bytes.
TEST_F(DrawWatermarkTest, PreviewPicturesAreDrawnAtPreviewResolutionWhereThePageIs) {
    // Pixels per point are 100 / scale: at 10 percent, 1600 pixels cover 160 points, ten to a
    // point. At 100 percent the picture is 1600 points wide on a 612 point page, so cutting away
    // the hidden part matters more than lowering the resolution.
    const struct {
        int width, height, scale;
        bool smaller;  // fewer bytes than with every pixel
        bool transparent = false;
    } cases[] = {
        {1600, 1200, 10, true},   // 10 pixels per point, on the page
        {1600, 1200, 100, true},  // one pixel per point, most of it beyond the page
        {2000, 400, 50, true},    // two pixels per point, cut at the left and right
        {1600, 1200, 20, true, true},  // a quarter of it transparent
        // on the page at the preview's own resolution: drawn as it is
        {300, 200, int(100 / kPreviewPixelsPerPoint), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale << (c.transparent ? " with a transparent part" : ""));
        WatermarkData r;
        setWatermarkText(r.filename, "quadrants.png");
        setWatermarkText(r.filePath, writeNoisyQuadrants(base_ + "/quadrants.png", c.width, c.height, c.transparent));
        r.scale = c.scale;
        // A limit of 0 keeps all pixels and serves as the reference for both the look and the size
        // of the preview.
        const auto full = letterPageWith(r, 0);
        const auto preview = letterPageWith(r, kPreviewPixelsPerPoint);
        auto fullDoc = graphics::PdfDocument::create(full), previewDoc = graphics::PdfDocument::create(preview);
        ASSERT_TRUE(fullDoc && previewDoc);
        const auto expected = graphics::measurePageInk(*fullDoc), got = graphics::measurePageInk(*previewDoc);
        ASSERT_TRUE(expected.any && got.any);
        EXPECT_NEAR(got.x0, expected.x0, 1);
        EXPECT_NEAR(got.y0, expected.y0, 1);
        EXPECT_NEAR(got.x1, expected.x1, 1);
        EXPECT_NEAR(got.y1, expected.y1, 1);
        EXPECT_LT(largestCellDifference(*previewDoc, *fullDoc), 0.05);
        // Less than a third of the full size is demanded where pixels can be saved. The noise
        // keeps compression from hiding the difference. Where nothing can be saved, the two
        // documents must agree byte for byte.
        if (c.smaller)
            EXPECT_LT(preview.size() * 3, full.size()) << preview.size() << " against " << full.size();
        else
            EXPECT_EQ(preview, full);
    }
}

TEST_F(DrawWatermarkTest, NothingIsDrawnForBadPicturesOrSizes) {
    const std::string fifo = base_ + "/fifo";
    // Opening a named pipe for reading normally waits until someone writes to it, and nobody does
    // here. The drawing code must therefore turn it down without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string garbage = base_ + "/garbage.png";
    std::ofstream(garbage) << "not a picture";
    // The list holds a pipe, a folder, a missing file, a file that is no image, and a path without
    // a folder. Each has to give a blank page, and render still has to report success.
    for (const std::string& path : {fifo, base_, base_ + "/missing.png", garbage, std::string("red.png")}) {
        SCOPED_TRACE(path);
        WatermarkData r;
        setWatermarkText(r.filename, "x");
        setWatermarkText(r.filePath, path);
        r.scale = 100;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(render(r).any);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    WatermarkData picture;
    setWatermarkText(picture.filename, "red.png");
    setWatermarkText(picture.filePath, writePng("red.png", 20, 20));
    // The picture itself is good here, so the scale of 0 alone is what keeps the page blank.
    picture.scale = 0;
    EXPECT_FALSE(render(picture).any);
    WatermarkData noSize = text("Draft", "ArialMT", 0);
    noSize.fontSize = 0;
    EXPECT_FALSE(render(noSize).any);
    // With a font size of 0 the text is not laid out either, so no glyphs are recorded.
    EXPECT_FALSE(noSize.glyphs);
    WatermarkData empty;
    EXPECT_FALSE(render(empty).any);
    WatermarkData r = text("Draft", "ArialMT", 0);
    // A page without width is an error, unlike a blank page: render returns false, and the
    // document from the earlier renders is no longer offered.
    EXPECT_FALSE(preview.render(0, 792, r, 1));
    EXPECT_FALSE(preview.document());
}

}  // namespace
