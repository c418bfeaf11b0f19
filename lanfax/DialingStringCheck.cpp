/*
 * Checks dialing lengths and, when some are too long, runs a modal alert in which the recipients
 * concerned can be edited or removed. One context object, shared by the helpers and event
 * handlers, holds the job's list, the offending recipients and a second list that feeds the rows
 * on screen. An edit or removal goes to the job's list first, then rebuild finds the offenders
 * again, and updateButtons follows because it reads what rebuild computed. The caller's prefix and
 * credit-card settings are written back as the dialog closes.
 */
#include "lanfax/DialingStringCheck.h"

#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/ModalDialog.h"
#include "lanfax/LANFaxSetup.h"
#include "lanfax/RecipientDialogs.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Window.h"

namespace ard {

namespace {

// Numbers of the window's controls. control() pairs them with the TPDE signature, so they have to
// agree with the window that is loaded.
enum : std::int32_t {
    kOK = 1, kDescription = 1000, kList = 1001, kEditButton = 1002, kRemoveButton = 1003, kRemoveAllButton = 1004,
    kListLabel = 1005, kIcon = 1006, kOptionsLabel = 1007, kPrefixBox = 1008, kPrefixField = 1009,
    kCardBox = 1010, kCardField = 1011,
};
const FourCC kCmdPrefix{"LFdp"}, kCmdCard{"LFcc"}, kCmdEdit{"LFed"}, kCmdRemove{"LFrm"}, kCmdRemoveAll{"LFra"};

// State of one run of the alert. The lengths are those passed in by the caller and stay fixed, so
// text typed into the alert's fields does not change which recipients are listed.
struct _MaxCharactersContext {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    ui::DataBrowser* list = nullptr;
    FaxRecipientList* recipients = nullptr;
    std::size_t prefixLength = 0, cardLength = 0;
    // Plain pointers that own nothing. They are good only until the job's list changes, which is
    // why rebuild follows each change.
    std::vector<FaxRecipient*> offending;
    // The offending recipients as a list of their own, for the list control's rows.
    FaxRecipientList shown;

    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }
};

// Searches the whole job list again instead of patching rows, so an edited recipient that now fits
// drops out and one that is still too long stays. Row n on screen is item n - 1 of shown.
void rebuild(_MaxCharactersContext& ctx) {
    ctx.offending = FindMaxCharacters(*ctx.recipients, ctx.prefixLength, ctx.cardLength);
    ctx.shown.removeAll();
    for (FaxRecipient* r : ctx.offending) ctx.shown.append(r);
    // Row ids are positions, so a selection kept across the rebuild could point at other
    // recipients.
    if (ctx.list) ctx.list->setSelection({});
    ShowRecipientsInBrowser(ctx.list, &ctx.shown);
}

// Edit needs exactly one selected row and Remove at least one, while Remove All depends on the
// offenders and not on the selection.
void updateButtons(_MaxCharactersContext& ctx) {
    const std::size_t selected = ctx.list ? ctx.list->selection().size() : 0;
    if (auto* c = ctx.control(kEditButton)) c->setEnabled(selected == 1);
    if (auto* c = ctx.control(kRemoveButton)) c->setEnabled(selected >= 1);
    if (auto* c = ctx.control(kRemoveAllButton)) c->setEnabled(!ctx.offending.empty());
}

// recipient may be null when a row has no match in shown: item 0, for example, gives index -1.
// Nothing happens then.
void edit(_MaxCharactersContext& ctx, FaxRecipient* recipient) {
    if (!recipient) return;
    FaxRecipientRef held(recipient);  // the edit takes it out of the list and adds it again
    RunModalEditFaxRecipientDialog(ctx.bundle, *ctx.recipients, recipient);
    rebuild(ctx);
    updateButtons(ctx);
}

// Removes the rows selected in the alert's list from the job's recipients.
void removeSelected(_MaxCharactersContext& ctx) {
    if (!ctx.list) return;
    // The alert's rows are positions in the offending list: select the same recipients in
    // a list control over the job's list, so the shared removal (with its question) applies.
    ui::DataBrowser jobRows;
    std::vector<ui::DataBrowserItemID> rows;
    // Row ids count from 1 and list indexes from 0. If the alert's row 2 is the job's fifth
    // recipient, id 2 becomes index 1 in shown, and the match at index 4 becomes id 5 for jobRows.
    for (auto row : ctx.list->selection()) {
        FaxRecipient* r = ctx.shown.recipientAtIndex(long(row) - 1);
        // Matches by pointer, so a different recipient with the same name and number is not
        // selected for removal.
        for (long i = 0; r && i < ctx.recipients->count(); ++i)
            if (ctx.recipients->recipientAtIndex(i) == r) rows.push_back(ui::DataBrowserItemID(i + 1));
    }
    // The temporary control is never shown. It needs its rows before the ids gathered above can be
    // selected in it.
    jobRows.setMultipleSelection(true);
    ShowRecipientsInBrowser(&jobRows, ctx.recipients);
    jobRows.setSelection(rows);
    RemoveSelectedRecipients(&jobRows, *ctx.recipients, ctx.bundle);
    // Runs even when the removal was declined; the rows then come out the same, but the selection
    // is gone.
    rebuild(ctx);
    updateButtons(ctx);
}

}  // namespace

std::vector<FaxRecipient*> FindMaxCharacters(const FaxRecipientList& list, std::size_t prefixLength,
                                             std::size_t creditCardLength) {
    std::vector<FaxRecipient*> out;
    for (long i = 0; i < list.count(); ++i) {
        FaxRecipient* r = list.recipientAtIndex(i);
        // Only characters of the dialing alphabet count, so other punctuation in a number does not
        // use up the limit. A recipient without a number counts as 0. With a prefix of 4 and a
        // card of 16, a string of 30 gives exactly 50 and passes, while 31 is listed.
        const std::size_t length = r->faxNumber() ? CopyDialingStringFromFaxNumber(*r->faxNumber()).size() : 0;
        if (length + prefixLength + creditCardLength > kMaxDialingStringLength) out.push_back(r);
    }
    return out;
}

bool ValidateMaxCharacters(const Bundle* bundle, bool& prefixEnabled, std::size_t prefixLength,
                           std::optional<std::string>& prefixText, bool& creditCardEnabled,
                           std::size_t creditCardLength, std::optional<std::string>& creditCardText,
                           FaxRecipientList& recipients) {
    _MaxCharactersContext ctx;
    ctx.bundle = bundle;
    ctx.recipients = &recipients;
    ctx.prefixLength = prefixLength;
    ctx.cardLength = creditCardLength;
    if (FindMaxCharacters(recipients, prefixLength, creditCardLength).empty()) return true;
    // On failure the caller's flags and texts are still untouched.
    if (OpenFaxWindow(bundle, "MaxCharacters", ctx.window) != noErr) return false;
    ctx.list = dynamic_cast<ui::DataBrowser*>(ctx.control(kList));
    if (ctx.list) ctx.list->setMultipleSelection(true);

    // The order is prefix length, card length, limit; the description text has to use its
    // placeholders accordingly.
    const FormatArg args[] = {FormatArg(std::int64_t(prefixLength)), FormatArg(std::int64_t(creditCardLength)),
                              FormatArg(std::int64_t(kMaxDialingStringLength))};
    if (auto* c = ctx.control(kDescription))
        c->setText(FormatWithArguments(FaxText(bundle, "Dialing String Too Long Description"), args));
    const std::pair<std::int32_t, const char*> titles[] = {
        {kListLabel, "Fax Recipients"}, {kOptionsLabel, "Fax Dialing Options:"}, {kPrefixBox, "Dialing Prefix"},
        {kCardBox, "Credit Card"},      {kEditButton, "Edit..."},               {kRemoveButton, "Remove Command"},
        {kRemoveAllButton, "Remove All Command"}, {kOK, "OK Command"}};
    for (const auto& [id, key] : titles)
        if (auto* c = ctx.control(id)) {
            c->setTitle(FaxText(bundle, key));
            // Static text receives the string as its text as well as its title.
            if (c->kind() == ui::ControlKind::StaticText) c->setText(FaxText(bundle, key));
        }
    InitializeFaxPictures(*ctx.window, {{kEditButton, "ButtonGraphic_Edit.icns"},
                                        {kRemoveButton, "ButtonGraphic_Remove.icns"},
                                        {kRemoveAllButton, "ButtonGraphic_RemoveAll.icns"},
                                        {kIcon, "LANFax_DialingAlert.gif"}});

    ui::Control* prefixBox = ctx.control(kPrefixBox);
    ui::Control* prefixField = ctx.control(kPrefixField);
    ui::Control* cardBox = ctx.control(kCardBox);
    ui::Control* cardField = ctx.control(kCardField);
    LimitInputLengthAndCharacters(prefixField, 0, 4, std::string(kDialingAlphabet));
    LimitInputLengthAndCharacters(cardField, 0, 16, "0123456789");
    // The text is filled in even when the box is off, so checking the box brings the earlier text
    // back into use.
    auto fill = [](ui::Control* box, ui::Control* field, bool enabled, const std::optional<std::string>& text) {
        if (box) box->setValue(enabled ? 1 : 0);
        if (field) {
            field->setText(text.value_or(std::string()));
            field->setEnabled(enabled);
        }
    };
    fill(prefixBox, prefixField, prefixEnabled, prefixText);
    fill(cardBox, cardField, creditCardEnabled, creditCardText);
    // The first rebuild fills ctx.offending, which both the button states and the return value
    // depend on.
    rebuild(ctx);
    updateButtons(ctx);

    auto listHandler = ctx.list ? ctx.list->installHandler(
                                      {ui::kEventDataBrowserSelectionSetChanged, ui::kEventDataBrowserItemDoubleClicked},
                                      [&ctx](ui::Event& e) -> OSStatus {
                                          // The double-clicked row is edited whatever else is
                                          // selected.
                                          if (e.type == ui::kEventDataBrowserItemDoubleClicked)
                                              edit(ctx, ctx.shown.recipientAtIndex(long(e.item) - 1));
                                          else
                                              updateButtons(ctx);
                                          return noErr;
                                      })
                                : ui::EventHandlerRef();
    RunModalDialogWindow(
        *ctx.window,
        [&](FourCC command) {
            if (command == kCmdPrefix || command == kCmdCard) {
                ui::Control* box = command == kCmdPrefix ? prefixBox : cardBox;
                ui::Control* field = command == kCmdPrefix ? prefixField : cardField;
                // A missing check box counts as off.
                const bool on = box && box->value() == 1;
                (command == kCmdPrefix ? prefixEnabled : creditCardEnabled) = on;
                if (field) field->setEnabled(on);
                return DialogStep::Handled;
            }
            if (command == kCmdEdit) {
                // The first offending recipient, in list order, that is selected.
                for (long i = 0; ctx.list && i < ctx.shown.count(); ++i)
                    if (ctx.list->isSelected(ui::DataBrowserItemID(i + 1))) {
                        // The search must stop after this call, since the edit rebuilds shown and
                        // the indexes may then mean other recipients.
                        edit(ctx, ctx.shown.recipientAtIndex(i));
                        break;
                    }
                return DialogStep::Handled;
            }
            // Remove All is Remove with each row selected, so it asks the same question and
            // translates rows the same way.
            if (command == kCmdRemoveAll && ctx.list) {
                std::vector<ui::DataBrowserItemID> all(ctx.list->items().begin(), ctx.list->items().end());
                ctx.list->setSelection(all);
                removeSelected(ctx);
                return DialogStep::Handled;
            }
            if (command == kCmdRemove) {
                removeSelected(ctx);
                return DialogStep::Handled;
            }
            // OK is accepted while long numbers remain; the caller learns of them from the return
            // value.
            if (command == FourCC("ok  ")) return DialogStep::CloseOK;
            return DialogStep::NotHandled;
        },
        [&] {
            // The alert's choices, read before its controls go.
            prefixEnabled = prefixBox && prefixBox->value() == 1;
            creditCardEnabled = cardBox && cardBox->value() == 1;
            if (prefixEnabled) prefixText = prefixField ? prefixField->text() : std::string();
            else if (prefixText) prefixText->clear();
            if (creditCardEnabled) creditCardText = cardField ? cardField->text() : std::string();
            else if (creditCardText) creditCardText->clear();
            // The handler refers to ctx, a local of this function, so it must not outlive the
            // dialog.
            listHandler.remove();
        });
    return ctx.offending.empty();
}

}  // namespace ard
