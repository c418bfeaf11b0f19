// Arbitrary bytes as the current printer's PPD, through everything a dialog does with it:
// PPDGetCurrent, the localiser, the installable options and every lookup of the map.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ticket/TicketAccess.h"
#include "platform/print/PrintSession.h"

extern "C" void InvokeLocalizedPPD(ppd_file_t* ppd);

namespace {

const std::string& InputPath() {
    // The process id keeps fuzzing processes that run side by side from overwriting each other's
    // PPD, and the static string gives one path for all inputs of a process.
    static const std::string path = "/tmp/fuzz_ppd-" + std::to_string(::getpid()) + ".ppd";
    return path;
}

void Exercise(ppd_file_t* ppd) {
    InvokeLocalizedPPD(ppd);
    ard::LoadInstallableOptions(ppd, ard::InstalledFeatures);
    for (const auto& row : ard::InstalledFeatures) {
        ard::getInstalledFeature(row.featureKey);
        std::int32_t value;
        ard::getInstallableOptionTicketValue(row.featureKey, value);
    }
    auto ticket = ard::print::Ticket::create();
    bool constrained = false;
    for (const auto& row : ard::MainKeywordMap) {
        for (const auto& entry : ard::PPDCollectMenuChoices(ppd, row.keyword, constrained))
            ard::PPDSetCurrentChoice(ticket, row.keyword, entry.choice);
        // Flips for each row, so the first keyword is collected with false and the second with
        // true.
        constrained = !constrained;
        if (auto choice = ard::PPDCopyDefaultChoice(ppd, row.keyword)) ard::PPDCopyChoiceText(ppd, row.keyword, *choice);
        std::int32_t value;
        ard::PPDGetTicketValueForChoiceOrDefault(ppd, ticket, row.keyword, value);
    }
    ard::PPDGetCustomSizeLimits(ppd);
    ard::PPDGetEncoding(ppd);
    ard::UnloadInstallableOptions();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static because its address is registered as the current session and not withdrawn before
    // this function returns.
    static ard::print::PrintSession session;
    session.setCurrentPrinter(ard::print::Printer{"fuzz", InputPath(), "Tarvo Ardenta"});
    ard::SetCurrentPrintSession(&session);
    // Written before PPDGetCurrent, since the current printer names this path. Mode "wb"
    // truncates, so a short input keeps no tail of a longer one before it.
    if (std::FILE* f = std::fopen(InputPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (ppd_file_t* ppd = ard::PPDGetCurrent()) Exercise(ppd);
    // Runs for null results too, so that no PPD is carried over into the next input.
    ard::PPDCloseCurrent();
    return 0;
}
