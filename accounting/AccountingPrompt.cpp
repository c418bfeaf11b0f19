/*
 * Runs a modal dialog on its own temporary record, so the panel's record stays untouched until the
 * person confirms. The window handler turns buttons, commands and the close box into OK or Cancel
 * and hands other events to the shared control code. OK ends the loop only when the codes pass
 * validation; then the codes are copied to the panel, and the result is copied in either case. The
 * handler refers to the temporary record, so it is removed before that record and the window go
 * away.
 */
#include "accounting/AccountingPrompt.h"

#include "accounting/AccountingControls.h"
#include "accounting/AccountingValidation.h"
#include "common/dialogs/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ard::accounting {

namespace {

// The result is stored before the loop is told to quit, because RunModalAccountingPrompt reads it
// as soon as runModalLoop returns.
void finish(AccountingContext& prompt, int result) {
    prompt.promptResult = result;
    ui::Application::shared().quitModalLoop(*prompt.dialogWindow);
}

OSStatus AccountingPromptEventHandler(AccountingContext& prompt, ui::Event& event) {
    bool ok = false, cancel = false;
    if (event.type == ui::kEventControlHit && event.control) {
        ok = event.control == prompt.control(kOKButton);
        cancel = event.control == prompt.control(kCancelButton);
    } else if (event.type == ui::kEventCommandProcess) {
        ok = event.command.id == FourCC("ok  ");
        cancel = event.command.id == FourCC("not!");
    } else if (event.type == ui::kEventWindowClose) {
        cancel = true;
    }
    if (ok) {
        // When validation refuses the codes, its alerts have been shown and the event still counts
        // as handled: the loop goes on and the dialog stays open for a correction.
        if (ValidateAccountingCodes(prompt) == noErr) finish(prompt, kPromptOK);
        return noErr;
    }
    if (cancel) {
        finish(prompt, kPromptCancelled);
        return noErr;
    }
    return HandleAccountingControlEvent(prompt, event);
}

// A fresh record for the dialog: the panel's system and masks, nothing typed yet.
void InitializeAccountingPrompt(AccountingContext& prompt, const AccountingContext& panel, ui::Window& window) {
    prompt.mode = kPromptMode;
    prompt.bundle = panel.bundle;
    prompt.session = panel.session;
    prompt.dialogWindow = &window;
    prompt.view = &window.root();
    prompt.settings.system = panel.settings.system;
    prompt.settings.maskUserID = panel.settings.maskUserID;
    prompt.settings.maskAccountID = panel.settings.maskAccountID;
    prompt.settings.prompt = false;
    SetLocalizedWindowTitle(prompt.bundle.get(), "Accounting", &window);
    SetUpAccountingControls(prompt);
    std::vector<ui::EventType> types{ui::kEventControlHit, ui::kEventCommandProcess, ui::kEventWindowClose};
    // Without these types the handler would not receive the events that
    // HandleAccountingControlEvent needs for the code fields.
    types.insert(types.end(), std::begin(kInputStateEvents), std::end(kInputStateEvents));
    prompt.windowHandler =
        window.installHandler(std::move(types), [&prompt](ui::Event& e) { return AccountingPromptEventHandler(prompt, e); });
}

}  // namespace

OSStatus RunModalAccountingPrompt(AccountingContext& panel) {
    const char* windowName = SystemInfo(panel.settings.system).promptWindow;
    // kSystemNone and unknown values have no prompt window, so they stop here before a window is
    // created.
    if (!windowName || !panel.bundle) return paramErr;
    ui::Window* window = nullptr;
    if (OSStatus status = CreateAccountingWindow(*panel.bundle, windowName, window); status != noErr) return status;

    auto& app = ui::Application::shared();
    {
        AccountingContext prompt;
        InitializeAccountingPrompt(prompt, panel, *window);
        // The first ID the system sends gets the keyboard: kSystemAll starts in the user ID,
        // kSystemAccountOnly in the account ID, kSystemBillingOnly in the billing ID.
        if (ui::Control* first = prompt.codeField(SystemUsesUserID(prompt.settings.system) ? kUserID
                                                  : SystemUsesAccountID(prompt.settings.system) ? kAccountID
                                                                                                : kBillingID))
            window->setFocus(first);
        app.runModalLoop(*window);
        // A loop that ended without OK or Cancel (the dialog could not run) counts as Cancel.
        if (prompt.promptResult != kPromptOK) prompt.promptResult = kPromptCancelled;
        if (prompt.promptResult == kPromptOK) {
            AccountingControlsToContext(prompt);
            // Replaces the panel's whole set of codes, not just the ones this system asks for.
            panel.settings.codes = prompt.settings.codes;
        }
        panel.promptResult = prompt.promptResult;
        // The handler captured prompt by reference, so it must go while prompt is still in scope.
        prompt.windowHandler.remove();
    }
    app.disposeWindow(window);
    return noErr;
}

}  // namespace ard::accounting
