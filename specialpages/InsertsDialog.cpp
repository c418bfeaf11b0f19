/*
 * Runs the modal dialog that adds or edits blank sheets inserted before page 1 or after given
 * pages. The position popup, page field and quantity arrows hold their own state until OK, while
 * the paper is kept in a working insert. OK turns the page text into single pages, builds one
 * insert for each and passes them to the list in one add or update, with the host's undo callbacks
 * around it. Errors leave the dialog open. The popup has to be filled and set before showPosition
 * first runs, since that method reads it to decide which controls are enabled.
 */
#include <memory>
#include <optional>
#include <vector>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/InputLimits.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/ModalDialog.h"
#include "common/dialogs/SpinControl.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"
#include "specialpages/InsertList.h"
#include "specialpages/PageRanges.h"
#include "specialpages/SpecialPagesDialogParts.h"
#include "specialpages/SpecialPagesDialogs.h"
#include "specialpages/SpecialPagesUserNotification.h"
#include "stock/StockMenus.h"

namespace ard {

namespace {
constexpr const char* kHelpPage = "Special_Pages/Add_Inserts/m_add_inserts_page.htm";
constexpr FourCC kPositionCommand{"Iopt"};
constexpr FourCC kLabelSign{"Tins"};
constexpr std::int32_t kAfterPage = 1, kBeforePage1 = 2;
constexpr std::int32_t kMaxQuantity = 9999999;

struct InsertsDialog {
    const Bundle* bundle = nullptr;
    ui::Window* window = nullptr;
    // Supplies the paper and the starting values. Later changes to position, pages and quantity
    // stay in the controls, and OK reads them from there.
    Insert working;
    std::optional<Stock> jobStock;  // none while the ticket holds no job paper
    special::PaperParts paper;
    ui::Control *position = nullptr, *positionIcon = nullptr, *quantity = nullptr, *pages = nullptr;
    ui::Control *pagesLabel = nullptr, *instructions = nullptr, *ok = nullptr;

    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }

    // OK exactly when the position is before page 1 or there is page text.
    void updateOK() {
        const bool before = GetPopupButtonTicketValue(position) == kBeforePage1;
        if (ok) ok->setEnabled(before || (pages && !pages->text().empty()));
    }
    // Brings the other controls in line with the popup. Before page 1 there is no page to name, so
    // the text is cleared and the field and its labels are disabled. Going back to "after"
    // therefore finds an empty field, and OK stays disabled until something is typed. updateOK
    // runs last because it looks at the text.
    void showPosition() {
        const bool after = GetPopupButtonTicketValue(position) != kBeforePage1;
        if (!after && pages) pages->setText("");
        for (ui::Control* c : {pages, pagesLabel, instructions})
            if (c) c->setEnabled(after);
        if (positionIcon) positionIcon->redraw();
        updateOK();
    }
};
}  // namespace

// An unknown position gives an empty string, which the draw handler takes as nothing to draw.
const char* InsertPositionImage(std::int32_t position) {
    switch (position) {
    case kAfterPage: return "SpclPgs_InsertsOptions-AfterPage(s).gif";
    case kBeforePage1: return "SpclPgs_InsertsOptions-BeforePage1.gif";
    default: return "";
    }
}

// Once the dialog has run the return value is noErr, whichever way it was closed; *result tells
// the outcome. Setup failures return early and leave *result unwritten.
OSStatus RunModalInsertsDialog(const Bundle* bundle, DialogMode mode, const Stock* jobStock, InsertList* list,
                               const Insert* edited, std::int32_t* result, const SpecialPagesDialogHost& host) {
    if (!bundle || !list || !result || (mode == kDialogModeEdit && !edited)) return paramErr;
    ui::InterfaceFileRef file;
    if (OSStatus st = ui::InterfaceFile::open(*bundle, special::kInterfaceFile, file); st != noErr) return st;
    InsertsDialog d;
    if (OSStatus st = file->createWindow("Inserts", d.window); st != noErr) return st;
    d.bundle = bundle;
    if (jobStock) d.jobStock.emplace(*jobStock);
    if (mode == kDialogModeEdit) d.working = *edited;
    else DefaultStock(&d.working.stock(), kInsertContext);

    SetLocalizedWindowTitle(bundle, mode == kDialogModeEdit ? "InsertsDialogTitleEdit" : "InsertsDialogTitleAdd",
                            d.window);
    special::LocalizeLabels(bundle, *d.window, kLabelSign,
                            {"Insert Options Label", "Insert Quantity Label", "Pages Label", "Page Range Instructions",
                             "Paper Summary:", "Job Settings Label"});
    special::LocalizeButtons(bundle, *d.window, kLabelSign);
    d.pagesLabel = d.window->findControl(ui::ControlID{kLabelSign, 3});
    d.instructions = d.window->findControl(ui::ControlID{kLabelSign, 4});
    d.ok = d.window->findControl(ui::ControlID{kLabelSign, 10});
    d.position = d.control(kInsertPositionPopup);
    // Must come before the popup is set to a value below, as its items are created here.
    PopulatePopupButtonFromMap(bundle, d.position, InsertOptionMap, kInsertContext, kPositionCommand);
    d.positionIcon = d.control(kInsertPositionIcon);
    d.pages = d.control(kInsertPagesField);
    LimitInputLengthAndCharacters(d.pages, 0, 0, std::string(special::kPageCharacters));
    d.quantity = d.control(kInsertQuantityArrows);
    if (d.quantity) {
        d.quantity->setMinimum(1);
        d.quantity->setMaximum(kMaxQuantity);
        // The arrows carry the number of their text field as a property. It is set before
        // CreateSpinControl, which is given nothing but the arrows.
        d.quantity->setProperty(kSpinCreator, kSpinEditTag, std::int32_t(kInsertQuantityField));
        CreateSpinControl(d.quantity);
        // A held quantity outside the limits is brought inside them for display: 0 shows as 1.
        SetSpinControlValue(d.quantity, std::clamp(d.working.quantity(), 1, kMaxQuantity), false);
    }
    d.paper.wire(bundle, *d.window, mode, kInsertContext, &d.working.stock(), d.jobStock ? &*d.jobStock : nullptr,
                 {kInsertPaperButton, kInsertPaperSummary, kInsertPaperIcon, kInsertJobSummary, kInsertJobIcon});

    // startPage 0 stands for "before page 1", so it is shown through the popup with no page text.
    // An edited insert with startPage 12 shows "12" and the "after" position.
    if (mode == kDialogModeEdit && d.working.startPage() != 0) {
        if (d.pages) d.pages->setText(StringWithFormat("%d", d.working.startPage()));
        SetPopupButtonToTicketValue(d.position, kAfterPage);
    } else {
        SetPopupButtonToTicketValue(d.position, mode == kDialogModeEdit ? kBeforePage1 : kAfterPage);
    }
    d.showPosition();
    if (d.window && d.pages) d.window->setFocus(d.pages);

    std::vector<ui::EventHandlerRef> handlers;
    if (d.positionIcon)
        handlers.push_back(d.positionIcon->installHandler({ui::kEventControlDraw}, [&d](ui::Event& e) -> OSStatus {
            e.control->eraseDrawing();
            // Reads the popup at draw time, so showPosition only has to request a redraw after a
            // change.
            if (const char* name = InsertPositionImage(GetPopupButtonTicketValue(d.position)); *name)
                DrawImage(name, e.control, false);
            return noErr;
        }));
    if (d.pages)
        handlers.push_back(d.pages->installHandler({ui::kEventTextDidChange}, [&d](ui::Event&) -> OSStatus {
            d.updateOK();
            return eventNotHandledErr;
        }));

    *result = RunModalDialogWindow(*d.window, [&](FourCC command) {
        if (command == kPositionCommand) {
            d.showPosition();
            return DialogStep::Handled;
        }
        // Restores the defaults for a new insert in both modes, not the values of the insert being
        // edited. showPosition is called directly after the popup is set, so the fields, icon and
        // OK button follow the new position.
        if (command == FourCC("rvrt")) {
            DefaultStock(&d.working.stock(), kInsertContext);
            d.paper.refresh();
            if (d.quantity) SetSpinControlValue(d.quantity, 1, false);
            if (d.pages) d.pages->setText("");
            SetPopupButtonToTicketValue(d.position, kAfterPage);
            d.showPosition();
            return DialogStep::Handled;
        }
        if (command == FourCC("Thlp")) {
            DisplayHelp(bundle, kHelpPage, nullptr);
            return DialogStep::Handled;
        }
        if (command != FourCC("ok  ")) return DialogStep::NotHandled;
        // One record starting at page 0, which makes a single insert before page 1. It is replaced
        // when the position is after a page.
        PageRanges pages{{0, 1}};
        if (GetPopupButtonTicketValue(d.position) != kBeforePage1) {
            const std::string text = d.pages ? d.pages->text() : std::string();
            std::optional<PageRanges> parsed;
            // Asks for a record per page, not per range: "3, 7-9" gives 3, 7, 8 and 9, so the
            // sheets follow each of those pages. A typed 0 is accepted and means before page 1. On
            // success there is at least one record, so the value can be moved out below.
            if (OSStatus st = CreatePageRangesBySeparatingString(&text, false, &parsed); st != noErr) {
                SpecialPagesUserNotification(st, bundle);
                return DialogStep::Handled;
            }
            pages = std::move(*parsed);
        }
        // Checked after the page text, so a page error is reported first, and before any insert is
        // built or the undo state saved.
        if (d.quantity && !SpinControlIsInputValid(d.quantity)) {
            // A quantity outside 1 to 9999999: beep, show the value held, store nothing.
            ui::Application::shared().beep();
            SetSpinControlValue(d.quantity, d.quantity->value(), false);
            return DialogStep::Handled;
        }
        // Created at full size so that the addresses collected in made stay valid while the loop
        // fills the elements.
        std::vector<Insert> inserts(pages.size(), Insert());
        std::vector<const SpecialPage*> made;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            inserts[i].setStartPage(pages[i].first);
            // Taken from the arrows, not from the working insert, which still has the quantity it
            // started with. Each insert gets the full amount: quantity 2 for pages 3 and 7 adds
            // two sheets after each.
            inserts[i].setQuantity(d.quantity ? d.quantity->value() : 1);
            inserts[i].stock() = d.working.stock();
            made.push_back(&inserts[i]);
        }
        // Saved only when all input has been accepted, and before the list is touched, so that a
        // refused change can be rolled back.
        if (host.saveUndoState) host.saveUndoState();
        OSStatus st = mode == kDialogModeEdit ? list->update(edited, SpecialPageList::Pages(made))
                                              : list->add(SpecialPageList::Pages(made));
        if (st != noErr) {
            if (host.revertUndoState) host.revertUndoState();
            return DialogStep::Handled;
        }
        if (host.refreshSummary) host.refreshSummary();
        return DialogStep::CloseOK;
    }, [&] {
        // The handlers refer to the struct and its controls, so they are released before the spin
        // control and paper parts are taken down.
        handlers.clear();
        if (d.quantity) DisposeSpinControl(d.quantity);
        d.paper.finalize();
    });
    return noErr;
}

}  // namespace ard
