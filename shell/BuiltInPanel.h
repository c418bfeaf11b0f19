// What every built-in panel of the shell does the same way: the Prologue's out-values,
// the print-settings ticket of a Sync, and the temporary window its controls come from.
#pragma once
#include <memory>
#include <string>

#include "platform/core/Bundle.h"
#include "platform/core/FourCC.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/print/Ticket.h"
#include "platform/ui/InterfaceFile.h"

namespace ard::ui {
class Control;
class Window;
}  // namespace ard::ui

namespace ard::shell {

inline constexpr const char* kBuiltInPanelKind = "com.tarvo.print.pde.tarvofeatureskind";

// Finds the main bundle and the localised title of titleKey (kept by the caller's
// context), and hands out context, title, the built-in panel kind and creator.
void BuiltInPanelPrologue(std::shared_ptr<Bundle>& bundle, std::string& title, const char* titleKey,
                          FourCC creator, PDEContext self, PDEContext* context, uint32_t* outCreator,
                          const char** outKind, const char** outTitle);

// The session's print-settings ticket: 0 and the ticket, the fetch status, or -30879
// without session or ticket.
OSStatus GetPrintSettingsTicket(PMPrintSession session, print::TicketRef& ticket);

// A window of an interface file of the bundle, disposed when this goes away.
class PanelWindow {
public:
    PanelWindow(const Bundle* bundle, const char* file, const char* window);
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    ui::Window* window() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }
    // The control ('TPDE', number) of the window, or nullptr.
    ui::Control* control(std::int32_t number) const;

private:
    ui::InterfaceFileRef file_;
    ui::Window* window_ = nullptr;
};

}  // namespace ard::shell
