// Side by side (compare min/median/max of each pair; --benchmark_repetitions=9
// --benchmark_report_aggregates_only=false shows them):
//  - a finishing menu command through the extension (record, marks, summary, picture 124
//    redrawn) against a bare DrawImage of that picture into a control of the same size;
//    target: at most 3 times;
//  - the booklet creation dialog opened to idle and closed, against loading its window
//    and collecting the PPD's PageSize choices; target: at most 2 times;
//  - NextLocalTimeOfDay against one localtime_r and one mktime; target: at most 3 times.
#define _PPD_DEPRECATED
#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <algorithm>
#include <ctime>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "common/dialogs/ImageImportManager.h"
#include "common/ppd/PPDAccess.h"
#include "host/Extension.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"
#include "platform/core/Bundle.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace {

using namespace ard;

// Every benchmark reports the minimum and maximum of its repetitions beside the median.
template <class B>
B* WithRange(B* b) {
    // Each statistic gets one value per repetition, so with values 4, 9 and 5 the lambdas give 4
    // and 9. The library computes aggregates only from two repetitions up, so a run without
    // repetitions shows neither. ComputeStatistics returns the benchmark itself, which lets the
    // two calls chain.
    return b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

const std::string kBundle = std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin";
const std::string kPPD = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A.ppd";
ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

// The print dialog with the extension open on the 7110A (finishing menu mode).
struct Dialog {
    ui::ScriptedDriver driver;
    ui::Window* window = nullptr;
    std::optional<host::PrinterDescription> printer;
    std::unique_ptr<print::PrintSession> session;
    std::unique_ptr<host::Extension> extension;

    // The order matters: initialize takes the pane and the session by reference, so the window,
    // pane and session have to exist before the extension is started, and open comes last.
    Dialog() {
        driver.attach();
        auto& app = ui::Application::shared();
        window = app.createWindow("Print", ui::Rect::fromSize(0, 0, 600, 600));
        ui::Control* pane = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{FourCC("Hdlg"), 100},
                                              ui::Rect::fromSize(20, 20, 540, 491));
        window->show();
        std::string error;
        printer = host::readPrinterDescription(kPPD, error);
        session = host::makeSession(*printer, "bench", host::Orientation::Portrait, nullptr);
        extension = host::Extension::load(kBundle, nullptr, error);
        extension->prologue();
        extension->initialize(*pane, *session);
        extension->open();
    }
    // Undoes the constructor in reverse. The extension is closed, terminated and released while
    // its pane's window still stands; the session, a member, is destroyed only after this body has
    // run.
    ~Dialog() {
        extension->close();
        extension->terminate(noErr);
        extension.reset();
        ui::Application::shared().disposeWindow(window);
        driver.detach();
    }
    ui::Control* find(std::int32_t n) const { return window->findControl(tpde(n)); }
};

void FinishingCommand(benchmark::State& state) {
    Dialog dialog;
    ui::Control* menu = dialog.find(123);
    ui::Control* image = dialog.find(124);
    // Both item indexes are looked up before the loop, so the searches are not part of the
    // measured time.
    const int staple = menu->menu()->findByCommand(FourCC("Stp2"));
    const int none = menu->menu()->findByCommand(FourCC("Stp0"));
    bool flip = false;
    for (auto _ : state) {
        // flip is inverted before it is tested: the first pass picks staple, the second none, and
        // so on. Choosing a different item each time keeps every pass a real change.
        ui::chooseMenuItem(*menu, (flip = !flip) ? staple : none);
        benchmark::DoNotOptimize(image->drawing());  // the redraw happens when drawn
    }
}
// Apply wants a plain function taking the benchmark pointer. A lambda without captures converts to
// one, and auto* avoids naming the library's own type.
BENCHMARK(FinishingCommand)->Apply([](auto* b) { WithRange(b); });

void BareDrawImage(benchmark::State& state) {
    auto bundle = Bundle::open(kBundle, nullptr);
    // DrawImage below is not handed the manager; it stays alive until the function returns, past
    // the last draw.
    ImageImportManager manager(bundle->resourcesPath());
    auto& app = ui::Application::shared();
    ui::Window* window = app.createWindow("Bare", ui::Rect::fromSize(0, 0, 100, 100));
    ui::Control* control = ui::createControl(window->root(), ui::ControlKind::UserPane, tpde(124),
                                             ui::Rect::fromSize(0, 0, 40, 36));
    bool flip = false;
    for (auto _ : state) {
        // Alternates two pictures just as FinishingCommand alternates two items, so neither side
        // of the pair redraws an unchanged image.
        DrawImage((flip = !flip) ? "OfficeFinishing_2St.gif" : "OfficeFinishing_None.gif", control, false);
        benchmark::DoNotOptimize(control->drawing());
    }
    app.disposeWindow(window);
}
BENCHMARK(BareDrawImage)->Apply([](auto* b) { WithRange(b); });

void BookletDialogOpen(benchmark::State& state) {
    Dialog dialog;
    ui::Control* menu = dialog.find(123);
    const int booklet = menu->menu()->findByCommand(FourCC("Bkcr"));
    for (auto _ : state) {
        // The command is given to the driver before the item is chosen, because the dialog opens
        // and closes inside chooseMenuItem. Each pass needs a command of its own.
        dialog.driver.command(FourCC("not!"));
        ui::chooseMenuItem(*menu, booklet);
    }
}
BENCHMARK(BookletDialogOpen)->Apply([](auto* b) { WithRange(b); });

void BareBookletWindow(benchmark::State& state) {
    auto bundle = Bundle::open(kBundle, nullptr);
    // Parsed once outside the loop: the reference covers collecting the choices, not reading the
    // PPD.
    ppd_file_t* ppd = ppdOpenFile(kPPD.c_str());
    auto& app = ui::Application::shared();
    for (auto _ : state) {
        // Declared inside the loop so that every pass opens the interface file afresh and its cost
        // is counted.
        ui::InterfaceFileRef file;
        ui::InterfaceFile::open(*bundle, "BookletCreation", file);
        ui::Window* window = nullptr;
        file->createWindow("BookletCreation", window);
        benchmark::DoNotOptimize(PPDCollectMenuChoices(ppd, "PageSize", false));
        app.disposeWindow(window);
    }
    ppdClose(ppd);
}
BENCHMARK(BareBookletWindow)->Apply([](auto* b) { WithRange(b); });

void NextTimeOfDay(benchmark::State& state) {
    Instant now = 1710054000;
    for (auto _ : state) {
        // The second argument is in seconds after midnight: 8 * 3600 = 28800 is 08:00.
        benchmark::DoNotOptimize(NextLocalTimeOfDay(now, 8 * 3600));
        // A step of 977 seconds gives about 88 calls per day of simulated time, so the calls fall
        // both before and after 08:00.
        now += 977;
    }
}
BENCHMARK(NextTimeOfDay)->Apply([](auto* b) { WithRange(b); });

void BareLocaltimeAndMktime(benchmark::State& state) {
    // Same start and step as NextTimeOfDay, so both walk through the same instants.
    std::time_t now = 1710054000;
    for (auto _ : state) {
        std::tm tm{};
        localtime_r(&now, &tm);
        tm.tm_hour = 8;
        tm.tm_min = tm.tm_sec = 0;
        // With -1, mktime works out itself whether daylight saving applies at 08:00; the flag
        // localtime_r filled in belongs to now and may differ on a changeover day.
        tm.tm_isdst = -1;
        benchmark::DoNotOptimize(std::mktime(&tm));
        now += 977;
    }
}
BENCHMARK(BareLocaltimeAndMktime)->Apply([](auto* b) { WithRange(b); });

}  // namespace

// The pairs' targets are not checked here; the figures have to be compared by the reader.
BENCHMARK_MAIN();
