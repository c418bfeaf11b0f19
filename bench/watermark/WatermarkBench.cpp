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
//            target median <= 16 ms and <= 2 x R.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <chrono>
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

Stats measure(const std::function<void()>& f, int runs = 31) {
    f();  // warm caches as a dialog that has drawn once has
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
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

    print("R", r);
    print("save", save);
    print("choose", choose);
    print("program", program);
    print("fc-list", bareList);
    print("fonts", fonts);
    print("live", liveRender);
    std::printf("choose / (R + save)  = %.2f (target <= 2)\n", choose.median / (r.median + save.median));
    std::printf("program / save       = %.2f (target <= 3)\n", program.median / save.median);
    std::printf("fonts / fc-list      = %.2f (target <= 3)\n", fonts.median / bareList.median);
    std::printf("live / R             = %.2f (target <= 2), live median %.2f ms (target <= 16)\n",
                liveRender.median / r.median, liveRender.median);
    cairo_surface_destroy(surface);
    std::filesystem::remove_all(root);
    return 0;
}
