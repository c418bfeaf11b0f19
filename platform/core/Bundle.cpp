/*
 * Opens plug-in folders and looks up their texts and resource files by language. Bundle::open
 * keeps each parsed Info.plist in a process-wide map under the folder's resolved path, guarded by
 * gBundlesMutex, and findByIdentifier searches the same map. Text and resource lookups walk
 * currentLanguages() and take the first language that has a match. String tables are loaded at
 * first use and then kept in the bundle, so later edits on disk are not seen.
 */
#include "platform/core/Bundle.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "platform/core/PropertyList.h"

namespace ard {

namespace {
std::mutex gBundlesMutex;
// Callers must hold gBundlesMutex while they use the map. Its shared_ptr entries are not erased
// here, so an opened bundle stays alive after its callers let go of it.
std::map<std::string, std::shared_ptr<Bundle>>& openBundles() {
    static std::map<std::string, std::shared_ptr<Bundle>> bundles;
    return bundles;
}

bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// Gives different spellings of one folder, and links to it, the same map key. A path that cannot
// be resolved comes back unchanged and is left to the exists check in open.
std::string canonical(const std::string& p) {
    char* r = ::realpath(p.c_str(), nullptr);
    if (!r) return p;
    std::string out = r;
    std::free(r);
    return out;
}

// "sr_RS@latin" is cut to "sr_RS" and adds "sr_RS", then "sr". A tag already in the list is
// skipped, so its earlier, more preferred place counts.
void addLanguage(std::vector<std::string>& out, std::string tag) {
    auto cut = tag.find_first_of(".@");
    if (cut != std::string::npos) tag.resize(cut);
    if (tag.empty() || tag == "C" || tag == "POSIX") return;
    auto push = [&](const std::string& t) {
        for (const auto& o : out) if (o == t) return;
        out.push_back(t);
    };
    push(tag);
    auto us = tag.find('_');
    if (us != std::string::npos) push(tag.substr(0, us));
}
}  // namespace

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> out;
    if (const char* l = std::getenv("LANGUAGE"); l && *l) {
        std::string s = l;
        std::size_t start = 0;
        while (start <= s.size()) {
            auto colon = s.find(':', start);
            addLanguage(out, s.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    // Only the first of these that is set and not empty counts, so LC_ALL hides LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v && *v) {
            addLanguage(out, v);
            break;
        }
    }
    // "en" keeps its place when the user named it: LANGUAGE=en:fr starts with en, fr, while fr
    // alone gives fr, en.
    bool hasEn = false;
    for (const auto& o : out) hasEn |= (o == "en");
    if (!hasEn) out.push_back("en");
    return out;
}

std::shared_ptr<Bundle> Bundle::open(const std::string& path, std::string* error) {
    std::string root = canonical(path);
    {
        std::lock_guard lock(gBundlesMutex);
        if (auto it = openBundles().find(root); it != openBundles().end()) return it->second;
    }
    if (!exists(root)) {
        if (error) *error = path + ": no such bundle folder";
        return nullptr;
    }
    std::string infoPath = root + "/Contents/Info.plist";
    if (!exists(infoPath)) {
        if (error) *error = path + ": bundle has no Contents/Info.plist";
        return nullptr;
    }
    auto r = plist::readFile(infoPath);
    if (!r) {
        if (error) *error = r.error;
        return nullptr;
    }
    auto info = r.value->dictionary();
    if (!info) {
        if (error) *error = infoPath + ": the root is not a dictionary";
        return nullptr;
    }
    std::shared_ptr<Bundle> b(new Bundle(root, info));
    // The lock was not held while parsing, so another thread may have added the same root
    // meanwhile. emplace then keeps that entry, and the bundle made here is dropped in favour of
    // it.
    std::lock_guard lock(gBundlesMutex);
    auto [it, inserted] = openBundles().emplace(root, b);
    return it->second;
}

std::shared_ptr<Bundle> Bundle::findByIdentifier(const std::string& identifier) {
    std::lock_guard lock(gBundlesMutex);
    for (const auto& [p, b] : openBundles())
        if (b->identifier() == identifier) return b;
    return nullptr;
}

std::string Bundle::infoString(const std::string& key) const {
    auto s = info_->getString(key);
    return s ? *s : std::string();
}

std::string Bundle::identifier() const { return infoString("CFBundleIdentifier"); }

std::string Bundle::executablePath() const {
    auto exe = infoString("CFBundleExecutable");
    return exe.empty() ? exe : path_ + "/Contents/Linux/" + exe;
}

std::vector<std::string> Bundle::languages() const { return currentLanguages(); }

// Returns a reference to languages_, which a later call may replace, so a loop over the result
// must not call anything that rebuilds the list; table() does not.
const std::vector<std::string>& Bundle::currentLanguages() const {
    // Every lookup of a text asks for the languages; the variables are read each time,
    // so that a change of language is seen, but the list is built only when they differ.
    // The four variables are found in one pass over the environment, each at its first
    // entry as getenv finds it.
    static constexpr std::string_view kVariables[] = {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
    const char* values[std::size(kVariables)] = {};
    for (char** entry = environ; entry && *entry; ++entry) {
        if ((*entry)[0] != 'L') continue;
        const std::string_view text(*entry);
        for (std::size_t i = 0; i < std::size(kVariables); ++i)
            if (!values[i] && text.starts_with(kVariables[i])) values[i] = *entry + kVariables[i].size();
    }
    thread_local std::string source;
    // Joins the values into one key to compare. The newline after each, set or not, keeps
    // LC_ALL=de apart from LANG=de.
    source.clear();
    for (const char* v : values) {
        if (v) source += v;
        source += '\n';
    }
    static const std::string kRegionKey = "CFBundleDevelopmentRegion";
    if (const std::string* region = info_->getString(kRegionKey)) source += *region;
    // preferredLanguages never returns an empty list, so an empty languages_ means that none has
    // been built yet.
    if (!languages_.empty() && source == languagesSource_) return languages_;

    auto langs = preferredLanguages();
    auto region = infoString(kRegionKey);
    // The bundle's own region goes last unless it is already listed: LANG=fr with region de gives
    // fr, en, de.
    if (!region.empty()) {
        bool has = false;
        for (const auto& l : langs) has |= (l == region);
        if (!has) langs.push_back(region);
    }
    languages_ = std::move(langs);
    languagesSource_ = source;
    return languages_;
}

DictionaryRef Bundle::table(const std::string& lang, const std::string& name) const {
    std::string cacheKey = lang + "/" + name;
    if (auto it = tables_.find(cacheKey); it != tables_.end()) return it->second;
    // An absent or damaged file leaves this empty dictionary in the cache, so the file is not
    // tried again and a message about it is not repeated at every lookup.
    DictionaryRef dict = Dictionary::create();
    std::string file = resourcesPath() + "/" + lang + ".lproj/" + name + ".strings";
    if (exists(file)) {
        auto r = plist::readFile(file);
        if (r && r.value->dictionary()) dict = r.value->dictionary();
        // A damaged table would show its keys in place of texts without a word; say which.
        else if (!r) std::fprintf(stderr, "%s (its texts are not shown)\n", r.error.c_str());
        else std::fprintf(stderr, "%s: the top level is not a dictionary (its texts are not shown)\n", file.c_str());
    }
    tables_.emplace(cacheKey, dict);
    return dict;
}

std::optional<std::string> Bundle::findLocalizedString(const std::string& key, const std::string& tableName) const {
    // The fallback works key by key: a text missing from the fr table can still come from en.
    for (const auto& lang : currentLanguages()) {
        if (auto s = table(lang, tableName)->getString(key)) return *s;
    }
    return std::nullopt;
}

std::string Bundle::localizedString(const std::string& key, const std::string& tableName) const {
    auto s = findLocalizedString(key, tableName);
    return s ? *s : std::string(kStringNotFound);
}

std::string Bundle::resourcePath(const std::string& name, struct stat* status) const {
    struct stat st {};
    // The stat calls below write straight into the caller's struct when one is given; it describes
    // a found file only if the returned path is not empty.
    struct stat& found = status ? *status : st;
    for (const auto& lang : currentLanguages()) {
        std::string p = resourcesPath() + "/" + lang + ".lproj/" + name;
        if (::stat(p.c_str(), &found) == 0) return p;
    }
    std::string p = resourcesPath() + "/" + name;
    return ::stat(p.c_str(), &found) == 0 ? p : std::string();
}

}  // namespace ard
