/*
 * Reads and changes the preset file of one printer model. The constructor works out the path once
 * and leaves it empty when there is no usable name or folder; reading then finds nothing, and
 * changes fail with a message. save and remove hand a small change to update(), which does the
 * locking, reading and writing around it.
 */
#include "host/Presets.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include "host/SavedSettings.h"
#include "platform/core/AtomicFile.h"

namespace ard::host {

namespace {

// One locked step: the file's root (empty when missing or kept aside), changed by modify,
// written back when modify says so.
bool update(const std::string& path, std::string& error, const std::function<bool(Dictionary&)>& modify) {
    if (path.empty() || !savedSettingsFolder("presets", true)) {
        error = "there is no preferences folder for presets";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    // "presets/Model.plist" gives "presets/.Model.plist.lock". The split needs a slash in the
    // path, which the constructor puts there.
    const std::string lockPath = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".lock";
    file::FileLock lock(lockPath, 0600);
    if (!lock.locked()) {
        error = lockPath + ": cannot lock: " + std::strerror(errno);
        return false;
    }
    // Read once the lock is held, so a preset another dialog has just saved is in root and is
    // written back with the change.
    DictionaryRef root = readSettingsFile(path).value_or(Dictionary::create());
    // false leaves the file as it is; modify has set the message itself.
    if (!modify(*root)) return false;
    return writeSettingsFile(path, Value(root), error);
}

}  // namespace

std::vector<std::pair<std::string, Value>> presetsOf(const Dictionary& root) {
    std::vector<std::pair<std::string, Value>> out;
    // Entries skipped here are hidden from names() and find() but stay in root when update()
    // writes it back.
    for (const auto& [name, stored] : root)
        if (stored.isDictionary() && !name.empty() && name.size() <= kLongestPresetName) out.emplace_back(name, stored);
    return out;
}

Presets::Presets(std::string makeAndModel) {
    auto name = safeFileName(makeAndModel);
    auto folder = name ? savedSettingsFolder("presets", false) : std::nullopt;
    if (folder) path_ = *folder + "/" + *name + ".plist";
}

std::optional<DictionaryRef> Presets::read() const {
    return path_.empty() ? std::nullopt : readSettingsFile(path_);
}

std::vector<std::string> Presets::names() const {
    std::vector<std::string> out;
    if (auto root = read())
        for (auto& [name, stored] : presetsOf(**root)) out.push_back(name);
    return out;
}

std::optional<Value> Presets::find(const std::string& name) const {
    if (auto root = read())
        for (auto& [n, stored] : presetsOf(**root))
            if (n == name) return stored;
    return std::nullopt;
}

bool Presets::save(const std::string& name, const print::Ticket& settings, std::string& error) {
    if (name.empty() || name.size() > kLongestPresetName) {
        error = "a preset name has 1 to " + std::to_string(kLongestPresetName) + " bytes";
        return false;
    }
    const Value stored = storableSettings(settings);
    return update(path_, error, [&](Dictionary& root) {
        root.set(name, stored);
        return true;
    });
}

bool Presets::remove(const std::string& name, std::string& error) {
    return update(path_, error, [&](Dictionary& root) {
        if (!root.contains(name)) {
            error = "there is no preset \"" + name + "\"";
            return false;
        }
        root.remove(name);
        return true;
    });
}

}  // namespace ard::host
