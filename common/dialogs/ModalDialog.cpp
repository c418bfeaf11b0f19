/*
 * Runs a window as a modal dialog until its command callback asks to close it, and shows
 * one-button caution alerts.
 */
#include "common/dialogs/ModalDialog.h"

#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ard {

std::int32_t RunModalDialogWindow(ui::Window& window, const std::function<DialogStep(FourCC command)>& onCommand,
                                  const std::function<void()>& beforeDispose) {
    ui::Application& app = ui::Application::shared();
    // Stands when the loop ends without a closing command, so that counts as cancel.
    std::int32_t result = 2;
    ui::Window* w = &window;
    auto handler = window.installHandler({ui::kEventCommandProcess}, [&](ui::Event& e) -> OSStatus {
        DialogStep step = onCommand(e.command.id);
        // The callback is asked first and can give "not!" another meaning; closing is only the
        // default.
        if (step == DialogStep::NotHandled && e.command.id == FourCC("not!")) step = DialogStep::CloseCancel;
        switch (step) {
        case DialogStep::NotHandled: return eventNotHandledErr;
        case DialogStep::Handled: return noErr;
        case DialogStep::CloseOK: result = 1; break;
        case DialogStep::CloseCancel: result = 2; break;
        }
        app.quitModalLoop(*w);
        return noErr;
    });
    app.runModalLoop(window);
    // Removed while the locals it captured by reference still exist.
    handler.remove();
    // Runs before disposal so that it can still read the window's fields.
    if (beforeDispose) beforeDispose();
    app.disposeWindow(w);
    return result;
}

void ShowCautionAlert(const Bundle& bundle, const char* titleKey, const char* messageKey) {
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = bundle.localizedString(titleKey);
    alert.message = bundle.localizedString(messageKey);
    alert.buttons = {bundle.localizedString("OK Command")};
    ui::Application::shared().alert(alert);
}

}  // namespace ard
