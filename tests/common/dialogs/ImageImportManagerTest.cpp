/*
 * Checks the image store behind the dialogs: which files it indexes, what it decodes and caches,
 * how long it lives, and how its pictures are drawn into controls. The suite writes small PNG and
 * ICNS files into a temporary folder once, and the tests open managers on that folder. Drawing
 * goes through free functions that take only a file name, so a manager has to be alive while they
 * run. Results are checked both by the driver's record of drawn names and by single pixels.
 */
#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/ui/ModelFixture.h"
#include "common/dialogs/ImageImportManager.h"

namespace ard::test {
namespace {

namespace fs = std::filesystem;

// PNG bytes of a width x height image of one opaque colour (0xRRGGBB).
std::string PngBytes(int width, int height, std::uint32_t rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    // Cairo takes colour channels from 0 to 1, so 0xFF becomes 1.0 and comes back as 0xFF in a
    // pixel.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    // Cairo may deliver the file in several pieces, so each is appended. The callback is a plain
    // function pointer and cannot capture, which is why the string travels as the closure
    // argument.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// The highest byte comes first whatever the machine's own order: 0x128 gives 00 00 01 28.
std::string BigEndian32(std::uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// An ICNS container with one PNG element per image.
std::string IcnsBytes(const std::vector<std::pair<const char*, std::string>>& elements) {
    std::string body;
    // An element's length counts its own 8 byte header of type and length, so a PNG of 100 bytes
    // is stored with 108. The container's length does the same, which makes 116 for that single
    // element.
    for (const auto& [type, png] : elements) body += std::string(type, 4) + BigEndian32(std::uint32_t(png.size() + 8)) + png;
    return "icns" + BigEndian32(std::uint32_t(body.size() + 8)) + body;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The pixel at x, y of a drawing (premultiplied ARGB).
std::uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    // Pending drawing must reach the memory before it is read directly. Rows are found by the
    // stride, which is in bytes and may be larger than the width times 4.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4);
}

// Opaque colours have 0xFF on top. Zero is a fully transparent pixel, as in a surface nothing was
// painted on.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0;

class ImageStoreTest : public ui::test::ModelTest {
protected:
    // Runs once for the suite, so the tests share these files and must not change them. The
    // process number in the folder name keeps parallel runs apart, and a folder left over under
    // the same name is removed first.
    static void SetUpTestSuite() {
        folder = ::testing::TempDir() + "images-" + std::to_string(::getpid());
        fs::remove_all(folder);
        // A folder with a picture's extension, so an index that looked only at names would wrongly
        // take it in.
        fs::create_directories(folder + "/sub.png");
        WriteFile(folder + "/sub.png/inner.png", PngBytes(2, 2, 0x00FF00));
        WriteFile(folder + "/red.png", PngBytes(10, 10, 0xFF0000));
        WriteFile(folder + "/blue.png", PngBytes(4, 4, 0x0000FF));
        // Begins with the GIF signature but holds no image, so it is a name the store knows and
        // cannot decode.
        WriteFile(folder + "/broken.gif", "GIF89a but not really");
        // The smaller image comes first in the file, so finding the larger one first later shows
        // that the store orders them.
        WriteFile(folder + "/app.icns", IcnsBytes({{"icp4", PngBytes(16, 16, 0xFF0000)}, {"ic07", PngBytes(32, 32, 0xFF0000)}}));
    }
    static std::string folder;
};
std::string ImageStoreTest::folder;

TEST_F(ImageStoreTest, IndexHoldsTheTopLevelFilesAndCachesWhatTheyDecodeTo) {
    ImageImportManager manager(folder);
    EXPECT_TRUE(manager.contains("red.png"));
    EXPECT_FALSE(manager.contains("sub.png"));  // a folder
    EXPECT_FALSE(manager.contains("inner.png"));

    auto red = manager.imageForFilename("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width(), 10);
    EXPECT_EQ(manager.imageForFilename("red.png"), red);  // cached
    // A file that does not decode, a name that is not there and a folder all give null.
    EXPECT_FALSE(manager.imageForFilename("broken.gif"));
    EXPECT_FALSE(manager.imageForFilename("missing.png"));
    EXPECT_FALSE(manager.imageForFilename("sub.png"));

    auto icon = manager.iconForFilename("app.icns");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->images.size(), 2u);
    EXPECT_EQ(icon->images[0]->width(), 32);  // largest first
    EXPECT_EQ(icon->images[1]->width(), 16);
    EXPECT_EQ(manager.iconForFilename("app.icns"), icon);
    ASSERT_TRUE(manager.iconForFilename("blue.png"));
    // A plain picture also serves as an icon, with a single image in it.
    EXPECT_EQ(manager.iconForFilename("blue.png")->images.size(), 1u);
    EXPECT_FALSE(manager.iconForFilename("broken.gif"));

    auto importer = manager.componentForFilename("red.png");
    ASSERT_TRUE(importer);
    EXPECT_EQ(manager.componentForFilename("red.png"), importer);
    EXPECT_FALSE(manager.componentForFilename("broken.gif"));
    // Scaled to fit 20 x 10: a 10 x 10 square in the middle.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
    cairo_t* cr = cairo_create(s);
    // The scale is the smaller of 20 / 10 and 10 / 10, which is 1. The square then starts at (20 -
    // 10) / 2 = 5 and covers columns 5 to 14, so column 2 stays clear and column 10 is red.
    importer->drawInto(cr, 20, 10);
    cairo_destroy(cr);
    EXPECT_EQ(Pixel(s, 2, 5), kClear);
    EXPECT_EQ(Pixel(s, 10, 5), kRed);
    cairo_surface_destroy(s);
}

TEST_F(ImageStoreTest, StoreIsSharedAndReleasedWithTheLastManager) {
    auto first = std::make_unique<ImageImportManager>(folder);
    auto second = std::make_unique<ImageImportManager>(folder);
    first.reset();
    EXPECT_TRUE(second->imageForFilename("red.png"));  // still there for the other one
    // With the last manager the store goes away. Drawing by name then still returns noErr but
    // draws nothing.
    second.reset();
    ui::Control* icon = add(ui::ControlKind::UserPane, 30, nullptr, ui::Rect::fromSize(0, 0, 30, 30));
    EXPECT_EQ(DrawImage("red.png", icon, false), noErr);
    EXPECT_TRUE(icon->drawnImages().empty());
}

TEST_F(ImageStoreTest, DrawImageCentresAtNaturalSizeAndErasesUnlessAskedNotTo) {
    ImageImportManager manager(folder);
    ui::Control* icon = add(ui::ControlKind::UserPane, 30, nullptr, ui::Rect::fromSize(0, 0, 31, 31));
    window->show();
    struct Step {
        const char* name;
        bool keepBackground;
    };
    std::vector<Step> steps;
    // The handler reads the steps by reference, so a test stage only has to replace the list and
    // redraw.
    auto drawHandler = icon->installHandler({ui::kEventControlDraw}, [&](ui::Event&) {
        for (const auto& s : steps) DrawImage(s.name, icon, s.keepBackground);
        return noErr;
    });

    steps = {{"red.png", false}};
    icon->redraw();
    EXPECT_EQ(driver.lastDrawn(id(30)), (std::vector<std::string>{"red.png"}));
    EXPECT_EQ(Pixel(icon->drawing(), 10, 10), kRed);  // offset (31 - 10) / 2 = 10
    EXPECT_EQ(Pixel(icon->drawing(), 9, 9), kClear);
    // Ten pixels from offset 10 end at 19, so 20 is the first clear one.
    EXPECT_EQ(Pixel(icon->drawing(), 19, 19), kRed);
    EXPECT_EQ(Pixel(icon->drawing(), 20, 20), kClear);

    // The second image is laid over the first, and the missing one neither fails nor appears in
    // the record.
    steps = {{"red.png", false}, {"blue.png", true}, {"missing.png", true}};
    icon->redraw();
    EXPECT_EQ(driver.lastDrawn(id(30)), (std::vector<std::string>{"red.png", "blue.png"}));
    EXPECT_EQ(Pixel(icon->drawing(), 10, 10), kRed);
    // Blue covers 13 to 16, which leaves the red corner at 10 visible.
    EXPECT_EQ(Pixel(icon->drawing(), 14, 14), kBlue);  // (31 - 4) / 2 = 13

    // Without the flag the second image erases the first, both from the pixels and from the record
    // of drawn names.
    steps = {{"red.png", false}, {"blue.png", false}};
    icon->redraw();
    EXPECT_EQ(driver.lastDrawn(id(30)), (std::vector<std::string>{"blue.png"}));
    EXPECT_EQ(Pixel(icon->drawing(), 10, 10), kClear);
    EXPECT_EQ(DrawImage("red.png", nullptr, false), noErr);
}

TEST_F(ImageStoreTest, IconControlDrawsTheImageNamedOnIt) {
    ImageImportManager manager(folder);
    ui::Control* icon = add(ui::ControlKind::UserPane, 31, nullptr, ui::Rect::fromSize(0, 0, 12, 12));
    window->show();
    EXPECT_EQ(InitializeIcon(nullptr), paramErr);
    ASSERT_EQ(InitializeIcon(icon), noErr);
    icon->redraw();
    EXPECT_TRUE(icon->drawnImages().empty());  // no name yet

    // The name is looked up at drawing time, so setting the property and redrawing is enough; the
    // icon need not be initialized again.
    icon->setProperty(FourCC(kIconImageCreator), FourCC(kIconImageTag), std::u16string(u"red.png"));
    icon->redraw();
    EXPECT_EQ(driver.lastDrawn(id(31)), (std::vector<std::string>{"red.png"}));
    SetIconImageName(icon, "blue.png");
    ASSERT_EQ(InitializeIcon(icon), noErr);  // a second call adds no second drawing
    icon->redraw();
    EXPECT_EQ(driver.lastDrawn(id(31)), (std::vector<std::string>{"blue.png"}));
}

}  // namespace
}  // namespace ard::test
