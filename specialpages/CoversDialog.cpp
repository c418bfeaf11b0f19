/*
 * Builds and runs the modal window in which the user picks covers and their printing, paper and
 * tray. RunModalCoversDialog clones the caller's covers into a CoversDialog on its stack, fills
 * the controls, installs the handlers and blocks in the modal loop. Commands change the working
 * covers through applyOption and printingChosen, and showSide then brings the controls back in
 * line with them. The paper menu records point into the working covers, so they must be re-aimed
 * whenever a cover comes or goes. After OK, handBack passes the covers to the caller's slots and
 * the job's ticket.
 */
#include "specialpages/CoversDialog.h"

#include <optional>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"
#include "specialpages/SpecialPageKeys.h"
#include "stock/StockMenus.h"

namespace ard {

namespace {

constexpr FourCC kOptionCommand{"Copt"};
constexpr FourCC kFrontPrintingCommand{"Cfpo"};
constexpr FourCC kBackPrintingCommand{"Cbpo"};
constexpr FourCC kOKCommand{"ok  "};
constexpr FourCC kCancelCommand{"not!"};
constexpr FourCC kDefaultsCommand{"rvrt"};
constexpr FourCC kHelpCommand{"Thlp"};
// These are the ticket values of the cover option pop-up, so they have to agree with
// CoverOptionMap, which fills it. They are not consecutive: both covers is 5, and a value such as
// 4 changes no cover in applyOption.
constexpr std::int32_t kNoCovers = 1, kFrontOnly = 2, kBackOnly = 3, kFrontAndBack = 5;

// Menu items count from 1. Only items already in the menu get the command, so the pop-up must be
// filled before this is called.
void setCommands(ui::Control* popup, FourCC command) {
    if (!popup || !popup->menu()) return;
    for (int i = 1; i <= popup->menu()->count(); ++i) popup->menu()->setItemCommand(i, command);
}

// One cover's side of the dialog.
struct CoverSide {
    std::unique_ptr<Cover> cover;  // the working cover
    _StockMenuCommandEventHandlerData paper;
    ui::Control* paperButton = nullptr;
    ui::Control* summary = nullptr;
    ui::Control* printingPopup = nullptr;
    ui::Control* printingIcon = nullptr;
    ui::Control* sourcePopup = nullptr;
};

// The state of one run of the dialog. The event handlers and the stock menu code hold references
// or pointers to it, so it must stay in place until they are taken down.
struct CoversDialog {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    ui::Control* optionPopup = nullptr;
    ui::Control* optionIcon = nullptr;
    CoverSide front, back;
    _StockMenuCommandEventHandlerData job;  // the job paper icon, no menu
    std::optional<Stock> jobStock;  // none while the ticket holds no job paper
    // Starts as cancelled (2), so a loop that ends without the OK command leaves the caller's
    // covers alone.
    std::int32_t result = 2;
    std::vector<ui::EventHandlerRef> handlers;

    // Needs the window to be set. The callers test most results for null before using them
    // directly.
    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }

    // A printed cover always uses the job's paper size and is not fed from the inserter.
    void enableSizeItems(CoverSide& side, bool enabled) {
        // findByCommand gives 0 for a command the menu lacks, and that item is skipped.
        if (!side.paper.menu) return;
        for (FourCC c : {kStockSizeCommand, kStockSourceCommand})
            if (int i = side.paper.menu->findByCommand(c)) side.paper.menu->setItemEnabled(i, enabled);
    }

    // Brings one side's controls in line with its working cover. It has to run after each change
    // to the cover's existence or printing, because it also re-aims the paper menu's stock
    // pointer.
    void showSide(CoverSide& side) {
        const bool present = side.cover != nullptr;
        for (ui::Control* c : {side.paperButton, side.printingPopup, side.sourcePopup})
            if (c) c->setEnabled(present);
        // The paper menu edits the working cover's stock, or nothing once it is gone.
        side.paper.stock = present ? &side.cover->stock() : nullptr;
        if (present) {
            SetPopupButtonToTicketValue(side.printingPopup, side.cover->sidesImaged());
            // The tray the cover comes from ("Automatically Select" for a new one); a
            // source the paper menu set that is no tray leaves the pop-up as it is.
            SetPopupButtonToTicketValue(side.sourcePopup, side.cover->stock().source());
            // Size and source can be chosen for a blank cover (1); the printed values 2 to 4
            // disable both items.
            enableSizeItems(side, side.cover->sidesImaged() == kCoverBlank);
            ShowStockSummary(bundle, side.summary, &side.cover->stock(), kCoverContext);
        } else {
            // With no cover left, the printing pop-up goes back to its first item and the summary
            // is emptied.
            if (side.printingPopup) side.printingPopup->setValue(1);
            if (side.summary) UpdateSummaryTextView(side.summary, std::string());
        }
        // The icons' images follow the cover's state, so they are redrawn even when the cover has
        // gone.
        for (ui::Control* icon : {side.printingIcon, side.paper.iconControl})
            if (icon) icon->redraw();
    }

    // A cover that already exists is kept with its settings: going from front only (2) to both (5)
    // adds a back cover and leaves the front one untouched.
    void create(CoverSide& side) {
        if (side.cover) return;
        side.cover = std::make_unique<Cover>();
        side.cover->setSidesImaged(kCoverBlank);
        DefaultStock(&side.cover->stock(), kCoverContext);
        // Comes after DefaultStock so that the defaults do not overwrite the tray shown in the
        // pop-up.
        if (side.sourcePopup) side.cover->stock().setSource(GetPopupButtonTicketValue(side.sourcePopup));
        showSide(side);
    }

    void remove(CoverSide& side) {
        side.paper.stock = nullptr;  // before the stock goes
        side.cover.reset();
        showSide(side);
    }

    // Creates or removes working covers to match the option. Going from front only (2) to back
    // only (3) discards the front cover's settings; choosing a front cover again starts from the
    // default stock.
    void applyOption(std::int32_t option) {
        switch (option) {
        case kNoCovers: remove(front); remove(back); break;
        case kFrontOnly: create(front); remove(back); break;
        case kBackOnly: remove(front); create(back); break;
        case kFrontAndBack: create(front); create(back); break;
        default: break;
        }
        if (optionIcon) optionIcon->redraw();
    }

    void printingChosen(CoverSide& side) {
        if (!side.cover) return;
        side.cover->setSidesImaged(GetPopupButtonTicketValue(side.printingPopup));
        // A printed cover gives up its own size, as it follows the job's paper. If the user picks
        // both sides (4) after setting a size, the size becomes kValueNotSet and showSide disables
        // the size item.
        if (side.cover->sidesImaged() != kCoverBlank) side.cover->stock().setSize(kValueNotSet);
        showSide(side);
    }

    // Handles the window's commands. An unknown one returns eventNotHandledErr, so that commands
    // of the paper menus can reach other handlers.
    OSStatus command(ui::Event& e) {
        const FourCC id = e.command.id;
        if (id == kOptionCommand) {
            applyOption(GetPopupButtonTicketValue(optionPopup));
        } else if (id == kFrontPrintingCommand) {
            printingChosen(front);
        } else if (id == kBackPrintingCommand) {
            printingChosen(back);
        } else if (id == kStockSourceCommand && e.command.control &&
                   (e.command.control == front.sourcePopup || e.command.control == back.sourcePopup)) {
            // Only the source pop-ups; the paper menu's inserter item sets the source itself.
            CoverSide& side = e.command.control == front.sourcePopup ? front : back;
            // Without a working cover there is no stock to take the tray; create() reads the
            // pop-up later.
            if (side.cover) side.cover->stock().setSource(GetPopupButtonTicketValue(side.sourcePopup));
        } else if (id == kDefaultsCommand) {
            // Setting the pop-up and dropping the covers are separate steps. Only the working
            // covers go here; the caller's slots still change on OK alone.
            if (optionPopup) SetPopupButtonToTicketValue(optionPopup, kNoCovers);
            applyOption(kNoCovers);
        } else if (id == kHelpCommand) {
            DisplayHelp(bundle, kCoversHelpPage, nullptr);
        } else if (id == kOKCommand || id == kCancelCommand) {
            // Both buttons end the modal loop; the result alone tells RunModalCoversDialog whether
            // to hand the covers back.
            result = id == kOKCommand ? 1 : 2;
            ui::Application::shared().quitModalLoop(*window);
        } else {
            return eventNotHandledErr;
        }
        return noErr;
    }

    void draw(ui::Control* c) {
        const char* name = "";
        if (c == optionIcon) name = CoverOptionImage(GetPopupButtonTicketValue(optionPopup));
        else if (c == front.printingIcon) name = CoverPrintingImage(front.cover.get());
        else if (c == back.printingIcon) name = CoverPrintingImage(back.cover.get());
        // The old image is erased first, so an option without an image leaves the icon empty.
        c->eraseDrawing();
        if (*name) DrawImage(name, c, false);
    }

    // Finds the side's controls by their offset from the paper button: base 3011 gives summary
    // 3012, paper icon 3013, printing pop-up 3014, its icon 3015 and tray pop-up 3016. The back
    // cover's numbers from 3021 must keep the same order.
    void wireSide(CoverSide& side, std::int32_t base, DialogMode mode, FourCC printingCommand) {
        side.paperButton = control(base);
        side.summary = control(base + 1);
        side.printingPopup = control(base + 3);
        side.printingIcon = control(base + 4);
        side.sourcePopup = control(base + 5);
        if (side.summary) SetupTextViewControl(side.summary, 9);
        side.paper.bundle = bundle;
        side.paper.stock = side.cover ? &side.cover->stock() : nullptr;
        side.paper.dialogMode = mode;
        side.paper.jobContext = kCoverContext;
        side.paper.summaryView = side.summary;
        side.paper.iconControl = control(base + 2);
        // The record is filled before its address is passed on. FinalizeStockMenuButton later gets
        // the same address.
        InitializeStockMenuButton(side.paperButton, &side.paper);
        setCommands(side.printingPopup, printingCommand);
        setCommands(side.sourcePopup, kStockSourceCommand);
        if (side.cover) SetPopupButtonToTicketValue(side.sourcePopup, side.cover->stock().source());
    }
};

// A missing session, ticket or value counts as booklet layout off.
bool bookletLayoutOn() {
    print::PrintSession* session = GetCurrentPrintSession();
    auto ticket = session ? session->printSettings() : nullptr;
    bool on = false;
    return ticket && print::PMTicketGetBoolean(*ticket, kBookletLayoutKey, on) == noErr && on;
}

// Picks the printing choices on offer. Without a Paper/Output record, duplex values 2 and 3 give
// the duplex map; any other value, or no ticket, gives the simplex map.
const SettingMap* printingMap(const paperoutput::_PaperOutputContext* paperOutput) {
    if (paperOutput) return CoverSidesImagedMap;
    print::PrintSession* session = GetCurrentPrintSession();
    auto ticket = session ? session->printSettings() : nullptr;
    std::int32_t duplex = 1;
    if (ticket) print::PMTicketGetSInt32(*ticket, "com.apple.print.PrintSettings.PMDuplexing", duplex);
    return duplex == 2 || duplex == 3 ? CoverSidesDuplexImagedMap : CoverSidesSimplexImagedMap;
}

// The working cover goes to the caller's slot and the job's ticket.
void handBack(std::unique_ptr<Cover>& working, std::unique_ptr<Cover>* slot, const char* key) {
    print::PrintSession* session = GetCurrentPrintSession();
    auto ticket = session ? session->printSettings() : nullptr;
    if (!working) {
        if (slot) slot->reset();
        return;
    }
    // The ticket is written before the cover can be moved into the slot below, since the move
    // leaves working null.
    if (ticket)
        if (auto dict = working->asTicket()) print::PMTicketSetCFDictionary(*ticket, kClientSpecialPages, key, dict);
    if (!slot) return;
    // An existing cover is updated in place, so pointers the caller holds to it stay valid.
    if (*slot) {
        (*slot)->setStartPage(working->startPage());
        (*slot)->stock() = working->stock();
        (*slot)->setSidesImaged(working->sidesImaged());
    } else {
        *slot = std::move(working);
    }
}

}  // namespace

// An unknown option gives an empty name rather than null, which draw() can test by its first
// character.
const char* CoverOptionImage(std::int32_t option) {
    switch (option) {
    case kNoCovers: return "SpclPgs_CoversOptions_None.gif";
    case kFrontOnly: return "SpclPgs_CoversOptions_FrontOnly.gif";
    case kBackOnly: return "SpclPgs_CoversOptions_BackOnly.gif";
    case kFrontAndBack: return "SpclPgs_CoversOptions_Different.gif";
    default: return "";
    }
}

// No cover, or a sidesImaged value outside the known ones, shows the blank image.
const char* CoverPrintingImage(const Cover* cover) {
    switch (cover ? cover->sidesImaged() : kCoverBlank) {
    case kCoverFrontSide: return "SpclPgs_CoversPrinting-FrontSide.gif";
    case kCoverBackSide: return "SpclPgs_CoversPrinting-BackSide.gif";
    case kCoverBothSides: return "SpclPgs_CoversPrinting-BothSides.gif";
    default: return "SpclPgs_CoversPrinting-Blank.gif";
    }
}

OSStatus RunModalCoversDialog(const Bundle* bundle, DialogMode mode, const Stock* jobStock,
                              std::unique_ptr<Cover>* front, std::unique_ptr<Cover>* back, std::int32_t* result,
                              const paperoutput::_PaperOutputContext* paperOutput) {
    if (!bundle || (mode == kDialogModeEdit && !front && !back)) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, "SpecialPages", file); st != noErr) return st;
    CoversDialog d;
    if (OSStatus st = file->createWindow("Basic Covers", d.window); st != noErr) return st;
    d.bundle = bundle;
    if (front && *front) d.front.cover = (*front)->cloneCover();
    if (back && *back) d.back.cover = (*back)->cloneCover();
    // The job's stock is copied because the menu record needs a pointer to a stock it may alter,
    // and the caller's is const.
    if (jobStock) d.jobStock.emplace(*jobStock);

    for (auto [key, id] : {std::pair{"Cover Options Label", kCoverOptionLabel},
                           std::pair{"Front Cover Paper Label", kFrontPaperLabel},
                           std::pair{"Front Cover Source Label", kFrontSourceLabel},
                           std::pair{"Back Cover Paper Label", kBackPaperLabel},
                           std::pair{"Back Cover Source Label", kBackSourceLabel},
                           std::pair{"Job Settings Label", kJobSettingsLabel}})
        SetLocalizedStaticText(bundle, key, d.control(id));
    for (auto [key, id] : {std::pair{"OK Command", kCoversOKButton}, std::pair{"Cancel Command", kCoversCancelButton},
                           std::pair{"Defaults", kCoversDefaultsButton},
                           std::pair{"Paper Menu Title", kFrontPaperButton},
                           std::pair{"Paper Menu Title", kBackPaperButton},
                           std::pair{"SpecialPageSummaryFront", kFrontGroup},
                           std::pair{"SpecialPageSummaryBack", kBackGroup}})
        SetLocalizedControlTitle(bundle, key, d.control(id));

    d.optionPopup = d.control(kCoverOptionPopup);
    d.optionIcon = d.control(kCoverOptionIcon);
    // The pop-ups are filled before wireSide runs, because it puts commands on their items and
    // selects the current tray.
    PopulatePopupButtonFromMap(bundle, d.optionPopup, CoverOptionMap, kJobLevel, kOptionCommand);
    const SettingMap* printing = printingMap(paperOutput);
    PopulatePopupButtonFromMap(bundle, d.control(kFrontPrintingPopup), printing, kCoverContext, kFrontPrintingCommand);
    PopulatePopupButtonFromMap(bundle, d.control(kBackPrintingPopup), printing, kCoverContext, kBackPrintingCommand);
    PPDPopulatePopupWithChoices(d.control(kFrontSourcePopup), PPDGetCurrent(), kFrontCoverSheetOption, false);
    PPDPopulatePopupWithChoices(d.control(kBackSourcePopup), PPDGetCurrent(), kBackCoverSheetOption, false);

    d.wireSide(d.front, kFrontPaperButton, mode, kFrontPrintingCommand);
    d.wireSide(d.back, kBackPaperButton, mode, kBackPrintingCommand);
    d.job.bundle = bundle;
    d.job.stock = d.jobStock ? &*d.jobStock : nullptr;
    d.job.jobContext = kJobLevel;
    d.job.iconControl = d.control(kJobPaperIcon);
    InitializeStockMenuButton(nullptr, &d.job);
    if (ui::Control* jobSummary = d.control(kJobSummary)) {
        SetupTextViewControl(jobSummary, 9);
        ShowStockSummary(bundle, jobSummary, d.job.stock, kJobLevel);
    }
    d.showSide(d.front);
    d.showSide(d.back);

    // The option is derived from the clones: front only gives 2, back only 3, both 5 and neither
    // 1. Having any cover also makes the window title the edit one.
    const bool hasFront = d.front.cover != nullptr, hasBack = d.back.cover != nullptr;
    SetPopupButtonToTicketValue(d.optionPopup, hasFront && hasBack ? kFrontAndBack : hasFront ? kFrontOnly
                                               : hasBack           ? kBackOnly
                                                                   : kNoCovers);
    SetLocalizedWindowTitle(bundle, hasFront || hasBack ? "Covers Dialog Title Edit" : "Covers Dialog Title Add",
                            d.window);
    // Booklet layout leaves only no covers or both to choose from. The option selected above is
    // not changed, even if its item is now disabled.
    if (bookletLayoutOn() && d.optionPopup && d.optionPopup->menu())
        for (std::int32_t v : {kFrontOnly, kBackOnly})
            if (int i = d.optionPopup->menu()->findByValue(v)) d.optionPopup->menu()->setItemEnabled(i, false);

    // The handlers capture d by reference, so they have to be cleared before it goes out of scope.
    d.handlers.push_back(d.window->installHandler({ui::kEventCommandProcess}, [&d](ui::Event& e) { return d.command(e); }));
    for (ui::Control* icon : {d.optionIcon, d.front.printingIcon, d.back.printingIcon})
        if (icon)
            d.handlers.push_back(icon->installHandler({ui::kEventControlDraw}, [&d](ui::Event& e) -> OSStatus {
                if (e.control) d.draw(e.control);
                // Reported as not handled so that the draw event can go on to other handlers.
                return eventNotHandledErr;
            }));
    if (d.optionIcon) d.optionIcon->redraw();

    ui::Application& app = ui::Application::shared();
    OSStatus status = app.runModalLoop(*d.window);
    // Taken down in this order: the handlers refer to d, and the stock menu buttons belong to the
    // window, so both are finished with before the window is disposed of.
    d.handlers.clear();
    for (CoverSide* side : {&d.front, &d.back}) FinalizeStockMenuButton(side->paperButton, &side->paper);
    FinalizeStockMenuButton(nullptr, &d.job);
    app.disposeWindow(d.window);

    if (d.result == 1) {
        handBack(d.front.cover, front, kFrontCoverKey);
        handBack(d.back.cover, back, kBackCoverKey);
        print::PrintSession* session = GetCurrentPrintSession();
        // Reads the slots after handBack has updated them. If only a back cover remains, a front
        // cover item from an earlier run is taken out of the ticket.
        if (auto ticket = session ? session->printSettings() : nullptr; ticket && back && *back && !(front && *front))
            print::PMTicketReleaseItem(*ticket, kFrontCoverKey);
    }
    if (result) *result = d.result;
    // Cancelling is not an error to the caller, who learns of it from the result value 2.
    return status == userCanceledErr ? noErr : status;
}

}  // namespace ard
