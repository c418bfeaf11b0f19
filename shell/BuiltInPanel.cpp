/*
 * Holds the parts of the panel skeleton that do not depend on the panel's type: postponed pane
 * builds, the prologue's out-values, the ticket fetch and the interface-file window. Postponed
 * builds share one map keyed by pane; an entry leaves it when PaneWillShow runs it or
 * ForgetPaneBuild drops it.
 */
#include "shell/BuiltInPanel.h"

#include <map>

#include "bundle/TrellanIdentity.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Status.h"
#include "platform/plugin/Boundary.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/Shell.h"

namespace ard::shell {

namespace {
std::map<ui::Control*, std::function<void()>>& pendingBuilds() {
    static std::map<ui::Control*, std::function<void()>> builds;
    return builds;
}
}  // namespace

void BuildWhenFirstShown(ui::Control* pane, std::function<void()> build) {
    // A second build for the same pane replaces the first.
    if (pane && build) pendingBuilds().insert_or_assign(pane, std::move(build));
}

void PaneWillShow(ui::Control* pane) {
    auto it = pendingBuilds().find(pane);
    if (it == pendingBuilds().end()) return;
    // Moved out and erased before it runs, so the build may itself change the map, and a nested
    // PaneWillShow for this pane finds nothing to run twice.
    std::function<void()> build = std::move(it->second);
    pendingBuilds().erase(it);
    build();
}

void ForgetPaneBuild(ui::Control* pane) { pendingBuilds().erase(pane); }

void BuiltInPanelPrologue(std::shared_ptr<Bundle>& bundle, std::string& title, const char* titleKey,
                          FourCC creator, PDEContext self, PDEContext* context, uint32_t* outCreator,
                          const char** outKind, const char** outTitle) {
    bundle = Bundle::findByIdentifier(bundle::Trellan::kIdentifier);
    title = bundle ? bundle->localizedString(titleKey) : std::string(kStringNotFound);
    if (context) *context = self;
    // Points into the caller's string, so it holds only while that string lives unchanged.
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

// BuildPane's PanelWindow is a local, so OpenPane has to move the controls into the pane before it
// returns; whatever is still in the window goes with it.
PanelWindow::~PanelWindow() {
    if (window_) ui::Application::shared().disposeWindow(window_);
}

ui::Control* PanelWindow::control(std::int32_t number) const {
    return window_ ? window_->findControl(ui::ControlID{FourCC("TPDE"), number}) : nullptr;
}

}  // namespace ard::shell
