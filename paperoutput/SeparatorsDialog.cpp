/*
 * Lets the user choose separator sheets and their source, and moves those two settings between the
 * panel's record and the print ticket. The modal dialog fills its popups from the current PPD, and
 * a change of option passes through one command function that updates the source popup and redraws
 * the image. The two sync functions work without the dialog. Throughout, the source has a meaning
 * only while the option is not "none", so it is shown, stored and written under that condition.
 */
#include "paperoutput/SeparatorsDialog.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "common/ticket/PPDKeywordMap.h"
#include "common/ticket/SettingMaps.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"
#include "stock/StockMenus.h"

namespace ard::paperoutput {

namespace {

constexpr const char* kPrintKeyword = "TRSlipSheetPrint";
constexpr const char* kSourceKeyword = "TRSlipSheetSource";
constexpr FourCC kOptionCommand{"SepO"};
constexpr FourCC kOKCommand{"ok  "};
constexpr FourCC kCancelCommand{"not!"};
constexpr FourCC kDefaultsCommand{"rvrt"};
constexpr FourCC kHelpCommand{"Thlp"};

// A value for which the PPD map gives no choice leaves the ticket untouched for that keyword.
void setChoice(const print::TicketRef& ticket, const char* keyword, std::int32_t value) {
    if (const char* choice = PPDChoiceForTicketValue(keyword, value)) PPDSetCurrentChoice(ticket, keyword, choice);
}

// The dialog's state; the caller's option and stock change only on OK.
struct SeparatorsDialog {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    ui::Control* optionPopup = nullptr;
    ui::Control* image = nullptr;
    ui::Control* sourcePopup = nullptr;
    std::int32_t* option = nullptr;
    Stock* stock = nullptr;
    // Starts as Cancel (2), so a loop that ends without the OK command reports no acceptance.
    std::int32_t result = 2;

    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }

    // A source can be picked only while separators are on. The state is taken from the popup and
    // not from the caller's option, which is still the old one until OK.
    void enableSource() {
        if (sourcePopup) sourcePopup->setEnabled(GetPopupButtonTicketValue(optionPopup) != kSeparatorsNone);
    }

    void draw(ui::Control* c) {
        // The option comes from the popup, so the image follows an unconfirmed choice. The colour
        // comes from the stock, with 1 standing in when there is none.
        std::string name = SeparatorImage(GetPopupButtonTicketValue(optionPopup), stock ? stock->color() : 1);
        // An empty name is SeparatorImage's answer to an unknown option; erasing keeps the
        // previous picture from staying on screen.
        if (name.empty())
            c->eraseDrawing();
        else
            DrawImage(name, c, false);
    }

    OSStatus command(FourCC id) {
        if (id == kOptionCommand) {
            enableSource();
            // Leads to draw through the handler installed on the image, which then reads the new
            // option.
            if (image) image->redraw();
        } else if (id == kDefaultsCommand) {
            // The 1 is a position in the menu, not a ticket value: both popups go to their first
            // item. The source state and image are then brought up to date as after a choice by
            // hand, and nothing reaches the caller until OK.
            if (optionPopup) optionPopup->setValue(1);
            if (sourcePopup) sourcePopup->setValue(1);
            enableSource();
            if (image) image->redraw();
        } else if (id == kOKCommand) {
            *option = GetPopupButtonTicketValue(optionPopup);
            // Tests the option just stored. With "none" the stock keeps its earlier source, so
            // that it is there again when separators are turned back on.
            if (*option != kSeparatorsNone && sourcePopup) stock->setSource(GetPopupButtonTicketValue(sourcePopup));
            result = 1;
            ui::Application::shared().quitModalLoop(*window);
        } else if (id == kCancelCommand) {
            result = 2;
            ui::Application::shared().quitModalLoop(*window);
        } else if (id == kHelpCommand) {
            DisplayHelp(bundle, kSeparatorsHelpPage, nullptr);
        } else {
            return eventNotHandledErr;
        }
        return noErr;
    }
};

// The paper's colour names, except that separators are never clear.
const char* separatorColorName(std::int32_t color) {
    // For example, a blank separator with a clear stock colour leads to the image
    // "Paper_TransparencySeparators_BlnkSeps-White.gif".
    return color == kStockColorClear ? "White" : StockColorName(color);
}

}  // namespace

std::string SeparatorImage(std::int32_t option, std::int32_t color) {
    switch (option) {
    // The colour plays no part without separators, so a single image serves them all.
    case kSeparatorsNone: return "Paper_TransparencySeparators_NoSeps.gif";
    case kSeparatorsBlank: return std::string("Paper_TransparencySeparators_BlnkSeps-") + separatorColorName(color) + ".gif";
    case kSeparatorsPrinted: return std::string("Paper_TransparencySeparators_PrntdSeps-") + separatorColorName(color) + ".gif";
    default: return {};
    }
}

OSStatus SyncSeparatorsToTicket(const print::TicketRef& ticket, std::int32_t option, const Stock& separatorStock) {
    if (!ticket) return paramErr;
    setChoice(ticket, kPrintKeyword, option);
    // With "none" the source keyword is not touched, and whatever the ticket held for it remains.
    if (option != kSeparatorsNone) setChoice(ticket, kSourceKeyword, separatorStock.source());
    return noErr;
}

OSStatus SyncSeparatorsFromTicket(const print::TicketRef& ticket, std::int32_t* option, Stock* separatorStock) {
    if (!ticket || !option || !separatorStock) return paramErr;
    *option = kSeparatorsNone;
    // Resets the whole stock before reading, so that no source from an earlier ticket survives
    // when the option is "none".
    separatorStock->takeValues(Stock());
    PPDGetTicketValueForChoiceOrDefault(PPDGetCurrent(), ticket, kPrintKeyword, *option);
    if (*option != kSeparatorsNone) {
        // The starting value is also the fallback: if no source can be read, the stock receives
        // kPPDValueNotFound.
        std::int32_t source = kPPDValueNotFound;
        PPDGetTicketValueForChoiceOrDefault(PPDGetCurrent(), ticket, kSourceKeyword, source);
        separatorStock->setSource(source);
    }
    return noErr;
}

OSStatus RunModalSeparatorsDialog(const Bundle* bundle, std::int32_t* option, Stock* separatorStock,
                                  std::int32_t* result) {
    if (!bundle || !option || !separatorStock) return paramErr;
    ui::InterfaceFileRef file;
    // Up to the creation of the window a failure returns directly; no handler has been installed
    // by then, so there is nothing to undo.
    if (OSStatus st = ui::InterfaceFile::open(*bundle, "Separators", file); st != noErr) return st;
    // Lives on this stack frame while both handlers refer to it, so they must be removed before
    // the function returns.
    SeparatorsDialog d;
    if (OSStatus st = file->createWindow("Separators", d.window); st != noErr) return st;
    d.bundle = bundle;
    d.option = option;
    d.stock = separatorStock;
    // The colour and type choices of the interface play no part.
    for (std::int32_t unused : {kSeparatorColorLabel, kSeparatorColorPopup, kSeparatorTypeLabel, kSeparatorTypePopup})
        if (ui::Control* c = d.control(unused)) ui::disposeControl(c);

    SetLocalizedStaticText(bundle, "Transparency Separator Option Label", d.control(kSeparatorOptionLabel));
    SetLocalizedStaticText(bundle, "Transparency Separator Source Label", d.control(kSeparatorSourceLabel));
    SetLocalizedStaticText(bundle, "Transparency Separator Note", d.control(kSeparatorNote));
    SetLocalizedControlTitle(bundle, "OK Command", d.control(kSeparatorOK));
    SetLocalizedControlTitle(bundle, "Cancel Command", d.control(kSeparatorCancel));
    SetLocalizedControlTitle(bundle, "Defaults", d.control(kSeparatorDefaults));
    d.optionPopup = d.control(kSeparatorOptionPopup);
    d.sourcePopup = d.control(kSeparatorSourcePopup);
    d.image = d.control(kSeparatorImage);
    PPDPopulatePopupWithChoices(d.optionPopup, PPDGetCurrent(), kPrintKeyword, false);
    // Menu items count from 1. Each option item gets the same command, so any choice arrives in
    // command(), which reads the popup to learn which one it was.
    if (d.optionPopup && d.optionPopup->menu())
        for (int i = 1; i <= d.optionPopup->menu()->count(); ++i) d.optionPopup->menu()->setItemCommand(i, kOptionCommand);
    PPDPopulatePopupWithChoices(d.sourcePopup, PPDGetCurrent(), kSourceKeyword, true);
    // Selecting has to follow populating, since the menu items are what the ticket value is
    // matched against.
    SetPopupButtonToTicketValue(d.optionPopup, *option);
    if (*option != kSeparatorsNone) SetPopupButtonToTicketValue(d.sourcePopup, separatorStock->source());
    // Sets the starting state of the source popup; later changes come through command().
    d.enableSource();

    auto commands = d.window->installHandler({ui::kEventCommandProcess},
                                             [&d](ui::Event& e) { return d.command(e.command.id); });
    ui::EventHandlerRef drawing;
    // The handler draws and still returns eventNotHandledErr, so the event's normal processing
    // goes on.
    if (d.image)
        drawing = d.image->installHandler({ui::kEventControlDraw}, [&d](ui::Event& e) -> OSStatus {
            if (e.control) d.draw(e.control);
            return eventNotHandledErr;
        });
    ui::Application& app = ui::Application::shared();
    OSStatus status = app.runModalLoop(*d.window);
    // Handlers go first and the window last, because the drawing handler is attached to a control
    // of that window.
    commands.remove();
    drawing.remove();
    app.disposeWindow(d.window);
    if (result) *result = d.result;
    // A cancelled loop is not an error for the caller, who learns of it through result; other
    // statuses are passed on.
    return status == userCanceledErr ? noErr : status;
}

}  // namespace ard::paperoutput
