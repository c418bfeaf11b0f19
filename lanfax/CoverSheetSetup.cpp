/*
 * Runs the modal setup of a fax cover sheet: sender and recipient details, an optional image from
 * a store, the paper size and a live preview. One context on the stack of the running call holds a
 * working copy of the options, the image list and the selection, and the helpers share it.
 * Commands from the window go through a single dispatcher that changes the context and then
 * redraws the menu marks and the preview. Control contents are written to the working copy on OK,
 * and the caller's dictionary is replaced from that copy after the dialog has closed with OK.
 */
#include "lanfax/CoverSheetSetup.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/ModalDialog.h"
#include "common/ticket/SettingMaps.h"
#include "lanfax/FaxCover.h"
#include "lanfax/LANFaxSetup.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "watermark/WatermarkEditor.h"
#include "watermark/WatermarkStore.h"

namespace ard {

namespace ab = addressbook;

namespace {

enum : std::int32_t {
    kOK = 1, kCancel = 2,
    kRecipientLabel = 1001, kRecipientPopup = 1002, kCustomText = 1003,
    kSenderLabel = 1011, kSenderPopup = 1012,
    kSenderName = 1014, kSenderFax = 1016, kSenderOrganization = 1018, kSenderPhone = 1020, kSenderEmail = 1022,
    kImageLabel = 1031, kImagePopup = 1032, kPreview = 1040,
};
// Label and field pairs of the sender section, with the option each field holds.
struct SenderRow {
    // The label and field numbers belong to one window, and the option is the dictionary key that
    // the field is filled from and written back to.
    std::int32_t label, field;
    const char* labelKey;
    const char* option;
};
// Filling, dimming, storing and removing the sender details all loop over this table, so a row
// added here takes part in each of them. The preview and the typing handlers name their fields
// themselves and need a separate change.
constexpr SenderRow kSenderRows[] = {
    {1013, kSenderName, "Name:", kFaxSenderNameProperty},
    {1015, kSenderFax, "Fax Number:", kFaxSenderFaxNumberProperty},
    {1017, kSenderOrganization, "Organization:", kFaxSenderOrganizationProperty},
    {1019, kSenderPhone, "Telephone Number:", kFaxSenderPhoneNumberProperty},
    {1021, kSenderEmail, "E-mail Address:", kFaxSenderEmailAddressProperty},
};
// Image menu values of CoverSheetImageMap.
constexpr std::int32_t kNoImage = 1, kSizeItem = -6, kSeparatorItem = -5;
// These numbers are stored unchanged under kFaxCoverSizeProperty, so changing them would alter the
// meaning of saved options.
constexpr std::int32_t kLetter = 1, kA4 = 2;

// State of one open dialog. The recipients pointer is borrowed from the caller, and the selection
// is a menu position, not an index into the image names: the two are linked by the value of the
// menu item.
struct _CoverSheetContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    const FaxRecipientList* recipients = nullptr;
    DictionaryRef options;
    std::string notes;
    std::int32_t size = kLetter;
    std::vector<std::string> images;  // names of the fax cover image store, in menu order
    std::int32_t selected = kNoImage;  // the selected menu item: 1 none, from 2 an image
    WatermarkData image;               // the selected image's record
    FaxCoverPreview preview;

    // Yields null when the window has no such control, so callers test the result before using it.
    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }
    std::string text(std::int32_t n) const {
        ui::Control* c = control(n);
        return c ? c->text() : std::string();
    }
    // The raw pointer is owned by the pop-up, so it is fetched when needed instead of being kept
    // in the context.
    ui::Menu* imageMenu() const {
        ui::Control* popup = control(kImagePopup);
        return popup && popup->menu() ? popup->menu().get() : nullptr;
    }
};

// The process's open setup, for the image menu's builder.
_CoverSheetContext* gCoverSheetContext = nullptr;

// A missing key gives the caller's default; a stored 64-bit number is cut down to 32 bits by the
// cast, without a range check.
std::int32_t optionInt(const DictionaryRef& o, const char* key, std::int32_t absent) {
    auto n = o->getInt64(key);
    return n ? std::int32_t(*n) : absent;
}

// The image the selected menu item stands for, by its list index; none outside the list.
const std::string* selectedImageName(const _CoverSheetContext& ctx) {
    ui::Menu* menu = ctx.imageMenu();
    const ui::MenuItem* item = menu ? menu->item(ctx.selected) : nullptr;
    // The command separates images from the fixed items of the same menu, whose values are not
    // list indexes. Without this test, a fixed item with a small value could be taken for an
    // image.
    if (ctx.selected < 2 || !item || item->command != FourCC("TWmW")) return nullptr;
    if (item->value < 0 || std::size_t(item->value) >= ctx.images.size()) return nullptr;
    // The pointer leads into the image list and becomes invalid as soon as reloadImages clears it.
    return &ctx.images[std::size_t(item->value)];
}

// Fills the pop-up with the fixed items first, then adds the images and the size submenu. Each
// image item carries its index in ctx.images as its value, so this has to run again after every
// reload of that list.
void buildImageMenu(_CoverSheetContext& ctx) {
    ui::Control* popup = ctx.control(kImagePopup);
    if (!popup) return;
    PopulatePopupButtonFromMap(ctx.bundle, popup, CoverSheetImageMap, kJobLevel, FourCC());
    ui::Menu* menu = ctx.imageMenu();
    if (!menu) return;
    // The images go between "no image" and the separator.
    const int separator = menu->findByValue(kSeparatorItem);
    for (std::size_t i = 0; i < ctx.images.size(); ++i) {
        ui::MenuItem item;
        item.title = ctx.images[i];
        item.command = FourCC("TWmW");
        item.value = std::int32_t(i);
        // The position names the item to insert after. With the separator at item 2, image 0 goes
        // after item 1 and becomes item 2, image 1 goes after item 2 and becomes item 3, and the
        // separator moves down each time.
        menu->insert(item, separator - 1 + int(i));
    }
    auto sizes = ui::Menu::create();
    PopulateMenuFromMap(ctx.bundle, *sizes, FaxCoverSizeMap, kJobLevel, FourCC());
    menu->setItemSubmenu(menu->findByValue(kSizeItem), sizes);
    // The control's range must cover the inserted items too, or the position of a later image
    // could not be set as its value.
    popup->setMaximum(menu->count());
}

// Brings the menu in line with the context: Edit and Delete need a selected image, and one paper
// size carries the check mark.
void markImageMenu(_CoverSheetContext& ctx) {
    ui::Menu* menu = ctx.imageMenu();
    if (!menu) return;
    for (FourCC c : {FourCC("LFie"), FourCC("LFid")}) menu->setItemEnabled(menu->findByCommand(c), ctx.selected >= 2);
    if (const ui::MenuItem* size = menu->item(menu->findByValue(kSizeItem)); size && size->submenu) {
        size->submenu->setItemChecked(size->submenu->findByCommand(FourCC("FwmL")), ctx.size == kLetter);
        size->submenu->setItemChecked(size->submenu->findByCommand(FourCC("FwmA")), ctx.size == kA4);
    }
    // Size, New, Edit and Delete are items of the same pop-up, so choosing one moves the pop-up
    // off the image. Setting the value again returns it to the item the context regards as
    // selected.
    if (ui::Control* popup = ctx.control(kImagePopup)) popup->setValue(ctx.selected);
}

void loadSelectedImage(_CoverSheetContext& ctx) {
    // Cleared before loading, so that no image, or one that cannot be read, does not leave the
    // previous record behind.
    ctx.image.clear();
    if (const std::string* name = selectedImageName(ctx)) loadWatermarkData(kFaxImageStoreFile, *name, ctx.image);
}

// Builds the parts from the controls and not from the options, so that typed text shows before
// anything is stored. Parts left unset stand for sections the person has hidden.
void UpdateCoverPreview(_CoverSheetContext& ctx) {
    FaxCoverParts parts;
    const Bundle* b = ctx.bundle;
    if (GetPopupButtonTicketValue(ctx.control(kSenderPopup)) == 1) {
        auto field = [&](std::int32_t id) -> FaxField {
            std::string t = ctx.text(id);
            // An empty field is passed as null, which tells CreateLANFaxSenderInformation that the
            // detail is absent.
            return t.empty() ? nullptr : std::make_shared<const std::string>(t);
        };
        auto label = [&](const char* key) { return std::make_shared<const std::string>(FaxText(b, key)); };
        parts.fromLabel = FaxText(b, "From Label");
        parts.senderText = CreateLANFaxSenderInformation(field(kSenderName), field(kSenderOrganization),
                                                         field(kSenderEmail), label("Phone Label"), field(kSenderPhone),
                                                         label("Fax Label"), field(kSenderFax));
    }
    // The pop-up's values are 1 for the names in the recipient list, 2 for no recipient
    // information and 3 for the custom text; 2 matches neither branch and leaves the section
    // unset.
    const std::int32_t recipients = GetPopupButtonTicketValue(ctx.control(kRecipientPopup));
    if (recipients == 1) {
        std::string names;
        for (long i = 0; i < ctx.recipients->count(); ++i)
            names += (i ? ", " : "") + DisplayNameFromRecipient(ctx.recipients->recipientAtIndex(i));
        parts.toLabel = FaxText(b, "To Label");
        parts.recipientsText = names;
    } else if (recipients == 3) {
        parts.toLabel = FaxText(b, "To Label");
        parts.recipientsText = ctx.text(kCustomText);
    }
    if (!ctx.notes.empty()) {
        parts.notesLabel = FaxText(b, "Notes Label");
        parts.notes = ctx.notes;
    }
    // The preview borrows the record in the context, which outlives the drawing below.
    if (ctx.selected >= 2) parts.image = &ctx.image;
    const bool letter = ctx.size == kLetter;
    ctx.preview.render(letter ? kLetterWidth : kA4Width, letter ? kLetterHeight : kA4Height, parts);
    ctx.preview.drawInto(ctx.control(kPreview));
}

// Hidden sender information stays in its fields, dimmed, so that showing it again shows
// what was there; only OK with the information hidden drops it from the options. Shown
// without a stored name or organization, the person's own card fills the options and the
// fields still empty.
void UpdateSenderSummary(_CoverSheetContext& ctx) {
    const bool show = GetPopupButtonTicketValue(ctx.control(kSenderPopup)) == 1;
    // What counts is whether the keys exist, not what they hold. An OK with empty name and
    // organization fields stores empty strings, and those keep the card from being used the next
    // time. The test must come before the copy, which may itself create the keys.
    const bool fromCard =
        show && !ctx.options->get(kFaxSenderNameProperty) && !ctx.options->get(kFaxSenderOrganizationProperty);
    if (fromCard) CopySenderInformationFromPhonebook(ctx.options);
    for (const auto& row : kSenderRows) {
        if (ui::Control* label = ctx.control(row.label)) label->setEnabled(show);
        ui::Control* field = ctx.control(row.field);
        if (!field) continue;
        field->setEnabled(show);
        // The copy may have replaced a stored phone number or address in the options, but a field
        // that already has text keeps it, and OK writes the field's text back.
        if (const std::string* stored = ctx.options->getString(row.option); fromCard && stored && field->text().empty())
            field->setText(*stored);
    }
}

// Sets the controls and the selection from the working options. The image list and its menu must
// already be built, because the stored image name is looked up in them.
void fillFromOptions(_CoverSheetContext& ctx) {
    const DictionaryRef& o = ctx.options;
    const Value* showSender = o->get(kFaxCoverShowSenderProperty);
    // Only an explicit false hides the sender; a missing key or a value that is not a boolean
    // shows it.
    const bool sender = !(showSender && showSender->boolean() == std::optional<bool>(false));
    SetPopupButtonToTicketValue(ctx.control(kSenderPopup), sender ? 1 : 2);
    const std::int32_t stored = optionInt(o, kFaxCoverShowRecipientsProperty, 2);
    // Stored numbers and pop-up values differ: stored 1 (hidden) becomes 2, stored 3 (custom text)
    // stays 3, and 2 or anything else becomes 1 (the list). SyncFromUI holds the reverse mapping,
    // so the two must be changed together.
    const std::int32_t shown = stored == 3 ? 3 : stored == 1 ? 2 : 1;
    SetPopupButtonToTicketValue(ctx.control(kRecipientPopup), shown);
    if (ui::Control* c = ctx.control(kCustomText)) {
        const std::string* custom = o->getString(kFaxCoverCustomRecipientTextProperty);
        c->setText(custom ? *custom : std::string());
        c->setEnabled(shown == 3);
    }
    ctx.selected = kNoImage;
    const Value* showImage = o->get(kFaxCoverShowWatermarkProperty);
    const std::string* name = o->getString(kFaxCoverWatermarkNameProperty);
    if (showImage && showImage->boolean() == std::optional<bool>(true) && name)
        for (std::size_t i = 0; i < ctx.images.size(); ++i)
            if (ctx.images[i] == *name) {
                if (ui::Menu* menu = ctx.imageMenu()) ctx.selected = menu->findByValue(std::int32_t(i));
                break;
            }
    // A stored size other than Letter is A4.
    ctx.size = optionInt(o, kFaxCoverSizeProperty, kLetter) == kLetter ? kLetter : kA4;
    for (const auto& row : kSenderRows)
        if (ui::Control* field = ctx.control(row.field)) {
            const std::string* stored = o->getString(row.option);
            field->setText(stored ? *stored : std::string());
        }
    // Comes after the fields are set, because it fills from the card just those that are still
    // empty.
    UpdateSenderSummary(ctx);
}

// Writes the controls into the working copy, and removes the keys of hidden sections so that old
// details do not stay in the job's options.
void SyncFromUI(_CoverSheetContext& ctx) {
    const DictionaryRef& o = ctx.options;
    const Bundle* b = ctx.bundle;
    if (GetPopupButtonTicketValue(ctx.control(kSenderPopup)) == 1) {
        o->set(kFaxCoverShowSenderProperty, true);
        o->set(kFaxCoverLocalizedFromLabel, FaxText(b, "From Label"));
        o->set(kFaxCoverLocalizedPhoneLabel, FaxText(b, "Phone Label"));
        o->set(kFaxCoverLocalizedFaxLabel, FaxText(b, "Fax Label"));
        for (const auto& row : kSenderRows) o->set(row.option, ctx.text(row.field));
    } else {
        o->set(kFaxCoverShowSenderProperty, false);
        for (const auto& row : kSenderRows) o->remove(row.option);
        for (const char* key : {kFaxCoverLocalizedFromLabel, kFaxCoverLocalizedPhoneLabel, kFaxCoverLocalizedFaxLabel})
            o->remove(key);
    }
    const std::int32_t recipients = GetPopupButtonTicketValue(ctx.control(kRecipientPopup));
    if (recipients == 2) {
        o->set(kFaxCoverShowRecipientsProperty, Value::int32(1));
        o->remove(kFaxCoverLocalizedToLabel);
    } else {
        o->set(kFaxCoverLocalizedToLabel, FaxText(b, "To Label"));
        o->set(kFaxCoverShowRecipientsProperty, Value::int32(recipients == 3 ? 3 : 2));
        // The custom text is written just for this choice. With another choice, text stored
        // earlier stays in the options and fills the field when the dialog next opens.
        if (recipients == 3) o->set(kFaxCoverCustomRecipientTextProperty, ctx.text(kCustomText));
    }
    const std::string* name = selectedImageName(ctx);
    // The flag and the name are derived from the same lookup, so an image is marked as shown
    // exactly when a name is stored with it.
    o->set(kFaxCoverShowWatermarkProperty, name != nullptr);
    if (name) o->set(kFaxCoverWatermarkNameProperty, *name);
    else o->remove(kFaxCoverWatermarkNameProperty);
    o->set(kFaxCoverSizeProperty, Value::int32(ctx.size));
}

// The list is emptied first, so a store that cannot be read gives no images instead of stale ones;
// entries that are not strings are skipped. Callers rebuild the menu afterwards, since its items
// hold indexes into this list.
void reloadImages(_CoverSheetContext& ctx) {
    ctx.images.clear();
    ArrayRef list;
    if (loadWatermarkList(kFaxImageStoreFile, nullptr, &list) && list)
        for (const auto& v : *list)
            if (const std::string* s = v.string()) ctx.images.push_back(*s);
}

void storeFailure(const _CoverSheetContext& ctx, const SharedFileResult& result) {
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = FaxText(ctx.bundle, "Cover Sheet Not Saved Header");
    alert.message = WatermarkStoreFailureText(ctx.bundle, result);
    alert.buttons = {FaxText(ctx.bundle, "OK Command")};
    ui::Application::shared().alert(alert);
}

// The editor's OK check: a name, and one no other cover image has.
WatermarkOKCheck nameCheck(const _CoverSheetContext& ctx, const std::string& own) {
    // The returned check refers to the context and must not outlive it, while the image's own name
    // is copied. It gives the key of a message to refuse the record, or null to accept it. Keeping
    // the own name passes, so an image can be edited without renaming it.
    return [&ctx, own](const WatermarkData& record) -> const char* {
        const std::string name = record.name();
        if (name.empty()) return "WatermarkNameMissing";
        if (name != own && std::find(ctx.images.begin(), ctx.images.end(), name) != ctx.images.end())
            return "WatermarkNameTaken";
        return nullptr;
    };
}

// New and Edit: the editor on a copy, then one locked store step; the menu is rebuilt
// from the store, the image selected by its name.
void editImage(_CoverSheetContext& ctx, bool isNew) {
    WatermarkData record;
    std::string oldName;
    if (!isNew) {
        if (ctx.selected < 2) return;
        record = ctx.image;
        oldName = record.name();
    }
    // The paper follows the size chosen in the dialog, for an existing image as well as a new one.
    record.paperWidth = ctx.size == kLetter ? kLetterWidth : kA4Width;
    record.paperHeight = ctx.size == kLetter ? kLetterHeight : kA4Height;
    // Starts as cancelled, so an editor that returns without setting a result changes nothing.
    std::int32_t result = 2;
    RunModalWatermarkEditorDialog(ctx.bundle, record, ctx.window, "Image Editor Title", &result, nameCheck(ctx, oldName));
    if (result != 1) return;
    // The old name is empty for a new image. When storing fails, the list, the menu and the
    // selection stay as they were.
    if (auto r = storeWatermarkUnderName(kFaxImageStoreFile, record, oldName); !r) {
        storeFailure(ctx, r);
        return;
    }
    reloadImages(ctx);
    buildImageMenu(ctx);
    ctx.selected = kNoImage;
    for (std::size_t i = 0; i < ctx.images.size(); ++i)
        if (ctx.images[i] == record.name())
            if (ui::Menu* menu = ctx.imageMenu()) ctx.selected = menu->findByValue(std::int32_t(i));
    loadSelectedImage(ctx);
}

void deleteImage(_CoverSheetContext& ctx) {
    const std::string* selected = selectedImageName(ctx);
    if (!selected) return;
    // Copied because the pointer leads into the image list, which is reloaded further down.
    const std::string name = *selected;
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = FaxText(ctx.bundle, "Delete Cover Sheet Header");
    const FormatArg args[] = {FormatArg(name)};
    alert.message = FormatWithArguments(FaxText(ctx.bundle, "Delete Cover Sheet Message"), args);
    alert.buttons = {FaxText(ctx.bundle, "Yes Command"), FaxText(ctx.bundle, "No Command")};
    alert.cancelButton = 1;
    // Answers are indexes into the buttons: 0 is Yes and 1 is No, which also serves as cancel.
    if (ui::Application::shared().alert(alert) != 0) return;
    // By name, in one locked step, so another image at the same place is never hit.
    if (auto r = removeWatermarkData(kFaxImageStoreFile, name); !r) storeFailure(ctx, r);
    // Done after a failure too, so the menu shows what the store really holds; the selection
    // returns to no image in both cases.
    reloadImages(ctx);
    buildImageMenu(ctx);
    ctx.selected = kNoImage;
    ctx.image.clear();
}

// Handles one command of the window. Branches that change something fall through to the refresh at
// the end, while help and OK return early. Other codes, cancel among them, are reported as not
// handled and left to the modal loop.
DialogStep CoverSheetCommand(_CoverSheetContext& ctx, FourCC command) {
    // A field that the person's choice enables takes the keyboard, ready for typing.
    auto focus = [&](std::int32_t id) {
        if (ui::Control* c = ctx.control(id); c && c->window()) c->window()->setFocus(c);
    };
    if (command == FourCC("LFri")) {
        const bool custom = GetPopupButtonTicketValue(ctx.control(kRecipientPopup)) == 3;
        if (ui::Control* c = ctx.control(kCustomText)) c->setEnabled(custom);
        if (custom) focus(kCustomText);
    } else if (command == FourCC("LFsi")) {
        UpdateSenderSummary(ctx);
        if (GetPopupButtonTicketValue(ctx.control(kSenderPopup)) == 1) focus(kSenderName);
    } else if (command == FourCC("TWmX")) {
        ctx.selected = kNoImage;
        ctx.image.clear();
    } else if (command == FourCC("TWmW")) {
        // The pop-up has selected the chosen item before its command arrives.
        if (ui::Control* popup = ctx.control(kImagePopup); popup && popup->value() >= 2) ctx.selected = popup->value();
        loadSelectedImage(ctx);
    } else if (command == FourCC("FwmL") || command == FourCC("FwmA")) {
        ctx.size = command == FourCC("FwmL") ? kLetter : kA4;
    } else if (command == FourCC("LFin") || command == FourCC("LFie")) {
        editImage(ctx, command == FourCC("LFin"));
    } else if (command == FourCC("LFid")) {
        deleteImage(ctx);
    } else if (command == FourCC("Thlp")) {
        DisplayHelp(ctx.bundle, "Paper_Output/Job_Type/Fax/M_Cover_Sheet_Setup.htm", nullptr);
        return DialogStep::Handled;
    } else if (command == FourCC("ok  ")) {
        // The controls are read here, while the window is still open; after closing, only the
        // working copy is used.
        SyncFromUI(ctx);
        return DialogStep::CloseOK;
    } else {
        return DialogStep::NotHandled;
    }
    markImageMenu(ctx);
    UpdateCoverPreview(ctx);
    return DialogStep::Handled;
}

}  // namespace

// Copies the details of the person's own card into the options, overwriting those it finds and
// leaving the others alone. Without an address book, an own card or a dictionary it does nothing.
void CopySenderInformationFromPhonebook(const DictionaryRef& options) {
    auto book = ab::ABGetSharedAddressBook();
    ab::ABRecordRef me = book ? book->me() : nullptr;
    if (!me || !options) return;
    const std::string* first = me->stringValue(ab::kABFirstNameProperty);
    const std::string* last = me->stringValue(ab::kABLastNameProperty);
    std::string name = first ? *first : std::string();
    // The space is added only between two names: "Ann" and "Lee" give "Ann Lee", and a last name
    // alone gives "Lee" without a leading blank.
    if (last && !last->empty()) name += (name.empty() ? "" : " ") + *last;
    if (!name.empty()) options->set(kFaxSenderNameProperty, name);
    if (const std::string* org = me->stringValue(ab::kABOrganizationProperty)) options->set(kFaxSenderOrganizationProperty, *org);
    if (const ab::ABMultiValue* phones = me->multiValue(ab::kABPhoneProperty))
        if (const auto* p = phones->primary()) options->set(kFaxSenderPhoneNumberProperty, p->value);
    if (const ab::ABMultiValue* emails = me->multiValue(ab::kABEmailProperty))
        if (const auto* e = emails->primary()) options->set(kFaxSenderEmailAddressProperty, e->value);
}

// Returns 1 for OK, another dialog result when the person leaves it otherwise, or an error status
// when the options are null or the window cannot be opened. The selected image is a menu position
// passed in and out, and it is written back just on OK.
std::int32_t RunModalCoverSheetSetupDialog(const Bundle* bundle, const FaxRecipientList& recipients,
                                           const DictionaryRef& options, const std::string& notes,
                                           std::int32_t& selectedImage) {
    if (!options) return paramErr;
    _CoverSheetContext ctx;
    if (OSStatus st = OpenFaxWindow(bundle, "Cover", ctx.window); st != noErr) return st;
    ctx.bundle = bundle;
    ctx.recipients = &recipients;
    // The dialog works on a copy; the caller's dictionary changes only on OK.
    ctx.options = std::make_shared<Dictionary>(*options);
    ctx.notes = notes;
    ctx.window->setTitle(FaxText(bundle, "Cover Sheet"));
    const std::pair<std::int32_t, const char*> titles[] = {
        {kRecipientLabel, "Recipient's Information:"}, {kSenderLabel, "Sender's Information:"},
        {kImageLabel, "Cover Sheet Image:"},          {kOK, "OK Command"},
        {kCancel, "Cancel Command"}};
    for (const auto& [id, key] : titles)
        if (ui::Control* c = ctx.control(id)) {
            c->setTitle(FaxText(bundle, key));
            // Static texts display their text and not their title, so they need both set.
            if (c->kind() == ui::ControlKind::StaticText) c->setText(FaxText(bundle, key));
        }
    for (const auto& row : kSenderRows) {
        if (ui::Control* c = ctx.control(row.label)) c->setText(FaxText(bundle, row.labelKey));
        RefuseControlCharacters(ctx.control(row.field));
    }
    RefuseControlCharacters(ctx.control(kCustomText));
    InitializeFaxPictures(*ctx.window, {{1000, "LANFax_RecipientInfo.gif"}, {1010, "LANFax_SenderInfo.gif"},
                                        {1030, "LANFax_CoverImage.gif"}});
    PopulatePopupButtonFromMap(bundle, ctx.control(kRecipientPopup), CoverSheetRecipientMap, kJobLevel, FourCC("LFri"));
    PopulatePopupButtonFromMap(bundle, ctx.control(kSenderPopup), CoverSheetSenderMap, kJobLevel, FourCC("LFsi"));
    // The order matters: the names feed the menu, the menu is searched when the options are
    // applied, and the record is loaded once the selection is settled.
    reloadImages(ctx);
    buildImageMenu(ctx);
    fillFromOptions(ctx);
    // A position from the caller takes precedence over the image named in the options; 0 and 1
    // leave that choice in place.
    if (selectedImage > 1) ctx.selected = selectedImage;
    loadSelectedImage(ctx);
    // The store may have shrunk since the position was saved. If it is 5 and the menu now has a
    // fixed item there, no name is found and the selection falls back to no image.
    if (!selectedImageName(ctx)) ctx.selected = kNoImage;
    markImageMenu(ctx);
    UpdateCoverPreview(ctx);

    // The context lives on this call's stack, so the earlier pointer is kept and put back before
    // returning.
    _CoverSheetContext* outer = gCoverSheetContext;
    gCoverSheetContext = &ctx;
    std::vector<ui::EventHandlerRef> typing;
    for (std::int32_t id : {kCustomText, kSenderName, kSenderFax, kSenderOrganization, kSenderPhone, kSenderEmail})
        if (ui::Control* c = ctx.control(id))
            typing.push_back(c->installHandler({ui::kEventTextDidChange}, [&ctx](ui::Event&) {
                UpdateCoverPreview(ctx);
                return eventNotHandledErr;
            }));
    const std::int32_t result = RunModalDialogWindow(
        *ctx.window, [&](FourCC command) { return CoverSheetCommand(ctx, command); }, [&] { typing.clear(); });
    gCoverSheetContext = outer;
    if (result == 1) {
        // Emptied first, so that keys removed in the dialog disappear from the caller's dictionary
        // too. The same dictionary object is refilled, so others who hold it see the new options.
        options->clear();
        for (const auto& [key, value] : *ctx.options) options->set(key, value);
        selectedImage = ctx.selected;
    }
    return result;
}

}  // namespace ard
