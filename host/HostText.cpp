/*
 * Looks up the dialog's texts in the first candidate bundle folder whose Info.plist is readable,
 * and falls back to the key when there is no bundle or no entry.
 */
#include "host/HostText.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Bundle.h"

namespace ard::host {

namespace {

const std::shared_ptr<Bundle>& hostBundle() {
    // Runs once, at the first lookup. A null result is kept as well, so a bundle installed later
    // is not picked up by this process.
    static const std::shared_ptr<Bundle> bundle = [] {
        std::string path = hostBundlePath();
        return path.empty() ? nullptr : Bundle::open(path);
    }();
    return bundle;
}

}  // namespace

std::string hostBundlePath() {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(self.parent_path() / "printdialog.bundle");
    candidates.emplace_back(ARD_INSTALL_HOST_BUNDLE_DIR);
    candidates.emplace_back(ARD_BUILD_HOST_BUNDLE_DIR);
    for (const auto& c : candidates)
        if (::access((c / "Contents/Info.plist").c_str(), R_OK) == 0) return c.string();
    return {};
}

std::string hostText(std::string_view key) {
    const auto& bundle = hostBundle();
    if (bundle)
        if (auto s = bundle->findLocalizedString(std::string(key))) return *s;
    return std::string(key);
}

char hostAltLetter(std::string_view key, char fallback) {
    std::string letter = hostText(std::string(key) + " (Alt)");
    // A missing entry comes back as the key with " (Alt)" after it, which is longer than one byte
    // and so selects fallback.
    return letter.size() == 1 ? letter[0] : fallback;
}

}  // namespace ard::host
