/*
 * Answers whether a printer feature is installed by matching table rows against the choices a PPD
 * marks by default among its installable options. LoadInstallableOptions fills two file-wide
 * variables, the recorded choices and the table in force, and the feature queries read them
 * through FirstHoldingRow, so they agree on which row speaks for a key. Unloading must come before
 * another table can be loaded. The conflict check uses neither variable and works on the PPD
 * itself.
 */
#include "common/ppd/InstalledFeatures.h"

#include <map>

#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDEncoding.h"
#include "platform/core/Bundle.h"
#include "platform/core/Utf8.h"

// The PPD interface is deprecated in libcups but is the interface this code is about.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard {

namespace {
// Engaged but empty still counts as loaded: the PPD had no such group or no usable marked choice.
std::optional<std::map<std::string, std::string, std::less<>>> gInstallableOptions;
// Borrowed, so the caller's table must stay alive until UnloadInstallableOptions.
std::span<const _InstalledFeatureMap> gFeatures;

bool RowHolds(const _InstalledFeatureMap& row) {
    if (!row.installableOption) return true;
    if (!gInstallableOptions || !row.requiredChoice) return false;
    auto it = gInstallableOptions->find(std::string_view(row.installableOption));
    return it != gInstallableOptions->end() && it->second == row.requiredChoice;
}

// The first row of featureKey that holds, or nullptr.
const _InstalledFeatureMap* FirstHoldingRow(std::string_view featureKey) {
    if (featureKey.empty()) return nullptr;
    for (const auto& row : gFeatures)
        if (row.featureKey && featureKey == row.featureKey && RowHolds(row)) return &row;
    return nullptr;
}

// Installable options are read as UTF-8 whatever the file declares.
std::optional<std::string> AsUTF8(const char* s) {
    if (!s || !utf8Valid(s)) return std::nullopt;
    return std::string(s);
}
}  // namespace

bool LoadInstallableOptions(ppd_file_t* ppd, std::span<const _InstalledFeatureMap> features) {
    // Refused while a table is in force, even if the earlier load recorded nothing and answered
    // false; rows without an installable option hold in that state too.
    if (gInstallableOptions || gFeatures.data() || features.empty()) return false;
    gFeatures = features;
    // The loop below reads marks, so they must first be reset to the defaults, which stand for the
    // configured hardware.
    PPDMarkDefaults(ppd);
    gInstallableOptions.emplace();
    ppd_group_t* group = PPDFindGroup(ppd, kInstallableOptionsGroup);
    if (!group) return false;
    for (int i = 0; i < group->num_options; ++i) {
        const ppd_option_t& option = group->options[i];
        const ppd_choice_t* marked = nullptr;
        for (int c = 0; c < option.num_choices && !marked; ++c)
            if (option.choices[c].marked) marked = &option.choices[c];
        if (!marked) continue;
        auto keyword = AsUTF8(option.keyword);
        auto choice = AsUTF8(marked->choice);
        // If a keyword occurs twice in the group, the later option's choice replaces the earlier
        // one.
        if (keyword && choice) gInstallableOptions->insert_or_assign(std::move(*keyword), std::move(*choice));
    }
    return !gInstallableOptions->empty();
}

void UnloadInstallableOptions() {
    if (!gInstallableOptions) return;
    gInstallableOptions.reset();
    gFeatures = {};
}

bool getInstallableOptionValue(std::string_view keyword, std::string& choice) {
    if (!gInstallableOptions) return false;
    auto it = gInstallableOptions->find(keyword);
    if (it == gInstallableOptions->end()) return false;
    choice = it->second;
    return true;
}

bool getInstalledFeature(std::string_view featureKey) { return FirstHoldingRow(featureKey) != nullptr; }

std::optional<std::string> CopyLocalizedStringForInstalledFeatureFromPlugin(std::string_view featureKey,
                                                                           const Bundle* bundle) {
    if (!bundle) return std::nullopt;
    // With TRHolePunchUnit recorded as HolePunch24, DualPunchKey fails its HolePunch23 row and
    // takes the next one, giving "2HolePunch". Rows after the first that holds are not tried, even
    // when that one lacks a localization key.
    const _InstalledFeatureMap* row = FirstHoldingRow(featureKey);
    if (!row || !row->localizationKey) return std::nullopt;
    return bundle->localizedString(row->localizationKey);
}

bool getInstallableOptionTicketValue(std::string_view featureKey, std::int32_t& value) {
    const _InstalledFeatureMap* row = FirstHoldingRow(featureKey);
    if (!row) return false;
    value = row->ticketValue;
    return true;
}

namespace {
// Compares addresses, not keywords, so option must point into the same parsed PPD as group.
// Subgroups are searched recursively.
bool InGroup(const ppd_group_t* group, const ppd_option_t* option) {
    if (!group || !option) return false;
    for (int i = 0; i < group->num_options; ++i)
        if (&group->options[i] == option) return true;
    for (int i = 0; i < group->num_subgroups; ++i)
        if (InGroup(&group->subgroups[i], option)) return true;
    return false;
}
}  // namespace

bool PPDChoiceConflictsWithInstallableOptions(ppd_file_t* ppd, const char* keyword, const char* choice) {
    if (!ppd || !keyword || !choice) return false;
    if (!ppdFindChoice(ppdFindOption(ppd, keyword), choice)) return true;
    cups_option_t* options = nullptr;
    const int count = cupsGetConflicts(ppd, keyword, choice, &options);
    const ppd_group_t* installable = PPDFindGroup(ppd, kInstallableOptionsGroup);
    bool conflict = false;
    // One conflicting option from the group settles the answer. The names belong to the array
    // cupsGetConflicts allocated, so it is freed only after the loop.
    for (int i = 0; i < count && !conflict; ++i) conflict = InGroup(installable, ppdFindOption(ppd, options[i].name));
    cupsFreeOptions(count, options);
    return conflict;
}

}  // namespace ard
