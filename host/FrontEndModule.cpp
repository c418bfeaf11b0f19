/*
 * Finds the Qt module on disk, maps it with dlopen and calls its entry point to make the front
 * end. The first candidate path that exists decides the outcome: when it fails to load or lacks
 * the entry point, the later ones are not tried.
 */
#include "host/FrontEndModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/PrintDialogProgram.h"

namespace ard::host {

namespace {

// Where the module may be: beside the program, then the installed folder.
std::vector<std::string> moduleCandidates() {
    std::vector<std::string> out;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) out.push_back((self.parent_path() / kQtFrontEndModule).string());
    out.push_back(std::string(ARD_INSTALL_QT_MODULE_DIR) + "/" + kQtFrontEndModule);
    return out;
}

}  // namespace

std::unique_ptr<FrontEnd> loadQtFrontEnd(int& argc, char** argv, std::string& error) {
    // Without a display the offscreen platform still renders every window.
    if (!displayAvailable() && !std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string tried;
    for (const std::string& path : moduleCandidates()) {
        if (::access(path.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        // The front end's code lives in the module, so it must stay mapped while the object is in
        // use. RTLD_NOW makes an unresolved function fail here, with a message, and not at some
        // later call.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            const char* why = ::dlerror();
            error = "cannot load " + path + ": " + (why ? why : "unknown error");
            return nullptr;
        }
        auto entry = reinterpret_cast<QtFrontEndEntry>(::dlsym(module, kQtFrontEndEntry));
        if (!entry) {
            error = path + " has no " + kQtFrontEndEntry;
            return nullptr;
        }
        std::unique_ptr<FrontEnd> frontEnd;
        // A null frontEnd is passed on as it is, with the entry's message in error.
        entry(argc, argv, frontEnd, error);
        return frontEnd;
    }
    error = "the Qt front-end module is not installed (looked for " + tried + ")";
    return nullptr;
}

}  // namespace ard::host
