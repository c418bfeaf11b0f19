// Which printer hardware is installed. The PPD's "InstallableOptions" group records the
// configuration chosen when the printer was set up (its default choices); the table
// InstalledFeatures says which of those choices makes a feature key ("FaxKey",
// "SingleStapleKey", ...) true. A key may have several rows and is installed when any row
// holds; a row without an installable option always holds; a key without rows never does.
#pragma once
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/print/PPDFile.h"

namespace ard {

class Bundle;

struct _InstalledFeatureMap {
    const char* featureKey;
    const char* installableOption;  // PPD keyword in "InstallableOptions", or nullptr
    const char* requiredChoice;     // the option's choice that installs the feature
    const char* localizationKey;    // names the feature for display, or nullptr
    std::int32_t ticketValue;
};

inline constexpr _InstalledFeatureMap InstalledFeatures[] = {
    {"DualPunchKey", "TRHolePunchUnit", "HolePunch23", "2HolePunch", 0},
    {"DualPunchKey", "TRHolePunchUnit", "HolePunch24", "2HolePunch", 0},
    {"TriplePunchKey", "TRHolePunchUnit", "HolePunch23", "3HolePunch", 0},
    {"QuadruplePunchKey", "TRHolePunchUnit", "HolePunch24", "4HolePunch", 0},
    {"QuadruplePunchKey", "TRHolePunchUnit", "HolePunch4", "4HolePunch", 0},
    {"FaxKey", "TRFax", "True", nullptr, 0},
    {"Offset", "TRFinisher", "OCT", nullptr, 0},
    {"Offset", "TRFinisher", "AClass", nullptr, 0},
    {"Offset", "TRFinisher", "SBClass", nullptr, 0},
    {"SingleStapleKey", "TRFinisher", "AClass", "1 Staple", 0},
    {"SingleStapleKey", "TRFinisher", "SBClass", "1 Staple", 0},
    {"DualStapleKey", "TRFinisher", "SBClass", "2 Staples", 0},
    {"SingleStapleKey", "TRFinisher", "SBClassBooklet", "1 Staple", 0},
    {"DualStapleKey", "TRFinisher", "SBClassBooklet", "2 Staples", 0},
    {"BookletFoldKey", "TRFinisher", "SBClassBooklet", nullptr, 0},
    {"SBBookletMaker", "TRFinisher", "SBClassBooklet", nullptr, 0},
};
static_assert(std::size(InstalledFeatures) == 16);

inline constexpr const char* kInstallableOptionsGroup = "InstallableOptions";

// Marks the PPD's defaults and records, for each option of its "InstallableOptions" group,
// the keyword of its marked choice; makes features the table in force. True when at least
// one option was recorded. Does nothing and answers false when options or a table are
// already loaded, or when features is empty.
bool LoadInstallableOptions(ppd_file_t* ppd, std::span<const _InstalledFeatureMap> features);
// Forgets the recorded options and the table (when options were loaded).
void UnloadInstallableOptions();

// The recorded choice of an installable option.
bool getInstallableOptionValue(std::string_view keyword, std::string& choice);
// Whether featureKey is installed; false before loading and for keys without rows.
bool getInstalledFeature(std::string_view featureKey);
// The bundle's text (table "Localizable") for the localisation key of the first row of
// featureKey that holds; none when no row holds, that row has no key, or bundle is missing.
std::optional<std::string> CopyLocalizedStringForInstalledFeatureFromPlugin(std::string_view featureKey,
                                                                           const Bundle* bundle);
// The ticket value of the first row of featureKey that holds.
bool getInstallableOptionTicketValue(std::string_view featureKey, std::int32_t& value);

// Whether marking keyword=choice in ppd would conflict with an option of its
// "InstallableOptions" group as marked (the PPD's constraints, as cupsGetConflicts reads
// them; other options' marks do not count). A choice the PPD does not have counts as a
// conflict: the printer could not take it. False without ppd or keyword.
bool PPDChoiceConflictsWithInstallableOptions(ppd_file_t* ppd, const char* keyword, const char* choice);

}  // namespace ard
