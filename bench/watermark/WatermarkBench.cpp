// Watermark preview and font program costs, one run each, against their baselines:
//   R        Poppler reading examples/documents/sample.pdf from memory and drawing page 1
//            at preview size (the panel's preview area, 190 x 246);
//   save     one bare saveWatermarkData;
//   choose   what choosing a watermark in the panel does: load the record, render the
//            preview page (recording glyphs in the store), draw it into the preview;
//            target <= 2 x (R + save);
//   program  the font program of a write with "Confidential" (subset, Type 42, store);
//            target <= 3 x save;
//   fonts    the font dialog's list (fonts, numeric-aware sort) against a bare fontconfig
//            listing; target <= 3 x;
//   live     the editor's re-render after an angle change (no store) and its drawing;
//            target median <= 16 ms and <= 2 x R;
//   picture  the same after a scale change of a 2400 x 1800 photo-like picture, as the
//            preview draws it (half a pixel per point at most, the part on the page), and
//            with every pixel of it for comparison.
// Times are this thread's CPU time.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <time.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Fonts.h"
#include "platform/graphics/Pdf.h"
#include "platform/graphics/TextLine.h"
#include "watermark/TrueTypeToType42.h"
#include "watermark/WatermarkPreview.h"
#include "watermark/WatermarkStore.h"

using namespace ard;

namespace {

struct Stats {
    double min, median, max;  // milliseconds
};

// This thread's CPU time in milliseconds: other processes on a loaded machine do not
// inflate it the way they inflate wall time, nor does waiting for the disk.
double threadMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

Stats measure(const std::function<void()>& f, int runs = 31) {
    f();  // warm caches as a dialog that has drawn once has
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double start = threadMilliseconds();
        f();
        ms.push_back(threadMilliseconds() - start);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

void print(const char* name, const Stats& s) {
    std::printf("%-10s min %8.3f ms  median %8.3f ms  max %8.3f ms\n", name, s.min, s.median, s.max);
}

cairo_surface_t* previewSurface() { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 190, 246); }

}  // namespace

int main() {
    char tmpl[] = "/tmp/watermark-bench-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    setenv("ARD_APPLICATION_SUPPORT_DIR", root.c_str(), 1);
    std::filesystem::create_directories(root + "/Tarvo");

    std::ifstream in(std::string(ARD_SOURCE_DIR) + "/examples/documents/sample.pdf", std::ios::binary);
    const std::vector<std::uint8_t> sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cairo_surface_t* surface = previewSurface();

    const Stats r = measure([&] {
        auto doc = graphics::PdfDocument::create(sample);
        cairo_t* cr = cairo_create(surface);
        graphics::drawPageFitted(cr, *doc, graphics::RectF{0, 0, 190, 246}, 5);
        cairo_destroy(cr);
    });

    WatermarkData confidential;
    setWatermarkText(confidential.textString, "Confidential");
    setWatermarkText(confidential.fontName, "ArialMT");
    confidential.fontSize = 72;
    confidential.angle = 45;
    confidential.density = 25;
    confidential.scale = 100;
    confidential.wellColor = {0, 0, 1, 1};
    confidential.isText = 1;
    for (const char* name : {"Draft", "Copy"}) {
        WatermarkData other = confidential;
        setWatermarkText(other.textString, name);
        saveWatermarkData(kWatermarkStoreFile, other);
    }
    const Stats save = measure([&] { saveWatermarkData(kWatermarkStoreFile, confidential); });

    WatermarkPreview preview;
    const Stats choose = measure([&] {
        WatermarkData record;
        loadWatermarkData(kWatermarkStoreFile, "Confidential", record);
        record.isText = 1;
        preview.render(612, 792, record, WatermarkAlpha(record), kWatermarkStoreFile);
        cairo_t* cr = cairo_create(surface);
        graphics::drawPageFitted(cr, *preview.document(), graphics::RectF{0, 0, 190, 246}, 5);
        cairo_destroy(cr);
    });

    const Stats program = measure([&] {
        WatermarkData record;
        loadWatermarkData(kWatermarkStoreFile, "Confidential", record);
        auto face = graphics::resolveFont(record.fontName);
        auto subset = graphics::trueTypeSubset(*face, *record.glyphs);
        std::array<std::uint16_t, 256> encoding{};
        for (std::size_t i = 0; i < std::min<std::size_t>(record.glyphs->size(), 256); ++i) encoding[i] = (*record.glyphs)[i];
        std::string text;
        StringType42Sink sink(text);
        convertTTFtoPS42WithGlyphEncoding(*subset, "TR-ArialMT-00000000-TR", encoding, sink);
        storeFontData(kWatermarkStoreFile, "TR-ArialMT-00000000-TR", Data(text.begin(), text.end()));
    });

    const Stats bareList = measure([] {
        FcPattern* p = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FULLNAME, nullptr);
        FcFontSet* fs = FcFontList(nullptr, p, os);
        benchmark::DoNotOptimize(fs->nfont);
        FcFontSetDestroy(fs);
        FcObjectSetDestroy(os);
        FcPatternDestroy(p);
    });
    const Stats fonts = measure([] { benchmark::DoNotOptimize(graphics::listFontsByDisplayName().size()); });

    int angle = 0;
    WatermarkData live = confidential;
    const Stats liveRender = measure([&] {
        live.angle = (angle += 7) % 360 - 180;
        preview.render(612, 792, live, WatermarkAlpha(live));
        cairo_t* cr = cairo_create(surface);
        graphics::drawPageFitted(cr, *preview.document(), graphics::RectF{0, 0, 190, 246}, 5);
        cairo_destroy(cr);
    });

    // A picture with a gradient and noise in every pixel, compressing about as a photo does.
    const std::string photo = root + "/photo.png";
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2400, 1800);
        cairo_surface_flush(s);
        std::uint32_t seed = 1;
        for (int y = 0; y < 1800; ++y)
            for (int x = 0; x < 2400; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const std::uint32_t r = std::uint32_t(x * 200 / 2400), g = std::uint32_t(y * 200 / 1800);
                reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] =
                    0xFF000000u | (r << 16) | (g << 8) | 0x60 | ((seed >> 24) & 0x0F0F0F);
            }
        cairo_surface_mark_dirty(s);
        cairo_surface_write_to_png(s, photo.c_str());
        cairo_surface_destroy(s);
    }
    WatermarkData picture;
    setWatermarkText(picture.filename, "photo.png");
    setWatermarkText(picture.filePath, photo);
    int step = 0;
    const Stats livePicture = measure([&] {
        picture.scale = 10 + (step++ % 10) * 10;
        preview.render(612, 792, picture, WatermarkAlpha(picture));
        cairo_t* cr = cairo_create(surface);
        graphics::drawPageFitted(cr, *preview.document(), graphics::RectF{0, 0, 190, 246}, 5);
        cairo_destroy(cr);
    }, 11);
    const Stats everyPixel = measure([&] {
        picture.scale = 10 + (step++ % 10) * 10;
        preview.renderDocument([&](graphics::DataConsumer& sink) {
            graphics::PdfContext pdf(sink);
            cairo_t* cr = pdf.beginPage(612, 792);
            DrawWatermark(cr, graphics::RectF{0, 0, 612, 792}, picture, {}, 0);
            return pdf.finish();
        });
        cairo_t* cr = cairo_create(surface);
        graphics::drawPageFitted(cr, *preview.document(), graphics::RectF{0, 0, 190, 246}, 5);
        cairo_destroy(cr);
    }, 5);

    print("R", r);
    print("save", save);
    print("choose", choose);
    print("program", program);
    print("fc-list", bareList);
    print("fonts", fonts);
    print("live", liveRender);
    print("picture", livePicture);
    print("all pixels", everyPixel);
    std::printf("choose / (R + save)  = %.2f (target <= 2)\n", choose.median / (r.median + save.median));
    std::printf("program / save       = %.2f (target <= 3)\n", program.median / save.median);
    std::printf("fonts / fc-list      = %.2f (target <= 3)\n", fonts.median / bareList.median);
    std::printf("live / R             = %.2f (target <= 2), live median %.2f ms (target <= 16)\n",
                liveRender.median / r.median, liveRender.median);
    std::printf("picture / R          = %.2f (target <= 2), picture median %.2f ms (target <= 16); every pixel / R = %.1f\n",
                livePicture.median / r.median, livePicture.median, everyPixel.median / r.median);
    cairo_surface_destroy(surface);
    std::filesystem::remove_all(root);
    return 0;
}
