/*
 * Asks for a secure-print passcode in a modal dialog and hands it back after OK.
 * RunModalSecurePrintSetup looks up the controls, has InitializeSecurePrint fill them, and then
 * leaves control to the event handler until a command or the close box ends the loop. The two text
 * fields hold the working value and the context's accepted flag holds the outcome; the caller's
 * passcode is written after the loop and only when that flag is set.
 */
#include "paperoutput/SecurePrintSetup.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "platform/print/JobTypePasscode.h"
#include "paperoutput/PasscodeNotices.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"

namespace ard {
namespace {

// Numbers of the controls in the window "SecurePrint"; they must agree with the interface file, as
// the controls are found by them.
enum : std::int32_t {
    kOKButton = 1,
    kCancelButton = 2,
    kPasscodeLabel = 20000,
    kPasscodeField = 20001,
    kPasscodeNote = 20002,
    kConfirmLabel = 20003,
    kConfirmField = 20004,
    kConfirmNote = 20005,
    kInstructions = 20006,
    kImage = 20007,
};

// State of one dialog run, shared by reference with the event handler. The window and control
// pointers are borrowed from the panel window, which outlives this context in
// RunModalSecurePrintSetup.
struct _SecurePrintContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    ui::Control* passcode = nullptr;
    ui::Control* confirmation = nullptr;
    // Starts as false and is set in SecurePrintOK alone, so Cancel and the close box need no step
    // of their own to be told apart from OK.
    bool accepted = false;
    ui::EventHandlerRef handler;
};

void InitializeSecurePrint(_SecurePrintContext& ctx, const shell::PanelWindow& dialog,
                           const std::optional<std::string>& stored) {
    const Bundle* bundle = ctx.bundle;
    SetLocalizedWindowTitle(bundle, "SecurePrintSetupTitle", ctx.window);
    SetLocalizedStaticText(bundle, "Green Secure Print Instructions", dialog.control(kInstructions));
    SetLocalizedStaticText(bundle, "Passcode:", dialog.control(kPasscodeLabel));
    SetLocalizedStaticText(bundle, "ConfirmPasscode:", dialog.control(kConfirmLabel));
    SetLocalizedStaticText(bundle, "Min-Max Digits", dialog.control(kPasscodeNote), kPasscodeMinDigits,
                           kSecurePasscodeMaxDigits);
    SetLocalizedStaticText(bundle, "Min-Max Digits", dialog.control(kConfirmNote), kPasscodeMinDigits,
                           kSecurePasscodeMaxDigits);
    SetLocalizedControlTitle(bundle, "OK Command", dialog.control(kOKButton));
    SetLocalizedControlTitle(bundle, "Cancel Command", dialog.control(kCancelButton));
    if (ui::Control* image = dialog.control(kImage)) {
        // The image name is set before InitializeIcon is called on the control.
        SetIconImageName(image, "JobType_SecurePrint.gif");
        InitializeIcon(image);
    }
    for (ui::Control* field : {ctx.passcode, ctx.confirmation})
        if (field) LimitInputLengthAndCharacters(field, int(kPasscodeMinDigits), int(kSecurePasscodeMaxDigits), "0123456789");
    // A stored passcode that fails the check counts as none: both fields stay as they are and the
    // user starts afresh.
    const bool showStored = stored && IsReleasablePasscode(*stored, kSecurePasscodeMaxDigits);
    if (showStored) {
        // Filling both fields lets an unchanged passcode be confirmed with OK straight away.
        if (ctx.passcode) ctx.passcode->setText(*stored);
        if (ctx.confirmation) ctx.confirmation->setText(*stored);
    }
    // Sets the starting state by the rule the event handler follows later: the confirmation is
    // open while there is a passcode to confirm.
    if (ctx.confirmation) ctx.confirmation->setEnabled(showStored);
    if (ctx.passcode) ctx.window->setFocus(ctx.passcode);
}

// OK: matching non-empty passcodes close the dialog; two empty fields get a generated
// passcode; anything else keeps it open with a notice.
void SecurePrintOK(_SecurePrintContext& ctx) {
    // A false result has already brought up the notice, so returning is enough; the loop goes on
    // with the typed text in place.
    if (!AcceptPasscodePair(ctx.bundle, ctx.passcode, ctx.confirmation, kSecurePasscodeMaxDigits)) return;
    ctx.accepted = true;
    ui::Application::shared().quitModalLoop(*ctx.window);
}

// Commands and the close event are answered with noErr. Input-state events, and commands unknown
// here, return eventNotHandledErr so that other handlers can act on them.
OSStatus SecurePrintEventHandler(_SecurePrintContext& ctx, ui::Event& event) {
    if (event.type == ui::kEventCommandProcess) {
        const FourCC command = event.command.id;
        if (command == FourCC("ok  ")) {
            SecurePrintOK(ctx);
        } else if (command == FourCC("not!")) {
            ui::Application::shared().quitModalLoop(*ctx.window);
        } else if (command == FourCC("Thlp")) {
            DisplayHelp(ctx.bundle, "How_to/m_ht_use_Secure_Print.htm", nullptr);
        } else {
            return eventNotHandledErr;
        }
        return noErr;
    }
    if (event.type == ui::kEventWindowClose) {
        // Same effect as Cancel, since accepted is still false.
        ui::Application::shared().quitModalLoop(*ctx.window);
        return noErr;
    }
    // The test of event.control comes first because an event without a control would otherwise
    // equal a missing passcode field, both being null.
    if (event.control && event.control == ctx.passcode && ctx.confirmation) {
        // Input-state events: the confirmation is open exactly while a passcode is typed;
        // an emptied passcode empties it too, so that OK can make a passcode.
        const bool empty = event.type == kEventInputStateEmpty;
        if (empty) ctx.confirmation->setText("");
        ctx.confirmation->setEnabled(!empty);
    }
    return eventNotHandledErr;
}

}  // namespace

OSStatus RunModalSecurePrintSetup(const Bundle* bundle, std::optional<std::string>& passcode, bool* accepted) {
    // Cleared before the early returns, so a failed start never looks like an OK.
    if (accepted) *accepted = false;
    if (!bundle) return paramErr;
    shell::PanelWindow dialog(bundle, "SecurePrint", "SecurePrint");
    if (!dialog) return errInterfaceFile;
    _SecurePrintContext ctx;
    ctx.bundle = bundle;
    ctx.window = dialog.window();
    ctx.passcode = dialog.control(kPasscodeField);
    ctx.confirmation = dialog.control(kConfirmField);
    // Comes before the handler is installed, so the initial texts are set without
    // SecurePrintEventHandler reacting to them.
    InitializeSecurePrint(ctx, dialog, passcode);
    std::vector<ui::EventType> types{ui::kEventCommandProcess, ui::kEventWindowClose};
    types.insert(types.end(), std::begin(kInputStateEvents), std::end(kInputStateEvents));
    ctx.handler = ctx.window->installHandler(std::move(types),
                                             [&ctx](ui::Event& e) { return SecurePrintEventHandler(ctx, e); });
    ui::Application::shared().runModalLoop(*ctx.window);
    // The handler's lambda refers to ctx, which ends with this function, so it is removed as soon
    // as the loop is over.
    ctx.handler.remove();
    // Read from the field at the end, which also covers a generated passcode, because
    // AcceptPasscodePair writes that into the field before it returns true.
    if (ctx.accepted) passcode = ctx.passcode ? ctx.passcode->text() : std::string();
    if (accepted) *accepted = ctx.accepted;
    return noErr;
}

}  // namespace ard
