// The drawing libraries, ICU and SQLite load on first use and their functions then behave
// as if linked: floating-point and variadic arguments pass through the stubs unchanged.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sqlite3.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <memory>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/IcuText.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/LazyDrawing.h"

using namespace ard::graphics;

namespace {
bool loaded(const std::string& soname) {
    auto libraries = loadedDrawingLibraries();
    return std::find(libraries.begin(), libraries.end(), soname) != libraries.end();
}
// Whether a library whose SONAME begins with prefix is loaded (ICU's carries its version).
bool loadedLike(const std::string& prefix) {
    auto libraries = loadedDrawingLibraries();
    return std::any_of(libraries.begin(), libraries.end(), [&](const std::string& l) { return l.starts_with(prefix); });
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

// ICU is loaded by its first call, not by a drawing call, and its C++ functions
// (constructors, members returning objects, virtual calls inside) pass through the stubs.
TEST(LazyDrawing, IcuLoadsWhenFirstCalled) {
#ifndef ARD_LAZY_ICU_BUILD
    GTEST_SKIP() << "this build links ICU";
#endif
    EXPECT_FALSE(loadedLike("libicu"));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> german(icu::NumberFormat::createInstance(icu::Locale("de", "DE"), status));
    ASSERT_TRUE(U_SUCCESS(status) && german);
    EXPECT_EQ(ard::icutext::parseWhole(*german, icu::UnicodeString::fromUTF8("1.234,5")), 1234.5);
    icu::UnicodeString text = ard::icutext::empty();
    german->format(2.25, text);
    EXPECT_EQ(ard::icutext::toUtf8(text), "2,25");
    EXPECT_TRUE(loadedLike("libicui18n.so"));
    EXPECT_TRUE(loadedLike("libicuuc.so"));
}

TEST(LazyDrawing, SqliteLoadsWhenFirstCalled) {
#ifndef ARD_LAZY_DRAWING_BUILD
    GTEST_SKIP() << "this build links SQLite";
#endif
    EXPECT_FALSE(loadedLike("libsqlite3"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT 40 + ?", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_bind_int64(statement, 1, 2), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(statement, 0), 42);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_TRUE(loadedLike("libsqlite3.so"));
}
