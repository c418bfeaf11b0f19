// One dialog extension as the host drives it: the loaded bundle, its factory instance
// and dialog-extension interface, and the seven operations called through the protocol
// check. An extension whose Initialize fails stays in the list as unavailable with that
// status; it is terminated and released but never opened or synchronised.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ProtocolCheck.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/plugin/PluginLoader.h"
#include "platform/print/PrintSession.h"

namespace ard::ui {
class Control;
}

namespace ard::host {

struct SummaryLine {
    std::string title, text;
};

class Extension {
public:
    // Reports protocol violations (stderr in the program, collected in tests).
    using Reporter = std::function<void(const std::string&)>;

    // Loads the bundle, calls its factory for the print-dialog-extension type, queries
    // the dialog-extension interface and checks its API version. nullptr with a message
    // on failure; nothing of the bundle stays instantiated then.
    static std::unique_ptr<Extension> load(const std::string& bundlePath, Reporter reporter, std::string& error);
    ~Extension();  // Terminate when still initialised, then Release
    Extension(const Extension&) = delete;
    Extension& operator=(const Extension&) = delete;

    const std::string& bundleName() const { return bundleName_; }
    const std::shared_ptr<Bundle>& bundle() const { return plugin_->bundle(); }
    const std::string& title() const { return title_; }
    const std::string& kind() const { return kind_; }
    std::uint32_t maxWidth() const { return maxWidth_; }
    std::uint32_t maxHeight() const { return maxHeight_; }

    OSStatus prologue();
    // On failure the extension becomes unavailable with that status.
    OSStatus initialize(ui::Control& parentPane, print::PrintSession& session);
    bool available() const { return available_; }
    OSStatus initializeStatus() const { return initializeStatus_; }
    bool isOpen() const { return check_.isOpen(); }

    OSStatus open();
    OSStatus close();
    OSStatus sync(print::PrintSession& session, bool reinitialize);
    OSStatus summary(std::vector<SummaryLine>& lines);
    OSStatus terminate(OSStatus dialogStatus);

    const ProtocolCheck& protocol() const { return check_; }

private:
    Extension(plugin::LoadedPluginRef plugin, Reporter reporter);
    // Runs call through the check; false (and reported) when out of order.
    bool allowed(ProtocolCall call);
    void release();

    plugin::LoadedPluginRef plugin_;
    Reporter reporter_;
    ProtocolCheck check_;
    std::string bundleName_;
    void* instance_ = nullptr;          // the factory instance
    PDEInterface* interface_ = nullptr; // the dialog-extension interface object
    PDEContext context_ = nullptr;
    std::string title_, kind_;
    std::uint32_t creator_ = 0, maxWidth_ = 0, maxHeight_ = 0;
    std::uint32_t hostFlags_ = 0;
    bool prologued_ = false, initialized_ = false, terminated_ = false, available_ = false;
    OSStatus initializeStatus_ = noErr;
};

}  // namespace ard::host
