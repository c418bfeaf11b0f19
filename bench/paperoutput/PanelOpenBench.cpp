// The Paper/Output panel on the sample PPD, next to a bare parse of the same PPD
// (ppdOpenFile, ppdMarkDefaults, ppdClose) measured in the same run.
// Targets: opening the panel (Prologue, Initialize, the first Open and a read Sync, with
// the PPD already cached as the shell leaves it, headless) at most 1.5 times the bare
// parse; choosing a colour from the paper menu through the event path, with summary and
// icon rebuilt and the icon drawn, under 2 ms (fraction_of_2ms below 1).
#define _PPD_DEPRECATED
#include <benchmark/benchmark.h>
#include <cups/ppd.h>
#include <dlfcn.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/plugin/Boundary.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = ard::ui;

const std::string kBundle = std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin";
const std::string kBundleLibrary = kBundle + "/Contents/Linux/Trellan.so";
const std::string kPPD = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A-UTF8.ppd";

void bareParse() {
    ppd_file_t* ppd = ppdOpenFile(kPPD.c_str());
    ppdMarkDefaults(ppd);
    benchmark::DoNotOptimize(ppd);
    ppdClose(ppd);
}

double secondsPerBareParse(int runs) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) bareParse();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The print dialog with the Trellan extension open: the shell has parsed and cached the
// PPD and made the session current.
struct Dialog {
    ui::Window* window = nullptr;
    ui::Control* pane = nullptr;
    std::unique_ptr<ard::print::PrintSession> session;
    std::unique_ptr<ard::host::Extension> extension;

    bool open() {
        auto& app = ui::Application::shared();
        window = app.createWindow("Print", ui::Rect::fromSize(0, 0, 600, 600));
        pane = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{ard::FourCC("Hdlg"), 100},
                                 ui::Rect::fromSize(20, 20, 540, 491));
        window->show();
        std::string error;
        auto printer = ard::host::readPrinterDescription(kPPD, error);
        if (!printer) return false;
        session = ard::host::makeSession(*printer, "bench", ard::host::Orientation::Portrait, nullptr);
        extension = ard::host::Extension::load(kBundle, nullptr, error);
        return extension && extension->prologue() == ard::noErr &&
               extension->initialize(*pane, *session) == ard::noErr && extension->open() == ard::noErr;
    }
    ~Dialog() {
        if (extension) {
            extension->close();
            extension->terminate(ard::noErr);
        }
        extension.reset();
        if (window) ui::Application::shared().disposeWindow(window);
    }
};

// The panel's own operations from the loaded bundle.
const PanelOperations* panelOperations() {
    void* self = ::dlopen(kBundleLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!self) return nullptr;
    auto getter = reinterpret_cast<OSStatus (*)(PDEInterface**)>(::dlsym(self, "GetPaperOutputPanelInterface"));
    ::dlclose(self);
    PDEInterface* object = nullptr;
    if (!getter || getter(&object) != ard::noErr || !object) return nullptr;
    return object->operations;  // kept for the run
}

void BM_BarePPDParse(benchmark::State& state) {
    for (auto _ : state) bareParse();
}
BENCHMARK(BM_BarePPDParse)->Unit(benchmark::kMicrosecond);

void BM_PanelOpen(benchmark::State& state) {
    Dialog dialog;
    const PanelOperations* ops = dialog.open() ? panelOperations() : nullptr;
    if (!ops) {
        state.SkipWithError("the extension or the panel did not open");
        return;
    }
    PMPrintSession session = ard::plugin::toC(dialog.session.get());
    double total = 0, bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bare += secondsPerBareParse(20);
        ui::Control* pane = ui::createControl(*dialog.pane, ui::ControlKind::UserPane,
                                              ui::ControlID{ard::FourCC("Bnch"), 1}, ui::Rect::fromSize(0, 0, 520, 441));
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        PDEContext context = nullptr;
        uint32_t creator = 0, w = 0, h = 0, flags = 0;
        const char *kind = nullptr, *title = nullptr;
        ops->Prologue(&context, &creator, &kind, &title, &w, &h);
        ops->Initialize(context, &flags, nullptr, ard::plugin::toC(pane), session);
        ops->Open(context);
        ops->Sync(context, session, 1);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        ops->Close(context);
        ops->Terminate(context, ard::noErr);
        ui::disposeControl(pane);
        state.ResumeTiming();
    }
    if (state.iterations() > 0) {
        state.counters["bare_parse_us"] = bare / double(state.iterations()) * 1e6;
        state.counters["times_bare"] = total / bare;
    }
}
BENCHMARK(BM_PanelOpen)->Unit(benchmark::kMicrosecond);

// The colour items of the paper menu in turn, through the bevel button's menu path; the
// paper icon and the summary view are drawn after each choice.
void BM_ChooseColour(benchmark::State& state) {
    Dialog dialog;
    if (!dialog.open()) {
        state.SkipWithError("the extension did not open");
        return;
    }
    ui::Control* button = dialog.window->findControlPreferVisible(ui::ControlID{ard::FourCC("TPDE"), 107});
    ui::Control* icon = dialog.window->findControlPreferVisible(ui::ControlID{ard::FourCC("TPDE"), 108});
    ui::Control* summary = dialog.window->findControlPreferVisible(ui::ControlID{ard::FourCC("TPDE"), 106});
    ui::Menu* colours = nullptr;
    if (button && button->menu())
        for (int i = 1; i <= button->menu()->count(); ++i)
            if (button->menu()->item(i)->submenu && button->menu()->item(i)->submenu->findByValue(2))
                colours = button->menu()->item(i)->submenu.get();
    if (!colours || !icon || !summary) {
        state.SkipWithError("no paper menu");
        return;
    }
    const int blue = colours->findByValue(2), green = colours->findByValue(4);
    bool flip = false;
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ui::chooseMenuItem(*button, (flip = !flip) ? blue : green, colours);
        benchmark::DoNotOptimize(icon->drawing());
        benchmark::DoNotOptimize(summary->text());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (state.iterations() > 0) state.counters["fraction_of_2ms"] = total / double(state.iterations()) / 0.002;
}
BENCHMARK(BM_ChooseColour)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
