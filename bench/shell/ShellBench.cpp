// Opening the Trellan extension through the whole protocol (the host's reading of the
// printer's PPD, then factory to Terminate, headless), and switching panels, next to a
// bare parse of the same PPD (ppdOpenFile, ppdMarkDefaults, ppdClose), on the sample PPD
// and on copies with 10 and 100 times its options (bench/ppds).
// Targets: the whole open costs at most 2 times the bare parse, at most 1.2 times at 100
// times the options; a panel switch (every panel's Sync) stays under 1 ms, also when the
// newly shown panel is drawn.
#define _PPD_DEPRECATED
#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <ctime>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace {

const std::string kBundle = std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin";

// The PPD of state.range(0) times the sample's options.
std::string ppdPath(std::int64_t factor) {
    if (factor == 1) return std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd";
    return std::string(ARD_BINARY_DIR) + "/bench/ppds/Ardenta7110A-x" + std::to_string(factor) + ".ppd";
}

void bareParse(const std::string& path) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    ppdMarkDefaults(ppd);
    benchmark::DoNotOptimize(ppd);
    ppdClose(ppd);
}

// The print dialog's part: a window with the parent pane, the printer's description read
// from its PPD, a session, the extension.
struct Dialog {
    ard::ui::Window* window = nullptr;
    ard::ui::Control* pane = nullptr;
    std::optional<ard::host::PrinterDescription> printer;
    std::unique_ptr<ard::print::PrintSession> session;
    std::unique_ptr<ard::host::Extension> extension;

    Dialog() {
        auto& app = ard::ui::Application::shared();
        window = app.createWindow("Print", ard::ui::Rect::fromSize(0, 0, 600, 600));
        pane = ard::ui::createControl(window->root(), ard::ui::ControlKind::UserPane,
                                      ard::ui::ControlID{ard::FourCC("Hdlg"), 100},
                                      ard::ui::Rect::fromSize(20, 20, 540, 491));
        window->show();
    }
    ~Dialog() {
        extension.reset();
        ard::ui::Application::shared().disposeWindow(window);
    }
    // What the host does from reading the PPD to the extension's Open.
    bool open(const std::string& path) {
        std::string error;
        printer = ard::host::readPrinterDescription(path, error);
        if (!printer) return false;
        session = ard::host::makeSession(*printer, "bench", ard::host::Orientation::Portrait, nullptr);
        extension = ard::host::Extension::load(kBundle, nullptr, error);
        return extension && extension->prologue() == ard::noErr &&
               extension->initialize(*pane, *session) == ard::noErr && extension->open() == ard::noErr;
    }
    void finish() {
        extension->sync(*session, false);
        extension->close();
        extension->terminate(ard::noErr);
        extension.reset();
        session.reset();
        printer.reset();
    }
};

// The ratios are taken on this thread's CPU time, which other processes on a loaded
// machine do not inflate the way they inflate wall time.
double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double secondsPerBareParse(const std::string& path, int runs) {
    const double start = threadSeconds();
    for (int i = 0; i < runs; ++i) bareParse(path);
    return (threadSeconds() - start) / runs;
}

// Controls draw when their window is displayed: this draws every visible control, as a
// front end does when it paints the window.
void drawVisible(const ard::ui::Control& control) {
    if (!control.isEffectivelyVisible()) return;
    benchmark::DoNotOptimize(control.drawing());
    for (const auto& child : control.children()) drawVisible(*child);
}

void BM_BarePPDParse(benchmark::State& state) {
    const std::string path = ppdPath(state.range(0));
    for (auto _ : state) bareParse(path);
}
BENCHMARK(BM_BarePPDParse)->ArgName("options_x")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// state.range(0): the PPD's options, times the sample's; state.range(1) = 1: the dialog
// is also displayed (drawn) once it is open. times_bare compares with bare parses of the
// same file measured in between, so that both see the same machine load.
void BM_WholeExtensionOpen(benchmark::State& state) {
    const std::string path = ppdPath(state.range(0));
    const bool display = state.range(1) != 0;
    const int bareRuns = state.range(0) >= 100 ? 3 : 20;
    double total = 0, bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bare += secondsPerBareParse(path, bareRuns);
        auto dialog = std::make_unique<Dialog>();
        state.ResumeTiming();
        const double start = threadSeconds();
        if (!dialog->open(path)) {
            state.SkipWithError("the extension did not open");
            break;
        }
        if (display) drawVisible(dialog->window->root());
        dialog->finish();
        total += threadSeconds() - start;
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    if (state.iterations() > 0) {
        state.counters["bare_parse_us"] = bare / double(state.iterations()) * 1e6;
        state.counters["times_bare"] = total / bare;
    }
}
BENCHMARK(BM_WholeExtensionOpen)
    ->ArgNames({"options_x", "displayed"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Unit(benchmark::kMicrosecond);

// state.range(0) = 1: the newly shown panel is also drawn, as when the dialog is displayed.
void BM_PanelSwitch(benchmark::State& state) {
    const bool display = state.range(0) != 0;
    Dialog dialog;
    if (!dialog.open(ppdPath(1))) {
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
