#include "host/QueueDefaults.h"

#include <cups/cups.h>

#include <cstring>

#include "platform/core/CDeleter.h"
#include "platform/print/SharedPPD.h"

// The PPD interface is the one libcups offers for marking options on a PPD file; its
// deprecation notes point at the IPP replacement, which does not read files.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard::host {

namespace {
void freeDest(cups_dest_t* dest) { cupsFreeDests(1, dest); }
}  // namespace

bool queueDefaultChoices(const std::string& queue, const std::string& ppdPath, std::vector<PpdChoice>& choices,
                         std::string& error, const std::string& instance) {
    choices.clear();
    std::unique_ptr<cups_dest_t, CDeleter<freeDest>> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
    if (!dest) {
        error = "no CUPS queue named \"" + queue + "\" on " + cupsServer();
        return false;
    }
    // Marks of its own on the parse the printer description holds.
    print::PPDMarks marks(print::SharedPPD::open(ppdPath));
    ppd_file_t* ppd = marks.activate();
    if (!ppd) {
        error = ppdPath + ": not a valid PPD file";
        return false;
    }
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, dest->num_options, dest->options);
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        for (int o = 0; o < group.num_options; ++o) {
            ppd_option_t& option = group.options[o];
            ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option.keyword);
            if (marked && std::strcmp(marked->choice, option.defchoice) != 0)
                choices.emplace_back(option.keyword, marked->choice);
        }
    }
    return true;
}

void applyQueueDefaults(print::Ticket& settings, const std::vector<PpdChoice>& choices) {
    auto& dict = *settings.ppdDict();
    for (const auto& [keyword, choice] : choices)
        if (!dict.getString(keyword)) dict.set(keyword, Value(choice));
}

}  // namespace ard::host
