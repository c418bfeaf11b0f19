// The device profile: a property list shipped in the main bundle ("Device Profile.plist")
// that describes the printer family's features. Its root holds "Features", a dictionary
// from feature name to feature dictionary; a feature has "Properties" (name -> value) and
// a "Syntax" with one of:
//   "Keyword": keyword -> {"Default": true?, "Properties": {...}?}
//   "Name":    {"Default": value?}
//   "Number":  {"Default": value?}
// Lookups never fail: missing data gives false, nullptr or an empty array. Values handed
// out are borrowed from the profile and stay valid until TDPFinalize; callers do not
// change them.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace ard {

inline constexpr const char* kDeviceProfileResource = "Device Profile.plist";

// Loads the profile of the main bundle once, on the first lookup that follows; no effect
// when loaded already. Lookups find nothing when the main bundle is not open then or the
// file is missing or does not parse.
void TDPInitialize();
void TDPFinalize();

DictionaryRef TDPGetFeature(std::string_view name);
// The named entry of the feature's "Properties" or "Syntax".
const Value* TDPGetFeatureProperty(const DictionaryRef& feature, std::string_view property);
const Value* TDPGetFeatureSyntax(const DictionaryRef& feature, std::string_view syntaxKind);
// The feature's default: the first keyword (in key order) whose "Default" is true gives
// kind "Keyword" and the keyword; failing that a "Name" default, then a "Number" default.
bool TDPGetFeatureDefaultValue(const DictionaryRef& feature, std::string& syntaxKind, Value& value);

// New arrays of the feature dictionaries whose "Properties" hold property (with a value
// equal to value).
ArrayRef TDPGetFeaturesWithProperty(std::string_view property);
ArrayRef TDPGetFeaturesWithPropertyAndValue(std::string_view property, const Value& value);
// A new array of the keyword dictionaries of the feature's "Keyword" syntax whose
// "Properties" entry for property equals value.
ArrayRef TDPGetKeywordsWithPropertyAndValue(const DictionaryRef& feature, std::string_view property,
                                            const Value& value);

}  // namespace ard
