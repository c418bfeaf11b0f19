// A print dialog for tests: a dialog window holding the extension's parent pane and the
// default (Print) and cancel buttons, a print session on a PPD, and the Trellan bundle
// loaded through the real plug-in loader and driven in protocol order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/Extension.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Window.h"

namespace ard::test {

inline const std::string kSamplePPD = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A-UTF8.ppd";
inline const std::string kTrellanBundle = std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin";

inline ui::ControlID shellID(std::int32_t n) { return ui::ControlID{FourCC("Tshl"), n}; }
inline ui::ControlID paneID(std::int32_t n) { return ui::ControlID{FourCC("TSgb"), n}; }
inline ui::ControlID tpde(std::int32_t n) { return ui::ControlID{FourCC("TPDE"), n}; }

class TestHost {
public:
    // A session on ppdPath (make and model from the PPD, or makeAndModel when given) and
    // the loaded extension; the dialog window is shown.
    explicit TestHost(const std::string& ppdPath = kSamplePPD, const std::string& makeAndModel = "");
    ~TestHost();  // terminates and releases the extension, disposes the window

    host::Extension& extension() { return *extension_; }
    print::PrintSession& session() { return *session_; }
    print::Ticket& ticket() { return *session_->printSettings(); }
    ui::Window& window() { return *window_; }
    ui::ScriptedDriver& driver() { return driver_; }
    // Panels may share control IDs: the visible one is taken first, as the driver does.
    ui::Control* find(ui::ControlID id) const { return window_->findControlPreferVisible(id); }

    // Prologue and Initialize; the Initialize status.
    OSStatus start();
    // start(), then Open.
    OSStatus startAndOpen();
    OSStatus writeTicket() { return extension_->sync(*session_, false); }
    OSStatus readTicket() { return extension_->sync(*session_, true); }
    // Plays the driver's queued actions; fails the test with the driver's message.
    void play();
    // Chooses the panel titled title in the shell's selector (panels are chosen by title:
    // their positions depend on the getters built); false when the selector has none.
    bool showPanel(const std::string& title);

    const std::vector<std::string>& violations() const { return violations_; }

private:
    ui::ScriptedDriver driver_;
    ui::Window* window_ = nullptr;
    ui::Control* parentPane_ = nullptr;
    std::unique_ptr<print::PrintSession> session_;
    std::unique_ptr<host::Extension> extension_;
    std::vector<std::string> violations_;
};

// A copy of the sample PPD with its *Manufacturer value replaced, in a temporary file
// removed with the object.
class PPDWithManufacturer {
public:
    explicit PPDWithManufacturer(const std::string& manufacturer);
    ~PPDWithManufacturer();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace ard::test
