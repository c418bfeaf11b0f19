// Finding a printer's dialog extensions: the PPD names each by its installed path
// (*APDialogExtension); the host maps the bundle name onto its own plug-in search path.
#pragma once
#include <string>
#include <vector>

namespace ard::host {

// Colon-separated folders searched after those given with --plugins.
inline constexpr const char* kPluginPathVariable = "ARD_PLUGIN_PATH";

// --plugins folders, then ARD_PLUGIN_PATH, then the install location, then the bundles
// folder of the build the program belongs to (so an uninstalled build runs as it is).
std::vector<std::string> pluginSearchPath(const std::vector<std::string>& fromCommandLine);

struct FoundExtension {
    std::string named;   // as the PPD names it
    std::string bundle;  // "Trellan.plugin"
    std::string path;    // where it was found; empty when not found
};

std::vector<FoundExtension> findExtensions(const std::vector<std::string>& named, const std::vector<std::string>& searchPath);

}  // namespace ard::host
