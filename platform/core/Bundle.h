// Bundles: a folder with Contents/Info.plist, Contents/Resources/ and an executable in
// Contents/Linux/. Opened bundles are remembered so that code inside a plug-in can find
// its own bundle by identifier.
#pragma once
#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace ard {

inline constexpr const char* kStringNotFound = "STRING NOT FOUND";

class Bundle {
public:
    // Opens the bundle at path (the NAME.plugin folder). Returns nullptr and fills error
    // when the folder or its Info.plist is missing or malformed. Opening the same folder
    // twice returns the same bundle.
    static std::shared_ptr<Bundle> open(const std::string& path, std::string* error = nullptr);
    // A bundle opened earlier in this process, by CFBundleIdentifier.
    static std::shared_ptr<Bundle> findByIdentifier(const std::string& identifier);

    const std::string& path() const { return path_; }
    std::string identifier() const;
    std::string resourcesPath() const { return path_ + "/Contents/Resources"; }
    // Contents/Linux/<CFBundleExecutable>, or empty when Info.plist names none.
    std::string executablePath() const;
    DictionaryRef info() const { return info_; }
    const Value* infoValue(const std::string& key) const { return info_->get(key); }
    std::string infoString(const std::string& key) const;

    // The text for key in Resources/<lang>.lproj/<table>.strings, trying the user's
    // languages in order and then "en"; "STRING NOT FOUND" when no table has the key.
    std::string localizedString(const std::string& key, const std::string& table = "Localizable") const;
    std::optional<std::string> findLocalizedString(const std::string& key, const std::string& table = "Localizable") const;
    // Path of a resource: the localised folders first, then Resources itself; empty if none.
    std::string resourcePath(const std::string& name) const { return resourcePath(name, nullptr); }
    // The same, also handing out what stat says of the path found (status may be null).
    std::string resourcePath(const std::string& name, struct stat* status) const;
    // The .lproj folder names tried for localised lookups, most preferred first.
    std::vector<std::string> languages() const;

private:
    Bundle(std::string path, DictionaryRef info) : path_(std::move(path)), info_(std::move(info)) {}
    DictionaryRef table(const std::string& lang, const std::string& table) const;
    // languages(), worked out again only when the variables it is made from have changed.
    const std::vector<std::string>& currentLanguages() const;

    std::string path_;
    DictionaryRef info_;
    mutable std::map<std::string, DictionaryRef> tables_;  // "<lang>/<table>" -> strings (empty when absent)
    mutable std::string languagesSource_;                  // the variables languages_ was made from
    mutable std::vector<std::string> languages_;
};

// Languages the user prefers, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, reduced to
// folder names ("de_DE.UTF-8" gives "de_DE" and "de"), always ending with "en".
std::vector<std::string> preferredLanguages();

}  // namespace ard
