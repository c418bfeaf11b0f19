/*
 * Runs the modal dialog that picks a stock's size, color and type. The caller's stock is copied
 * into a working stock, which the pop-up commands and the reset command change, and the pop-ups
 * are then set again from that copy. The copy goes back to the caller on OK alone, so closing in
 * another way leaves the caller's stock as it was. Menus must be filled before the first showCopy,
 * and the handler data completed before the menu button is initialized.
 */
#include "stock/AdvancedStockSelection.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/ModalDialog.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"
#include "stock/StockMenus.h"
#include "stock/StockSetupDialogs.h"

namespace ard {

namespace {
constexpr const char* kInterfaceFile = "AdvancedStockSelection";
constexpr const char* kHelpPage = "paper_output/paper/db_adv_paper_select_d.htm";
constexpr const char* kInfoIcon = "NamedPaper_Info.icns";
constexpr FourCC kLabelSign{"Tadv"};

// Lives on the stack of RunModalAdvancedStockSelection for the whole run of the dialog. Since
// data.stock points at copy inside the same object, it must not be moved or copied once that
// pointer is set.
struct AdvancedSelection {
    ui::Window* window = nullptr;
    JobContext context = kJobLevel;
    Stock copy;
    _StockMenuCommandEventHandlerData data;
    ui::Control *size = nullptr, *color = nullptr, *type = nullptr;

    // The pop-ups show the copy: after every paper command, whatever the pop-up chose.
    void showCopy() {
        // The size pop-up is disabled at job level, so it is not made to follow the copy there.
        if (context != kJobLevel) SetPopupButtonToTicketValue(size, copy.size());
        SetPopupButtonToTicketValue(color, copy.color());
        SetPopupButtonToTicketValue(type, copy.type());
        if (data.iconControl) data.iconControl->redraw();
    }
};

void fill(ui::Control* popup, OSStatus (*populate)(ui::Menu*, const Bundle*, JobContext), const Bundle* bundle,
          JobContext context) {
    // A control missing from the window, or one without a menu, is passed over. The maximum must
    // follow the item count: with 12 items the control's value may run up to 12.
    if (!popup || !popup->menu()) return;
    populate(popup->menu().get(), bundle, context);
    popup->setMaximum(popup->menu()->count());
}
}  // namespace

OSStatus RunModalAdvancedStockSelection(const Bundle* bundle, DialogMode mode, JobContext context, bool namedPaper,
                                        Stock* stock, std::int32_t* result) {
    if (!bundle || !stock || !result) return paramErr;
    ui::InterfaceFileRef file;
    // A failure here or in createWindow returns with *result untouched, so the caller must check
    // the status first.
    if (OSStatus st = ui::InterfaceFile::open(*bundle, kInterfaceFile, file); st != noErr) return st;
    AdvancedSelection d;
    if (OSStatus st = file->createWindow(namedPaper ? "Office" : "StockLibraryStockSelection", d.window); st != noErr)
        return st;
    d.context = context;
    d.copy = *stock;
    auto find = [&d](std::int32_t n) { return d.window->findControl(ui::ControlID{FourCC("TPDE"), n}); };
    auto label = [&d](std::int32_t n) { return d.window->findControl(ui::ControlID{kLabelSign, n}); };

    SetLocalizedWindowTitle(bundle, "Advanced Paper Selection Title", d.window);
    // Labels are numbered by the order of the keys, 1 to 6 here and 10 to 12 in the next loop;
    // reordering the keys would put texts on the wrong controls.
    std::int32_t n = 1;
    for (const char* key : {"Paper Size Label", "Paper Color Label", "Paper Type Label", "Punched Paper Label",
                            "Description Label", "Paper Weight Label"})
        SetLocalizedStaticText(bundle, key, label(n++));
    n = 10;
    for (const char* key : {"OK Command", "Cancel Command", "Defaults"})
        SetLocalizedControlTitle(bundle, key, label(n++));
    d.size = find(kAdvancedSizePopup);
    d.color = find(kAdvancedColorPopup);
    d.type = find(kAdvancedTypePopup);
    fill(d.size, PopulateStockSizeMenu, bundle, context);
    fill(d.color, PopulateStockColorMenu, bundle, context);
    fill(d.type, PopulateStockTypeMenu, bundle, context);
    // Sizes belong to special pages; the job's size is the dialog's own business.
    if (context == kJobLevel)
        for (ui::Control* c : {d.size, label(1)})
            if (c) c->setEnabled(false);

    // Punched paper, description and weight are not set here: hidden, or for a named
    // paper library shown disabled with a note why.
    const std::int32_t unsupported[] = {kAdvancedPunched, kAdvancedDescription, kAdvancedWeight};
    // Each pass covers one attribute through its field, its text label and its icon. With i = 1
    // these are kAdvancedDescription, label 5 (titled from "Description Label") and label 8.
    for (std::int32_t i = 0; i < 3; ++i) {
        for (ui::Control* c : {find(unsupported[i]), label(4 + i), label(7 + i)}) {
            if (!c) continue;
            // namedPaper hides all three controls; otherwise they stay visible but disabled, and
            // the help tag gives the reason.
            c->setVisible(!namedPaper);
            c->setEnabled(false);
            c->setHelpTag(namedPaper ? std::string() : bundle->localizedString("Unsupported Attributes"));
        }
        if (ui::Control* icon = label(7 + i); icon && !namedPaper) {
            SetIconImageName(icon, kInfoIcon);
            InitializeIcon(icon);
            icon->redraw();
        }
    }

    d.data.bundle = bundle;
    d.data.stock = &d.copy;
    d.data.dialogMode = mode;
    d.data.jobContext = context;
    d.data.iconControl = find(kAdvancedPaperIcon);
    InitializeStockMenuButton(nullptr, &d.data);
    d.showCopy();

    *result = RunModalDialogWindow(*d.window, [&](FourCC command) {
        if (command == kStockSizeCommand || command == kStockColorCommand || command == kStockTypeCommand) {
            // The pop-up's choice is repackaged as a menu command event, with its current value as
            // the item index, so that StockMenuCommandEventHandler can apply it to the copy.
            // Without a pop-up the event carries a null menu and item 0.
            ui::Event e(ui::kEventCommandProcess);
            e.command.id = command;
            ui::Control* popup = command == kStockSizeCommand ? d.size : command == kStockColorCommand ? d.color : d.type;
            e.command.menu = popup && popup->menu() ? popup->menu().get() : nullptr;
            e.command.menuItem = popup ? popup->value() : 0;
            StockMenuCommandEventHandler(e, d.data);
            d.showCopy();  // a Transparency type shows Clear; a cancelled custom size the old size
            return DialogStep::Handled;
        }
        if (command == FourCC("rvrt")) {
            // Resets the working copy and keeps the dialog open; the caller's stock changes only
            // if OK follows.
            DefaultStock(&d.copy, context);
            d.showCopy();
            return DialogStep::Handled;
        }
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, kHelpPage, nullptr);
            return DialogStep::Handled;
        }
        // Commands not dealt with above are left to RunModalDialogWindow.
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        *stock = d.copy;
        return DialogStep::CloseOK;
    }, [&] { FinalizeStockMenuButton(nullptr, &d.data); });
    // Says that the dialog ran, not that OK was chosen; how it ended is in *result.
    return noErr;
}

}  // namespace ard
