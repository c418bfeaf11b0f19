/*
 * Answers questions about printer features from a property list that is read lazily and cached for
 * the process. TDPInitialize only arms the read; the first lookup that goes through Features
 * performs it, and TDPFinalize drops the cache and disarms it. Lookups by name or property start
 * at the cached root, while the others work on a feature dictionary the caller already holds. The
 * cache and its two flags are plain globals without locking.
 */
#include "common/ppd/DeviceProfile.h"

#include <cstdio>
#include <functional>

#include "bundle/TrellanIdentity.h"
#include "common/ppd/PPDAccess.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

namespace ard {

namespace {
// The profile is read on the first lookup after TDPInitialize, not at Initialize: most
// dialogs never look at it.
bool gProfileWanted = false;
// Records an attempt, not a success; gProfile tells whether the attempt gave a dictionary.
bool gProfileRead = false;
DictionaryRef gProfile;  // the root dictionary, or nullptr

void ReadProfile() {
    // Set before the early returns, so a missing bundle or file costs one attempt instead of one
    // for every lookup.
    gProfileRead = true;
    auto bundle = Bundle::findByIdentifier(bundle::Trellan::kIdentifier);
    if (!bundle) return;
    std::string path = bundle->resourcePath(kDeviceProfileResource);
    if (path.empty()) return;
    auto result = plist::readFile(path);
    if (result) gProfile = result.value->dictionary();
    // Without the profile no installable option is known; say why rather than go on silently.
    if (!result)
        std::fprintf(stderr, "%s (the device profile is not used)\n", result.error.c_str());
    else if (!gProfile)
        std::fprintf(stderr, "%s: the top level is not a dictionary (the device profile is not used)\n", path.c_str());
}

// Gives nullptr until TDPInitialize has been called, since nothing else arms the read.
DictionaryRef Features() {
    if (gProfileWanted && !gProfileRead) ReadProfile();
    return gProfile ? gProfile->getDictionary("Features") : nullptr;
}

ArrayRef FeaturesWhere(const std::function<bool(const Value&)>& matches, std::string_view property) {
    ArrayRef out = Array::create();
    DictionaryRef features = Features();
    if (!features) return out;
    for (const auto& [name, feature] : *features) {
        DictionaryRef dict = feature.dictionary();
        // Entries that are not dictionaries are skipped, so one malformed feature does not hide
        // the rest.
        if (!dict) continue;
        if (const Value* v = TDPGetFeatureProperty(dict, property); v && matches(*v)) out->append(dict);
    }
    return out;
}

// Expects a non-null syntax, which its caller has checked. The pointer it returns belongs to the
// profile's tree, not to the local entry.
const Value* SyntaxDefault(const DictionaryRef& syntax, std::string_view kind) {
    DictionaryRef entry = syntax->getDictionary(kind);
    return entry ? entry->get("Default") : nullptr;
}
}  // namespace

void TDPInitialize() {
    // A loaded profile is kept, so reading the file again takes a TDPFinalize first.
    if (gProfile) return;
    // A lookup that found nothing before (no main bundle yet) tries again.
    gProfileWanted = true;
    gProfileRead = false;
}

void TDPFinalize() {
    gProfile = nullptr;
    // With both flags down, later lookups find nothing until the next TDPInitialize.
    gProfileWanted = gProfileRead = false;
}

DictionaryRef TDPGetFeature(std::string_view name) {
    DictionaryRef features = Features();
    return features ? features->getDictionary(name) : nullptr;
}

const Value* TDPGetFeatureProperty(const DictionaryRef& feature, std::string_view property) {
    DictionaryRef properties = feature ? feature->getDictionary("Properties") : nullptr;
    return properties ? properties->get(property) : nullptr;
}

const Value* TDPGetFeatureSyntax(const DictionaryRef& feature, std::string_view syntaxKind) {
    DictionaryRef syntax = feature ? feature->getDictionary("Syntax") : nullptr;
    return syntax ? syntax->get(syntaxKind) : nullptr;
}

// Both outputs are written only when the result is true; on false they keep what the caller had in
// them.
bool TDPGetFeatureDefaultValue(const DictionaryRef& feature, std::string& syntaxKind, Value& value) {
    DictionaryRef syntax = feature ? feature->getDictionary("Syntax") : nullptr;
    if (!syntax) return false;
    if (DictionaryRef keywords = syntax->getDictionary("Keyword")) {
        for (const auto& [keyword, entry] : *keywords) {
            DictionaryRef dict = entry.dictionary();
            if (dict && dict->getBoolean("Default") == true) {
                syntaxKind = "Keyword";
                value = Value(keyword);
                return true;
            }
        }
    }
    // Reached only when no keyword is marked as default. The order matters: a feature with
    // defaults under both kinds reports the one under "Name".
    for (const char* kind : {"Name", "Number"}) {
        if (const Value* d = SyntaxDefault(syntax, kind)) {
            syntaxKind = kind;
            value = *d;
            return true;
        }
    }
    return false;
}

ArrayRef TDPGetFeaturesWithProperty(std::string_view property) {
    return FeaturesWhere([](const Value&) { return true; }, property);
}

// The comparison covers the whole Value, and a feature without the property is never compared, so
// it cannot match.
ArrayRef TDPGetFeaturesWithPropertyAndValue(std::string_view property, const Value& value) {
    return FeaturesWhere([&](const Value& v) { return v == value; }, property);
}

ArrayRef TDPGetKeywordsWithPropertyAndValue(const DictionaryRef& feature, std::string_view property,
                                            const Value& value) {
    ArrayRef out = Array::create();
    const Value* syntax = TDPGetFeatureSyntax(feature, "Keyword");
    DictionaryRef keywords = syntax ? syntax->dictionary() : nullptr;
    if (!keywords) return out;
    for (const auto& [keyword, entry] : *keywords) {
        DictionaryRef dict = entry.dictionary();
        // A keyword's dictionary keeps its "Properties" in the same place as a feature's, so the
        // feature helper serves here too; it also accepts the null that a non-dictionary entry
        // gives, and such an entry is skipped.
        if (const Value* v = TDPGetFeatureProperty(dict, property); v && *v == value) out->append(dict);
    }
    return out;
}

}  // namespace ard
