/*
 * Runs the modal dialog that adds or edits exception pages, which give a range of pages its own
 * paper and two-sided setting. User choices gather in one working page inside a struct on the
 * stack, which the handlers and the paper parts work on. Pressing OK parses the page text, copies
 * the working page once for each range and hands the copies to the list in a single add or update.
 * That change sits between the host's undo and summary callbacks, and a failure keeps the dialog
 * open. Controls are found and filled before the handlers go in, because the handlers read them.
 */
#include <memory>
#include <optional>
#include <vector>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/ModalDialog.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Window.h"
#include "specialpages/ExceptionPageList.h"
#include "specialpages/PageRanges.h"
#include "specialpages/SpecialPagesDialogParts.h"
#include "specialpages/SpecialPagesDialogs.h"
#include "specialpages/SpecialPagesUserNotification.h"
#include "stock/StockMenus.h"
#include "stock/StockSetupDialogs.h"

namespace ard {

namespace {
constexpr const char* kHelpPage = "Special_Pages/Add_Exceptions/m_add_exceptions_page.htm";
constexpr const char* kImageShiftImage = "ImageOptions_ImageShift.gif";
constexpr FourCC kPlexCommand{"Eplx"};
constexpr FourCC kTabCommand{"Etab"};
constexpr FourCC kLabelSign{"Texc"};
// Page colour and lightness: in the interface file, not offered.
constexpr std::int32_t kHiddenControls[] = {20, 21, 22, 23};
constexpr std::int32_t kTabStock = 24, kHeavyTabStock = 33;

// Both types take an image shift, so choosing either one opens the tab setup, while any other type
// clears the shift.
bool isTabStock(std::int32_t type) { return type == kTabStock || type == kHeavyTabStock; }

struct ExceptionsDialog {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    // A separate copy: the caller's page stays as it was until OK passes new pages to the list.
    // The handlers hold a reference to this struct, so it must outlive them.
    ExceptionPage working;
    std::optional<Stock> jobStock;  // none while the ticket holds no job paper
    special::PaperParts paper;
    // Looked up once during setup. The code tests each pointer before calling through it, so a
    // control that was not found is skipped.
    ui::Control *tabs = nullptr, *pages = nullptr, *plex = nullptr, *plexIcon = nullptr, *ok = nullptr;

    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }

    // Tests just for the presence of text. Text such as "9-7" still enables OK and is refused when
    // OK parses it.
    void updateOK() {
        if (ok) ok->setEnabled(pages && !pages->text().empty());
    }
    // Tab 2 is the image pane. Any other value, as well as a missing tab control (taken as 1),
    // shows the paper pane.
    void showTab() {
        const int tab = tabs ? tabs->value() : 1;
        if (ui::Control* p = control(kExceptionPaperPane)) p->setVisible(tab != 2);
        if (ui::Control* p = control(kExceptionImagePane)) p->setVisible(tab == 2);
    }
    // No shift, for pages whose paper is not tab stock.
    void clearTabShift() {
        working.imageShift().option = kValueNotSet;
        working.imageShift().X1 = 0;
    }
};
}  // namespace

// Returns an empty string, not null, for a value without a picture, so the draw handler can test
// the first character and leave the icon blank.
const char* PlexImage(std::int32_t plex) {
    switch (plex) {
    case 1: return "2SidedPrinting_1Sided.gif";
    case 2: return "2SidedPrinting_2Sided.gif";
    case 3: return "2SidedPrinting_2SidedFlip.gif";
    case kValueNotSet: return "2SidedPrinting_PrnDef.gif";
    default: return "";
    }
}

// The return value reports setup only: it is noErr once the dialog has run, however it was closed,
// and the outcome goes to *result. When setup fails, *result is not written.
OSStatus RunModalExceptionsDialog(const Bundle* bundle, DialogMode mode, const Stock* jobStock,
                                  const print::TicketRef& ticket, ExceptionPageList* list, const ExceptionPage* edited,
                                  std::int32_t* result, const SpecialPagesDialogHost& host) {
    if (!bundle || !list || !result || (mode == kDialogModeEdit && !edited)) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, special::kInterfaceFile, file); st != noErr) return st;
    ExceptionsDialog d;
    if (OSStatus st = file->createWindow("Office Exceptions", d.window); st != noErr) return st;
    d.bundle = bundle;
    // Copied into the struct so that the pointer passed to the paper parts below refers to storage
    // that lasts as long as the dialog does.
    if (jobStock) d.jobStock.emplace(*jobStock);
    // Editing starts from the page's own values. Adding starts from a default-constructed page
    // with the default paper for exceptions.
    if (mode == kDialogModeEdit) d.working = *edited;
    else DefaultStock(&d.working.stock(), kExceptionContext);

    SetLocalizedWindowTitle(bundle, mode == kDialogModeEdit ? "Edit Exceptions Title" : "Add Exceptions Title",
                            d.window);
    special::LocalizeLabels(bundle, *d.window, kLabelSign,
                            {"Pages Label", "Page Range Instructions", "Paper Summary:", "Job Settings Label",
                             "Two Sided Printing:"});
    special::LocalizeButtons(bundle, *d.window, kLabelSign);
    SetLocalizedControlTitle(bundle, "ImageShift:", d.control(kExceptionImageShiftGroup));
    // The group's Setup button has nothing to open (a page's shift comes with tab stock's
    // setup), so it cannot be clicked.
    if (ui::Control* setup = d.window->findControl(ui::ControlID{kLabelSign, 24})) {
        SetLocalizedControlTitle(bundle, "Setup...", setup);
        setup->setEnabled(false);
    }
    for (std::int32_t n : kHiddenControls)
        if (ui::Control* c = d.window->findControl(ui::ControlID{kLabelSign, n})) c->setVisible(false);
    d.ok = d.window->findControl(ui::ControlID{kLabelSign, 10});
    d.tabs = d.control(kExceptionTabs);
    if (auto* tabs = dynamic_cast<ui::TabControl*>(d.tabs)) {
        std::vector<std::string> titles;
        // The tab titles in the interface file serve as localization keys, so each is looked up
        // and replaced by its translation.
        for (const std::string& key : tabs->tabs()) titles.push_back(bundle->localizedString(key));
        tabs->setTabs(std::move(titles));
        tabs->setCommand(kTabCommand);
        tabs->setValue(1);
    }
    d.pages = d.control(kExceptionPagesField);
    LimitInputLengthAndCharacters(d.pages, 0, 0, std::string(special::kPageCharacters));

    // Two-sided: the job's setting, then the PPD's choices of "Duplex".
    d.plex = d.control(kExceptionPlexPopup);
    d.plexIcon = d.control(kExceptionPlexIcon);
    PPDPopulatePopupWithChoices(d.plex, PPDGetCurrent(), "Duplex", false);
    // The job's entry goes in after the PPD's choices have filled the menu, at index 0, so it
    // comes first. Item numbers run from 1, and the loop runs after the insertion so the new entry
    // sends the command too. The maximum is taken last, from the final count.
    if (d.plex && d.plex->menu()) {
        ui::MenuItem useJob;
        useJob.title = bundle->localizedString("UseJobSetting");
        useJob.value = kValueNotSet;
        d.plex->menu()->insert(std::move(useJob), 0);
        for (int i = 1; i <= d.plex->menu()->count(); ++i) d.plex->menu()->setItemCommand(i, kPlexCommand);
        d.plex->setMaximum(d.plex->menu()->count());
    }
    if (ui::Control* icon = d.control(kExceptionImageShiftIcon)) {
        SetIconImageName(icon, kImageShiftImage);
        InitializeIcon(icon);
        icon->redraw();
    }
    d.paper.wire(bundle, *d.window, mode, kExceptionContext, &d.working.stock(), d.jobStock ? &*d.jobStock : nullptr,
                 {kExceptionPaperButton, kExceptionPaperSummary, kExceptionPaperIcon, kExceptionJobSummary,
                  kExceptionJobIcon});

    // Written in the form the parser reads back: start 5 and end 5 give "5", while 5 and 7 give
    // "5-7", which OK turns into first 5, count 3.
    if (mode == kDialogModeEdit && d.pages)
        d.pages->setText(d.working.startPage() == d.working.endPage()
                             ? StringWithFormat("%d", d.working.startPage())
                             : StringWithFormat("%d-%d", d.working.startPage(), d.working.endPage()));
    // A result of 0 is taken to mean that no menu item stands for this value; the popup then shows
    // its first entry.
    if (SetPopupButtonToTicketValue(d.plex, d.working.plex()) == 0 && d.plex) d.plex->setValue(1);
    d.showTab();
    d.updateOK();
    if (d.pages) d.window->setFocus(d.pages);

    // Keeps the handlers installed while the dialog runs. They capture the struct by reference and
    // are released in the closing callback, before it goes out of scope.
    std::vector<ui::EventHandlerRef> handlers;
    if (d.plexIcon)
        handlers.push_back(d.plexIcon->installHandler({ui::kEventControlDraw}, [&d](ui::Event& e) -> OSStatus {
            e.control->eraseDrawing();
            // The picture is chosen at draw time from the working page, so code that changes the
            // two-sided value must store it first and then call redraw.
            if (const char* name = PlexImage(d.working.plex()); *name) DrawImage(name, e.control, false);
            return noErr;
        }));
    if (d.plexIcon) d.plexIcon->redraw();
    if (d.pages)
        handlers.push_back(d.pages->installHandler({ui::kEventTextDidChange}, [&d](ui::Event&) -> OSStatus {
            d.updateOK();
            // Reported as not handled so that the field's normal processing of the event can go
            // on.
            return eventNotHandledErr;
        }));

    *result = RunModalDialogWindow(*d.window, [&](FourCC command) {
        if (command == kPlexCommand) {
            d.working.setPlex(GetPopupButtonTicketValue(d.plex));
            if (d.plexIcon) d.plexIcon->redraw();
            return DialogStep::Handled;
        }
        if (command == kStockTypeCommand) {
            // The paper menu has set the type. Tab stock asks for its shift; any other
            // paper prints unshifted.
            if (isTabStock(d.working.stock().type())) {
                std::int32_t tabResult = 2;
                // Receives the addresses of the working stock and shift, so what it writes there
                // ends up in the pages OK creates. The refresh below comes after it, so the paper
                // summary can show the new values.
                RunModalTabStockSetupDialog(bundle, &d.working.stock(), &d.working.imageShift(), &tabResult);
            } else {
                d.clearTabShift();
            }
            d.paper.refresh();
            return DialogStep::Handled;
        }
        if (command == kTabCommand) {
            d.showTab();
            return DialogStep::Handled;
        }
        // Resets to the defaults for a new exception, even in edit mode, where the edited page's
        // earlier values are not brought back. The two-sided value is set both in the working page
        // and in the popup, since the icon is drawn from the former. With the text cleared,
        // updateOK disables OK.
        if (command == FourCC("rvrt")) {
            DefaultStock(&d.working.stock(), kExceptionContext);
            d.clearTabShift();
            d.paper.refresh();
            if (d.pages) d.pages->setText("");
            d.working.setPlex(kValueNotSet);
            SetPopupButtonToTicketValue(d.plex, kValueNotSet);
            if (d.plexIcon) d.plexIcon->redraw();
            d.updateOK();
            return DialogStep::Handled;
        }
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, kHelpPage, nullptr);
            return DialogStep::Handled;
        }
        // Other commands, such as cancelling, are left to the code that runs the modal window.
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        const std::string text = d.pages ? d.pages->text() : std::string();
        std::optional<PageRanges> ranges;
        // Asks for one record per item: "3, 7-9" gives {3, 1} and {7, 3}, hence two exceptions.
        // The parser lets page 0 through, so the next check refuses it; that check runs only after
        // a successful parse, when ranges is sure to hold a value.
        OSStatus st = CreatePageRangesBySeparatingString(&text, true, &ranges);
        if (st == noErr) st = CheckPagesStartAtOne(*ranges);
        if (st != noErr) {
            SpecialPagesUserNotification(st, bundle);
            return DialogStep::Handled;
        }
        // Sized in full before any address is taken: growing the vector later would move the
        // elements and leave the pointers in pages dangling. Each copy carries the same paper,
        // shift and two-sided value.
        std::vector<ExceptionPage> made(ranges->size(), d.working);
        std::vector<const SpecialPage*> pages;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i].setStartPage((*ranges)[i].first);
            // The end page is inclusive: "7-9" arrives as first 7, count 3 and ends at 9; the open
            // range "12-" arrives with count 99988 and ends at 99999.
            made[i].setEndPage((*ranges)[i].first + (*ranges)[i].count - 1);
            pages.push_back(&made[i]);
        }
        // The undo state has to be saved before the list changes, so that a refused add or update
        // can be rolled back to it. Saving happens after the text has been checked, so a typing
        // mistake does not touch the undo state.
        if (host.saveUndoState) host.saveUndoState();
        st = mode == kDialogModeEdit ? list->update(edited, SpecialPageList::Pages(pages))
                                     : list->add(SpecialPageList::Pages(pages));
        if (st != noErr) {
            if (host.revertUndoState) host.revertUndoState();
            SpecialPagesUserNotification(st, bundle);
            return DialogStep::Handled;
        }
        if (host.refreshSummary) host.refreshSummary();
        return DialogStep::CloseOK;
    }, [&] {
        // Handlers go first, so that no draw or text event reaches them while the paper parts are
        // being finalized.
        handlers.clear();
        d.paper.finalize();
    });
    return noErr;
}

}  // namespace ard
