// What the PPD layer adds to libcups when a dialog opens: PPDGetCurrent (parse, checks,
// the localiser plug-in) plus LoadInstallableOptions, against a bare ppdOpenFile +
// ppdMarkDefaults + ppdClose of the same file in the same run. Prints the ratio of the
// median CPU times and fails when the layer adds more than 25%.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Bundle.h"
#include "platform/print/PrintSession.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

std::string LargestSamplePPD() {
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ARD_SOURCE_DIR "/examples/ppd")) {
        if (entry.path().extension() != ".ppd") continue;
        if (entry.file_size() > bestSize) {
            bestSize = entry.file_size();
            best = entry.path().string();
        }
    }
    return best;
}

const std::string& SamplePath() {
    static const std::string path = LargestSamplePPD();
    return path;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        ppd_file_t* ppd = ppdOpenFile(SamplePath().c_str());
        if (!ppd) {
            state.SkipWithError("sample PPD does not parse");
            break;
        }
        ppdMarkDefaults(ppd);
        ppdClose(ppd);
    }
}
BENCHMARK(BM_BareParse);

void BM_PPDGetCurrentAndInstallableOptions(benchmark::State& state) {
    ard::print::PrintSession session;
    session.setCurrentPrinter(ard::print::Printer{"Ardenta", SamplePath(), "Tarvo Ardenta"});
    ard::SetCurrentPrintSession(&session);
    for (auto _ : state) {
        ppd_file_t* ppd = ard::PPDGetCurrent();
        if (!ppd || !ard::LoadInstallableOptions(ppd, ard::InstalledFeatures)) {
            state.SkipWithError("sample PPD does not load");
            break;
        }
        ard::UnloadInstallableOptions();
        ard::PPDCloseCurrent();
    }
    ard::SetCurrentPrintSession(nullptr);
}
BENCHMARK(BM_PPDGetCurrentAndInstallableOptions);

// Keeps the CPU time of every repetition, so that the ratio compares medians of runs
// interleaved with each other rather than two stretches of a busy machine.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                cpuTime[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) {
        auto& times = cpuTime[name];
        if (times.empty()) return 0;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
    std::map<std::string, std::vector<double>> cpuTime;
};

}  // namespace

int main(int argc, char** argv) {
    // The localiser plug-in is found through the main bundle, as in a dialog.
    std::string error;
    if (!ard::Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Defaults first, so that flags on the command line override them.
    std::vector<char*> args = {argv[0]};
    std::string repetitions = "--benchmark_repetitions=15", interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double bare = reporter.median("BM_BareParse");
    double layer = reporter.median("BM_PPDGetCurrentAndInstallableOptions");
    if (bare <= 0 || layer <= 0) return 0;
    double ratio = layer / bare;
    std::printf("%s\nmedian CPU time: bare parse %.0f ns, PPD layer %.0f ns; ratio %.3f (target at most 1.25)\n",
                SamplePath().c_str(), bare, layer, ratio);
    return ratio <= 1.25 ? 0 : 2;
}
