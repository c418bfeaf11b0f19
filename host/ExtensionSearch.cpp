/*
 * Builds the ordered list of plug-in folders and resolves PPD-named extensions against it. An
 * installed path is cut down to its last component, and plugin::findBundle looks for that name in
 * the folders, so the directory the PPD gives plays no part.
 */
#include "host/ExtensionSearch.h"

#include <cstdlib>

#include "platform/plugin/PluginLoader.h"

namespace ard::host {

std::vector<std::string> pluginSearchPath(const std::vector<std::string>& fromCommandLine) {
    std::vector<std::string> path = fromCommandLine;
    if (const char* env = std::getenv(kPluginPathVariable)) {
        std::string_view rest = env;
        while (!rest.empty()) {
            auto colon = rest.find(':');
            std::string_view dir = rest.substr(0, colon);
            if (!dir.empty()) path.emplace_back(dir);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    path.emplace_back(ARD_INSTALL_PLUGIN_DIR);
    path.emplace_back(ARD_BUILD_BUNDLE_DIR);
    return path;
}

std::vector<FoundExtension> findExtensions(const std::vector<std::string>& named, const std::vector<std::string>& searchPath) {
    std::vector<FoundExtension> found;
    for (const auto& n : named) {
        std::string name = n;
        while (!name.empty() && name.back() == '/') name.pop_back();
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is kept
        // whole.
        name = name.substr(name.find_last_of('/') + 1);
        found.push_back({n, name, name.empty() ? std::string() : plugin::findBundle(name, searchPath)});
    }
    return found;
}

}  // namespace ard::host
