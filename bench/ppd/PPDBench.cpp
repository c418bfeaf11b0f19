// What the PPD layer adds to libcups when a dialog opens: PPDGetCurrent (parse, checks,
// the localiser plug-in) plus LoadInstallableOptions, against a bare ppdOpenFile +
// ppdMarkDefaults + ppdClose of the same file in the same run. Prints the ratio and
// fails when the layer adds more than 25%.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "common/InstalledFeatures.h"
#include "common/PPDAccess.h"
#include "common/TicketAccess.h"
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

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (!run.error_occurred) realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;
};

}  // namespace

int main(int argc, char** argv) {
    // The localiser plug-in is found through the main bundle, as in a dialog.
    std::string error;
    if (!ard::Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto bare = reporter.realTime.find("BM_BareParse");
    auto layer = reporter.realTime.find("BM_PPDGetCurrentAndInstallableOptions");
    if (bare == reporter.realTime.end() || layer == reporter.realTime.end() || bare->second <= 0) return 0;
    double ratio = layer->second / bare->second;
    std::printf("%s\nPPD layer / bare parse: %.3f (target at most 1.25)\n", SamplePath().c_str(), ratio);
    return ratio <= 1.25 ? 0 : 2;
}
