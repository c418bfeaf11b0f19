/*
 * Runs a modal dialog that edits a copy of the saved-job settings held in its controls and writes
 * them back after OK. RunModalSavedJobDialog collects the controls in a context,
 * InitializeSavedJob fills them from the fields, and the event handler then keeps the enabled
 * states current and decides when the loop ends. FinalizeSavedJob runs after the loop and reads
 * the controls, so it must come before the window goes away. The context's cancelled flag carries
 * the outcome from the handler to that last step.
 */
#include "paperoutput/SavedJobDialog.h"

#include <cstdio>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "common/prefs/HistoryComboBox.h"
#include "platform/print/JobTypePasscode.h"
#include "common/ticket/SettingMaps.h"
#include "paperoutput/PasscodeNotices.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"

namespace ard {
namespace {

// Control numbers in the interface file. SetEnabled walks runs of them, so label, field and note
// of a passcode row must stay consecutive: 2006 to 2008 and 2009 to 2011.
enum : std::int32_t {
    kOKButton = 1,
    kCancelButton = 2,
    kRemoved1 = 2000,
    kJobNameLabel = 2001,
    kJobNameCombo = 2002,
    kProtectBox = 2005,
    kPasscodeLabel = 2006,
    kPasscodeField = 2007,
    kPasscodeNote = 2008,
    kConfirmLabel = 2009,
    kConfirmField = 2010,
    kConfirmNote = 2011,
    kRemoved2 = 2012,
    kIcon1 = 2013,
    kFolderLabel = 2014,
    kFolderCombo = 2015,
    kIcon2 = 2016,
    kIcon3 = 2017,
};

// State shared by the steps of one dialog run. It lives on the stack of RunModalSavedJobDialog,
// and the event handler holds a reference to it. The control pointers are looked up once and
// belong to the window.
struct _SavedJobContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    ui::Control* jobName = nullptr;
    ui::Control* folder = nullptr;
    ui::Control* protect = nullptr;
    ui::Control* passcode = nullptr;
    ui::Control* confirmation = nullptr;
    ui::Control* okButton = nullptr;
    std::int32_t jobType = 3;
    // Mirrors the protection box. The handler updates it on a hit, and SavedJobOK and
    // FinalizeSavedJob read it instead of the control.
    bool protectValue = false;
    // Starts as true, so every way out of the loop counts as Cancel unless OK has cleared it.
    bool cancelled = true;
    ui::EventHandlerRef handler;
    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }
};

// Both ends of the range are included, and numbers without a control are skipped.
void SetEnabled(const _SavedJobContext& ctx, std::int32_t first, std::int32_t last, bool enabled) {
    for (std::int32_t n = first; n <= last; ++n)
        if (ui::Control* c = ctx.control(n)) c->setEnabled(enabled);
}

// The confirmation row opens once the passcode field holds an acceptable passcode.
void UpdatePasscodeRows(const _SavedJobContext& ctx) {
    // With protection off both rows are closed whatever the fields hold. With it on, the passcode
    // row opens at once and the confirmation row waits for the passcode.
    SetEnabled(ctx, kPasscodeLabel, kPasscodeNote, ctx.protectValue);
    const bool passcodeTyped = ctx.passcode && InputStateOfField(*ctx.passcode) == kInputStateSufficient;
    SetEnabled(ctx, kConfirmLabel, kConfirmNote, ctx.protectValue && passcodeTyped);
}

// OK is open while both the job name (a text or the document's name) and the folder hold
// a value.
void UpdateOKButton(const _SavedJobContext& ctx) {
    if (!ctx.okButton) return;
    // The values are fetched just to learn whether they exist. The folder's range is checked
    // later, in SavedJobOK, where a notice can explain the refusal.
    Value name, folder;
    const bool hasName = ctx.jobName && TComboBoxCopyValue(ctx.jobName, &name) == noErr;
    const bool hasFolder = ctx.folder && TComboBoxCopyValue(ctx.folder, &folder) == noErr;
    ctx.okButton->setEnabled(hasName && hasFolder);
}

// Texts and input limits come first, then the stored values, and last the enabled states, because
// these are computed from what the controls then hold.
void InitializeSavedJob(_SavedJobContext& ctx, const SavedJobFields& fields) {
    const Bundle* bundle = ctx.bundle;
    SetLocalizedWindowTitle(bundle, "Store File in Folder Title", ctx.window);
    // Controls of the interface that this dialog does not use. They are disposed of before the
    // window is shown to the user in the modal loop.
    for (std::int32_t n : {kRemoved1, kRemoved2})
        if (ui::Control* c = ctx.control(n)) ui::disposeControl(c);
    SetLocalizedStaticText(bundle, "Job Name:", ctx.control(kJobNameLabel));
    SetLocalizedStaticText(bundle, "Folder Number Label", ctx.control(kFolderLabel), kMailboxMin, kMailboxMax);
    SetLocalizedControlTitle(bundle, "SecureStoredJob:", ctx.protect);
    SetLocalizedStaticText(bundle, "Passcode:", ctx.control(kPasscodeLabel));
    SetLocalizedStaticText(bundle, "ConfirmPasscode:", ctx.control(kConfirmLabel));
    SetLocalizedStaticText(bundle, "Min-Max Digits", ctx.control(kPasscodeNote), kPasscodeMinDigits,
                           kSavedJobPasscodeMaxDigits);
    SetLocalizedStaticText(bundle, "Min-Max Digits", ctx.control(kConfirmNote), kPasscodeMinDigits,
                           kSavedJobPasscodeMaxDigits);
    SetLocalizedControlTitle(bundle, "OK", ctx.okButton);
    SetLocalizedControlTitle(bundle, "Cancel", ctx.control(kCancelButton));
    for (std::int32_t n : {kIcon1, kIcon2, kIcon3}) InitializeIcon(ctx.control(n));

    _TComboBoxOptions nameOptions;
    nameOptions.bundle = bundle;
    nameOptions.map = JobNameMap;
    nameOptions.historyKey = "savedJobNames";
    nameOptions.historyLimit = 10;
    nameOptions.maxLength = 24;
    // The range from space to tilde is printable ASCII, so accented letters and control characters
    // are not allowed in a job name.
    nameOptions.allowedCharacters = CharacterRange(U' ', U'~');
    TComboBoxInitializeWithMapAndHistory(ctx.jobName, &nameOptions);
    _TComboBoxOptions folderOptions;
    folderOptions.bundle = bundle;
    folderOptions.historyKey = "mailboxNumbers";
    folderOptions.historyLimit = 10;
    folderOptions.maxLength = 3;
    // Digits and a length of 3 still let through numbers such as 0 or 999; IsValidMailboxNumber
    // rejects those on OK.
    folderOptions.allowedCharacters = "0123456789";
    TComboBoxInitializeWithMapAndHistory(ctx.folder, &folderOptions);
    // Both fields get identical limits, since a confirmation under stricter limits could not
    // repeat each allowed passcode.
    for (ui::Control* field : {ctx.passcode, ctx.confirmation})
        if (field) LimitInputLengthAndCharacters(field, int(kPasscodeMinDigits), int(kSavedJobPasscodeMaxDigits), "0123456789");

    // The type of the value carries the choice: an integer from the first map entry stands for the
    // document's name, a string for a typed name. FinalizeSavedJob relies on the same distinction
    // when it reads the box back.
    const Value name = fields.useJobName ? Value::int32(JobNameMap[0].value) : Value(fields.savedJobName.value_or(""));
    TComboBoxSetValue(ctx.jobName, &name);
    // Without a stored folder the box is given no value here, and UpdateOKButton below decides
    // from what the box reports.
    if (!fields.noLocation && fields.savedJobLocation) {
        const Value folder(*fields.savedJobLocation);
        TComboBoxSetValue(ctx.folder, &folder);
    }
    ctx.protectValue = fields.passcodePresent;
    if (ctx.protect) ctx.protect->setValue(ctx.protectValue ? 1 : 0);
    // A stored passcode that fails the check is left out of both fields. An accepted one goes into
    // both, so that pressing OK without an edit finds a matching pair.
    if (fields.securePasscode && IsReleasablePasscode(*fields.securePasscode, kSavedJobPasscodeMaxDigits)) {
        if (ctx.passcode) ctx.passcode->setText(*fields.securePasscode);
        if (ctx.confirmation) ctx.confirmation->setText(*fields.securePasscode);
    }
    // Needed here because the handler that normally calls these two is installed after
    // initialization.
    UpdatePasscodeRows(ctx);
    UpdateOKButton(ctx);
    std::fprintf(stderr, "Values restored.\n");
}

// OK: a folder the printer has, then (when protected) matching passcodes or a generated
// one. False keeps the dialog open.
bool SavedJobOK(_SavedJobContext& ctx) {
    Value folder;
    // No notice in this case: the OK button is closed while the folder has no value, so this
    // covers a command that arrives by another route.
    if (!ctx.folder || TComboBoxCopyValue(ctx.folder, &folder) != noErr) return false;
    // Checks the text as it stands in the box, before any passcode is generated, so a wrong folder
    // does not also bring up the passcode notice.
    if (!IsValidMailboxNumber(ctx.folder->text())) {
        if (ctx.bundle) {
            ui::AlertRequest request;
            request.level = ui::AlertLevel::Caution;
            request.title = ctx.bundle->localizedString("Invalid Mailbox Headline");
            const FormatArg args[] = {FormatArg(kMailboxMin), FormatArg(kMailboxMax)};
            request.message = LocalizedStringWithArguments(*ctx.bundle, "Invalid Mailbox Number Error", args);
            request.buttons = {ctx.bundle->localizedString("OK")};
            ui::Application::shared().alert(request);
        }
        return false;
    }
    // The unprotected case short-circuits, so leftover or mismatched text in the closed passcode
    // fields cannot block OK.
    return !ctx.protectValue ||
           AcceptPasscodePair(ctx.bundle, ctx.passcode, ctx.confirmation, kSavedJobPasscodeMaxDigits);
}

// Returns noErr for the commands and the close event it deals with itself. Control hits and
// input-state events are answered with eventNotHandledErr even after a reaction, so that other
// handlers can still process them.
OSStatus SavedJobEventHandler(_SavedJobContext& ctx, ui::Event& event) {
    auto& app = ui::Application::shared();
    if (event.type == ui::kEventWindowClose) {
        // Closing the window acts like Cancel, because cancelled is still true.
        app.quitModalLoop(*ctx.window);
        return noErr;
    }
    if (event.type == ui::kEventCommandProcess) {
        const FourCC command = event.command.id;
        if (command == FourCC("ok  ")) {
            if (SavedJobOK(ctx)) {
                // Must be set by the time the loop ends, since FinalizeSavedJob and the accepted
                // result both read it afterwards.
                ctx.cancelled = false;
                app.quitModalLoop(*ctx.window);
            }
        } else if (command == FourCC("not!")) {
            app.quitModalLoop(*ctx.window);
        } else if (command == FourCC("Thlp")) {
            DisplayHelp(ctx.bundle, "Paper_Output/Job_Type/db_save_to_mailbox_e.htm", nullptr);
        } else {
            return eventNotHandledErr;
        }
        return noErr;
    }
    if (event.type == ui::kEventControlHit) {
        if (event.control && event.control == ctx.protect) {
            // The new state is stored before the rows are updated, because UpdatePasscodeRows
            // reads protectValue and not the box.
            ctx.protectValue = ctx.protect->value() != 0;
            UpdatePasscodeRows(ctx);
            if (ctx.protectValue && ctx.passcode) ctx.window->setFocus(ctx.passcode);
        }
        return eventNotHandledErr;
    }
    // Input-state events of the passcode field and the two combo boxes. An emptied
    // passcode empties its (now closed) confirmation, so that OK can make a passcode.
    if (event.control == ctx.passcode) {
        if (event.type == kEventInputStateEmpty && ctx.confirmation) ctx.confirmation->setText("");
        UpdatePasscodeRows(ctx);
    }
    else if (event.control == ctx.jobName || event.control == ctx.folder) UpdateOKButton(ctx);
    return eventNotHandledErr;
}

// Copies the controls into the fields after OK, and releases the combo boxes in both outcomes.
void FinalizeSavedJob(_SavedJobContext& ctx, SavedJobFields& fields) {
    if (!ctx.cancelled) {
        Value name;
        if (TComboBoxCopyValue(ctx.jobName, &name) == noErr) {
            // A string is a name typed here. Any other value means the document's name;
            // savedJobName then keeps its earlier text and useJobName alone tells the difference.
            if (const std::string* text = name.string()) {
                fields.savedJobName = *text;
                fields.useJobName = false;
            } else {
                fields.useJobName = true;
            }
        }
        Value folder;
        if (TComboBoxCopyValue(ctx.folder, &folder) == noErr && folder.string()) {
            fields.savedJobLocation = *folder.string();
            fields.noLocation = false;
        } else {
            fields.noLocation = true;
        }
        fields.passcodePresent = ctx.protectValue;
        // Read from the field and not from a separate copy, so a passcode generated by
        // AcceptPasscodePair is picked up as well.
        if (ctx.protectValue && ctx.passcode) fields.securePasscode = ctx.passcode->text();
    }
    // Called after Cancel too; the flag tells the box whether its history is to be committed.
    TComboBoxFinalize(ctx.jobName, !ctx.cancelled);
    TComboBoxFinalize(ctx.folder, !ctx.cancelled);
}

}  // namespace

// The length limit keeps n at 999 or below, so it cannot overflow. Leading zeros are accepted:
// "007" gives 7 and passes, while "000" gives 0 and "201" gives 201, and both fail.
bool IsValidMailboxNumber(const std::string& text) {
    if (text.empty() || text.size() > 3) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= kMailboxMin && n <= kMailboxMax;
}

OSStatus RunModalSavedJobDialog(const Bundle* bundle, SavedJobFields& fields, bool* accepted) {
    // Set before the early returns, so a caller that looks only at accepted sees false when the
    // dialog could not be run.
    if (accepted) *accepted = false;
    if (!bundle) return paramErr;
    shell::PanelWindow dialog(bundle, "SavedJob", "withPasscode");
    if (!dialog) return errInterfaceFile;
    _SavedJobContext ctx;
    ctx.bundle = bundle;
    ctx.window = dialog.window();
    ctx.jobType = fields.jobType;
    ctx.jobName = dialog.control(kJobNameCombo);
    ctx.folder = dialog.control(kFolderCombo);
    ctx.protect = dialog.control(kProtectBox);
    ctx.passcode = dialog.control(kPasscodeField);
    ctx.confirmation = dialog.control(kConfirmField);
    ctx.okButton = dialog.control(kOKButton);
    InitializeSavedJob(ctx, fields);
    std::vector<ui::EventType> types{ui::kEventControlHit, ui::kEventCommandProcess, ui::kEventWindowClose};
    // The input-state events are what keep the OK button and the confirmation row in step with
    // typing.
    types.insert(types.end(), std::begin(kInputStateEvents), std::end(kInputStateEvents));
    ctx.handler = ctx.window->installHandler(std::move(types),
                                             [&ctx](ui::Event& e) { return SavedJobEventHandler(ctx, e); });
    ui::Application::shared().runModalLoop(*ctx.window);
    // The handler refers to the local context, so it is removed before that goes out of scope. The
    // dialog object is still alive here, and FinalizeSavedJob can read its controls.
    ctx.handler.remove();
    FinalizeSavedJob(ctx, fields);
    if (accepted) *accepted = !ctx.cancelled;
    return noErr;
}

}  // namespace ard
