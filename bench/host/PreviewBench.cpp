// The Copies & Pages preview of one page (the pane's page view redrawn: the sheet, its
// edge and the page fitted onto it, as the pane draws it when a range changes), against a
// bare Poppler render of that page at the same size into a surface made once. Target: the
// preview at most 1.3 times the bare render (counter within_target = 1; times_bare).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <poppler.h>

#include <ctime>
#include <string>

#include "host/CopiesPagesPane.h"
#include "host/DocumentPreview.h"
#include "host/PrintDialog.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/core/CDeleter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace {

using namespace ard;
using namespace ard::host;

const std::string kPpd = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110.ppd";
const std::string kDocument = std::string(ARD_SOURCE_DIR) + "/examples/documents/sample.pdf";

// On this thread's CPU time, which other processes on a loaded machine do not inflate.
double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The page rendered as a bare Poppler render would: page 1 scaled onto a surface of the
// size the preview gives it.
struct BareRender {
    CHandle<PopplerDocument, g_object_unref> document;
    CHandle<PopplerPage, g_object_unref> page;
    CHandle<cairo_surface_t, cairo_surface_destroy> surface;
    double scale = 0;
    BareRender(const PreviewLayout& l) {
        gchar* uri = g_filename_to_uri(kDocument.c_str(), nullptr, nullptr);
        document.reset(poppler_document_new_from_file(uri, nullptr, nullptr));
        g_free(uri);
        if (document) page.reset(poppler_document_get_page(document.get(), 0));
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(l.sheetWidth), int(l.sheetHeight)));
        scale = l.scale;
    }
    void render() {
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        poppler_page_render(page.get(), cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface.get());
    }
};

void BM_PreviewOfOnePage(benchmark::State& state) {
    std::string error;
    auto printer = readPrinterDescription(kPpd, error);
    if (!printer) return state.SkipWithError("the sample PPD did not open");
    auto session = makeSession(*printer, "Ardenta7110", Orientation::Portrait, nullptr);
    auto& app = ui::Application::shared();
    ui::Window* window = app.createWindow("Bench", ui::Rect::fromSize(0, 0, 580, 420));
    ui::Control* area = ui::createControl(window->root(), ui::ControlKind::UserPane, {kDialogSignature, kCopiesPane},
                                          ui::Rect::fromSize(20, 64, 540, 330));
    window->show();
    {
        CopiesPagesPane pane;
        pane.showDocument(kDocument, *printer);
        pane.build(*area);
        pane.read(*session);
        ui::Control* view = window->findControl({kDialogSignature, kPreviewPage});
        DocumentPreview document(kDocument);
        const PreviewLayout l = document.layout(1, {612, 792}, view->frame().width(), view->frame().height());
        BareRender bare(l);
        if (!bare.page || !(l.scale > 0)) return state.SkipWithError("the sample document did not open");
        double previewing = 0, rendering = 0;
        for (auto _ : state) {
            double start = threadSeconds();
            view->redraw();
            benchmark::DoNotOptimize(view->drawing());
            previewing += threadSeconds() - start;
            state.PauseTiming();
            start = threadSeconds();
            bare.render();
            rendering += threadSeconds() - start;
            state.ResumeTiming();
        }
        if (view->drawnImages() != std::vector<std::string>{"page 1"}) state.SkipWithError("the preview drew no page");
        const double n = double(state.iterations());
        state.counters["preview_us"] = previewing / n * 1e6;
        state.counters["bare_us"] = rendering / n * 1e6;
        state.counters["times_bare"] = previewing / rendering;
        state.counters["within_target"] = previewing <= 1.3 * rendering ? 1 : 0;
    }
    app.disposeWindow(window);
}
BENCHMARK(BM_PreviewOfOnePage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
