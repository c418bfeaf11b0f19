/*
 * Fills, enables and reads back the accounting controls, for the panel as well as for the prompt
 * dialog. The settings in the context are the master copy: a user event first changes the record,
 * then the controls are refreshed from it. The input states kept beside the settings decide
 * whether a passcode field takes input, so they have to be current before the enabling is worked
 * out. Controls are looked up by ID below the context's view each time, and one that is absent is
 * passed over.
 */
#include "accounting/AccountingControls.h"

#include <functional>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/Localization.h"
#include "common/ticket/SettingMaps.h"
#include "platform/core/Utf8.h"
#include "platform/ui/EditText.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"

namespace ard::accounting {

namespace {

constexpr const char* kIconOff = "Accounting-Off.gif";
constexpr const char* kIconOn = "Accounting-On.gif";

// The localised texts of the panel; the code labels read differently in the prompt.
struct ControlText {
    std::int32_t id;
    const char* panelKey;
    const char* promptKey;
    bool isStaticText;     // a static text's text, else a control title
    // The edges the control keeps when it is resized to fit its localised text.
    std::uint32_t fitFlags;
};

// Buttons, radio buttons and check boxes take their best width; texts keep the width of
// their column and grow downwards when the text needs more lines.
constexpr std::uint32_t kFitLabel = kBestRectKeepLeft | kBestRectKeepTop | kBestRectKeepBottom;
constexpr std::uint32_t kFitButton = kBestRectKeepRight | kBestRectKeepTop | kBestRectKeepBottom;
constexpr std::uint32_t kFitText = kBestRectKeepLeft | kBestRectKeepRight | kBestRectKeepTop;

constexpr ControlText kControlTexts[] = {
    {kSystemLabel, "Accounting System", "Accounting System", true, kFitText},
    {kPromptRadio, "Prompt for Every Job", "Prompt for Every Job", false, kFitLabel},
    {kMaskUserCheckBox, "Mask User ID", "Mask User ID", false, kFitLabel},
    {kMaskAccountCheckBox, "Mask Account ID", "Mask Account ID", false, kFitLabel},
    {kDefaultCodesRadio, "Use Default Accounting Codes", "Use Default Accounting Codes", false, kFitLabel},
    {kCodeFields[kUserID].labelID, "Default User ID:", "User ID:", true, kFitText},
    {kCodeFields[kUserPasscode].labelID, "Passcode:", "Passcode:", true, kFitText},
    {kCodeFields[kAccountID].labelID, "Default Account ID:", "Account ID:", true, kFitText},
    {kCodeFields[kBillingID].labelID, "Default Billing ID:", "Billing ID:", true, kFitText},
    {kCodeFields[kBillingPasscode].labelID, "Passcode:", "Passcode:", true, kFitText},
    {kNoAccountingText, "No Accounting Message", "No Accounting Message", true, kFitText},
    {kPromptInstructions, "Prompt Instructions", "Prompt Instructions", true, kFitText},
    {kOKButton, "OK Command", "OK Command", false, kFitButton},
    {kCancelButton, "Cancel Command", "Cancel Command", false, kFitButton},
};

// Searches depth first, testing a child before its own descendants; parent itself is not tested.
// The first match wins, so an ID should occur once within the view.
ui::Control* findIn(ui::Control& parent, ui::ControlID id) {
    for (const auto& child : parent.children()) {
        if (child->id() == id) return child.get();
        if (ui::Control* found = findIn(*child, id)) return found;
    }
    return nullptr;
}

// The characters first..last as UTF-8, the form the input limits take.
std::string characterRange(char32_t first, char32_t last) {
    // Both ends are included: '0' to '9' gives "0123456789". If last lies before first the result
    // is empty.
    std::string out;
    for (char32_t c = first; c <= last; ++c) utf8Append(out, c);
    return out;
}

// Tells only empty from not empty. The too-short state arrives solely through the input events, so
// text set by program counts as sufficient even below the field's minimum length.
FourCC stateOfText(const std::string& text) { return text.empty() ? kInputStateEmpty : kInputStateSufficient; }

// This and the next three helpers accept nullptr, so callers can pass the result of a lookup
// straight in when a window lacks the control.
void setValue(ui::Control* control, std::int32_t value) {
    if (control) control->setValue(value);
}
void setText(ui::Control* control, const std::string& text) {
    if (control) control->setText(text);
}
void setEnabled(ui::Control* control, bool enabled) {
    if (control) control->setEnabled(enabled);
}
void setVisible(ui::Control* control, bool visible) {
    if (control) control->setVisible(visible);
}

// The label and the field of a code take input together.
void enableCode(AccountingContext& context, CodeField field, bool enabled) {
    setEnabled(context.control(kCodeFields[field].labelID), enabled);
    setEnabled(context.codeField(field), enabled);
}

// The pop-up's value is read at drawing time, so redrawing the icon is enough to change its
// picture. Value 1, or no pop-up at all, gives the "off" image. The handler keeps the plain pop-up
// pointer, so the pop-up must exist whenever the icon is drawn.
void installIconDrawing(ui::Control* icon, ui::Control* popup) {
    if (!icon) return;
    icon->installHandler({ui::kEventControlDraw},
                         [icon, popup](ui::Event&) {
                             DrawImage(popup && popup->value() != 1 ? kIconOn : kIconOff, icon, false);
                             return noErr;
                         })
        .release();
}

}  // namespace

OSStatus CreateAccountingWindow(const Bundle& bundle, const char* name, ui::Window*& window) {
    ui::InterfaceFileRef file;
    OSStatus status = ui::InterfaceFile::open(bundle, "AccountingGR", file);
    return status != noErr ? status : file->createWindow(name, window);
}

ui::Control* AccountingContext::control(std::int32_t id) const {
    return view ? findIn(*view, {kAccountingSignature, id}) : nullptr;
}

CodeField CodeFieldOfControl(const AccountingContext& context, const ui::Control* control) {
    if (!control) return kCodeFieldCount;
    // The ID alone is not enough: another control in the dialog could carry the same signature and
    // number. Comparing with the pointer found inside the view rules that out.
    for (const auto& info : kCodeFields)
        if (control->id() == ui::ControlID{kAccountingSignature, info.fieldID} && context.codeField(info.field) == control)
            return info.field;
    return kCodeFieldCount;
}

// Expects the view, the mode and the settings to be in place: the mode picks the label texts, and
// the mask flags decide which prompt fields hide their input. The final refresh comes last because
// it selects an item in the pop-up, which has to be filled by then.
void SetUpAccountingControls(AccountingContext& context) {
    const Bundle* bundle = context.bundle.get();
    const bool prompt = context.mode == kPromptMode;
    for (const auto& t : kControlTexts) {
        ui::Control* control = context.control(t.id);
        if (!control) continue;
        const char* key = prompt ? t.promptKey : t.panelKey;
        if (t.isStaticText) SetLocalizedStaticText(bundle, key, control);
        else SetLocalizedControlTitle(bundle, key, control);
        // Fitted after the text is set, since the best size depends on the localised wording.
        SetControlBestRect(control, t.fitFlags);
    }

    ui::Control* popup = context.control(kSystemPopup);
    if (popup) PopulatePopupButtonFromMap(bundle, popup, AccountingSystemMap, kJobLevel, FourCC());

    for (const auto& info : kCodeFields) {
        ui::Control* field = context.codeField(info.field);
        if (!field) continue;
        LimitInputLengthAndCharacters(field, info.minLength, info.maxLength,
                                      characterRange(info.firstAllowed, info.lastAllowed));
        // The prompt hides the IDs the person asked to keep from onlookers.
        bool hidden = info.passcode || (prompt && info.field == kUserID && context.settings.maskUserID) ||
                      (prompt && info.field == kAccountID && context.settings.maskAccountID);
        // The masks are looked at just here, so a mask flag changed later does not alter how an
        // existing field shows its text.
        if (auto* edit = dynamic_cast<ui::EditText*>(field)) edit->setPassword(hidden);
    }

    installIconDrawing(context.control(kSystemIcon), popup);
    UpdateAccountingControls(context);
}

void UpdateAccountingControls(AccountingContext& context) {
    AccountingSettings& s = context.settings;
    // The pop-up and the icon are refreshed for every system, including none.
    SetPopupButtonToTicketValue(context.control(kSystemPopup), s.system);
    if (ui::Control* icon = context.control(kSystemIcon)) icon->redraw();

    // With no accounting system, the radio buttons, masks, code fields and input states keep their
    // last content; the codes group is hidden by the enabling step anyway.
    if (s.system != kSystemNone) {
        setValue(context.control(kPromptRadio), s.prompt ? 1 : 0);
        setValue(context.control(kDefaultCodesRadio), s.prompt ? 0 : 1);
        // Controls that the other radio button (or the system) disables keep showing their
        // values, dimmed: the masks while default codes are used, the default codes while
        // prompting and the codes this system does not send.
        setValue(context.control(kMaskUserCheckBox), s.maskUserID ? 1 : 0);
        setValue(context.control(kMaskAccountCheckBox), s.maskAccountID ? 1 : 0);
        for (const auto& info : kCodeFields) {
            setText(context.codeField(info.field), s.codes[info.field]);
            // The states are derived anew from the texts before the enabling below reads them. A
            // stale empty state would leave a passcode field disabled although its ID has just
            // been filled in.
            context.states[info.field] = stateOfText(s.codes[info.field]);
        }
    }
    UpdateAccountingEnabling(context);
}

// Uses the record and the input states, not the controls' values, so both must be up to date
// before the call. It changes no setting.
void UpdateAccountingEnabling(AccountingContext& context) {
    const AccountingSettings& s = context.settings;
    const bool none = s.system == kSystemNone;
    setVisible(context.control(kCodesGroup), !none);
    setVisible(context.control(kNoAccountingText), none);

    // The prompt dialog exists to take codes, so its fields stay editable although the prompt flag
    // is set; in the panel that flag turns them off.
    const bool editable = context.mode == kPromptMode || !s.prompt;
    const bool user = editable && SystemUsesUserID(s.system);
    const bool billing = editable && SystemUsesBilling(s.system);
    enableCode(context, kUserID, user);
    // A passcode opens only once its ID is sufficient. Clearing the user ID sends the empty state,
    // and this line then disables the passcode while its text stays in the record. The billing
    // pair below works the same way.
    enableCode(context, kUserPasscode, user && context.states[kUserID] == kInputStateSufficient);
    enableCode(context, kAccountID, editable && SystemUsesAccountID(s.system));
    enableCode(context, kBillingID, billing);
    enableCode(context, kBillingPasscode, billing && context.states[kBillingID] == kInputStateSufficient);

    const bool masks = !none && s.prompt;
    setEnabled(context.control(kMaskUserCheckBox), masks);
    setEnabled(context.control(kMaskAccountCheckBox), masks);
}

void AccountingControlsToContext(AccountingContext& context) {
    AccountingSettings& s = context.settings;
    if (ui::Control* popup = context.control(kSystemPopup)) s.system = GetPopupButtonTicketValue(popup);
    // The system is stored first; when it is none, the flags and codes in the record are left
    // alone, so choosing a system again brings them back.
    if (s.system == kSystemNone) return;
    if (ui::Control* radio = context.control(kPromptRadio)) s.prompt = radio->value() == 1;
    if (!s.prompt) {
        // Takes all five texts, also those of fields the system does not use. They are sorted out
        // later, when the ticket is written.
        for (const auto& info : kCodeFields)
            if (ui::Control* field = context.codeField(info.field)) s.codes[info.field] = field->text();
    } else {
        if (ui::Control* box = context.control(kMaskUserCheckBox)) s.maskUserID = box->value() == 1;
        if (ui::Control* box = context.control(kMaskAccountCheckBox)) s.maskAccountID = box->value() == 1;
    }
}

OSStatus HandleAccountingControlEvent(AccountingContext& context, ui::Event& event) {
    const ui::EventType& type = event.type;
    if (type == kEventInputStateEmpty || type == kEventInputStateTooShort || type == kEventInputStateSufficient) {
        // The state events are accepted from the five code fields alone; the same event from
        // another control is passed on.
        CodeField field = CodeFieldOfControl(context, event.control);
        if (field == kCodeFieldCount) return eventNotHandledErr;
        // The event's kind is itself the input state code, so it is stored without translation.
        context.states[field] = FourCC(type.kind);
        // The record follows the typing, so that a later refresh of the controls (another
        // system, the other radio button) shows what was typed.
        context.settings.codes[field] = event.control->text();
        // Only the enabling is redone. A full refresh would set the text of the very field being
        // typed in, and would replace a too-short state by sufficient.
        UpdateAccountingEnabling(context);
        return noErr;
    }
    if (type != ui::kEventControlHit || !event.control) return eventNotHandledErr;
    const ui::Control* hit = event.control;
    auto is = [&](std::int32_t id) { return hit == context.control(id); };
    AccountingSettings& s = context.settings;
    if (is(kSystemPopup)) {
        // The codes in the record survive a change of system, so the refresh shows them again for
        // the newly chosen one.
        s.system = GetPopupButtonTicketValue(hit);
        UpdateAccountingControls(context);
    } else if (is(kPromptRadio)) {
        // The record is set directly and the other radio button cleared by hand, so the pair stays
        // exclusive before the refresh runs.
        s.prompt = true;
        setValue(context.control(kDefaultCodesRadio), 0);
        UpdateAccountingControls(context);
    } else if (is(kDefaultCodesRadio)) {
        s.prompt = false;
        setValue(context.control(kPromptRadio), 0);
        UpdateAccountingControls(context);
        // The keyboard goes to the first code the person is to type.
        for (int f = 0; f < kCodeFieldCount; ++f)
            if (ui::Control* c = context.codeField(CodeField(f)); c && c->isEffectivelyEnabled() && c->window()) {
                // This has to follow the refresh, which enables the fields; before it, the loop
                // would find them still disabled. Disabled fields are skipped, so a system with
                // only an account ID puts the keyboard there.
                c->window()->setFocus(c);
                break;
            }
    } else if (is(kMaskUserCheckBox) || is(kMaskAccountCheckBox)) {
        // Both mask boxes share the general read-back, which stores the masks only while the
        // prompt radio button is on.
        AccountingControlsToContext(context);
    } else {
        return eventNotHandledErr;
    }
    return noErr;
}

}  // namespace ard::accounting
