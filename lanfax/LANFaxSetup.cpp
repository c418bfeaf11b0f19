/*
 * Runs the modal LAN fax setup dialog and its preferences dialog, with helpers for fax windows,
 * texts, pictures and recipient lists. RunModalLANFaxSetup keeps its state in a context on its own
 * stack, fills the controls from the job's options and passes commands to LANFaxSetupCommand until
 * the dialog ends. The dialog's own controls reach the options only at OK, through SyncFromUI,
 * while recipients change at once in the caller's list and are rebuilt from a copy when the dialog
 * ends in another way. AddRecipient and RemoveSelectedRecipients find the running dialog through
 * gLANFaxSetup and fall back to prompting when none runs.
 */
#include "lanfax/LANFaxSetup.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/ModalDialog.h"
#include "common/ticket/SettingMaps.h"
#include "lanfax/CoverSheetSetup.h"
#include "lanfax/DialingStringCheck.h"
#include "lanfax/FaxCover.h"
#include "lanfax/FaxNumberNormalizer.h"
#include "common/prefs/Preferences.h"
#include "lanfax/RecipientDialogs.h"
#include "lanfax/AddressBookPicker.h"
#include "platform/core/Bundle.h"
#include "platform/core/IcuText.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/TimeField.h"
#include "platform/ui/Window.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TabControl.h"
#include "watermark/WatermarkStore.h"

namespace ard {

namespace {

using ui::Control;

// Control numbers looked up under the signature TPDE, so they must agree with the windows in the
// LANFAX interface file. kOK and kCancel are used in the Preferences window too, while that
// window's own 1000 to 1004 overlap kTabs here and mean other controls.
enum : std::int32_t {
    kOK = 1, kCancel = 2, kPreferences = 4,
    kTabs = 1000, kRecipientsPane = 1100, kOptionsPane = 1200, kCoverPane = 1300,
    kAddRecipient = 1101, kAddFromBook = 1103, kRecipientList = 1111, kEdit = 1120, kSaveGroup = 1121, kRemove = 1122,
    kConfirmationLabel = 1201, kConfirmationPopup = 1202, kSpeedLabel = 1203, kSpeedPopup = 1204,
    kResolutionLabel = 1205, kResolutionPopup = 1206, kSendTimeLabel = 1207, kSendNow = 1208, kSendAt = 1225,
    kSendTimeField = 1209, kDialingLabel = 1210, kPrefixBox = 1211, kPrefixField = 1212,
    kCreditCardBox = 1213, kCreditCardField = 1214,
    kCoverIcon = 1301, kCoverLabel = 1302, kCoverPopup = 1303, kCoverSetup = 1304, kNotesLabel = 1305,
    kNotesField = 1306, kCoverPreviewPane = 1307,
};

// Commands the two dialogs answer. kCmdTab is passed on by the tab handler in RunModalLANFaxSetup
// and kCmdCoverPopup is given to the cover popup in buildControls; kCmdOK and kCmdHelp are
// answered by both dialogs.
const FourCC kCmdAdd{"LFad"}, kCmdAddFromBook{"LFab"}, kCmdEdit{"LFed"}, kCmdSaveGroup{"LFsg"}, kCmdRemove{"LFrm"},
    kCmdTab{"LFtb"}, kCmdSendNow{"LFsn"}, kCmdSendAt{"LFsl"}, kCmdPrefix{"LFdp"}, kCmdCoverPopup{"LFco"},
    kCmdCoverSetup{"LFcv"}, kCmdPreferences{"pref"}, kCmdOK{"ok  "}, kCmdHelp{"Thlp"};

// The column properties of recipient lists.
const FourCC kColName{"NAME"}, kColFax{"FAX "}, kColOrg{"ORG "}, kColPhone{"PHON"}, kColEmail{"EMAL"}, kColMailbox{"MBOX"};

// State of one running setup dialog. It lives on the stack of RunModalLANFaxSetup, and its event
// handlers refer to it, so they must not outlive that call. The options and recipients are the
// caller's own objects, not copies.
struct _LANFaxSetupContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    DictionaryRef options;
    FaxRecipientList* recipients = nullptr;
    ui::DataBrowser* list = nullptr;
    // The two prompt switches are changed in the preferences dialog but reach the options only
    // through SyncFromUI, so cancelling the setup drops them.
    bool promptDuplicate = true;
    bool promptRemove = true;
    // True while the dialing strings still need their length check. Adding or removing recipients
    // and switching the prefix box set it; a passed check clears it, so that later tab changes and
    // OK do not check again for nothing.
    bool recheck = true;
    // Index of the cover image. The preview loads an image only from 2 upwards, and the index is
    // kept even when the dialog is cancelled.
    std::int32_t selectedImage = 0;
    FaxCoverPreview preview;

    // Gives null when the window has no such control, which is why callers test the result or pass
    // it to helpers that accept null. The window must be open first.
    Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }
};

// The setup dialog running now, for AddRecipient and RemoveSelectedRecipients.
_LANFaxSetupContext* gLANFaxSetup = nullptr;

// The fallback covers a null dictionary, a missing key and a value that is not a boolean alike.
bool optionBool(const DictionaryRef& o, const char* key, bool absent) {
    const Value* v = o ? o->get(key) : nullptr;
    auto b = v ? v->boolean() : std::nullopt;
    return b.value_or(absent);
}

std::int32_t optionInt(const DictionaryRef& o, const char* key, std::int32_t absent) {
    auto n = o ? o->getInt64(key) : std::nullopt;
    return n ? static_cast<std::int32_t>(*n) : absent;
}

// A missing string and an empty one both come back empty, so callers that only test for emptiness
// need no separate case for an absent key.
std::string optionString(const DictionaryRef& o, const char* key) {
    const std::string* s = o ? o->getString(key) : nullptr;
    return s ? *s : std::string();
}

// Enabling also asks for the keyboard focus, so that the person can type right after ticking the
// box or choosing the item that opens the field. Disabling leaves the focus request out.
void setEnabledWithFocus(_LANFaxSetupContext& ctx, Control* field, bool enabled) {
    if (!field) return;
    field->setEnabled(enabled);
    if (enabled) ctx.window->setFocus(field);
}

// The cover sheet notes field and its label dim together while no cover sheet is printed.
void setNotesEnabled(_LANFaxSetupContext& ctx, bool enabled) {
    if (Control* label = ctx.control(kNotesLabel)) label->setEnabled(enabled);
    setEnabledWithFocus(ctx, ctx.control(kNotesField), enabled);
}

// Edit needs exactly one row because its command works on the first selected recipient only.
// Saving a group takes the whole list, so it depends on the list and not on the selection. Must
// run after each change of either.
void UpdateCommandButtons(_LANFaxSetupContext& ctx) {
    const std::size_t selected = ctx.list ? ctx.list->selection().size() : 0;
    if (Control* c = ctx.control(kEdit)) c->setEnabled(selected == 1);
    if (Control* c = ctx.control(kRemove)) c->setEnabled(selected >= 1);
    if (Control* c = ctx.control(kSaveGroup)) c->setEnabled(ctx.recipients->count() > 0);
}

// Builds the cover page from the options, the recipients and the text now in the notes field, then
// draws it into the preview pane. Reading the field and not the options lets the preview follow
// typing that SyncFromUI has not stored yet.
void DrawFaxCoverPreview(_LANFaxSetupContext& ctx) {
    const DictionaryRef& o = ctx.options;
    FaxCoverParts parts;
    if (optionBool(o, "ShowSender", false)) {
        // The dictionary cannot be null here: optionBool would have answered false for ShowSender.
        // An absent entry becomes none, and the sender block then leaves out its line or its label
        // and value.
        auto field = [&](const char* key) -> FaxField {
            const std::string* s = o->getString(key);
            return s ? std::make_shared<const std::string>(*s) : nullptr;
        };
        auto label = [&](const char* key) { return std::make_shared<const std::string>(FaxText(ctx.bundle, key)); };
        parts.senderText = CreateLANFaxSenderInformation(field("SenderName"), field("SenderOrganization"),
                                                         field("SenderEmailAddress"), label("Phone Label"),
                                                         field("SenderPhoneNumber"), label("Fax Label"),
                                                         field("SenderFaxNumber"));
        parts.fromLabel = FaxText(ctx.bundle, "From Label");
    }
    // 3 prints the custom text, 1 or a missing entry prints no recipients at all, and any other
    // value prints the names of the list.
    const std::int32_t show = optionInt(o, "ShowRecipients", 1);
    if (show == 3) {
        parts.toLabel = FaxText(ctx.bundle, "To Label");
        parts.recipientsText = optionString(o, "CustomRecipientText");
    } else if (show != 1) {
        parts.toLabel = FaxText(ctx.bundle, "To Label");
        std::string names;
        for (long i = 0; i < ctx.recipients->count(); ++i) {
            // The separator goes in front of each name but the first, also when a name is empty:
            // two recipients of which the second has no name give "A, ".
            if (i) names += ", ";
            names += DisplayNameFromRecipient(ctx.recipients->recipientAtIndex(i));
        }
        parts.recipientsText = names;
    }
    if (Control* notes = ctx.control(kNotesField); notes && !notes->text().empty()) {
        parts.notesLabel = FaxText(ctx.bundle, "Notes Label");
        parts.notes = notes->text();
    }
    // Declared outside the condition because parts keeps only a pointer to it, which must stay
    // valid until render has run.
    WatermarkData image;
    const std::string imageName = optionString(o, "WatermarkName");
    // The tests run from left to right, so the store is read only when an image is selected and
    // named. If one test or the loading fails, the parts carry no image from here.
    if (ctx.selectedImage >= 2 && !imageName.empty() && loadWatermarkData(kFaxImageStoreFile, imageName, image))
        parts.image = &image;
    // Size 1, also the default for a missing entry, is Letter; every other value is drawn as A4.
    const bool letter = optionInt(o, "Size", 1) == 1;
    ctx.preview.render(letter ? kLetterWidth : kA4Width, letter ? kLetterHeight : kA4Height, parts);
    ctx.preview.drawInto(ctx.control(kCoverPreviewPane));
}

// Shows the options in the controls, the reverse of SyncFromUI. The popups must have their items
// by then, so buildControls runs first, and the result of setting the speed or resolution shows
// whether a stored value has an item.
void fillControlsFromOptions(_LANFaxSetupContext& ctx) {
    const DictionaryRef& o = ctx.options;
    SetPopupButtonToTicketValue(ctx.control(kConfirmationPopup), optionBool(o, kFaxPrintConfirmationSheetProperty, true) ? 1 : 2);
    // A stored value without an item shows (and writes) the default.
    if (SetPopupButtonToTicketValue(ctx.control(kSpeedPopup), optionInt(o, kFaxSendSpeedProperty, kDefaultFaxSendSpeed)) < 1)
        SetPopupButtonToTicketValue(ctx.control(kSpeedPopup), kDefaultFaxSendSpeed);
    if (SetPopupButtonToTicketValue(ctx.control(kResolutionPopup), optionInt(o, kFaxResolutionProperty, kDefaultFaxResolution)) < 1)
        SetPopupButtonToTicketValue(ctx.control(kResolutionPopup), kDefaultFaxResolution);

    auto* time = dynamic_cast<ui::TimeField*>(ctx.control(kSendTimeField));
    const auto sendTime = o ? o->getInt64(kFaxSendTimeProperty) : std::nullopt;
    // A stored send time means "Send At"; without one the job goes at once. SyncFromUI keeps the
    // same rule by removing the entry for "Send Now".
    if (Control* c = ctx.control(kSendNow)) c->setValue(sendTime ? 0 : 1);
    if (Control* c = ctx.control(kSendAt)) c->setValue(sendTime ? 1 : 0);
    if (time && sendTime) {
        // The stored moment is turned into a local clock reading, since the field shows only
        // hours, minutes and seconds. The date is dropped here and worked out afresh when the
        // dialog is confirmed.
        const LocalDateTime f = LocalFields(*sendTime).value_or(LocalDateTime{});
        time->setTime(f.hour, f.minute, f.second);
    }
    setEnabledWithFocus(ctx, time, sendTime.has_value());

    const std::string prefix = optionString(o, kFaxDialingPrefixProperty);
    // No separate flag for the prefix is stored: a prefix that is not empty ticks the box, and
    // SyncFromUI removes the entry when the box is off.
    if (Control* box = ctx.control(kPrefixBox)) box->setValue(prefix.empty() ? 0 : 1);
    if (Control* field = ctx.control(kPrefixField)) field->setText(prefix);
    setEnabledWithFocus(ctx, ctx.control(kPrefixField), !prefix.empty());

    const bool cover = optionBool(o, kFaxPrintCoverSheetProperty, false);
    SetPopupButtonToTicketValue(ctx.control(kCoverPopup), cover ? 2 : 1);
    // Notes kept while no cover sheet is printed show dimmed, and print again with one.
    if (Control* notes = ctx.control(kNotesField)) notes->setText(optionString(o, kFaxCoverSheetNotesProperty));
    // Also prepares the cover popup command, which takes a disabled setup button as the sign that
    // no cover sheet was chosen before.
    if (Control* c = ctx.control(kCoverSetup)) c->setEnabled(cover);
    setNotesEnabled(ctx, cover);

    ctx.promptDuplicate = optionBool(o, kFaxPromptDuplicateProperty, true);
    ctx.promptRemove = optionBool(o, kFaxPromptRemoveProperty, true);
}

// Writes the controls into the caller's options; runs only at OK, after the length check has
// passed. Unused choices are removed and not stored empty, because fillControlsFromOptions reads
// the presence of an entry as the choice.
void SyncFromUI(_LANFaxSetupContext& ctx) {
    const DictionaryRef& o = ctx.options;
    // The popup's 1 stands for true and 2 for false, the same pair fillControlsFromOptions sets.
    o->set(kFaxPrintConfirmationSheetProperty, GetPopupButtonTicketValue(ctx.control(kConfirmationPopup)) == 1);
    o->set(kFaxSendSpeedProperty, Value::int32(GetPopupButtonTicketValue(ctx.control(kSpeedPopup))));
    o->set(kFaxResolutionProperty, Value::int32(GetPopupButtonTicketValue(ctx.control(kResolutionPopup))));
    Control* sendAt = ctx.control(kSendAt);
    auto* time = dynamic_cast<ui::TimeField*>(ctx.control(kSendTimeField));
    if (sendAt && sendAt->value() == 1 && time)
        // The next time the local clock shows that reading: today while it is ahead, else
        // tomorrow, counted on the calendar so that a change of the clocks moves nothing.
        o->set(kFaxSendTimeProperty, Value::int64(NextLocalTimeOfDay(LocalNow(), time->value())));
    else
        o->remove(kFaxSendTimeProperty);
    Control* box = ctx.control(kPrefixBox);
    Control* prefix = ctx.control(kPrefixField);
    if (box && box->value() == 1 && prefix)
        o->set(kFaxDialingPrefixProperty, prefix->text());
    else
        o->remove(kFaxDialingPrefixProperty);
    // The card controls are taken out in buildControls, so a card entry that came with the options
    // could not be seen or changed here; it is dropped with every OK.
    o->remove(kFaxCreditCardProperty);
    const std::string notes = ctx.control(kNotesField) ? ctx.control(kNotesField)->text() : std::string();
    if (GetPopupButtonTicketValue(ctx.control(kCoverPopup)) == 2) {
        o->set(kFaxPrintCoverSheetProperty, true);
        if (!notes.empty()) {
            o->set(kFaxCoverSheetNotesProperty, notes);
            o->set(kFaxCoverLocalizedNotesLabel, FaxText(ctx.bundle, "Notes Label"));
        } else {
            // Emptied notes are not printed again.
            o->remove(kFaxCoverSheetNotesProperty);
            // The localized label goes together with the notes, so that no heading is left in the
            // options without its text.
            o->remove(kFaxCoverLocalizedNotesLabel);
        }
    } else {
        // The notes entries are left as they were here, and come back when the cover sheet is
        // switched on again.
        o->set(kFaxPrintCoverSheetProperty, false);
    }
    o->set(kFaxPromptDuplicateProperty, ctx.promptDuplicate);
    o->set(kFaxPromptRemoveProperty, ctx.promptRemove);
}

// True when some number is still too long. The prefix the check hands back (the person
// may drop or change it there) goes into the box and field.
bool CheckMaxDialingStringExceeded(_LANFaxSetupContext& ctx) {
    // Nothing that sets the flag has happened since the last passed check, so the person is not
    // asked again.
    if (!ctx.recheck) return false;
    Control* box = ctx.control(kPrefixBox);
    Control* field = ctx.control(kPrefixField);
    bool prefixEnabled = box && box->value() == 1;
    std::optional<std::string> prefix;
    if (field) prefix = field->text();
    // Only characters of the dialing alphabet count: "9-1" is dialed as "91" and takes 2 places. A
    // prefix whose box is off counts 0, though its text is still handed over and so stays in the
    // field.
    const std::size_t prefixLength = prefixEnabled && prefix ? CopyDialingStringFromFaxNumber(*prefix).size() : 0;
    bool cardEnabled = false;
    std::optional<std::string> card;
    // The two card arguments are off and empty because this dialog has no card. The enabled flags
    // and texts are variables, not constants, since the check can hand back changed ones.
    const bool ok = ValidateMaxCharacters(ctx.bundle, prefixEnabled, prefixLength, prefix, cardEnabled, 0, card,
                                          *ctx.recipients);
    // Cleared only on success; after a failure the next tab change or OK checks again.
    if (ok) ctx.recheck = false;
    if (box) box->setValue(prefixEnabled ? 1 : 0);
    if (field) {
        field->setText(prefix.value_or(std::string()));
        field->setEnabled(prefixEnabled);
    }
    // The check was given the list itself, so the rows are drawn anew in case a recipient was
    // changed there.
    ShowRecipientsInBrowser(ctx.list, ctx.recipients);
    return !ok;
}

void localizeControls(_LANFaxSetupContext& ctx) {
    const Bundle* b = ctx.bundle;
    ctx.window->setTitle(FaxText(b, "Fax Window Title"));
    const std::pair<std::int32_t, const char*> titles[] = {
        {kAddRecipient, "Add Recipient..."}, {kAddFromBook, "Add From Address Book..."}, {kEdit, "Edit..."},
        {kSaveGroup, "Save as Group..."}, {kRemove, "Remove Command"}, {kConfirmationLabel, "Confirmation Sheet:"},
        {kSpeedLabel, "Send Speed:"}, {kResolutionLabel, "Fax Resolution:"}, {kSendTimeLabel, "Send Time:"},
        {kSendNow, "Send Now"}, {kSendAt, "Send At:"}, {kDialingLabel, "Fax Dialing Options:"},
        {kPrefixBox, "Dialing Prefix"}, {kCoverLabel, "Cover Sheet Options:"}, {kCoverSetup, "Cover Sheet Setup..."},
        {kNotesLabel, "Cover Sheet Notes:"}, {kOK, "OK Command"}, {kCancel, "Cancel Command"},
        {kPreferences, "Preferences"},
    };
    // Numbers without a control in the window are skipped. Static texts show their text and not
    // their title, so they get the string both ways.
    for (const auto& [id, key] : titles)
        if (Control* c = ctx.control(id)) {
            c->setTitle(FaxText(b, key));
            if (c->kind() == ui::ControlKind::StaticText) c->setText(FaxText(b, key));
        }
    // The order of these titles must match the order of the panes in showTab: recipients, cover
    // sheet, options.
    if (auto* tabs = dynamic_cast<ui::TabControl*>(ctx.control(kTabs)))
        tabs->setTabs({FaxText(b, "Recipients"), FaxText(b, "Cover Sheet"), FaxText(b, "Options")});
    InitializeFaxPictures(*ctx.window, {
        {kAddRecipient, "ButtonGraphic_AddFaxRecipient.icns"}, {kAddFromBook, "ButtonGraphic_AddFromPhonebook.icns"},
        {kEdit, "ButtonGraphic_Edit.icns"}, {kSaveGroup, "ButtonGraphic_SaveAsGroup.icns"},
        {kRemove, "ButtonGraphic_Remove.icns"},
        {1220, "LANFax_ConfirmationSheet.gif"}, {1221, "LANFax_SendSpeed.gif"}, {1222, "LANFax_Resolution.gif"},
        {1223, "LANFax_SendTime.gif"}, {1224, "LANFax_Dialing.gif"}, {kCoverIcon, "LANFax_CoverSheet.gif"},
    });
}

// Gives the controls their texts, popup items and input limits. It must run before
// fillControlsFromOptions, which can only choose values the popups already offer.
void buildControls(_LANFaxSetupContext& ctx) {
    localizeControls(ctx);
    PopulatePopupButtonFromMap(ctx.bundle, ctx.control(kConfirmationPopup), ConfirmationSheetMap, kJobLevel, FourCC("LFcs"));
    PopulatePopupButtonFromMap(ctx.bundle, ctx.control(kSpeedPopup), FaxSendSpeedMap, kJobLevel, FourCC("LFss"));
    PopulatePopupButtonFromMap(ctx.bundle, ctx.control(kResolutionPopup), FaxResolutionMap, kJobLevel, FourCC("LFrs"));
    PopulatePopupButtonFromMap(ctx.bundle, ctx.control(kCoverPopup), CoverSheetMap, kJobLevel, kCmdCoverPopup);
    // This dialog offers no credit card.
    for (std::int32_t id : {kCreditCardBox, kCreditCardField})
        if (Control* c = ctx.control(id)) ui::disposeControl(c);
    // Limits typing to the dialing alphabet, so that no typed character of the prefix is lost when
    // CopyDialingStringFromFaxNumber filters it.
    LimitInputLengthAndCharacters(ctx.control(kPrefixField), 0, 4, std::string(kDialingAlphabet));
    RefuseControlCharacters(ctx.control(kNotesField), false);
    if (auto* tabs = ctx.control(kTabs)) tabs->setValue(1);
    ShowRecipientsInBrowser(ctx.list, ctx.recipients);
}

void showTab(_LANFaxSetupContext& ctx) {
    // In the order of the tabs, not of the control numbers: the cover pane (1300) is second and
    // the options pane (1200) third.
    Control* panes[] = {ctx.control(kRecipientsPane), ctx.control(kCoverPane), ctx.control(kOptionsPane)};
    UpdateTabControl(ctx.control(kTabs), 3, panes);
}

// Brings the dialog in line with a changed list. The check comes first because it may lead to
// further changes, which the rows and buttons must then show.
void afterRecipientsChanged(_LANFaxSetupContext& ctx, bool check) {
    if (check) CheckMaxDialingStringExceeded(ctx);
    ShowRecipientsInBrowser(ctx.list, ctx.recipients);
    UpdateCommandButtons(ctx);
}

// Carries out one command of the setup dialog. Handled keeps the dialog open, CloseOK ends it, and
// commands without a branch here, cancel among them, are left to RunModalDialogWindow with
// NotHandled.
DialogStep LANFaxSetupCommand(_LANFaxSetupContext& ctx, FourCC command) {
    if (command == kCmdAdd) {
        if (RunModalAddFaxRecipientDialog(ctx.bundle, *ctx.recipients) == 1) afterRecipientsChanged(ctx, true);
        DrawFaxCoverPreview(ctx);
    } else if (command == kCmdAddFromBook) {
        if (RunModalFaxABPicker(ctx.bundle, *ctx.recipients) == 1) afterRecipientsChanged(ctx, true);
        DrawFaxCoverPreview(ctx);
    } else if (command == kCmdEdit) {
        const auto& selection = ctx.list ? ctx.list->selection() : std::vector<ui::DataBrowserItemID>{};
        if (!selection.empty()) {
            // Held across the dialog, which takes the recipient out of the list and adds it again.
            FaxRecipientRef recipient(ctx.recipients->recipientAtIndex(long(selection.front()) - 1));
            if (recipient && RunModalEditFaxRecipientDialog(ctx.bundle, *ctx.recipients, recipient.get()) == 1)
                afterRecipientsChanged(ctx, true);
        }
        DrawFaxCoverPreview(ctx);
    } else if (command == kCmdRemove) {
        // Removing makes no number longer, so no check follows at once. The removal has set
        // recheck, however, and the next tab change or OK looks at the remaining recipients.
        RemoveSelectedRecipients(ctx.list, *ctx.recipients);
        afterRecipientsChanged(ctx, false);
        DrawFaxCoverPreview(ctx);
    } else if (command == kCmdSaveGroup) {
        RunModalSaveGroupDialog(ctx.bundle, *ctx.recipients);
    } else if (command == kCmdTab) {
        showTab(ctx);
        // The result is ignored: the tab has already changed, and a number that is still too long
        // holds the dialog back only at OK.
        CheckMaxDialingStringExceeded(ctx);
    } else if (command == kCmdSendNow || command == kCmdSendAt) {
        const bool at = command == kCmdSendAt;
        if (Control* c = ctx.control(kSendNow)) c->setValue(at ? 0 : 1);
        if (Control* c = ctx.control(kSendAt)) c->setValue(at ? 1 : 0);
        setEnabledWithFocus(ctx, ctx.control(kSendTimeField), at);
    } else if (command == kCmdPrefix) {
        Control* box = ctx.control(kPrefixBox);
        setEnabledWithFocus(ctx, ctx.control(kPrefixField), box && box->value() == 1);
        ctx.recheck = true;
    } else if (command == kCmdCoverPopup) {
        const bool on = GetPopupButtonTicketValue(ctx.control(kCoverPopup)) == 2;
        Control* setup = ctx.control(kCoverSetup);
        // Must be read before the button is enabled below. A disabled button means the cover sheet
        // was off until now, so its setup opens by itself on the change from off to on, but not
        // when the same item is chosen again.
        const bool opened = on && setup && !setup->isEffectivelyEnabled();
        if (setup) setup->setEnabled(on);
        setNotesEnabled(ctx, on);
        if (opened) return LANFaxSetupCommand(ctx, kCmdCoverSetup);
    } else if (command == kCmdCoverSetup) {
        const std::string notes = ctx.control(kNotesField) ? ctx.control(kNotesField)->text() : std::string();
        // Works on the options themselves, before OK; what it stores there is undone by
        // RunModalLANFaxSetup when the outer dialog is cancelled. The current notes go along as
        // text because the options may still hold older ones.
        RunModalCoverSheetSetupDialog(ctx.bundle, *ctx.recipients, ctx.options, notes, ctx.selectedImage);
        DrawFaxCoverPreview(ctx);
    } else if (command == kCmdPreferences) {
        RunModalFaxPreferencesDialog(ctx.bundle, ctx.promptDuplicate, ctx.promptRemove);
    } else if (command == kCmdHelp) {
        DisplayHelp(ctx.bundle, "Paper_Output/Job_Type/Fax/M_LAN_Fax_Overview.htm", nullptr);
    } else if (command == kCmdOK) {
        // Refuses to close while a number is too long. Nothing has been written to the options'
        // dialog entries at this point.
        if (CheckMaxDialingStringExceeded(ctx)) return DialogStep::Handled;
        SyncFromUI(ctx);
        return DialogStep::CloseOK;
    } else {
        return DialogStep::NotHandled;
    }
    return DialogStep::Handled;
}

}  // namespace

// Opens a window of the LANFAX interface file by name and translates its column titles. A null
// bundle or a failing step returns its error code.
OSStatus OpenFaxWindow(const Bundle* bundle, const char* name, ui::Window*& window) {
    window = nullptr;
    if (!bundle) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, "LANFAX", file); st != noErr) return st;
    if (OSStatus st = file->createWindow(name, window); st != noErr) return st;
    // The lists' column titles in the file are keys of the fax texts, like its other texts.
    std::function<void(Control&)> localizeColumns = [&](Control& parent) {
        // Walks the whole control tree, since lists can lie inside tabs and panes. The function
        // calls itself by reference, so it must be a named std::function that outlives the walk.
        for (const auto& child : parent.children()) {
            if (auto* list = dynamic_cast<ui::DataBrowser*>(child.get()); list && !list->columns().empty()) {
                // A copy, because the list's own columns are removed before the translated ones
                // are added back in the same order. A title without a translation keeps the text
                // from the file.
                std::vector<ui::DataBrowserColumn> columns = list->columns();
                for (auto& c : columns)
                    if (std::string text = FaxText(bundle, c.title.c_str()); text != kStringNotFound) c.title = text;
                list->removeAllColumns();
                for (auto& c : columns) list->addColumn(std::move(c));
            }
            localizeColumns(*child);
        }
    };
    localizeColumns(window->root());
    return noErr;
}

void InitializeFaxPictures(ui::Window& window, std::initializer_list<FaxPicture> pictures) {
    for (const auto& [id, image] : pictures)
        if (Control* c = window.findControl(ui::ControlID{FourCC("TPDE"), id})) {
            SetIconImageName(c, image);
            InitializeIcon(c);
        }
}

// Looks in the fax table first and then makes the lookup without a table name. Callers can compare
// the answer with kStringNotFound, which is also what a null bundle gives.
std::string FaxText(const Bundle* bundle, const char* key) {
    if (!bundle) return kStringNotFound;
    std::string text = bundle->localizedString(key, kLANFaxTable);
    return text == kStringNotFound ? bundle->localizedString(key) : text;
}

// Makes the browser show the list, with row numbers one above the list index: the recipient at
// index 0 is row 1. Rows stand for positions and not for recipients, so this must be called after
// every change of order or content.
void ShowRecipientsInBrowser(ui::DataBrowser* browser, const FaxRecipientList* list) {
    if (!browser) return;
    // The browser keeps this function and calls it with the pointer captured here, so the list
    // must live as long as the browser may ask for cells. The recipient is looked up afresh each
    // time; a row past the end gives empty text.
    browser->setCellText([list](ui::DataBrowserItemID item, FourCC property) -> std::string {
        const FaxRecipient* r = list ? list->recipientAtIndex(long(item) - 1) : nullptr;
        if (!r) return {};
        auto text = [](const FaxField& f) { return f ? *f : std::string(); };
        if (property == kColName) return DisplayNameFromRecipient(r);
        if (property == kColFax) return text(r->faxNumber());
        if (property == kColOrg) return text(r->organization());
        if (property == kColPhone) return text(r->phoneNumber());
        if (property == kColEmail) return text(r->emailAddress());
        if (property == kColMailbox) return text(r->mailbox());
        return {};
    });
    std::vector<ui::DataBrowserItemID> rows;
    for (long i = 0; list && i < list->count(); ++i) rows.push_back(ui::DataBrowserItemID(i + 1));
    // Rows past the list's end go; the others show their (possibly new) recipients.
    std::vector<ui::DataBrowserItemID> gone;
    for (auto id : browser->items())
        if (long(id) > (list ? list->count() : 0)) gone.push_back(id);
    if (!gone.empty()) browser->removeItems(gone);
    browser->addItems(rows);
    browser->updateItems();
}

// Appends the recipient unless the person declines a duplicate. False for null or a declined
// duplicate, and the list is then unchanged. Without a running setup dialog it prompts, and the
// texts are asked for with a null bundle.
bool AddRecipient(FaxRecipientList& list, FaxRecipient* recipient) {
    if (!recipient) return false;
    _LANFaxSetupContext* ctx = gLANFaxSetup;
    const bool prompt = ctx ? ctx->promptDuplicate : true;
    if (prompt && list.containsRecipient(recipient)) {
        const Bundle* bundle = ctx ? ctx->bundle : nullptr;
        const std::string fax = recipient->faxNumber() ? *recipient->faxNumber() : std::string();
        const FormatArg args[] = {FormatArg(fax), FormatArg(DisplayNameFromRecipient(recipient))};
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        alert.title = FaxText(bundle, "Duplicate Recipient Header");
        alert.message = FormatWithArguments(FaxText(bundle, "Duplicate Recipient Message"), args);
        alert.buttons = {FaxText(bundle, "Yes Command"), FaxText(bundle, "No Command")};
        alert.defaultButton = 0;
        alert.cancelButton = 1;
        // The answer is the index of the button: 0 is Yes, and anything else leaves the recipient
        // out.
        if (ui::Application::shared().alert(alert) != 0) return false;
    }
    list.append(recipient);
    if (ctx) {
        // A new number may exceed the allowed length, so the next check must run. Only the
        // dialog's own list is redrawn; the one passed in may be another.
        ctx->recheck = true;
        if (&list == ctx->recipients) ShowRecipientsInBrowser(ctx->list, ctx->recipients);
    }
    return true;
}

// Removes the selected recipients after an optional prompt. False without a list control or when
// the person declines; an empty selection is true and asks nothing. The texts bundle is used only
// when no setup dialog runs.
bool RemoveSelectedRecipients(ui::DataBrowser* listControl, FaxRecipientList& recipients, const Bundle* texts) {
    if (!listControl) return false;
    // Recipients are collected before any is removed, because rows are positions: with rows 1 and
    // 3 chosen, taking out the first turns row 3 into row 2. The references also keep them alive
    // through the alert and the loop.
    std::vector<FaxRecipientRef> chosen;
    for (auto row : listControl->selection())
        if (FaxRecipient* r = recipients.recipientAtIndex(long(row) - 1)) chosen.emplace_back(r);
    if (chosen.empty()) return true;
    _LANFaxSetupContext* ctx = gLANFaxSetup;
    const Bundle* bundle = ctx ? ctx->bundle : texts;
    if (!ctx || ctx->promptRemove) {
        ui::AlertRequest alert;
        alert.level = ui::AlertLevel::Caution;
        if (chosen.size() == 1) {
            const FaxRecipient* r = chosen.front().get();
            const FormatArg args[] = {FormatArg(r->faxNumber() ? *r->faxNumber() : std::string()),
                                      FormatArg(DisplayNameFromRecipient(r))};
            alert.title = FaxText(bundle, "Remove One Recipient Header");
            alert.message = FormatWithArguments(FaxText(bundle, "Remove One Recipient Message"), args);
        } else {
            const FormatArg args[] = {FormatArg(std::int64_t(chosen.size()))};
            alert.title = FaxText(bundle, "Remove Multiple Recipients Header");
            alert.message = FormatWithArguments(FaxText(bundle, "Remove Multiple Recipients Message"), args);
        }
        alert.buttons = {FaxText(bundle, "Remove Command"), FaxText(bundle, "Cancel Command")};
        alert.defaultButton = 0;
        alert.cancelButton = 1;
        if (ui::Application::shared().alert(alert) != 0) return false;
    }
    // Cleared first, since after the removal the same row numbers would select other recipients.
    listControl->setSelection({});
    for (const auto& r : chosen) recipients.remove(r.get());
    if (ctx) {
        ctx->recheck = true;
        ShowRecipientsInBrowser(ctx->list, ctx->recipients);
    }
    // The control passed in may be a different browser from the dialog's, so it is refreshed on
    // its own with the list it belongs to.
    ShowRecipientsInBrowser(listControl, &recipients);
    return true;
}

// Lets the person change the two prompts and the dialing region. The bool arguments are written
// only at OK. Returns an error code when the window cannot be opened, else the result of the modal
// run.
std::int32_t RunModalFaxPreferencesDialog(const Bundle* bundle, bool& promptDuplicate, bool& promptRemove) {
    if (!bundle) return paramErr;
    ui::Window* w = nullptr;
    if (OSStatus st = OpenFaxWindow(bundle, "Preferences", w); st != noErr) return st;
    auto control = [w](std::int32_t n) { return w->findControl(ui::ControlID{FourCC("TPDE"), n}); };
    w->setTitle(FaxText(bundle, "Fax Preferences Dialog Title"));
    if (Control* c = control(1000)) c->setText(FaxText(bundle, "User Preferences"));
    Control* duplicate = control(1001);
    Control* remove = control(1002);
    if (duplicate) {
        duplicate->setTitle(FaxText(bundle, "Prompt Duplicate Recipient"));
        duplicate->setValue(promptDuplicate ? 1 : 0);
    }
    if (remove) {
        remove->setTitle(FaxText(bundle, "Prompt Remove Recipient"));
        remove->setValue(promptRemove ? 1 : 0);
    }
    if (Control* c = control(kOK)) c->setTitle(FaxText(bundle, "OK Command"));
    if (Control* c = control(kCancel)) c->setTitle(FaxText(bundle, "Cancel Command"));
    // "Dialing From:": "Not Set", then every region the phone-number library knows, by
    // its name in the language of the dialog's texts (ICU's own default ignores LANGUAGE
    // and takes an empty LC_ALL for C), in that language's alphabetical order ("Ägypten"
    // beside "Afghanistan", not after "Zypern"); item n + 1 stands for regions[n - 1].
    if (Control* c = control(1004)) c->setText(FaxText(bundle, "Dialing From:"));
    Control* dialingFrom = control(1003);
    const icu::Locale language(preferredLanguages().front().c_str());
    std::vector<std::pair<std::string, std::string>> regions;  // title, code
    for (const auto& code : DialingFromRegions()) {
        icu::UnicodeString name = icutext::empty();
        // A locale with only a region gives the country name in the dialog's language; the code is
        // added behind it, as in "Germany (DE)".
        icu::Locale("", code.c_str()).getDisplayCountry(language, name);
        regions.emplace_back(icutext::toUtf8(name) + " (" + code + ")", code);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(language, status));
    // After a failed creation the pointer is made null, and the sort falls back to comparing the
    // titles byte by byte.
    if (U_FAILURE(status)) collator.reset();
    std::sort(regions.begin(), regions.end(), [&](const auto& a, const auto& b) {
        if (!collator) return a < b;
        // Fresh for each comparison, because ICU functions do nothing when they are handed a
        // status that already holds an error.
        UErrorCode st = U_ZERO_ERROR;
        return collator->compareUTF8(a.first, b.first, st) == UCOL_LESS;
    });
    if (dialingFrom) {
        auto menu = ui::Menu::create();
        ui::MenuItem notSet;
        notSet.title = FaxText(bundle, "Not Set");
        menu->append(notSet);
        for (const auto& [title, code] : regions) {
            ui::MenuItem item;
            item.title = title;
            menu->append(item);
        }
        dialingFrom->setMenu(menu);
        dialingFrom->setMaximum(menu->count());
        const std::string stored = StoredDialingFrom();
        auto at = std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.second == stored; });
        // Item 1 is "Not Set", so the region at index 0 is item 2 and the one at index 4 is item
        // 6. An empty or unlisted stored code shows as "Not Set". The regions must be sorted
        // before this and stay unchanged until OK.
        dialingFrom->setValue(at == regions.end() ? 1 : std::int32_t(at - regions.begin()) + 2);
    }
    return RunModalDialogWindow(*w, [&](FourCC command) {
        if (command == kCmdOK) {
            if (duplicate) promptDuplicate = duplicate->value() == 1;
            if (remove) promptRemove = remove->value() == 1;
            if (dialingFrom) {
                const std::int32_t chosen = dialingFrom->value();
                // The reverse of the step above: item 2 gives regions[0], while item 1 or a value
                // out of range gives an empty code, which removes the stored key.
                const std::string code = chosen >= 2 && std::size_t(chosen - 2) < regions.size() ? regions[std::size_t(chosen - 2)].second : "";
                // Written to the user's preferences file and not to the job's options, so
                // cancelling the setup dialog afterwards does not take the region back.
                UpdateUserPreferences(kLANFaxPreferencesFile, [&](const DictionaryRef& root) {
                    if (code.empty()) root->remove(kDialingFromKey);
                    else root->set(kDialingFromKey, Value(code));
                    return true;
                });
            }
            return DialogStep::CloseOK;
        }
        if (command == kCmdHelp) {
            DisplayHelp(bundle, "How_to/m_ht_Manage_Fax_Recipients.htm", nullptr);
            return DialogStep::Handled;
        }
        return DialogStep::NotHandled;
    });
}

// Runs the setup on the caller's options and recipients. The result 1 means OK, with both updated;
// after any other end of the dialog they hold their former values, apart from the selected image.
// An error before the window opens changes neither.
std::int32_t RunModalLANFaxSetup(const Bundle* bundle, const DictionaryRef& options, FaxRecipientList& recipients) {
    if (!bundle || !options) return paramErr;
    _LANFaxSetupContext ctx;
    if (OSStatus st = OpenFaxWindow(bundle, "Setup", ctx.window); st != noErr) return st;
    ctx.bundle = bundle;
    ctx.options = options;
    ctx.recipients = &recipients;
    ctx.list = dynamic_cast<ui::DataBrowser*>(ctx.control(kRecipientList));
    const Dictionary savedOptions = *options;
    // A deep copy is needed because recipients can be edited in place; a list sharing the same
    // objects would change along with them.
    const FaxRecipientList savedRecipients(recipients);
    ctx.selectedImage = optionInt(options, kFaxWaterMarkSelectedIndex, 0);

    // The former context is put back at the end, so a setup dialog started from within another
    // leaves the outer one registered.
    _LANFaxSetupContext* outer = gLANFaxSetup;
    gLANFaxSetup = &ctx;
    // The order matters: the popups get their items before the options choose among them, and the
    // preview is drawn last because it reads the notes field that fillControlsFromOptions fills.
    buildControls(ctx);
    showTab(ctx);
    fillControlsFromOptions(ctx);
    ctx.recheck = true;
    UpdateCommandButtons(ctx);
    DrawFaxCoverPreview(ctx);

    auto listHandler = ctx.list ? ctx.list->installHandler(
                                      {ui::kEventDataBrowserSelectionSetChanged, ui::kEventDataBrowserItemDoubleClicked},
                                      [&ctx](ui::Event& e) -> OSStatus {
                                          if (e.type == ui::kEventDataBrowserSelectionSetChanged) {
                                              UpdateCommandButtons(ctx);
                                          } else if (e.item == 0) {
                                              // Rows start at 1, so item 0 is no recipient, and a
                                              // double click there offers to add one.
                                              if (RunModalAddFaxRecipientDialog(ctx.bundle, *ctx.recipients) == 1)
                                                  afterRecipientsChanged(ctx, false);
                                          } else if (FaxRecipientRef r(ctx.recipients->recipientAtIndex(long(e.item) - 1)); r) {
                                              // The reference r holds the recipient during the
                                              // edit dialog, just as for the edit command.
                                              if (RunModalEditFaxRecipientDialog(ctx.bundle, *ctx.recipients, r.get()) == 1)
                                                  afterRecipientsChanged(ctx, true);
                                          }
                                          return noErr;
                                      })
                                : ui::EventHandlerRef();
    auto notesHandler = ctx.control(kNotesField)
                            ? ctx.control(kNotesField)->installHandler({ui::kEventTextDidChange}, [&ctx](ui::Event&) {
                                  DrawFaxCoverPreview(ctx);
                                  // Reported as not handled so that the text field's other
                                  // handling of the event goes on.
                                  return eventNotHandledErr;
                              })
                            : ui::EventHandlerRef();
    // Hits of the controls inside the tabs pass through the tab control on their way up.
    Control* tabs = ctx.control(kTabs);
    auto tabHandler = tabs ? tabs->installHandler({ui::kEventControlHit}, [&ctx, tabs](ui::Event& e) -> OSStatus {
        // Without this test a click on a box or button inside a pane would count as a change of
        // tab.
        if (e.control != tabs) return eventNotHandledErr;
        LANFaxSetupCommand(ctx, kCmdTab);
        return noErr;
    })
                           : ui::EventHandlerRef();

    const std::int32_t result = RunModalDialogWindow(
        *ctx.window, [&ctx](FourCC command) { return LANFaxSetupCommand(ctx, command); },
        [&] {
            // These handlers refer to ctx, which ends with this function, so they are taken off as
            // part of closing the dialog.
            listHandler.remove();
            notesHandler.remove();
            tabHandler.remove();
        });
    gLANFaxSetup = outer;

    options->set(kFaxWaterMarkSelectedIndex, Value::int32(ctx.selectedImage));
    if (result != 1) {
        // Everything as it was: the options' entries and new recipients with the saved values.
        const std::int32_t selected = ctx.selectedImage;
        // The caller's dictionary is emptied and refilled rather than replaced, so every holder of
        // it sees the old entries again and keys added during the dialog are gone. The image index
        // is set last, over the saved one.
        options->clear();
        for (const auto& [key, value] : savedOptions) options->set(key, value);
        options->set(kFaxWaterMarkSelectedIndex, Value::int32(selected));
        // The list object stays the same but its recipients are new ones. Each is created with
        // count 1, raised to 2 by append, and falls back to 1, held by the list alone, when the
        // temporary reference ends.
        recipients.removeAll();
        for (long i = 0; i < savedRecipients.count(); ++i)
            recipients.append(MakeFaxRecipient(*savedRecipients.recipientAtIndex(i)).get());
    }
    return result;
}

}  // namespace ard
