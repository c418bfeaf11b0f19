// The renderer's view of a watermark: Ghostscript loads the font program the ticket names
// from the store and shows character codes 0..n-1 at the stored pen origin, angle, size and
// colour. Its ink must lie where the panel's preview shows ink, cell by cell.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/PropertyList.h"
#include "platform/graphics/Pdf.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Menu.h"
#include "tests/common/prefs/PreferenceFolders.h"
#include "tests/support/TestHost.h"
#include "watermark/WatermarkStore.h"

namespace ard::test {
namespace {

constexpr int kWidth = 612, kHeight = 792, kCell = 4;

// Ink cells (kCell points square) of a 72 dpi raster, true where a pixel is not white.
using Cells = std::vector<std::vector<bool>>;

Cells cellsOf(const std::vector<std::uint8_t>& rgb) {
    Cells cells(kHeight / kCell, std::vector<bool>(kWidth / kCell, false));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = &rgb[(std::size_t(y) * kWidth + x) * 3];
            if (p[0] < 250 || p[1] < 250 || p[2] < 250) cells[y / kCell][x / kCell] = true;
        }
    return cells;
}

std::vector<std::uint8_t> rasterOf(const graphics::PdfDocument& doc) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, 0, kHeight);
    cairo_scale(cr, 1, -1);
    doc.drawPage(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            auto px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride)[x];
            rgb[(std::size_t(y) * kWidth + x) * 3 + 0] = std::uint8_t(px >> 16);
            rgb[(std::size_t(y) * kWidth + x) * 3 + 1] = std::uint8_t(px >> 8);
            rgb[(std::size_t(y) * kWidth + x) * 3 + 2] = std::uint8_t(px);
        }
    cairo_surface_destroy(s);
    return rgb;
}

// The share of a's ink cells that have an ink cell of b next to them (or on them).
double nearShare(const Cells& a, const Cells& b) {
    int inked = 0, near = 0;
    for (int y = 0; y < int(a.size()); ++y)
        for (int x = 0; x < int(a[0].size()); ++x) {
            if (!a[y][x]) continue;
            ++inked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int yy = y + dy, xx = x + dx;
                    found = yy >= 0 && xx >= 0 && yy < int(b.size()) && xx < int(b[0].size()) && b[yy][xx];
                }
            near += found;
        }
    return inked ? double(near) / inked : 0;
}

class WatermarkGhostscript : public PreferenceFolders {
protected:
    void check(const std::string& name) {
        TestHost host;
        ASSERT_EQ(host.startAndOpen(), noErr);
        host.driver().chooseByIndex(shellID(16), host.find(shellID(16))->menu()->findByTitle("Layout/Watermark"));
        host.driver().chooseByTitle(tpde(6007), name);
        host.play();
        ASSERT_EQ(host.writeTicket(), noErr);
        std::string subset;
        ASSERT_EQ(print::PMTicketGetCFString(host.ticket(), "com.tarvo.print.watermark.SubsetFontName", subset), noErr);
        auto parsed = plist::readFile(sharedFile(kWatermarkStoreFile));
        ASSERT_TRUE(parsed);
        auto root = parsed.value->dictionary();
        const Value* program = root->get(subset);
        ASSERT_TRUE(program && program->data());
        WatermarkData r;
        ASSERT_TRUE(loadWatermarkData(kWatermarkStoreFile, name, r));
        ASSERT_TRUE(r.glyphs);

        const auto dir = std::filesystem::path(base_);
        std::ofstream(dir / "font.t42", std::ios::binary)
            .write(reinterpret_cast<const char*>(program->data()->data()), std::streamsize(program->data()->size()));
        const double a = r.density / 100.0;
        auto blend = [a](float c) { return 1 - a * (1 - c); };
        std::ostringstream ps;
        ps << "/" << subset << " findfont " << r.fontSize << " scalefont setfont\n"
           << blend(r.wellColor.red) << " " << blend(r.wellColor.green) << " " << blend(r.wellColor.blue) << " setrgbcolor\n"
           << r.xPos << " " << r.yPos << " translate " << r.angle << " rotate 0 0 moveto <";
        for (int i = 0; i < r.glyphCount() && i < 256; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", i);
            ps << hex;
        }
        ps << "> show showpage\n";
        std::ofstream(dir / "page.ps") << ps.str();
        const std::string command = std::string(ARD_GHOSTSCRIPT) + " -dSAFER -dBATCH -dNOPAUSE -q -r72 -g" +
                                    std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                    " -sDEVICE=ppmraw -sOutputFile=" + (dir / "gs.ppm").string() + " " +
                                    (dir / "font.t42").string() + " " + (dir / "page.ps").string() + " > " +
                                    (dir / "gs.log").string() + " 2>&1";
        const int rc = std::system(command.c_str());
        std::ifstream logFile(dir / "gs.log");
        const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        ASSERT_EQ(rc, 0) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;

        std::ifstream ppm(dir / "gs.ppm", std::ios::binary);
        // "P6", then width, height and maximum, with comment lines between.
        auto token = [&ppm] {
            std::string t;
            while (ppm >> t && t[0] == '#') std::getline(ppm, t);
            return t;
        };
        const std::string magic = token();
        const int w = std::atoi(token().c_str()), h = std::atoi(token().c_str());
        token();
        ppm.get();
        ASSERT_EQ(magic, "P6");
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        std::vector<std::uint8_t> gs(std::size_t(w) * h * 3);
        ppm.read(reinterpret_cast<char*>(gs.data()), std::streamsize(gs.size()));

        auto pdf = host.find(tpde(6008))->drawnDocument();
        ASSERT_TRUE(pdf);
        auto doc = graphics::PdfDocument::create(*pdf);
        ASSERT_TRUE(doc);
        const Cells printed = cellsOf(gs), previewed = cellsOf(rasterOf(*doc));
        EXPECT_GE(nearShare(printed, previewed), 0.9);
        EXPECT_GE(nearShare(previewed, printed), 0.8);
    }
};

TEST_F(WatermarkGhostscript, DefaultsPrintWhereThePreviewShowsThem) {
    for (const char* name : {"Draft", "Confidential", "Copy"}) {
        SCOPED_TRACE(name);
        check(name);
    }
}

TEST_F(WatermarkGhostscript, DejaVuSansAtThirtyDegreesWithOffsets) {
    WatermarkData r;
    setWatermarkText(r.textString, "Internal use only");
    setWatermarkText(r.fontName, "DejaVuSans");
    r.fontSize = 54;
    r.angle = 30;
    r.density = 60;
    r.scale = 100;
    r.xOffset = 1.5f;
    r.yOffset = -2.0f;
    r.wellColor = {0.8f, 0.1f, 0.1f, 1};
    r.isText = 1;
    ASSERT_TRUE(storeWatermarkUnderName(kWatermarkStoreFile, r, {}));
    check("Internal use only");
}

}  // namespace
}  // namespace ard::test
