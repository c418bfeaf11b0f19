// The document behind the Copies & Pages preview: pages counted and sized as Poppler reads
// them, each laid on the sheet and drawn there; what Poppler cannot read has no pages.
#include <cairo.h>

#include <cmath>
#include <fstream>

#include "host/DocumentPreview.h"
#include "platform/core/CDeleter.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::host;

namespace {

// Opens a five-page PDF through DocumentPreview and checks its page sizes, its layout in an area
// of 188 by 266 and the pixels it draws. The drawing test asks layout() where the page lies, so
// its pixel check leans on geometry that the fitting test holds to fixed numbers. The last test
// feeds paths that hold no PDF and expects a reason in place of pages.
const std::string kFivePages = ARD_TEST_DOCUMENTS "/five-pages.pdf";
constexpr SheetSize kLetter{612, 792};

using Surface = CHandle<cairo_surface_t, cairo_surface_destroy>;
using Context = CHandle<cairo_t, cairo_destroy>;

// The surface must be flushed before this reads its bytes. Rows are stride bytes apart, which may
// be more than width times 4, and the fourth byte of the pixel is not compared.
bool white(cairo_surface_t* s, int x, int y) {
    const unsigned char* p = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

}  // namespace

TEST(DocumentPreview, PagesAreCountedAndSized) {
    DocumentPreview doc(kFivePages);
    ASSERT_TRUE(doc.readable()) << doc.problem();
    EXPECT_EQ(doc.pageCount(), 5);
    struct Case {
        int page;
        double width, height;
    } cases[] = {{1, 612, 792}, {3, 792, 612}, {5, 612, 792}, {0, 0, 0}, {6, 0, 0}, {-1, 0, 0}};
    // Pages count from 1, so 0, 6 and -1 all lie outside the five pages and give a size of 0 by 0.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(doc.pageSize(c.page).width, c.width) << c.page;
        EXPECT_DOUBLE_EQ(doc.pageSize(c.page).height, c.height) << c.page;
    }
}

TEST(DocumentPreview, PagesAreFittedOntoTheSheet) {
    DocumentPreview doc(kFivePages);
    struct Case {
        const char* what;
        int page;
        SheetSize sheet;
        double sheetWidth, sheetHeight, scale;
    } cases[] = {
        // A portrait sheet fills the height; the landscape page 3 sits in its middle.
        {"portrait page, portrait sheet", 1, kLetter, 188, 243, 243.0 / 792},
        {"landscape page, portrait sheet", 3, kLetter, 188, 243, 188.0 / 792},
        {"portrait page, turned sheet", 1, {792, 612}, 188, 145, 145.0 / 792},
        {"no sheet", 1, {0, 0}, 0, 0, 0},
        {"past the last page", 6, kLetter, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The width is the tighter bound for Letter: 188 / 612 is less than 266 / 792, so the
        // sheet is 188 wide and 243.29 high, cut to 243. The page is then scaled to that
        // whole-numbered sheet, hence 243 / 792.
        const PreviewLayout l = doc.layout(c.page, c.sheet, 188, 266);
        EXPECT_EQ(l.sheetWidth, c.sheetWidth) << c.what;
        EXPECT_EQ(l.sheetHeight, c.sheetHeight) << c.what;
        EXPECT_NEAR(l.scale, c.scale, 1e-9) << c.what;
        // Without a sheet the width is 0, and the formula below would ask for an x of 94.
        if (c.scale == 0) continue;
        // Centred: the sheet in the area, the page in the sheet.
        EXPECT_EQ(l.sheetX, std::floor((188 - l.sheetWidth) / 2)) << c.what;
        // Page 3 on portrait Letter is 612 * 188 / 792 = 145.27 high, which leaves 48.86 above it
        // on the 243 high sheet.
        EXPECT_NEAR(l.pageY - l.sheetY, (l.sheetHeight - doc.pageSize(c.page).height * l.scale) / 2, 1e-9) << c.what;
    }
}

TEST(DocumentPreview, APageIsDrawnOnItsSheetAndNowhereElse) {
    DocumentPreview doc(kFivePages);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 188, 266));
    Context cr(cairo_create(surface.get()));
    // A new ARGB32 surface is all zero bytes, which white() would count as ink, so it is painted
    // white first.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    ASSERT_TRUE(doc.draw(cr.get(), 3, kLetter, 188, 266));
    EXPECT_FALSE(doc.draw(cr.get(), 6, kLetter, 188, 266));
    cairo_surface_flush(surface.get());
    const PreviewLayout l = doc.layout(3, kLetter, 188, 266);
    int inked = 0, outside = 0;
    for (int y = 0; y < 266; ++y)
        for (int x = 0; x < 188; ++x) {
            const bool onPage = x >= l.pageX && x < l.pageX + 792 * l.scale && y >= l.pageY && y < l.pageY + 612 * l.scale;
            // The bounds reach one pixel past the sheet on each side, so an outline drawn around
            // it is not counted as stray ink.
            const bool onEdge = x >= l.sheetX - 1 && x <= l.sheetX + l.sheetWidth && y >= l.sheetY - 1 &&
                                y <= l.sheetY + l.sheetHeight;
            if (white(surface.get(), x, y)) continue;
            if (onPage) ++inked;
            else if (!onEdge) ++outside;
        }
    EXPECT_GT(inked, 500) << "the page's frame and number";
    EXPECT_EQ(outside, 0) << "nothing drawn off the page but the sheet's edge";
}

TEST(DocumentPreview, WhatPopplerCannotReadHasNoPagesAndSaysWhy) {
    ard::test::UniqueFolder folder;
    const std::string text = folder.path() + "/notes.txt", fifo = folder.path() + "/fifo";
    std::ofstream(text) << "Just a few words, no PDF.\n";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {text, fifo, folder.path() + "/missing.pdf", folder.path()}) {
        DocumentPreview doc(path);  // a FIFO is never waited on
        EXPECT_FALSE(doc.readable()) << path;
        EXPECT_EQ(doc.pageCount(), 0) << path;
        EXPECT_FALSE(doc.problem().empty()) << path;
        EXPECT_EQ(doc.pageSize(1).width, 0) << path;
    }
}
