/*
 * Runs three modal dialogs over a fax recipient list: adding a recipient, editing one, and saving
 * the whole list as an address book group. Each loads its window with OpenFaxWindow, returns the
 * load status if that fails, then fills in the texts and passes a command handler to
 * RunModalDialogWindow. The handler does the work on 'ok  ' and answers CloseOK only once it has
 * succeeded; Handled leaves the person in the dialog to correct the input or cancel. Add and edit
 * share SyncDialogToFaxRecipient for reading the fields, and each puts the list right itself when
 * a later step refuses.
 */
#include "lanfax/RecipientDialogs.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/ModalDialog.h"
#include "lanfax/LANFaxSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Window.h"

namespace ard {

namespace {

// The numbers serve two windows, so 1000 to 1004 appear twice: 1000 is the name field in window
// "Recipient" but the group label in "Group".
enum : std::int32_t {
    kOK = 1, kCancel = 2,
    kNameField = 1000, kFaxField = 1001, kOrganizationField = 1002, kPhoneField = 1003, kEmailField = 1004,
    kMailboxField = 1005, kSaveToBook = 1006, kPicture = 1007,
    kGroupLabel = 1000, kGroupName = 1001, kGroupRequired = 1002, kMembersLabel = 1003, kMembers = 1004,
};

ui::Control* control(ui::Window& w, std::int32_t n) { return w.findControl(ui::ControlID{FourCC("TPDE"), n}); }

// header is a text key looked up here, while message is finished text, since a caller may already
// have put numbers into it.
void notice(const Bundle* bundle, const char* header, const std::string& message) {
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = FaxText(bundle, header);
    alert.message = message;
    alert.buttons = {FaxText(bundle, "OK Command")};
    ui::Application::shared().alert(alert);
}

// Ids the window lacks are skipped. A static text gets the string as its text as well as its
// title.
void setTitles(const Bundle* bundle, ui::Window& w, std::initializer_list<std::pair<std::int32_t, const char*>> titles) {
    for (const auto& [id, key] : titles)
        if (ui::Control* c = control(w, id)) {
            c->setTitle(FaxText(bundle, key));
            if (c->kind() == ui::ControlKind::StaticText) c->setText(FaxText(bundle, key));
        }
}

// Builds the recipient dialog's controls; the fields are empty.
void initializeRecipientDialog(const Bundle* bundle, ui::Window& w, const char* titleKey) {
    w.setTitle(FaxText(bundle, titleKey));
    setTitles(bundle, w,
              {{1010, "Name:"}, {1011, "Fax Number:"}, {1012, "Organization:"}, {1013, "Telephone Number:"},
               {1014, "E-mail Address:"}, {1015, "Mailbox:"}, {1016, "(Required)"}, {1017, "(Required)"},
               {kSaveToBook, "Save To Address Book"}, {kOK, "OK Command"}, {kCancel, "Cancel Command"}});
    LimitInputLengthAndCharacters(control(w, kFaxField), 0, 50, std::string(kDialingAlphabet));
    LimitInputLengthAndCharacters(control(w, kMailboxField), 0, 4, "0123456789");
    for (std::int32_t id : {kNameField, kOrganizationField, kPhoneField, kEmailField}) RefuseControlCharacters(control(w, id));
    InitializeFaxPictures(w, {{kPicture, "ButtonGraphic_AddFaxRecipient.gif"}});
    w.setFocus(control(w, kNameField));
}

// Whether the list may take more recipients; the notice when it may not.
bool roomFor(const Bundle* bundle, const FaxRecipientList& list, long adding) {
    // The limit itself is allowed: 999 + 1 = 1000 passes, while 1000 + 1 = 1001 brings the notice
    // with the numbers 1, 1000 and 0.
    if (list.count() + adding <= kMaxFaxRecipients) return true;
    // Held at 0 or above, so that a list already over the limit does not report negative room.
    const long room = std::max(0L, kMaxFaxRecipients - list.count());
    const FormatArg args[] = {FormatArg(std::int64_t(adding)), FormatArg(std::int64_t(kMaxFaxRecipients)),
                              FormatArg(std::int64_t(room))};
    notice(bundle, "Max Recipients Header", FormatWithArguments(FaxText(bundle, "Max Recipients Message"), args));
    return false;
}

// A failed save to the address book: told, and the recipient taken out again.
bool commitOrUndo(const Bundle* bundle, FaxRecipientList& list, FaxRecipient* recipient, ui::Window& w) {
    ui::Control* box = control(w, kSaveToBook);
    // The address book is written only when the box is checked. On false the recipient is still in
    // list; taking it out is left to the caller.
    if (!box || box->value() != 1 || recipient->commitToAddressBook()) return true;
    notice(bundle, "Address Book Error Header", FaxText(bundle, "Address Book Not Saved Message"));
    return false;
}

}  // namespace

// Both required fields are checked before the first setter runs, so false means the recipient is
// unchanged.
bool SyncDialogToFaxRecipient(const Bundle* bundle, ui::Window& w, FaxRecipient& recipient) {
    auto text = [&w](std::int32_t id) {
        ui::Control* c = control(w, id);
        return c ? c->text() : std::string();
    };
    if (text(kNameField).empty()) {
        notice(bundle, "Required Field Header", FaxText(bundle, "Name Required Message"));
        w.setFocus(control(w, kNameField));
        return false;
    }
    if (text(kFaxField).empty()) {
        notice(bundle, "Required Field Header", FaxText(bundle, "Fax Number Required Message"));
        w.setFocus(control(w, kFaxField));
        return false;
    }
    // An empty field is stored as null, so emptying a field in the edit dialog drops its old
    // value.
    auto field = [&](std::int32_t id) -> FaxField {
        std::string t = text(id);
        return t.empty() ? nullptr : std::make_shared<const std::string>(std::move(t));
    };
    recipient.setFirstName(field(kNameField));
    recipient.setFaxNumber(field(kFaxField));
    recipient.setOrganization(field(kOrganizationField));
    recipient.setPhoneNumber(field(kPhoneField));
    recipient.setEmailAddress(field(kEmailField));
    recipient.setMailbox(field(kMailboxField));
    return true;
}

std::int32_t RunModalAddFaxRecipientDialog(const Bundle* bundle, FaxRecipientList& list) {
    ui::Window* w = nullptr;
    if (OSStatus st = OpenFaxWindow(bundle, "Recipient", w); st != noErr) return st;
    initializeRecipientDialog(bundle, *w, "Add Fax Recipient Dialog Title");
    return RunModalDialogWindow(*w, [&](FourCC command) {
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, "How_to/m_ht_Manage_Fax_Recipients.htm", nullptr);
            return DialogStep::Handled;
        }
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        // Each OK starts with a fresh recipient, so a refused attempt leaves nothing behind for
        // the next one.
        FaxRecipientRef recipient = MakeFaxRecipient();
        if (!SyncDialogToFaxRecipient(bundle, *w, *recipient)) return DialogStep::Handled;
        // Asked before AddRecipient, so a full list gives its notice without a duplicate question
        // first.
        if (!roomFor(bundle, list, 1)) return DialogStep::Handled;
        if (!AddRecipient(list, recipient.get())) return DialogStep::Handled;
        // Saving comes after adding, so a recipient declined as a duplicate never reaches the
        // address book.
        if (!commitOrUndo(bundle, list, recipient.get(), *w)) {
            list.remove(recipient.get());
            return DialogStep::Handled;
        }
        return DialogStep::CloseOK;
    });
}

std::int32_t RunModalEditFaxRecipientDialog(const Bundle* bundle, FaxRecipientList& list, FaxRecipient* recipient) {
    if (!recipient) return paramErr;
    FaxRecipientRef held(recipient);  // it leaves the list and comes back while the dialog runs
    ui::Window* w = nullptr;
    if (OSStatus st = OpenFaxWindow(bundle, "Recipient", w); st != noErr) return st;
    initializeRecipientDialog(bundle, *w, "Fax Recipient Dialog Title");
    auto show = [&](std::int32_t id, const FaxField& value) {
        if (ui::Control* c = control(*w, id)) c->setText(value ? *value : std::string());
    };
    // First and last name are edited as one display name in a single field.
    if (ui::Control* c = control(*w, kNameField)) c->setText(DisplayNameFromRecipient(recipient));
    show(kFaxField, recipient->faxNumber());
    show(kOrganizationField, recipient->organization());
    show(kPhoneField, recipient->phoneNumber());
    show(kEmailField, recipient->emailAddress());
    show(kMailboxField, recipient->mailbox());
    // The place is taken once, before the dialog runs. It stays good over several OKs because a
    // refused edit goes back to the same place.
    long index = -1;
    for (long i = 0; i < list.count(); ++i)
        if (list.recipientAtIndex(i) == recipient) index = i;
    return RunModalDialogWindow(*w, [&](FourCC command) {
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, "How_to/m_ht_Manage_Fax_Recipients.htm", nullptr);
            return DialogStep::Handled;
        }
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        // Copied before the fields are read, as the sync overwrites the recipient in place.
        const FaxRecipient before(*recipient);
        if (!SyncDialogToFaxRecipient(bundle, *w, *recipient)) return DialogStep::Handled;
        // The first name now holds the whole name; a last name left over would no longer match
        // what was typed.
        recipient->setLastName(nullptr);
        // Out and in again, so that the duplicate question compares it with all the others.
        list.remove(recipient);
        // No room check is needed: a full list goes from 1000 to 999 and back. AddRecipient
        // appends, so editing B in A, B, C gives A, C, B when accepted; when refused, B returns to
        // index 1.
        if (AddRecipient(list, recipient) && commitOrUndo(bundle, list, recipient, *w)) return DialogStep::CloseOK;
        // Declined or not saved: the old values, back at the old place.
        list.remove(recipient);
        *recipient = before;
        // Appending is the fallback when the old place is not accepted, so the recipient is not
        // lost from the list.
        if (!list.insertAtIndex(recipient, index)) list.append(recipient);
        return DialogStep::Handled;
    });
}

std::int32_t RunModalSaveGroupDialog(const Bundle* bundle, FaxRecipientList& list) {
    ui::Window* w = nullptr;
    if (OSStatus st = OpenFaxWindow(bundle, "Group", w); st != noErr) return st;
    w->setTitle(FaxText(bundle, "Save To Address Book"));
    setTitles(bundle, *w,
              {{kGroupLabel, "Group Name:"}, {kGroupRequired, "(Required)"}, {kMembersLabel, "Members:"},
               {kOK, "Save"}, {kCancel, "Cancel Command"}});
    RefuseControlCharacters(control(*w, kGroupName));
    // Filled once, since nothing in this dialog changes the list.
    ShowRecipientsInBrowser(dynamic_cast<ui::DataBrowser*>(control(*w, kMembers)), &list);
    w->setFocus(control(*w, kGroupName));
    return RunModalDialogWindow(*w, [&](FourCC command) {
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, "Paper_Output/Job_Type/Fax/Fax_Recipients/idh_add_to_apple_address_book.htm", nullptr);
            return DialogStep::Handled;
        }
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        // With no members, OK does nothing and the dialog stays open without a notice.
        if (list.count() == 0) return DialogStep::Handled;
        ui::Control* name = control(*w, kGroupName);
        const std::string text = name ? name->text() : std::string();
        if (text.empty()) {
            notice(bundle, "Required Field Header", FaxText(bundle, "Group Name Required Message"));
            return DialogStep::Handled;
        }
        // A failed save keeps the dialog open with the typed name, so the person can try again or
        // cancel.
        if (!list.saveAsABGroupWithName(text)) {
            notice(bundle, "Address Book Error Header", FaxText(bundle, "Address Book Not Saved Message"));
            return DialogStep::Handled;
        }
        return DialogStep::CloseOK;
    });
}

}  // namespace ard
