// Opening the Trellan extension on the largest sample PPD through the whole protocol
// (factory to Terminate, headless), and switching panels, next to a bare parse of the
// same PPD. Targets: the whole open costs at most 3 times the bare parse; a panel switch
// (every panel's Sync) stays under 1 ms, also when the newly shown panel is drawn.
#define _PPD_DEPRECATED
#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace {

const std::string kPPD = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A-UTF8.ppd";
const std::string kBundle = std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin";

void bareParse() {
    ppd_file_t* ppd = ppdOpenFile(kPPD.c_str());
    ppdMarkDefaults(ppd);
    benchmark::DoNotOptimize(ppd);
    ppdClose(ppd);
}

// The print dialog's part: a window with the parent pane, a session, the extension.
struct Dialog {
    ard::ui::Window* window = nullptr;
    ard::ui::Control* pane = nullptr;
    std::unique_ptr<ard::print::PrintSession> session;
    std::unique_ptr<ard::host::Extension> extension;

    Dialog() {
        auto& app = ard::ui::Application::shared();
        window = app.createWindow("Print", ard::ui::Rect::fromSize(0, 0, 600, 600));
        pane = ard::ui::createControl(window->root(), ard::ui::ControlKind::UserPane,
                                      ard::ui::ControlID{ard::FourCC("Hdlg"), 100},
                                      ard::ui::Rect::fromSize(20, 20, 540, 491));
        window->show();
        std::string error;
        auto printer = ard::host::readPrinterDescription(kPPD, error);
        session = ard::host::makeSession(*printer, "bench", ard::host::Orientation::Portrait, nullptr);
    }
    ~Dialog() {
        extension.reset();
        ard::ui::Application::shared().disposeWindow(window);
    }
    bool open() {
        std::string error;
        extension = ard::host::Extension::load(kBundle, nullptr, error);
        return extension && extension->prologue() == ard::noErr &&
               extension->initialize(*pane, *session) == ard::noErr && extension->open() == ard::noErr;
    }
    void finish() {
        extension->sync(*session, false);
        extension->close();
        extension->terminate(ard::noErr);
        extension.reset();
    }
};

double secondsPer(void (*f)(), int runs) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// Controls draw when their window is displayed: this draws every visible control, as a
// front end does when it paints the window.
void drawVisible(const ard::ui::Control& control) {
    if (!control.isEffectivelyVisible()) return;
    benchmark::DoNotOptimize(control.drawing());
    for (const auto& child : control.children()) drawVisible(*child);
}

void BM_BarePPDParse(benchmark::State& state) {
    for (auto _ : state) bareParse();
}
BENCHMARK(BM_BarePPDParse)->Unit(benchmark::kMicrosecond);

// state.range(0) = 1: the dialog is also displayed (drawn) once it is open.
void BM_WholeExtensionOpen(benchmark::State& state) {
    const bool display = state.range(0) != 0;
    const double bare = secondsPer(bareParse, 50);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<Dialog>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        if (!dialog->open()) {
            state.SkipWithError("the extension did not open");
            break;
        }
        if (display) drawVisible(dialog->window->root());
        dialog->finish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    if (state.iterations() > 0) {
        state.counters["bare_parse_us"] = bare * 1e6;
        state.counters["times_bare"] = total / double(state.iterations()) / bare;
    }
}
BENCHMARK(BM_WholeExtensionOpen)->ArgName("displayed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// state.range(0) = 1: the newly shown panel is also drawn, as when the dialog is displayed.
void BM_PanelSwitch(benchmark::State& state) {
    const bool display = state.range(0) != 0;
    Dialog dialog;
    if (!dialog.open()) {
        state.SkipWithError("the extension did not open");
        return;
    }
    ard::ui::Control* next = dialog.window->findControl(ard::ui::ControlID{ard::FourCC("Tshl"), 1967});
    if (!next) {
        state.SkipWithError("no next-panel button");
        return;
    }
    for (auto _ : state) {
        ard::ui::sendControlHit(*next, ard::ui::kControlButtonPart);
        if (display) drawVisible(dialog.window->root());
    }
    dialog.finish();
}
BENCHMARK(BM_PanelSwitch)->ArgName("displayed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
