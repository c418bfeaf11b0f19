#include "shell/BuiltInPanel.h"

#include "bundle/TrellanIdentity.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/Shell.h"

namespace ard::shell {

void BuiltInPanelPrologue(std::shared_ptr<Bundle>& bundle, std::string& title, const char* titleKey,
                          FourCC creator, PDEContext self, PDEContext* context, uint32_t* outCreator,
                          const char** outKind, const char** outTitle) {
    bundle = Bundle::findByIdentifier(bundle::Trellan::kIdentifier);
    title = bundle ? bundle->localizedString(titleKey) : std::string(kStringNotFound);
    if (context) *context = self;
    if (outTitle) *outTitle = title.c_str();
    if (outKind) *outKind = kTrellanKind;
    if (outCreator) *outCreator = creator.value;
}

OSStatus GetPrintSettingsTicket(PMPrintSession session, print::TicketRef& ticket) {
    if (!session) return kPMInvalidTicket;
    if (OSStatus st = GetTicketFromSession(plugin::fromC(session), print::kPrintSettingsTicket, ticket); st != noErr)
        return st;
    return ticket ? noErr : kPMInvalidTicket;
}

PanelWindow::PanelWindow(const Bundle* bundle, const char* file, const char* window) {
    if (!bundle || ui::InterfaceFile::open(*bundle, file, file_) != noErr) return;
    if (file_->createWindow(window, window_) != noErr) window_ = nullptr;
}

PanelWindow::~PanelWindow() {
    if (window_) ui::Application::shared().disposeWindow(window_);
}

ui::Control* PanelWindow::control(std::int32_t number) const {
    return window_ ? window_->findControl(ui::ControlID{FourCC("TPDE"), number}) : nullptr;
}

}  // namespace ard::shell
