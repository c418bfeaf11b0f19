// The conflict check after one change of the ticket's PPD choices, against a bare
// ppdMarkDefaults + ppdConflicts on the same PPD; and a printer switch in the open dialog
// (every extension writes the ticket, is terminated and released, the new printer's
// description read and its extensions opened), against a fresh open of the new printer.
// Targets: the check at most 0.2 times the bare marking plus 50 us (counter
// within_target = 1); a switch at most 1.5 times a fresh open (times_fresh).
#define _PPD_DEPRECATED
#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "host/Conflicts.h"
#include "host/Extension.h"
#include "host/ExtensionSearch.h"
#include "host/PrintDialog.h"
#include "host/PrinterChooser.h"
#include "host/PrinterDescription.h"
#include "host/SessionSetup.h"

namespace {

using namespace ard;
using namespace ard::host;

const std::string kSamples = std::string(ARD_SOURCE_DIR) + "/examples/ppd/";

// On this thread's CPU time, which other processes on a loaded machine do not inflate.
double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double secondsPerBareCheck(ppd_file_t* ppd, int runs) {
    const double start = threadSeconds();
    for (int i = 0; i < runs; ++i) {
        ppdMarkDefaults(ppd);
        benchmark::DoNotOptimize(ppdConflicts(ppd));
    }
    return (threadSeconds() - start) / runs;
}

void BM_BareMarkDefaultsAndConflicts(benchmark::State& state) {
    ppd_file_t* ppd = ppdOpenFile((kSamples + "Ardenta7110A.ppd").c_str());
    for (auto _ : state) {
        ppdMarkDefaults(ppd);
        benchmark::DoNotOptimize(ppdConflicts(ppd));
    }
    ppdClose(ppd);
}
BENCHMARK(BM_BareMarkDefaultsAndConflicts)->Unit(benchmark::kMicrosecond);

// Each check follows one change that makes or clears a conflict (two-sided labels), so
// that the sentences are made anew every second time.
void BM_ConflictCheckAfterChange(benchmark::State& state) {
    std::string error;
    auto printer = readPrinterDescription(kSamples + "Ardenta7110A.ppd", error);
    ppd_file_t* bareFile = ppdOpenFile((kSamples + "Ardenta7110A.ppd").c_str());
    if (!printer || !bareFile) return state.SkipWithError("the sample PPD did not open");
    ConflictCheck check(*printer);
    auto choices = Dictionary::create();
    choices->set("MediaType", Value(std::string("Labels")));
    choices->set("TROutputMode", Value(std::string("HighQuality")));
    check.check(*choices);
    double total = 0, bare = 0;
    bool twoSided = false;
    for (auto _ : state) {
        state.PauseTiming();
        bare += secondsPerBareCheck(bareFile, 20);
        twoSided = !twoSided;
        choices->set("Duplex", Value(std::string(twoSided ? "DuplexNoTumble" : "None")));
        state.ResumeTiming();
        const double start = threadSeconds();
        benchmark::DoNotOptimize(check.check(*choices).size());
        total += threadSeconds() - start;
    }
    ppdClose(bareFile);
    if (state.iterations() > 0) {
        const double n = double(state.iterations());
        state.counters["check_us"] = total / n * 1e6;
        state.counters["bare_us"] = bare / n * 1e6;
        state.counters["target_us"] = 0.2 * bare / n * 1e6 + 50;
        state.counters["within_target"] = total / n * 1e6 <= 0.2 * bare / n * 1e6 + 50 ? 1 : 0;
    }
}
BENCHMARK(BM_ConflictCheckAfterChange)->Unit(benchmark::kMicrosecond);

// What the program holds for a dialog: the printer, its extensions, the session.
struct Program {
    FetchedPpd fetched;
    std::string queue;
    std::optional<PrinterDescription> printer;
    std::vector<std::unique_ptr<Extension>> extensions;
    std::unique_ptr<print::PrintSession> session;
    std::unique_ptr<HostPrinterSwitcher> switcher;
    std::unique_ptr<PrintDialog> dialog;

    static std::vector<std::unique_ptr<Extension>> load(const PrinterDescription& p) {
        std::vector<std::unique_ptr<Extension>> out;
        std::string error;
        for (const auto& found : findExtensions(p.extensions, {ARD_BUNDLE_DIR}))
            if (!found.path.empty())
                if (auto e = Extension::load(found.path, nullptr, error)) out.push_back(std::move(e));
        return out;
    }
    // A fresh open: the description read, the extensions loaded, the dialog open.
    bool open(const std::string& file, const DestinationList& list) {
        std::string error;
        printer = readPrinterDescription(kSamples + file, error);
        if (!printer) return false;
        queue = queueNameForPpd(file);
        extensions = load(*printer);
        session = makeSession(*printer, queue, Orientation::Portrait, nullptr);
        switcher = std::make_unique<HostPrinterSwitcher>(
            CurrentPrinter{fetched, queue, printer, extensions, *session}, list, &Program::load);
        dialog = std::make_unique<PrintDialog>(*session, *printer, extensions);
        dialog->setPrinterSwitcher(switcher.get());
        return dialog->open("", error);
    }
    void close() {
        dialog->cancel();
        dialog->finish();
        dialog.reset();
        extensions.clear();
        switcher.reset();
        session.reset();
        printer.reset();
    }
};

DestinationList twoPrinters() {
    DestinationList list;
    for (const char* file : {"Ardenta7110A.ppd", "Ardenta7100.ppd"}) {
        Destination d = ppdFileDestination(kSamples + file, queueNameForPpd(file), "");
        list.destinations.push_back(d);
    }
    return list;
}

// Switches between the two printers, each switch against a fresh open of the printer it
// goes to, measured in turn so that both see the same load. Each includes the old
// printer's end (every extension's Sync, Terminate, Release) that a fresh open does not.
void BM_PrinterSwitch(benchmark::State& state) {
    const DestinationList list = twoPrinters();
    const char* files[] = {"Ardenta7110A.ppd", "Ardenta7100.ppd"};
    Program shown;
    if (!shown.open(files[0], list)) return state.SkipWithError("the dialog did not open");
    int at = 0;
    double switching = 0, fresh = 0;
    for (auto _ : state) {
        const int to = 1 - at;
        // The fresh open first, while the shown dialog holds the other printer, so that
        // both parse the new printer's PPD.
        state.PauseTiming();
        Program other;
        double start = threadSeconds();
        const bool opened = other.open(files[to], list);
        fresh += threadSeconds() - start;
        other.close();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the fresh dialog did not open");
            break;
        }
        std::string error;
        start = threadSeconds();
        if (!shown.dialog->choosePrinter(list.destinations[std::size_t(to)].name(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        switching += threadSeconds() - start;
        at = to;
    }
    shown.close();
    if (state.iterations() > 0 && fresh > 0) {
        state.counters["switch_us"] = switching / double(state.iterations()) * 1e6;
        state.counters["fresh_us"] = fresh / double(state.iterations()) * 1e6;
        state.counters["times_fresh"] = switching / fresh;
    }
}
BENCHMARK(BM_PrinterSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
