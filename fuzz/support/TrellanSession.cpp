/*
 * Builds a session and a window with a pane, walks the extension through its opening calls, and
 * runs the caller's body only if each of them succeeds. The window is disposed on either path, and
 * the result tells whether the body ran.
 */
#include "fuzz/support/TrellanSession.h"

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

namespace ard::fuzz {

bool WithTrellanOpen(const host::PrinterDescription& printer, host::Orientation orientation,
                     const print::TicketRef& settings, const TrellanBody& body) {
    auto session = host::makeSession(printer, "fuzz", orientation, settings);
    auto& app = ui::Application::shared();
    ui::Window* window = app.createWindow("Print", ui::Rect::fromSize(0, 0, 600, 600));
    ui::Control* pane = ui::createControl(window->root(), ui::ControlKind::UserPane, ui::ControlID{FourCC("Hdlg"), 100},
                                          ui::Rect::fromSize(20, 20, 540, 491));
    window->show();
    bool opened = false;
    {
        std::string error;
        auto extension = host::Extension::load(std::string(ARD_BUNDLE_DIR) + "/Trellan.plugin", nullptr, error);
        // Short-circuiting keeps the call order and stops at the first failure.
        if (extension && extension->prologue() == noErr && extension->initialize(*pane, *session) == noErr &&
            extension->open() == noErr) {
            opened = true;
            body(*window, *session, *extension);
            extension->close();
            extension->terminate(noErr);
        }
    }
    // The scope above has already destroyed the extension, which was initialised into a pane of
    // this window.
    app.disposeWindow(window);
    return opened;
}

}  // namespace ard::fuzz
