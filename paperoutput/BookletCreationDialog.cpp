/*
 * Runs the modal booklet dialog over a working copy of the caller's parameter block. Setup fills
 * the controls from the copy. After that, each click in the dialog is read from the controls into
 * the copy and the copy is written back to them, so that dependent controls, the panel's staple
 * items and the picture follow at once. OK stores the copy in the caller's block, while Cancel and
 * closing the window drop it. Both variants share this path and differ in the window loaded and in
 * whether links to the panel are passed.
 */
#include "paperoutput/BookletCreationDialog.h"

#include <algorithm>
#include <string>

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/dialogs/NumberFormat.h"
#include "common/dialogs/SpinControl.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "common/ticket/TicketAccess.h"
#include "platform/core/Bundle.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "shell/BuiltInPanel.h"

namespace ard {
namespace {

// The numbers of the controls in the interface file. kSquareFoldFirst to kSquareFoldLast is a run
// of four, 1621 to 1624, which InitializeBookletDialog hides in a loop.
enum : std::int32_t {
    kOKButton = 1,
    kCancelButton = 2,
    kFoldNone = 1600,
    kFoldBooklet = 1601,
    kFoldBookletStaple = 1602,
    kLayoutNone = 1603,
    kLayoutBooklet = 1604,
    kDrawOutlines = 1605,
    kSizeLabel = 1606,
    kSizePopup = 1607,
    kImage = 1608,
    kFoldLabel = 1609,
    kLayoutLabel = 1610,
    kGutterLabel = 1611,
    kGutterField = 1612,
    kGutterArrows = 1613,
    kGutterRange = 1614,
    kCreepLabel = 1615,
    kCreepField = 1616,
    kCreepArrows = 1617,
    kCreepRange = 1618,
    kIcon1 = 1619,
    kIcon2 = 1620,
    kSquareFoldFirst = 1621,
    kSquareFoldLast = 1624,
};

// The upper limit of the gutter arrows. The range label in InitializeBookletDialog spells out
// "216" on its own, so both must change together.
constexpr std::int32_t kGutterMax = 216;
// Counted in tenths: with one decimal, 10 is shown as 1.0.
constexpr std::int32_t kCreepMax = 10;
// 'Stp0' is left out, so the item that removes the staples is not touched when a booklet closes
// the others.
constexpr FourCC kStapleCommands[] = {FourCC("Stp1"), FourCC("Stp2"), FourCC("Stp4")};

enum class Variant { Creation = 1, Options = 2 };

// The state of one run of the dialog. It lives on the stack of RunBookletDialog, and the event
// handler holds a reference to it, so the handler has to be removed before it goes.
struct _BookletDialogContext {
    _BookletCreationParams params;
    ui::Window* window = nullptr;
    // Starts as true and is cleared by the OK command alone, so every other way out of the dialog
    // counts as Cancel.
    bool cancelled = true;
    Variant variant = Variant::Creation;
    const BookletPanelLinks* links = nullptr;
    bool specialPages = false;  // covers, inserts or exception pages are set up
    ui::EventHandlerRef handler;
    // The two variants load windows with different controls, so a lookup may give null. on, set
    // and enable allow for that: a missing control reads as off and is skipped when written.
    ui::Control* control(std::int32_t n) const { return window->findControl(ui::ControlID{FourCC("TPDE"), n}); }
    bool on(std::int32_t n) const {
        ui::Control* c = control(n);
        return c && c->value() != 0;
    }
    void set(std::int32_t n, bool value) const {
        if (ui::Control* c = control(n)) c->setValue(value ? 1 : 0);
    }
    void enable(std::int32_t n, bool value) const {
        if (ui::Control* c = control(n)) c->setEnabled(value);
    }
};

bool IsBookletFold(std::int32_t fold) { return fold == kBookletFold || fold == kBookletFoldStaple; }

// Covers, inserts or exception pages in the ticket: a booklet cannot take them. Any of
// the four items that is a non-empty array or a dictionary counts; other types do not.
bool TicketHasSpecialPages() {
    print::TicketRef ticket;
    // Without a session ticket there is nothing that could stand against a booklet, so the answer
    // is no.
    if (GetTicketFromSession(GetCurrentPrintSession(), print::kPrintSettingsTicket, ticket) != noErr || !ticket)
        return false;
    for (const char* key : {"com.tarvo.print.SpecialPages.FrontCover", "com.tarvo.print.SpecialPages.InsertList",
                            "com.tarvo.print.SpecialPages.ExceptionList", "com.tarvo.print.SpecialPages.BackCover"}) {
        Value item;
        if (print::PMTicketGetItem(*ticket, key, item) != noErr) continue;
        if (item.isDictionary() || (item.isArray() && !item.array()->empty())) return true;
    }
    return false;
}

// Clamps to the limits stored in the arrows, so SetUpSpin must have run first. A gutter of 300,
// for example, is shown as 216.
void ShowSpin(const _BookletDialogContext& ctx, std::int32_t arrowsID, std::int32_t value) {
    ui::Control* arrows = ctx.control(arrowsID);
    if (!arrows) return;
    // A value from the ticket outside the range is shown at the nearer limit; the caller's
    // block changes only on OK.
    SetSpinControlValue(arrows, std::clamp(value, arrows->minimum(), arrows->maximum()), false);
}

// The parameter block into the controls.
void WriteBookletControls(_BookletDialogContext& ctx) {
    const _BookletCreationParams& p = ctx.params;
    ctx.set(kFoldBookletStaple, p.fold == kBookletFoldStaple);
    // The staple positions were copied when the dialog opened and do not change during it. A job
    // that is already stapled thus keeps the booklet choices closed for the whole run. Without
    // links the staples are not looked at.
    const bool stapled = ctx.links && (ctx.links->singleStaple != 1 || ctx.links->dualStaple != 1 ||
                                       ctx.links->multipleStaple != 1);
    const bool bookletAllowed = !stapled && !ctx.specialPages;
    // The two "None" choices are not in this list, so a booklet that is already set can still be
    // given up. The loop has to run before the installed-options check below, or it would open
    // again what that check closes.
    for (std::int32_t n : {kLayoutBooklet, kFoldBookletStaple, kFoldBooklet}) ctx.enable(n, bookletAllowed);
    // A fold the installed finisher's rules forbid stays closed.
    ppd_file_t* ppd = PPDGetCurrent();
    for (auto [n, choice] : {std::pair{kFoldBooklet, "BiFold"}, std::pair{kFoldBookletStaple, "BiFoldStaple"}})
        if (ppd && PPDChoiceConflictsWithInstallableOptions(ppd, "TRFold", choice)) ctx.enable(n, false);
    // Keeps the panel's menu in step with each click: the staple items close as soon as either the
    // layout or a booklet fold is chosen. RunModalBookletCreationDialog settles their final state.
    if (ctx.links) SetStapleItemsEnabled(ctx.links->finishingMenu, !(p.bookletLayout == 1 || IsBookletFold(p.fold)));
    ctx.set(kFoldBooklet, p.fold == kBookletFold);
    ctx.set(kFoldNone, !IsBookletFold(p.fold));
    ctx.set(kLayoutNone, p.bookletLayout == 2);
    ctx.set(kLayoutBooklet, p.bookletLayout == 1);
    ctx.set(kDrawOutlines, p.drawOutlines == 2);
    if (ui::Control* size = ctx.control(kSizePopup)) {
        // A stored size that the menu does not offer, such as the custom size taken out by
        // FillSizePopup, falls back to item 1, which is "Off".
        if (SetPopupButtonToTicketValue(size, p.sheetSize) == 0) size->setValue(1);
    }
    ShowSpin(ctx, kGutterArrows, p.gutter);
    ShowSpin(ctx, kCreepArrows, p.creep);
    // Outlines, new size, gutter and creep belong to the layout. With the layout off they are
    // greyed, but their values stay in the block and come back when it is turned on again.
    const bool layoutOn = p.bookletLayout == 1;
    for (std::int32_t n : {kDrawOutlines, kSizePopup, kGutterField, kGutterArrows, kCreepField, kCreepArrows})
        ctx.enable(n, layoutOn);
    if (ui::Control* image = ctx.control(kImage)) {
        SetIconImageName(image, BookletImageName(p));
        image->redraw();
    }
}

// The controls into the parameter block. Without fold choices (window "BookletOptions")
// the fold stays as it came.
void ReadBookletControls(_BookletDialogContext& ctx) {
    _BookletCreationParams& p = ctx.params;
    if (ctx.control(kFoldNone)) {
        // The first choice found on decides, and if none is on the fold is kept. "None" reads back
        // as 1.
        p.fold = ctx.on(kFoldNone) ? 1 : ctx.on(kFoldBooklet) ? kBookletFold : ctx.on(kFoldBookletStaple) ? kBookletFoldStaple : p.fold;
    }
    p.bookletLayout = ctx.on(kLayoutNone) ? 2 : ctx.on(kLayoutBooklet) ? 1 : p.bookletLayout;
    // The initial 0 ("not set yet") does not survive a read: from here on the value is 1 or 2.
    p.drawOutlines = ctx.on(kDrawOutlines) ? 2 : 1;
    if (ui::Control* size = ctx.control(kSizePopup)) p.sheetSize = GetPopupButtonTicketValue(size);
    // Gutter and creep come from the arrows, which hold the number itself, and not from the text
    // shown in the fields. Creep is therefore already in tenths.
    if (ui::Control* gutter = ctx.control(kGutterArrows)) p.gutter = gutter->value();
    if (ui::Control* creep = ctx.control(kCreepArrows)) p.creep = creep->value();
}

// Gives a pair of arrows its range, the number of its text field and, if wanted, its decimals, and
// then makes it a spin control. ShowSpin relies on the limits, so this comes before the first
// WriteBookletControls.
void SetUpSpin(const _BookletDialogContext& ctx, std::int32_t arrowsID, std::int32_t fieldID, std::int32_t max,
               std::int32_t decimals) {
    ui::Control* arrows = ctx.control(arrowsID);
    if (!arrows) return;
    arrows->setMinimum(0);
    arrows->setMaximum(max);
    arrows->setProperty(kSpinCreator, kSpinEditTag, fieldID);
    if (decimals) arrows->setProperty(kSpinCreator, kSpinDecimalsTag, decimals);
    CreateSpinControl(arrows);
}

// The size pop-up: "Off" (no new size) and the printer's page sizes. The custom size is
// left out: its dimensions would never reach the job.
void FillSizePopup(const _BookletDialogContext& ctx) {
    ui::Control* popup = ctx.control(kSizePopup);
    if (!popup || !popup->menu()) return;
    PPDPopulatePopupWithChoices(popup, PPDGetCurrent(), "PageSize", false);
    ui::Menu& menu = *popup->menu();
    // Runs from the last item to the first because a removal moves the later items down by one.
    // Counting upwards would skip the item after each one removed.
    for (int i = menu.count(); i >= 1; --i)
        if (menu.item(i)->value == 75) menu.remove(i);
    ui::MenuItem off;
    off.title = ctx.params.bundle->localizedString("Off");
    off.value = kValueNotSet;
    // Inserting at position 0 makes "Off" item 1, which WriteBookletControls counts on for its
    // fallback.
    menu.insert(off, 0);
    // A pop-up's value is an item number, so its maximum has to follow the number of items after
    // the removal and the insertion.
    popup->setMaximum(menu.count());
}

void InitializeBookletDialog(_BookletDialogContext& ctx, const char* titleKey) {
    const Bundle* bundle = ctx.params.bundle;
    SetLocalizedWindowTitle(bundle, titleKey, ctx.window);
    // Changes just the wording, from fold to crease. The fold values 43 and 53 and the printer
    // choices behind them stay the same.
    const bool crease = getInstalledFeature("SBBookletMaker");
    SetLocalizedStaticText(bundle, "Booklet Finishing:", ctx.control(kFoldLabel));
    SetLocalizedControlTitle(bundle, "None", ctx.control(kFoldNone));
    SetLocalizedControlTitle(bundle, crease ? "Booklet Crease" : "Booklet Fold", ctx.control(kFoldBooklet));
    SetLocalizedControlTitle(bundle, crease ? "Booklet Crease and Staple" : "Booklet Fold and Staple",
                             ctx.control(kFoldBookletStaple));
    SetLocalizedStaticText(bundle, "Booklet Layout:", ctx.control(kLayoutLabel));
    SetLocalizedControlTitle(bundle, "None", ctx.control(kLayoutNone));
    SetLocalizedControlTitle(bundle, "Booklet Layout", ctx.control(kLayoutBooklet));
    SetLocalizedControlTitle(bundle, "Draw Outlines", ctx.control(kDrawOutlines));
    SetLocalizedStaticText(bundle, "Fit to New Size Label", ctx.control(kSizeLabel));
    SetLocalizedStaticText(bundle, "Gutter Label", ctx.control(kGutterLabel));
    SetLocalizedStaticText(bundle, "Gutter Range Label", ctx.control(kGutterRange), "0", "216");
    SetLocalizedStaticText(bundle, "Creep Label", ctx.control(kCreepLabel));
    // The limits go through the number formatter to get the local decimal sign: 10 with one
    // decimal is 1.0. The plain strings step in when formatting fails.
    SetLocalizedStaticText(bundle, "Creep Range Label", ctx.control(kCreepRange),
                           CreateLocalizedCFStringFromNumberWithDecimals(0, 1).value_or("0.0"),
                           CreateLocalizedCFStringFromNumberWithDecimals(10, 1).value_or("1.0"));
    SetLocalizedControlTitle(bundle, "OK Command", ctx.control(kOKButton));
    SetLocalizedControlTitle(bundle, "Cancel Command", ctx.control(kCancelButton));
    for (std::int32_t n : {kIcon1, kIcon2, kImage}) InitializeIcon(ctx.control(n));

    // From here the order matters. The special-pages flag, the size menu and the spin limits must
    // all be in place before WriteBookletControls, which uses each of them.
    ctx.specialPages = TicketHasSpecialPages();
    FillSizePopup(ctx);
    SetUpSpin(ctx, kGutterArrows, kGutterField, kGutterMax, 0);
    SetUpSpin(ctx, kCreepArrows, kCreepField, kCreepMax, 1);
    for (std::int32_t n = kSquareFoldFirst; n <= kSquareFoldLast; ++n)
        if (ui::Control* c = ctx.control(n)) c->setVisible(false);
    WriteBookletControls(ctx);
}

// Clicks: a choice of either group turns the others of its group off; a booklet fold
// turns booklet layout on, no fold turns it off. Every hit re-reads and re-shows.
void BookletControlHit(_BookletDialogContext& ctx, std::int32_t id) {
    switch (id) {
    case kFoldNone:
    case kFoldBooklet:
    case kFoldBookletStaple:
        // Sets all three explicitly, so exactly the clicked one is on. Clicking kFoldBooklet also
        // turns the layout on. The read below then gives fold 43 and layout 1, and the write opens
        // the layout fields and closes the staple items.
        for (std::int32_t n : {kFoldNone, kFoldBooklet, kFoldBookletStaple}) ctx.set(n, n == id);
        ctx.set(kLayoutBooklet, id != kFoldNone);
        ctx.set(kLayoutNone, id == kFoldNone);
        break;
    // The layout choice leaves the fold alone, so a layout without a fold, and a fold without a
    // layout, can both be reached.
    case kLayoutNone:
    case kLayoutBooklet:
        ctx.set(kLayoutNone, id == kLayoutNone);
        ctx.set(kLayoutBooklet, id == kLayoutBooklet);
        break;
    // Outlines, size and arrows carry their new value already and need no partner changed.
    default: break;
    }
    // Reading must come before writing. The other way round, the old block would be put back over
    // the click.
    ReadBookletControls(ctx);
    WriteBookletControls(ctx);
}

OSStatus BookletDialogEventHandler(_BookletDialogContext& ctx, ui::Event& event) {
    auto& app = ui::Application::shared();
    // cancelled is still true here, so closing the window ends like Cancel.
    if (event.type == ui::kEventWindowClose) {
        app.quitModalLoop(*ctx.window);
        return noErr;
    }
    if (event.type == ui::kEventCommandProcess) {
        const FourCC command = event.command.id;
        if (command == FourCC("ok  ")) {
            // Reads once more before accepting, so that a change which came without a control hit
            // still counts.
            ReadBookletControls(ctx);
            ctx.cancelled = false;
            app.quitModalLoop(*ctx.window);
        } else if (command == FourCC("not!")) {
            app.quitModalLoop(*ctx.window);
        } else if (command == FourCC("Thlp")) {
            DisplayHelp(ctx.params.bundle, "Paper_Output/Finishing/M_Booklet_Creation_Overview.htm", nullptr);
        } else {
            return eventNotHandledErr;
        }
        return noErr;
    }
    if (event.type == ui::kEventControlHit && event.control && event.control->id().signature == FourCC("TPDE")) {
        const std::int32_t id = event.control->id().id;
        // OK and Cancel arrive as the commands above, so their hits are left out here.
        if (id != kOKButton && id != kCancelButton) BookletControlHit(ctx, id);
    }
    // Also returned after a hit was dealt with, so that the event goes on to its further handling.
    return eventNotHandledErr;
}

// Shared by both variants. Errors before the window is up return early with params untouched.
OSStatus RunBookletDialog(_BookletCreationParams& params, Variant variant, const char* windowName,
                          const char* titleKey, const BookletPanelLinks* links) {
    if (!params.bundle) return paramErr;
    shell::PanelWindow dialog(params.bundle, "BookletCreation", windowName);
    if (!dialog) return errInterfaceFile;
    _BookletDialogContext ctx;
    // Everything in the dialog works on this copy. The caller's block is written in one place,
    // after the loop and only on OK.
    ctx.params = params;
    ctx.window = dialog.window();
    ctx.variant = variant;
    ctx.links = links;
    InitializeBookletDialog(ctx, titleKey);
    // Installed after the controls are filled, so the handler meets a dialog that is completely
    // set up.
    ctx.handler = ctx.window->installHandler(
        {ui::kEventControlHit, ui::kEventCommandProcess, ui::kEventWindowClose},
        [&ctx](ui::Event& e) { return BookletDialogEventHandler(ctx, e); });
    ui::Application::shared().runModalLoop(*ctx.window);
    // The handler refers to ctx, so it is removed before the clean-up. The spin controls are
    // disposed while the dialog still owns its window.
    ctx.handler.remove();
    for (std::int32_t n : {kGutterArrows, kCreepArrows}) DisposeSpinControl(ctx.control(n));
    if (!ctx.cancelled) params = ctx.params;
    return ctx.cancelled ? kBookletCancelled : noErr;
}

}  // namespace

// The fold picks the table and the layout the column: 0 without layout, 1 with it, 2 with layout
// and outlines. Fold 53 with layout 1 and outlines 2 gives
// "BookletCreation_Booklet-Fold-Staple-Outlines.gif". Outlines do not count while the layout is
// off, and other folds use the table without a fold. The strings are constants, so the caller
// frees nothing.
const char* BookletImageName(const _BookletCreationParams& p) {
    const int column = p.bookletLayout != 1 ? 0 : p.drawOutlines == 2 ? 2 : 1;
    static constexpr const char* kFold[] = {"BookletCreation_Fold.gif", "BookletCreation_Booklet-Fold.gif",
                                            "BookletCreation_Booklet-Fold-Outlines.gif"};
    static constexpr const char* kFoldStaple[] = {"BookletCreation_Fold-Staple.gif",
                                                  "BookletCreation_Booklet-Fold-Staple.gif",
                                                  "BookletCreation_Booklet-Fold-Staple-Outlines.gif"};
    static constexpr const char* kOther[] = {"BookletCreation_None.gif", "BookletCreation_Booklet.gif",
                                             "BookletCreation_Booklet-Outlines.gif"};
    if (p.fold == kBookletFold) return kFold[column];
    if (p.fold == kBookletFoldStaple) return kFoldStaple[column];
    return kOther[column];
}

// An item that is not in the menu, because its stapler is not installed, is skipped. A null menu
// is allowed for panels without a finishing menu.
void SetStapleItemsEnabled(ui::Menu* menu, bool enabled) {
    if (!menu) return;
    for (FourCC command : kStapleCommands)
        if (int item = menu->findByCommand(command)) menu->setItemEnabled(item, enabled);
}

OSStatus RunModalBookletCreationDialog(_BookletCreationParams& params, const BookletPanelLinks& links) {
    // Writes params on OK alone, so the line after it can decide from params in either case. It
    // may open items that the installed options forbid; the panel's 'Bkcr' handling applies the
    // conflicts again after the dialog returns.
    const OSStatus status = RunBookletDialog(params, Variant::Creation, "BookletCreation", "Booklet Creation", &links);
    // The dialog disabled the staple items while a booklet was chosen in it; afterwards
    // they follow what the job holds, after OK and Cancel alike.
    SetStapleItemsEnabled(links.finishingMenu, params.bookletLayout == 2 && !IsBookletFold(params.fold));
    return status;
}

OSStatus RunModalBookletOptionsDialog(_BookletCreationParams& params) {
    // Picks the window by whether any folding unit is installed. Passing no links means that
    // staples neither close the booklet choices nor are changed, but special pages and the fold
    // conflicts still count.
    const bool folder = getInstalledFeature("BookletFoldKey") || getInstalledFeature("BiFoldMultiple") ||
                        getInstalledFeature("BiFoldStapleMultiple");
    return RunBookletDialog(params, Variant::Options, folder ? "BookletFinishingOptions" : "BookletOptions",
                            "Booklet Options Title", nullptr);
}

}  // namespace ard
