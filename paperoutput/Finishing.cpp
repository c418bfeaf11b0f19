/*
 * Offers the finishing choices that the installed units allow, and keeps them in ctx.finishing. A
 * printer with a booklet maker gets one command menu; others get separate stapling and hole-punch
 * pop-ups. Menu commands and pop-up hits change the same state, and the check marks, summary text
 * and pictures are derived from it. Choices that exclude one another are cleared when a new one is
 * made. Booklet creation goes through its own dialog, after which the installed-option conflicts
 * must be applied again before the controls are refreshed.
 */
#include "paperoutput/Finishing.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ticket/PPDKeywordMap.h"
#include "common/dialogs/Localization.h"
#include "common/ticket/TicketAccess.h"
#include "common/ticket/SettingMaps.h"
#include "paperoutput/BookletCreationDialog.h"
#include "paperoutput/PaperOutputContext.h"
#include "platform/core/Bundle.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"
#include "shell/BuiltInPanel.h"

namespace ard::paperoutput {
namespace {

// Not a row of the tables below, so FindItem returns null for it. Code that handles commands or
// check marks has to test for it first.
constexpr FourCC kBookletCommand{"Bkcr"};
// The value of FinishingState::options that marks a booklet fold. The fold value alone cannot
// tell, since 43 is also what the plain bi-fold item 'Bfld' sets, with options 40.
constexpr std::int32_t kFinishingBooklet = 24;

enum class Group { Staple, Punch, Fold };

// The items of the finishing menu and the pop-ups. text is a localisation key, or for a
// feature row the feature whose localised name is the item's text.
struct FinishingItem {
    FourCC command;
    Group group;
    // The ticket value the item stands for. In each group 1 means "none", and the code tests for
    // it to tell clearing a finishing from choosing one.
    std::int32_t ref;
    const char* feature;  // the installed feature the item stands for, or none
    // The two texts are read just for rows without a feature: menuText in the finishing menu,
    // popupText in a pop-up.
    const char* menuText;
    const char* popupText;
};

// Checked refers to rows 1 to 3 by index, so the order must stay.
constexpr FinishingItem kStapleItems[] = {
    {FourCC("Stp0"), Group::Staple, 1, nullptr, "No Staple Value", "None"},
    {FourCC("Stp1"), Group::Staple, 5, "SingleStapleKey", nullptr, nullptr},
    {FourCC("Stp2"), Group::Staple, 10, "DualStapleKey", nullptr, nullptr},
    {FourCC("Stp4"), Group::Staple, 54, "MultipleStapleKey", nullptr, nullptr},
};
// Kept apart from the other punch rows because AppendPunchItems adds it once it knows that a punch
// is installed.
constexpr FinishingItem kNoPunchItem = {FourCC("Hpn0"), Group::Punch, 1, nullptr, "NoHolePunch", "None"};
constexpr FinishingItem kGenericPunchItem = {FourCC("HPun"), Group::Punch, 2, "GenericPunchKey", nullptr, nullptr};
constexpr FinishingItem kPunchItems[] = {
    {FourCC("Hpn2"), Group::Punch, 3, "DualPunchKey", nullptr, nullptr},
    {FourCC("Hpn3"), Group::Punch, 4, "TriplePunchKey", nullptr, nullptr},
    {FourCC("Hpn4"), Group::Punch, 5, "QuadruplePunchKey", nullptr, nullptr},
};
// The first two rows name no feature, so they appear whenever the fold section is built at all.
constexpr FinishingItem kFoldItems[] = {
    {FourCC("Fld0"), Group::Fold, 1, nullptr, "No Fold", nullptr},
    {FourCC("Bfld"), Group::Fold, 43, nullptr, "BiFoldNoStaple", nullptr},
    {FourCC("Cfld"), Group::Fold, 19, "CFoldKey", "FoldCFold", nullptr},
    {FourCC("Zfld"), Group::Fold, 20, "ZFoldKey", "FoldZFold", nullptr},
    {FourCC("Zfol"), Group::Fold, 36, "ZFoldHalfSheetKey", "Z Fold Half Sheet", nullptr},
};

// The result points into the constant tables, so it stays valid and its address identifies the
// row. Unknown commands and separators give null.
const FinishingItem* FindItem(FourCC command) {
    for (const FinishingItem& i : kStapleItems)
        if (i.command == command) return &i;
    for (const FinishingItem* i : {&kNoPunchItem, &kGenericPunchItem})
        if (i->command == command) return i;
    for (const FinishingItem& i : kPunchItems)
        if (i.command == command) return &i;
    for (const FinishingItem& i : kFoldItems)
        if (i.command == command) return &i;
    return nullptr;
}

bool IsBookletFold(std::int32_t fold) { return fold == kBookletFold || fold == kBookletFoldStaple; }

// Null on printers without a booklet maker, which have no such button. The button keeps owning the
// menu.
ui::Menu* FinishingMenu(const _PaperOutputContext& ctx) {
    ui::Control* button = ctx.controls.finishingMenuButton;
    return button && button->menu() ? button->menu().get() : nullptr;
}

void Redraw(ui::Control* c) {
    if (c) c->redraw();
}

// Appends an item: a feature row only when the feature is installed, titled with the
// feature's name (left out, though the unit counts, when it has none). Returns whether the
// feature (or the plain row) is there.
bool AppendItem(const _PaperOutputContext& ctx, ui::Menu& menu, const FinishingItem& item, bool menuMode) {
    std::optional<std::string> title;
    if (item.feature) {
        if (!getInstalledFeature(item.feature)) return false;
        title = CopyLocalizedStringForInstalledFeatureFromPlugin(item.feature, ctx.bundle.get());
    } else {
        const char* key = menuMode ? item.menuText : item.popupText;
        title = ctx.bundle ? ctx.bundle->localizedString(key) : std::string(key);
    }
    if (title) {
        ui::MenuItem m;
        m.title = *title;
        m.command = item.command;
        // The ticket value travels with the item. Check marks, pop-up lookups and the command
        // handler read it back from there.
        m.value = item.ref;
        menu.append(std::move(m));
    }
    return true;
}

void AppendSeparator(ui::Menu& menu) { menu.append(ui::MenuItem::makeSeparator()); }

// The punch items of a menu; inserts 'Hpn0' before them when any punch is installed.
void AppendPunchItems(_PaperOutputContext& ctx, ui::Menu& menu, bool menuMode) {
    // Remembers where the section starts, so that "no punch" can go in front of items added later.
    // With four staple rows and a separator before it, this is 5, and "no punch" becomes item 6.
    const int before = menu.count();
    // A generic punch stands for the whole unit, so the 2, 3 and 4 hole rows are tried only
    // without it.
    if (AppendItem(ctx, menu, kGenericPunchItem, menuMode)) {
        ctx.punchUnitPresent = true;
    } else {
        for (const FinishingItem& item : kPunchItems)
            if (AppendItem(ctx, menu, item, menuMode)) ctx.punchUnitPresent = true;
    }
    // Without a punch the section stays empty, and CreateFinishingString gives no punch line
    // either.
    if (!ctx.punchUnitPresent) return;
    ui::MenuItem none;
    none.title = ctx.bundle ? ctx.bundle->localizedString(menuMode ? kNoPunchItem.menuText : kNoPunchItem.popupText)
                            : std::string();
    none.command = kNoPunchItem.command;
    none.value = kNoPunchItem.ref;
    menu.insert(std::move(none), before);
}

bool Checked(const _PaperOutputContext& ctx, const ui::MenuItem& item) {
    const FinishingState& f = ctx.finishing;
    const FinishingItem* row = FindItem(item.command);
    if (!row) return false;
    // Under a booklet no staple or fold row is marked, and "no punch" is not marked either. A real
    // punch still shows beside the booklet item.
    if (ctx.finishing.options == kFinishingBooklet || ctx.bookletLayout == kBookletOn)
        return row->group == Group::Punch && f.holePunch != 1 && f.holePunch == item.value;
    switch (row->group) {
    case Group::Staple:
        // "No staple" needs all three positions at 1, while each other row looks at its own
        // position. Comparing the feature pointers works because row comes from the same table.
        if (row->ref == 1) return f.singleStaple == 1 && f.dualStaple == 1 && f.multipleStaple == 1;
        return (row->feature == kStapleItems[1].feature && f.singleStaple == item.value) ||
               (row->feature == kStapleItems[2].feature && f.dualStaple == item.value) ||
               (row->feature == kStapleItems[3].feature && f.multipleStaple == item.value);
    case Group::Punch: return f.holePunch == item.value;
    case Group::Fold: return f.fold == item.value;
    }
    return false;
}

// Shows ctx.twoSided, so that must be set before the call. With enabled false the choice is
// visible but locked, which is how a booklet layout holds it at long edge.
void ShowTwoSided(_PaperOutputContext& ctx, bool enabled) {
    if (ui::Control* popup = ctx.controls.twoSidedPopup) {
        SetPopupButtonToTicketValue(popup, ctx.twoSided);
        popup->setEnabled(enabled);
    }
    Redraw(ctx.controls.twoSidedImage);
}

// 'Bkcr': the booklet dialog, and on OK what the booklet means for two-sided printing,
// the covers and the other finishing values.
void RunBookletCommand(_PaperOutputContext& ctx) {
    FinishingState& f = ctx.finishing;
    _BookletCreationParams params;
    params.bundle = ctx.bundle.get();
    params.fold = f.fold;
    params.bookletLayout = ctx.bookletLayout;
    params.drawOutlines = ctx.drawOutlines;
    params.sheetSize = ctx.bookletSheetSize;
    params.gutter = ctx.gutter;
    params.creep = ctx.creep;
    // Copies the staple positions as they are now. The dialog uses them to close the booklet
    // choices and works on the menu directly.
    BookletPanelLinks links{f.singleStaple, f.dualStaple, f.multipleStaple, FinishingMenu(ctx)};
    // The old values are needed after OK to tell a change from a confirmation. If the layout was
    // on already, the remembered two-sided choice must not be overwritten with the long edge that
    // the booklet itself forced.
    const std::int32_t layoutBefore = ctx.bookletLayout;
    const std::int32_t foldBefore = f.fold;
    if (RunModalBookletCreationDialog(params, links) != noErr) return;  // Cancel or no window: nothing

    f.fold = params.fold;
    ctx.bookletLayout = params.bookletLayout;
    ctx.drawOutlines = params.drawOutlines;
    ctx.bookletSheetSize = params.sheetSize;
    ctx.gutter = params.gutter;
    ctx.creep = params.creep;
    print::TicketRef ticket;
    // Only the layout flag is written to the ticket here; the other booklet values stay in ctx.
    if (shell::GetPrintSettingsTicket(ctx.session, ticket) == noErr)
        print::PMTicketSetCFBoolean(*ticket, kClientSpecialPages, "com.tarvo.print.BookletLayout",
                                    ctx.bookletLayout == kBookletOn);
    if (ctx.bookletLayout == kBookletOn) {
        // The two-sided choice is remembered as the person made it, when the layout goes on.
        if (layoutBefore != kBookletOn) ctx.twoSidedBeforeBooklet = ctx.twoSided;
        ctx.twoSided = kTwoSidedLongEdge;
        ShowTwoSided(ctx, false);
        // A booklet gets matching covers: the back becomes a copy of the front. Without a front
        // cover the back is left as it is.
        if (ctx.frontCover) ctx.backCover = ctx.frontCover->cloneCover();
    } else {
        // Gives back the choice from before the booklet, but only when the layout has just been
        // turned off. Confirming the dialog with the layout off before and after changes nothing
        // here.
        if (layoutBefore == kBookletOn && ctx.twoSidedBeforeBooklet) ctx.twoSided = *ctx.twoSidedBeforeBooklet;
        ShowTwoSided(ctx, true);
    }
    // A booklet fold excludes the other finishing, so staples, binding, punch and offset return to
    // their "none" values. A layout without a fold does not come here and keeps them.
    if (IsBookletFold(f.fold)) {
        f.options = kFinishingBooklet;
        f.singleStaple = f.dualStaple = f.multipleStaple = 1;
        f.bindValue = 1;
        f.holePunch = 1;
        f.offsetSubset = 0;
        f.pagesPerSubset = 0;
        f.offset = 1;
    } else if (IsBookletFold(foldBefore)) {
        // Going from fold 43 or 53 to none ends the booklet state. For other starting folds
        // options is not touched.
        f.options = 0;
    }
}

// Picks the picture for a punch value: 3 is two holes, 4 is three and 5 is four. The generic
// punch, 2, is drawn with three holes.
const char* WithPunch(std::int32_t punch, const char* p2, const char* p3, const char* p4, const char* none) {
    switch (punch) {
    case 3: return p2;
    case 2:
    case 4: return p3;
    case 5: return p4;
    default: return none;
    }
}

// The PPD keyword a finishing item writes; nullptr for the booklet item.
const char* ItemKeyword(const FinishingItem& item) {
    switch (item.group) {
    case Group::Staple: return "StapleLocation";
    case Group::Punch: return "TRPunch";
    case Group::Fold: return "TRFold";
    }
    return nullptr;
}

// Disables the conflicting items of one menu and enables the ones disabled so before that
// no longer conflict and that rule allows.
void ApplyConflictsToMenu(_PaperOutputContext& ctx, ppd_file_t* ppd, ui::Menu* menu, bool staplesClosed,
                          std::vector<FourCC>& disabled) {
    if (!menu) return;
    for (int i = 1; i <= menu->count(); ++i) {
        const ui::MenuItem& item = *menu->item(i);
        const FinishingItem* row = item.separator ? nullptr : FindItem(item.command);
        if (!row || row->ref == 1) continue;  // "none" items write no finishing
        // The choice depends on the page orientation, so the result holds for the orientation at
        // the time of the call.
        const char* choice = FinishingPPDChoice(ItemKeyword(*row), item.value, ctx.orientation);
        // An item that has no printer choice at all is treated like a conflicting one, since it
        // could not be carried out.
        if (!choice || PPDChoiceConflictsWithInstallableOptions(ppd, ItemKeyword(*row), choice)) {
            if (item.enabled) menu->setItemEnabled(i, false);
            // Listed even if it was disabled already, so that the next run knows the conflict was
            // found.
            disabled.push_back(item.command);
        } else if (std::find(ctx.conflictingFinishing.begin(), ctx.conflictingFinishing.end(), item.command) !=
                       ctx.conflictingFinishing.end() &&
                   !(row->group == Group::Staple && staplesClosed)) {
            // Opens just what the previous run had listed, so an item closed for another reason is
            // not opened by mistake. Staples under a booklet stay closed here and are opened again
            // by SetStapleItemsEnabled.
            menu->setItemEnabled(i, true);
        }
    }
}

}  // namespace

// Turns a ticket value into the printer's choice name for the given orientation. Punch value 4
// with orientation 2 takes entry 4 - 3 = 1 of the landscape table, "3HolePunchLandscape". Values
// outside 3 to 5, such as the generic punch, and the other keywords go through the shared map. The
// result may be null.
const char* FinishingPPDChoice(const char* keyword, std::int32_t value, std::int32_t orientation) {
    const bool landscape = orientation == 2 || orientation == 4;
    // A string_view must not be built from a null pointer, hence the empty string.
    const std::string_view k = keyword ? keyword : "";
    if (k == "TRPunch" && value >= 3 && value <= 5) {
        static constexpr const char* kPortrait[] = {"2HolePunch", "3HolePunch", "4HolePunch"};
        static constexpr const char* kLandscape[] = {"2HolePunchLandscape", "3HolePunchLandscape",
                                                     "4HolePunchLandscape"};
        return (landscape ? kLandscape : kPortrait)[value - 3];
    }
    const char* choice = PPDChoiceForTicketValue(k, value);
    // The map gives one name per staple value, so the name is swapped when it does not fit the
    // page: a single staple on landscape, a dual staple on portrait. Other names pass through
    // unchanged.
    if (k == "StapleLocation" && choice) {
        const std::string_view c = choice;
        if (c == "SinglePortrait" && landscape) return "SingleLandscape";
        if (c == "DualLandscape" && !landscape) return "DualPortrait";
    }
    return choice;
}

void ApplyFinishingConflicts(_PaperOutputContext& ctx) {
    ppd_file_t* ppd = PPDGetCurrent();
    // Without a printer description nothing can be judged, so the items and the remembered list
    // stay as they are.
    if (!ppd) return;
    const bool staplesClosed = ctx.bookletLayout == kBookletOn || IsBookletFold(ctx.finishing.fold);
    std::vector<FourCC> disabled;
    ApplyConflictsToMenu(ctx, ppd, FinishingMenu(ctx), staplesClosed, disabled);
    // The pop-ups are set up just for printers without a booklet maker, so no booklet rule holds
    // staples closed there.
    for (ui::Control* popup : {ctx.controls.staplingPopup, ctx.controls.holePunchPopup})
        if (popup && popup->menu()) ApplyConflictsToMenu(ctx, ppd, popup->menu().get(), false, disabled);
    // Replaced after all menus are done, because each of them is compared with the list of the
    // previous run.
    ctx.conflictingFinishing = std::move(disabled);
}

// Folds the three positions into the one value that the stapling pop-up shows. The first that is
// not 1 wins, and the result is 1 when there is no staple.
std::int32_t StapleValue(const _PaperOutputContext& ctx) {
    const FinishingState& f = ctx.finishing;
    return f.singleStaple != 1 ? f.singleStaple : f.dualStaple != 1 ? f.dualStaple : f.multipleStaple;
}

// The booklet item is marked for a booklet fold as well as for a layout alone. Only marks that
// differ are set.
void MarkFinishingMenu(_PaperOutputContext& ctx) {
    ui::Menu* menu = FinishingMenu(ctx);
    if (!menu) return;
    const bool booklet = ctx.finishing.options == kFinishingBooklet || ctx.bookletLayout == kBookletOn;
    for (int i = 1; i <= menu->count(); ++i) {
        const ui::MenuItem& item = *menu->item(i);
        const bool checked = item.command == kBookletCommand ? booklet : Checked(ctx, item);
        if (item.checked != checked) menu->setItemChecked(i, checked);
    }
}

OSStatus CreateFinishingString(const _PaperOutputContext& ctx, std::string& text) {
    text.clear();
    // Adds one "- text" line. Looked-up texts are kept in ctx.finishingTexts, misses included, so
    // a key is searched for once. A key without a text adds no line.
    auto line = [&](const char* key) {
        if (!ctx.bundle) return;
        auto it = ctx.finishingTexts.find(std::string_view(key));
        if (it == ctx.finishingTexts.end()) it = ctx.finishingTexts.emplace(key, ctx.bundle->findLocalizedString(key)).first;
        if (it->second) text.append("- ").append(*it->second).append("\n");
    };
    const FinishingState& f = ctx.finishing;
    const bool crease = getInstalledFeature("SBBookletMaker");
    auto punchLine = [&] {
        switch (f.holePunch) {
        case 2: line("HolePunch"); break;
        case 3: line("2 Hole Punch"); break;
        case 4: line("3 Hole Punch"); break;
        case 5: line("4 Hole Punch"); break;
        default: line("NoHolePunch"); break;
        }
    };
    // A booklet has its own summary without a staple line. Layout on, fold 1 and punch 3 give the
    // lines for "No Fold", "Booklet Layout" and "2 Hole Punch".
    if (f.options == kFinishingBooklet || ctx.bookletLayout == kBookletOn) {
        line(f.fold == kBookletFold        ? (crease ? "Booklet Crease" : "Booklet Fold")
             : f.fold == kBookletFoldStaple ? (crease ? "Booklet CreaseStaple" : "Booklet FoldStaple")
                                            : "No Fold");
        if (ctx.bookletLayout == kBookletOn) line("Booklet Layout");
        // A punch chosen under the booklet is punched: say so.
        if (ctx.punchUnitPresent && f.holePunch != 1) punchLine();
        return noErr;
    }
    // Outside a booklet there is one line per installed unit, "none" included, and nothing about
    // units the printer lacks.
    if (ctx.stapleUnitPresent) {
        line(f.singleStaple != 1 ? "1 Staple" : f.dualStaple != 1 ? "2 Staples"
             : f.multipleStaple != 1 ? "Multiple Staples" : "No Staple Value");
    }
    if (ctx.punchUnitPresent) punchLine();
    if (ctx.bookletMakerPresent) {
        line(f.fold == 19 ? "FoldCFold" : f.fold == 20 ? "FoldZFold" : f.fold == 36 ? "Z Fold Half Sheet"
             : f.fold == kBookletFold ? "BiFoldNoStaple" : "No Fold");
    }
    return noErr;
}

// Called when another finishing is chosen. It ends a booklet fold but leaves the booklet layout
// on; in that case two-sided printing is set to long edge and locked again. Callers set their own
// fold afterwards, because this may reset it to 1.
void UnselectBooklet(_PaperOutputContext& ctx) {
    if (ctx.bookletLayout == kBookletOn) {
        ctx.twoSided = kTwoSidedLongEdge;
        ShowTwoSided(ctx, false);
    }
    if (ctx.finishing.options == kFinishingBooklet) {
        ctx.finishing.options = 0;
        ctx.finishing.fold = 1;
    }
}

void InitializeFinishingControls(_PaperOutputContext& ctx, const shell::PanelWindow& window) {
    PaperOutputControls& k = ctx.controls;
    const Bundle* bundle = ctx.bundle.get();
    // Decides which form the panel takes. The pointers of the other form are not set here, and the
    // code elsewhere tests for null.
    ctx.bookletMakerPresent = getInstalledFeature("BookletFoldKey");
    if (ctx.bookletMakerPresent) {
        k.finishingMenuButton = window.control(kFinishingMenuButton);
        if (!k.finishingMenuButton) return;
        SetLocalizedControlTitle(bundle, "Finishing Menu Title", k.finishingMenuButton);
        if (!k.finishingMenuButton->menu()) k.finishingMenuButton->setMenu(ui::Menu::create());
        ui::Menu& menu = *k.finishingMenuButton->menu();
        // Separators are added whether or not the section between them has items. Without a punch
        // unit, for instance, two of them meet, and this attribute shows them as one.
        menu.setAttributes(menu.attributes() | ui::kMenuAttrCondenseSeparators);
        menu.removeAll();
        // The "No Staple" row is added too but has no feature, so it does not count as a staple
        // unit.
        for (const FinishingItem& item : kStapleItems)
            if (AppendItem(ctx, menu, item, true) && item.feature) ctx.stapleUnitPresent = true;
        AppendSeparator(menu);
        AppendPunchItems(ctx, menu, true);
        // The fold section needs at least one of these three. A booklet maker alone brings neither
        // "No Fold" nor the plain bi-fold.
        if (getInstalledFeature("CFoldKey") || getInstalledFeature("ZFoldKey") || getInstalledFeature("ZFoldHalfSheetKey")) {
            AppendSeparator(menu);
            for (const FinishingItem& item : kFoldItems) AppendItem(ctx, menu, item, true);
        }
        AppendSeparator(menu);
        ui::MenuItem booklet;
        booklet.title = bundle ? bundle->localizedString("Booklet Creation...") : std::string();
        booklet.command = kBookletCommand;
        menu.append(std::move(booklet));
    } else {
        const bool stapler = getInstalledFeature("SingleStapleKey") || getInstalledFeature("DualStapleKey") ||
                             getInstalledFeature("MultipleStapleKey");
        const bool punch = getInstalledFeature("GenericPunchKey") || getInstalledFeature("DualPunchKey") ||
                           getInstalledFeature("TriplePunchKey") || getInstalledFeature("QuadruplePunchKey");
        // The pop-up is looked up only when a stapler is installed. Otherwise the lookup is
        // skipped, and its label is not set either.
        if (stapler && (k.staplingPopup = window.control(kStaplingPopup)) && k.staplingPopup->menu()) {
            ui::Menu& menu = *k.staplingPopup->menu();
            menu.removeAll();
            for (const FinishingItem& item : kStapleItems)
                if (AppendItem(ctx, menu, item, false) && item.feature) ctx.stapleUnitPresent = true;
            k.staplingPopup->setMaximum(menu.count());
            SetLocalizedStaticText(bundle, "Stapling:", window.control(kStaplingLabel));
        }
        if (punch && (k.holePunchPopup = window.control(kHolePunchPopup)) && k.holePunchPopup->menu()) {
            ui::Menu& menu = *k.holePunchPopup->menu();
            menu.removeAll();
            AppendPunchItems(ctx, menu, false);
            k.holePunchPopup->setMaximum(menu.count());
            SetLocalizedStaticText(bundle, "Hole Punch:", window.control(kHolePunchLabel));
        }
    }
    // ctx.finishing must already hold the job's values, since the marks and pop-up values are
    // taken from it.
    ApplyFinishingConflicts(ctx);
    MarkFinishingControls(ctx);
}

// 1 closes the staple items, 0 opens them, and other values leave them alone. Installed-option
// conflicts are not looked at here; ApplyFinishingConflicts closes such items when it next runs.
void ApplyBookletLayoutToFinishingMenu(_PaperOutputContext& ctx, int bookletLayoutInTicket) {
    if (bookletLayoutInTicket == 1) SetStapleItemsEnabled(FinishingMenu(ctx), false);
    else if (bookletLayoutInTicket == 0) SetStapleItemsEnabled(FinishingMenu(ctx), true);
}

// Serves both forms of the panel, since the controls that are not there are skipped.
void MarkFinishingControls(_PaperOutputContext& ctx) {
    MarkFinishingMenu(ctx);
    if (ctx.controls.staplingPopup) SetPopupButtonToTicketValue(ctx.controls.staplingPopup, StapleValue(ctx));
    if (ctx.controls.holePunchPopup) SetPopupButtonToTicketValue(ctx.controls.holePunchPopup, ctx.finishing.holePunch);
}

void ShowFinishingSummary(_PaperOutputContext& ctx) {
    ui::Control* view = ctx.controls.finishingSummaryView;
    if (!view) return;
    std::string text;
    CreateFinishingString(ctx, text);
    // An unchanged text is not set again, which saves a redraw on each refresh.
    if (view->text() == text) return;
    view->setText(text);
    view->redraw();
}

// Brings everything derived from ctx.finishing up to date, stapleSelected included, so it belongs
// after the last change to the state.
void RefreshFinishingState(_PaperOutputContext& ctx) {
    const FinishingState& f = ctx.finishing;
    ctx.stapleSelected = f.singleStaple != 1 || f.dualStaple != 1 || f.multipleStaple != 1;
    MarkFinishingControls(ctx);
    ShowFinishingSummary(ctx);
    for (ui::Control* image : {ctx.controls.finishingImage, ctx.controls.stapleImage, ctx.controls.holePunchImage})
        Redraw(image);
}

OSStatus HandleFinishingHit(_PaperOutputContext& ctx, ui::Control& control) {
    FinishingState& f = ctx.finishing;
    if (&control == ctx.controls.staplingPopup) {
        // All three positions are cleared first, so at most one is set afterwards. Choosing 10
        // leaves single 1, dual 10 and multiple 1, while choosing "None" leaves all three at 1.
        f.singleStaple = f.dualStaple = f.multipleStaple = 1;
        const std::int32_t v = GetPopupButtonTicketValue(&control);
        if (v == 5 || v == 6) f.singleStaple = v;
        else if (v == 10 || v == 12) f.dualStaple = v;
        else if (v == 54) f.multipleStaple = v;
        Redraw(ctx.controls.stapleImage);
        return noErr;
    }
    if (&control == ctx.controls.holePunchPopup) {
        f.holePunch = GetPopupButtonTicketValue(&control);
        Redraw(ctx.controls.holePunchImage);
        return noErr;
    }
    // The choice itself arrives as a command in HandleFinishingCommand, so only the picture is
    // redrawn here.
    if (&control == ctx.controls.finishingMenuButton) {
        Redraw(ctx.controls.finishingImage);
        return noErr;
    }
    return eventNotHandledErr;
}

OSStatus HandleFinishingCommand(_PaperOutputContext& ctx, ui::Event& event) {
    const FourCC command = event.command.id;
    FinishingState& f = ctx.finishing;
    if (command == kBookletCommand) {
        RunBookletCommand(ctx);
        // Runs after Cancel too, because the dialog may have opened staple items that the
        // installed options forbid. The refresh then works on the final state.
        ApplyFinishingConflicts(ctx);
        RefreshFinishingState(ctx);
        return noErr;
    }
    const FinishingItem* row = FindItem(command);
    if (!row) return eventNotHandledErr;
    // The chosen item's reference value; a command sent without its menu item stands for
    // the row's own value.
    std::int32_t ref = row->ref;
    // The item's value is taken only if its command matches, so a menu reference that points to
    // another item cannot bring in a foreign value.
    if (event.command.menu)
        if (const ui::MenuItem* item = event.command.menu->item(event.command.menuItem); item && item->command == command)
            ref = item->value;
    switch (row->group) {
    case Group::Staple:
        UnselectBooklet(ctx);
        // Clears the staples and leaves a chosen punch as it is.
        if (row->ref == 1) {
            f.singleStaple = f.dualStaple = f.multipleStaple = 1;
            break;
        }
        f.options = row->ref == 5 ? 4 : row->ref == 10 ? 9 : 53;
        // Exactly one position gets the value and the other two return to 1, which keeps the three
        // exclusive.
        f.singleStaple = row->ref == 5 ? ref : 1;
        f.dualStaple = row->ref == 10 ? ref : 1;
        f.multipleStaple = row->ref == 54 ? ref : 1;
        f.fold = 1;
        // Single and dual staples may be combined with a punch, the multiple staple may not. The
        // punch case keeps the same rule by clearing multipleStaple.
        if (row->ref == 54) f.holePunch = 1;
        break;
    case Group::Punch:
        UnselectBooklet(ctx);
        if (row->ref != 1) {
            f.options = 30;
            f.fold = 1;
            f.multipleStaple = 1;
        }
        f.holePunch = ref;
        break;
    case Group::Fold:
        // A real fold excludes staples and punch. "No Fold" skips this and keeps them.
        if (row->ref != 1) {
            f.options = 40;
            f.singleStaple = f.dualStaple = f.multipleStaple = 1;
            f.holePunch = 1;
        }
        // options is already 40 for a real fold, so just the layout part takes effect. For "No
        // Fold" on a booklet fold, options is still 24 and is reset here. The fold is set last so
        // that this reset cannot undo it.
        UnselectBooklet(ctx);
        f.fold = ref;
        break;
    }
    RefreshFinishingState(ctx);
    return noErr;
}

// The staple and punch pictures follow the value in their pop-ups, while the finishing picture is
// worked out from the state.
const char* FinishingImage(const _PaperOutputContext& ctx, std::int32_t controlNumber) {
    const FinishingState& f = ctx.finishing;
    switch (controlNumber) {
    case kStapleImage:
        switch (GetPopupButtonTicketValue(ctx.controls.staplingPopup)) {
        case 1: return "OfficeFinishing_None.gif";
        case 5:
        case 6: return "OfficeFinishing_1St.gif";
        case 10:
        case 12: return "OfficeFinishing_2St.gif";
        case 54: return "OfficeFinishing_4St.gif";
        default: return "";
        }
    case kHolePunchImage:
        switch (GetPopupButtonTicketValue(ctx.controls.holePunchPopup)) {
        case 1: return "OfficeFinishing_None.gif";
        case 2:
        case 4: return "OfficeFinishing_3Hp.gif";
        case 3: return "OfficeFinishing_2Hp.gif";
        case 5: return "OfficeFinishing_4Hp.gif";
        default: return "";
        }
    case kFinishingImage: break;
    default: return "";
    }
    const bool layout = ctx.bookletLayout == kBookletOn;
    // A fold comes before staples and punch: once it is not 1, it alone decides the picture. The
    // booklet folds have a second picture for use with the layout.
    if (f.fold != 1) {
        switch (f.fold) {
        case 19: return "OfficeFinishing_CFold.gif";
        case 20: return "OfficeFinishing_ZFold.gif";
        case 36: return "ProductionFinishing_ZFold_Half_Left.gif";
        case kBookletFold: return layout ? "OfficeFinishing_Bklt_Fold_Layout.gif" : "OfficeFinishing_Bklt_Fold.gif";
        case kBookletFoldStaple:
            return layout ? "OfficeFinishing_Bklt_Fold&Stpl_Layout.gif" : "OfficeFinishing_BKlt_Fold&Stple.gif";
        default: return "";
        }
    }
    // Staples come next and are combined with the punch. Dual staple 10 with punch 4 gives
    // "OfficeFinishing_2St&3Hp.gif".
    if (f.singleStaple == 5)
        return WithPunch(f.holePunch, "OfficeFinishing_1St&2Hp.gif", "OfficeFinishing_1St&3Hp.gif",
                         "OfficeFinishing_1St&4Hp.gif", "OfficeFinishing_1St.gif");
    if (f.dualStaple == 10)
        return WithPunch(f.holePunch, "OfficeFinishing_2St&2Hp.gif", "OfficeFinishing_2St&3Hp.gif",
                         "OfficeFinishing_2St&4Hp.gif", "OfficeFinishing_2St.gif");
    if (f.multipleStaple == 54)
        return WithPunch(f.holePunch, "OfficeFinishing_4St&2Hp.gif", "OfficeFinishing_4St&3Hp.gif",
                         "OfficeFinishing_4St&4Hp.gif", "OfficeFinishing_4St.gif");
    // With neither fold nor staple matched, the punch decides. A real punch hides the booklet
    // layout in the picture, which shows only with punch 1.
    switch (f.holePunch) {
    case 1: return layout ? "OfficeFinishing_Bklt_Layout.gif"
                 : ctx.bookletLayout == kBookletOff ? "OfficeFinishing_None.gif" : "";
    case 2:
    case 4: return "OfficeFinishing_3Hp.gif";
    case 3: return "OfficeFinishing_2Hp.gif";
    case 5: return "OfficeFinishing_4Hp.gif";
    default: return "OfficeFinishing_None.gif";
    }
}

}  // namespace ard::paperoutput
