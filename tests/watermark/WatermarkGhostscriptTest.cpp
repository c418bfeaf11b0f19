// The renderer's view of a watermark: Ghostscript loads the font program the ticket names
// from the store and shows character codes 0..n-1 at the stored pen origin, angle, size and
// colour. Its ink must lie where the panel's preview shows ink, cell by cell, and each code's
// glyph box must be the font's own. Without subsets the whole font is shown by glyph names.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/PropertyList.h"
#include "platform/graphics/Fonts.h"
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

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A glyph's box in points, from the pen origin, y up; empty when the glyph has no outline.
struct GlyphBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
};

// FreeType's box of an unhinted glyph outline at size points.
GlyphBox freeTypeBox(const graphics::FontFace& face, std::uint16_t glyph, double size) {
    GlyphBox box;
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&library) != 0) return box;
    if (FT_New_Face(library, face.path.c_str(), face.index, &ft) == 0 &&
        FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72) == 0 &&
        FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && ft->glyph->outline.n_points > 0) {
        FT_BBox b;
        FT_Outline_Get_BBox(&ft->glyph->outline, &b);
        box = {b.xMin / 64.0, b.yMin / 64.0, b.xMax / 64.0, b.yMax / 64.0, false};
    }
    if (ft) FT_Done_Face(ft);
    FT_Done_FreeType(library);
    return box;
}

// Sets up a glyph's path at the origin (PostScript procedure `setup`, leaving the path) and
// prints its box: flattened finely, counting only points on drawn segments, so that the pen
// moved to the advance after the glyph does not widen it.
constexpr const char* kGlyphBoxProcedures = R"(
/mv { /py exch def /px exch def } def
/ext { dup y0 lt { dup /y0 exch def } if dup y1 gt { dup /y1 exch def } if pop
       dup x0 lt { dup /x0 exch def } if dup x1 gt { dup /x1 exch def } if pop } def
/ln { px py ext ext } def
/printbox { /x0 1e9 def /y0 1e9 def /x1 -1e9 def /y1 -1e9 def
  0.05 setflat flattenpath {mv} {ln} {} {} pathforall
  x0 x1 gt { (none) = } { [x0 y0 x1 y1] { =only ( ) print } forall () = } ifelse } def
)";

class WatermarkGhostscript : public PreferenceFolders {
protected:
    // What a job with the watermark carries: the record as stored, the font program the
    // renderer finds (by "SubsetFontName", or without subsets by the record's font name)
    // under that name, and the PDF page the panel's preview drew.
    struct Job {
        WatermarkData record;
        std::string fontName;
        std::string program;
        std::vector<std::uint8_t> preview;  // 72 dpi RGB raster of the preview's page
    };

    Job chooseAndWrite(const std::string& name, bool subsets) {
        Job job;
        if (!subsets) ::setenv("ARD_NO_FONT_SUBSETS", "1", 1);
        TestHost host;
        EXPECT_EQ(host.startAndOpen(), noErr);
        host.driver().chooseByIndex(shellID(16), host.find(shellID(16))->menu()->findByTitle("Layout/Watermark"));
        host.driver().chooseByTitle(tpde(6007), name);
        host.play();
        EXPECT_EQ(host.writeTicket(), noErr);
        ::unsetenv("ARD_NO_FONT_SUBSETS");
        std::string subset;
        const bool named =
            print::PMTicketGetCFString(host.ticket(), "com.tarvo.print.watermark.SubsetFontName", subset) == noErr;
        EXPECT_EQ(named, subsets);
        EXPECT_TRUE(loadWatermarkData(kWatermarkStoreFile, name, job.record));
        job.fontName = subsets ? subset : std::string(job.record.fontName);
        if (auto parsed = plist::readFile(sharedFile(kWatermarkStoreFile)))
            if (const Value* program = parsed.value->dictionary()->get(job.fontName); program && program->data())
                job.program.assign(program->data()->begin(), program->data()->end());
        if (auto pdf = host.find(tpde(6008))->drawnDocument())
            if (auto doc = graphics::PdfDocument::create(*pdf)) job.preview = rasterOf(*doc);
        return job;
    }

    // Runs Ghostscript on the font program and then the page program; its log (standard
    // output and error) is returned, the page's 72 dpi raster stored in *rgb when asked.
    std::string ghostscript(const Job& job, const std::string& page, std::vector<std::uint8_t>* rgb) {
        const auto dir = std::filesystem::path(base_);
        std::ofstream(dir / "font.t42", std::ios::binary) << job.program;
        std::ofstream(dir / "page.ps") << page;
        // Glyph outlines unhinted (GridFitTT=0); boxes at 720 dpi, so that the device grid is
        // a tenth of a point.
        const std::string device = rgb ? " -r72 -g" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                             " -sDEVICE=ppmraw -sOutputFile=" + (dir / "gs.ppm").string()
                                       : std::string(" -r720 -sDEVICE=nullpage");
        const std::string command = std::string(ARD_GHOSTSCRIPT) + " -dSAFER -dBATCH -dNOPAUSE -q -dGridFitTT=0" +
                                    device + " " +
                                    (dir / "font.t42").string() + " " + (dir / "page.ps").string() + " > " +
                                    (dir / "gs.log").string() + " 2>&1";
        const int rc = std::system(command.c_str());
        const std::string log = readText(dir / "gs.log");
        EXPECT_EQ(rc, 0) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        if (!rgb) return log;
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
        EXPECT_EQ(magic, "P6");
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        rgb->assign(std::size_t(kWidth) * kHeight * 3, 255);
        ppm.read(reinterpret_cast<char*>(rgb->data()), std::streamsize(rgb->size()));
        return log;
    }

    // The font at the stored size, colour (blended with white by the density), pen origin
    // and angle, the current point at the origin.
    static std::string pagePrologue(const Job& job) {
        const WatermarkData& r = job.record;
        const double a = r.density / 100.0;
        auto blend = [a](float c) { return 1 - a * (1 - c); };
        std::ostringstream ps;
        ps << "/" << job.fontName << " findfont " << r.fontSize << " scalefont setfont\n"
           << blend(r.wellColor.red) << " " << blend(r.wellColor.green) << " " << blend(r.wellColor.blue)
           << " setrgbcolor\n"
           << r.xPos << " " << r.yPos << " translate " << r.angle << " rotate 0 0 moveto\n";
        return ps.str();
    }

    static std::size_t codeCount(const WatermarkData& r) { return std::min<std::size_t>(r.glyphCount(), 256); }

    void expectInkWherePreviewShowsIt(const Job& job, const std::string& page) {
        std::vector<std::uint8_t> printed;
        ghostscript(job, page, &printed);
        ASSERT_FALSE(job.preview.empty());
        const Cells gs = cellsOf(printed), previewed = cellsOf(job.preview);
        EXPECT_GE(nearShare(gs, previewed), 0.9);
        EXPECT_GE(nearShare(previewed, gs), 0.8);
    }

    // The subset program: codes 0..n-1 shown as one string land where the preview drew ink,
    // and each code's glyph box is within 1 point of FreeType's box of the stored glyph.
    void check(const std::string& name) {
        const Job job = chooseAndWrite(name, true);
        ASSERT_TRUE(job.record.glyphs);
        ASSERT_FALSE(job.program.empty()) << job.fontName;
        std::ostringstream show;
        show << pagePrologue(job) << "<";
        for (std::size_t i = 0; i < codeCount(job.record); ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", unsigned(i));
            show << hex;
        }
        show << "> show showpage\n";
        expectInkWherePreviewShowsIt(job, show.str());

        std::ostringstream boxes;
        boxes << kGlyphBoxProcedures << "/" << job.fontName << " findfont " << job.record.fontSize
              << " scalefont setfont\n0 1 " << codeCount(job.record) - 1
              << " { newpath 0 0 moveto 1 string dup 0 4 -1 roll put false charpath printbox } for\n";
        std::istringstream lines(ghostscript(job, boxes.str(), nullptr));
        auto face = graphics::resolveFont(job.record.fontName);
        ASSERT_TRUE(face);
        for (std::size_t i = 0; i < codeCount(job.record); ++i) {
            SCOPED_TRACE("code " + std::to_string(i));
            std::string line;
            ASSERT_TRUE(std::getline(lines, line));
            const GlyphBox expected = freeTypeBox(*face, (*job.record.glyphs)[i], job.record.fontSize);
            if (line == "none") {
                EXPECT_TRUE(expected.empty);
                continue;
            }
            GlyphBox got{};
            ASSERT_TRUE(std::istringstream(line) >> got.x0 >> got.y0 >> got.x1 >> got.y1) << line;
            ASSERT_FALSE(expected.empty) << line;
            EXPECT_NEAR(got.x0, expected.x0, 1);
            EXPECT_NEAR(got.y0, expected.y0, 1);
            EXPECT_NEAR(got.x1, expected.x1, 1);
            EXPECT_NEAR(got.y1, expected.y1, 1);
        }
    }

    // The whole-font program under the record's PostScript name: each stored glyph shown by
    // the CharStrings name that maps to its identifier, one after the other.
    void checkWholeFont(const std::string& name) {
        const Job job = chooseAndWrite(name, false);
        ASSERT_TRUE(job.record.glyphs);
        ASSERT_FALSE(job.program.empty()) << job.fontName;
        std::ostringstream show;
        show << "/names 4096 dict def " << "/" << job.fontName
             << " findfont /CharStrings get { exch names 3 1 roll put } forall\n"
             << pagePrologue(job) << "[";
        for (std::uint16_t glyph : *job.record.glyphs) show << " " << glyph;
        show << " ] { names exch get glyphshow } forall showpage\n";
        expectInkWherePreviewShowsIt(job, show.str());
    }

    void storeText(const char* text, const char* font, std::int32_t angle) {
        WatermarkData r;
        setWatermarkText(r.textString, text);
        setWatermarkText(r.fontName, font);
        r.fontSize = 72;
        r.angle = angle;
        r.density = 100;
        r.scale = 100;
        r.wellColor = {0.1f, 0.2f, 0.6f, 1};
        r.isText = 1;
        ASSERT_TRUE(storeWatermarkUnderName(kWatermarkStoreFile, r, {}));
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


// Arabic with harakat, Hebrew with niqqud and a Devanagari conjunct with a pre-base matra
// in the Noto Sans fonts: the renderer shows the stored glyphs by their advances.
constexpr const char* kComplexTexts[][2] = {
    {"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627", "NotoSansArabic-Regular"},
    {"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD", "NotoSansHebrew-Regular"},
    {"\u0915\u094D\u0937\u093F\u0924\u093F", "NotoSansDevanagari-Regular"},
};

TEST_F(WatermarkGhostscript, ComplexScriptsPrintWhereThePreviewShowsThem) {
    for (const auto& [text, font] : kComplexTexts) {
        SCOPED_TRACE(font);
        storeText(text, font, 20);
        check(text);
    }
}

TEST_F(WatermarkGhostscript, WholeFontProgramsShowTheStoredGlyphsByName) {
    checkWholeFont("Draft");
    storeText(kComplexTexts[0][0], kComplexTexts[0][1], 0);
    checkWholeFont(kComplexTexts[0][0]);
}

}  // namespace
}  // namespace ard::test