// The drawing libraries load on first use and their functions then behave as if linked:
// floating-point and variadic arguments pass through the stubs unchanged.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/LazyDrawing.h"

using namespace ard::graphics;

namespace {
bool loaded(const std::string& soname) {
    auto libraries = loadedDrawingLibraries();
    return std::find(libraries.begin(), libraries.end(), soname) != libraries.end();
}
}  // namespace

// One process, in order: nothing is loaded before the first call, then only what is used.
TEST(LazyDrawing, LibrariesLoadOnFirstUseAndCallsPassTheirArguments) {
#ifndef ARD_LAZY_DRAWING_BUILD
    GTEST_SKIP() << "this build links the drawing libraries";
#endif
    EXPECT_TRUE(loadedDrawingLibraries().empty());

    std::ifstream in(ARD_SOURCE_DIR "/resources/Trellan/ButtonGraphic_MacUp.png", std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ImageRef image = decodeImage(png);
    ASSERT_TRUE(image);
    EXPECT_GT(image->width(), 0);
    EXPECT_TRUE(loaded("libgdk_pixbuf-2.0.so.0"));
    EXPECT_FALSE(loaded("libpoppler-glib.so.8"));

    // Doubles travel in vector registers.
    cairo_matrix_t m;
    cairo_matrix_init(&m, 2.0, 0.0, 0.0, 3.0, 0.5, -1.25);
    double x = 1.5, y = 2.0;
    cairo_matrix_transform_point(&m, &x, &y);
    EXPECT_DOUBLE_EQ(x, 3.5);
    EXPECT_DOUBLE_EQ(y, 4.75);
    EXPECT_TRUE(loaded("libcairo.so.2"));

    // A variadic call: the argument list ends with a null pointer.
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Probe Sans", FC_SIZE, FcTypeDouble, 11.5,
                                        static_cast<char*>(nullptr));
    ASSERT_TRUE(pattern);
    FcChar8* family = nullptr;
    double size = 0;
    EXPECT_EQ(FcPatternGetString(pattern, FC_FAMILY, 0, &family), FcResultMatch);
    EXPECT_STREQ(reinterpret_cast<const char*>(family), "Probe Sans");
    EXPECT_EQ(FcPatternGetDouble(pattern, FC_SIZE, 0, &size), FcResultMatch);
    EXPECT_DOUBLE_EQ(size, 11.5);
    FcPatternDestroy(pattern);
}
