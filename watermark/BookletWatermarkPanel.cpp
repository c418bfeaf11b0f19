/*
 * Runs the print dialog pane that sets up booklets and watermarks. A sync in the reading direction
 * fills the context from the print settings ticket, menu commands and control hits change the
 * context, and a sync in the writing direction puts it back into the ticket. The selected
 * watermark is held as a menu item number, which leads through the item's value to a name in the
 * shared list; that list and the menu therefore have to be rebuilt together, and the selection
 * found again by name. The watermarks themselves live in the store file, from which the preview
 * and the font conversion load the selected record.
 */
#include "watermark/BookletWatermarkPanel.h"

#include <array>
#include <cstdio>
#include <map>

#include "common/dialogs/ImageImportManager.h"
#include "common/dialogs/Localization.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ticket/TicketAccess.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/TextLine.h"
#include "platform/plugin/Boundary.h"
#include "platform/print/PrintSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "paperoutput/BookletCreationDialog.h"
#include "specialpages/Cover.h"
#include "specialpages/SpecialPageKeys.h"
#include "watermark/TrueTypeToType42.h"
#include "watermark/WatermarkEditor.h"
#include "watermark/WatermarkStore.h"

namespace ard {

// Names of the stored watermarks. Menu items carry indexes into this array, so after it is
// replaced the menu must be rebuilt before an item number is turned into a name again.
ArrayRef listOfWatermarks;
// The two-sided value to bring back when booklet is turned off; 0 means none is held. It belongs
// to the whole file, not to one context.
std::int32_t previousSelection = 0;

namespace {

using Context = _BookletWatermarkContext;

// OpenPane looks the controls up by counting from kBookletLabel to kFormsPopup, so a new control
// needs a number within that run.
enum : std::int32_t {
    kPanelPane = 6000, kBookletLabel = 6001, kBookletPopup = 6002, kBordersPopup = 6003, kBookletPicture = 6004,
    kOptionsButton = 6005, kWatermarkLabel = 6006, kWatermarkPopup = 6007, kPreview = 6008,
    kFormsLabel = 6009, kFormsPopup = 6010,
};

constexpr const char* kBookletLayoutKey = "com.tarvo.print.BookletLayout";
constexpr const char* kDrawOutlinesKey = "com.tarvo.print.BookletDrawOutlines";
constexpr const char* kGutterKey = "com.tarvo.print.Gutter";
constexpr const char* kCreepKey = "com.tarvo.print.Creep";
constexpr const char* kForceNewSizeKey = "com.tarvo.print.BookletForceNewSize";
constexpr const char* kJobLevelStockKey = "com.tarvo.print.JobLevelStock";
constexpr const char* kDuplexingKey = "com.apple.print.PrintSettings.PMDuplexing";
constexpr const char* kFinishingDuplexKey = "com.tarvo.print.FinishingDuplex";
constexpr const char* kFinishingOptionsKey = "com.tarvo.print.FinishingOptions";
constexpr const char* kWatermarkKey = "com.tarvo.print.watermark.Watermark";
constexpr const char* kSubsetFontNameKey = "com.tarvo.print.watermark.SubsetFontName";
constexpr const char* kLayerKey = "com.tarvo.print.watermark.Option";
constexpr const char* kFirstPageOnlyKey = "com.tarvo.print.watermark.FirstPageOnly";
// The two-sided value a booklet forces. writeBooklet does not remember it as the person's own
// choice.
constexpr std::int32_t kTumble = 3;
constexpr std::int32_t kBiFold = 43, kBiFoldStaple = 53;
// Written as the finishing option for the two bi-fold values, and taken back to 0 when the fold is
// another one.
constexpr std::int32_t kFinishingBooklet = 24;
constexpr double kPreviewOutline = 5;

// Every watermark name in the menu shares kChooseWatermark; the item's value tells which one it
// is.
constexpr FourCC kNoWatermark{"TWmX"}, kChooseWatermark{"TWmW"}, kBackground{"TWmB"}, kBlend{"TWmL"},
    kForeground{"TWmF"}, kAllPages{"TWmA"}, kFirstPage{"TWm1"}, kNewWatermark{"TWmN"}, kEditWatermark{"TWmE"},
    kDeleteWatermark{"TWmD"};

// Leaves the current choice alone when the keyword has no choice for the value.
void setChoice(const print::TicketRef& ticket, const char* keyword, std::int32_t value) {
    if (const char* choice = PPDChoiceForTicketValue(keyword, value)) PPDSetCurrentChoice(ticket, keyword, choice);
}

// The list entry an item of the watermark menu stands for, bounds-checked.
std::optional<std::string> nameOfItem(const Context& ctx, std::int32_t item) {
    // Items count from 1, and item 1 is the "no watermark" entry, so it has no name.
    if (item <= 1 || !ctx.watermarkPopup || !ctx.watermarkPopup->menu() || !listOfWatermarks) return std::nullopt;
    const ui::MenuItem* mi = ctx.watermarkPopup->menu()->item(item);
    // The command test keeps out separators and command items, whose values are not list indexes.
    // The range test covers a menu built for a longer list.
    if (!mi || mi->command != kChooseWatermark || mi->value < 0 || std::size_t(mi->value) >= listOfWatermarks->size())
        return std::nullopt;
    const std::string* name = listOfWatermarks->at(std::size_t(mi->value)).string();
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

// The menu item of the list entry index, or 1 (no watermark).
std::int32_t itemOfIndex(const Context& ctx, std::size_t index) {
    if (!ctx.watermarkPopup || !ctx.watermarkPopup->menu()) return 1;
    const ui::Menu& menu = *ctx.watermarkPopup->menu();
    // Compares the stored value instead of adding an offset, because entries that are not strings
    // get no menu item and positions can drift from indexes.
    for (int i = 2; i <= menu.count(); ++i)
        if (menu.item(i)->command == kChooseWatermark && menu.item(i)->value == std::int32_t(index)) return i;
    return 1;
}

// Returns the first match. The exact comparison serves lookups of names known from the store;
// ignoring case is the fallback for a name read from a ticket.
std::optional<std::size_t> indexOfName(const std::string& name, bool ignoreCase) {
    if (!listOfWatermarks) return std::nullopt;
    auto lower = [](std::string s) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char
        // above 0x7F can have.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (std::size_t i = 0; i < listOfWatermarks->size(); ++i) {
        const std::string* entry = listOfWatermarks->at(i).string();
        if (entry && (ignoreCase ? lower(*entry) == lower(name) : *entry == name)) return i;
    }
    return std::nullopt;
}

// A failed read keeps the list already held, and the list is not null afterwards. Call rebuildMenu
// next, since the indexes in the old menu may no longer fit.
void reloadList() {
    ArrayRef list;
    if (loadWatermarkList(kWatermarkStoreFile, nullptr, &list) && list) listOfWatermarks = list;
    if (!listOfWatermarks) listOfWatermarks = Array::create();
}

// The store's list as the pane's first build finds it, the default watermarks written
// first when there is none. Only the watermark pop-up uses the list, so the store is read
// when the pane is first shown, not at Initialize.
void loadListForPane(const Context& ctx) {
    listOfWatermarks = nullptr;
    ArrayRef list;
    if (!loadWatermarkList(kWatermarkStoreFile, nullptr, &list) || !list) {
        CreateDefaultWatermarks(ctx.bundle.get());
        list = nullptr;
        loadWatermarkList(kWatermarkStoreFile, nullptr, &list);
    }
    listOfWatermarks = list ? list : Array::create();
    if (listOfWatermarks->size() > 0) {
        auto first = std::make_unique<WatermarkData>();
        const std::string* name = listOfWatermarks->at(0).string();
        if (name) loadWatermarkData(kWatermarkStoreFile, *name, *first);
        // Drops a first entry whose record has neither text nor file name. This must happen before
        // the menu is built, as it moves each later index down by one. The store is not written.
        if (!first->textString[0] && !first->filename[0]) listOfWatermarks->remove(0);
    }
}

// Refills the existing menu and leaves ctx.selectedItem as it was. A caller that may have moved
// entries has to find the selection again by name.
void rebuildMenu(Context& ctx) {
    if (!ctx.watermarkPopup) return;
    if (!ctx.watermarkPopup->menu()) ctx.watermarkPopup->setMenu(ui::Menu::create());
    ctx.watermarkPopup->menu()->removeAll();
    int n = PopulateWatermarkMenuFromMapAndHistory(ctx.bundle.get(), *ctx.watermarkPopup->menu(), WatermarkMap,
                                                   listOfWatermarks);
    ctx.watermarkPopup->setMaximum(n);
}

// The pop-up shows the selected watermark after every command.
void showSelection(Context& ctx) {
    if (ctx.watermarkPopup) ctx.watermarkPopup->setValue(ctx.selectedItem);
    MarkWatermarkMenu(ctx);
}

void redrawPreview(Context& ctx) {
    if (ctx.previewControl) ctx.previewControl->redraw();
}

// The order counts: redrawing before rendering would show the previous watermark once more.
void refresh(Context& ctx) {
    renderWatermark(ctx);
    redrawPreview(ctx);
    showSelection(ctx);
}

// Message and title carry the same text. Without a bundle the button falls back to a plain "OK".
void alertStoreFailure(const Context& ctx, const SharedFileResult& result) {
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.message = WatermarkStoreFailureText(ctx.bundle.get(), result);
    alert.title = alert.message;
    alert.buttons = {ctx.bundle ? ctx.bundle->localizedString("OK Command") : "OK"};
    ui::Application::shared().alert(alert);
}

ui::Window* panelWindow(const Context& ctx) { return ctx.parentView ? ctx.parentView->window() : nullptr; }

// Opens the editor on a blank record, stores the result and selects it. The selection moves to the
// new watermark only if storing succeeded.
void newWatermark(Context& ctx) {
    auto record = std::make_unique<WatermarkData>();
    // The editor gets the page size of the current job, already turned for landscape by
    // Initialize.
    record->paperHeight = ctx.pageHeight;
    record->paperWidth = ctx.pageWidth;
    // Starts as "not accepted": just the value 1 leads on to storing.
    std::int32_t result = 2;
    auto taken = [](const WatermarkData& r) -> const char* {
        // Returns the key of the message to show, or null when the name is free. Case counts, so
        // "Draft" and "draft" can both exist.
        return indexOfName(r.name(), false) ? "WatermarkNameTaken" : nullptr;
    };
    RunModalWatermarkEditorDialog(ctx.bundle.get(), *record, panelWindow(ctx), "Watermark Editor", &result, taken);
    if (result != 1) {
        showSelection(ctx);
        return;
    }
    const std::string name = record->name();
    auto stored = storeWatermarkUnderName(kWatermarkStoreFile, *record, {});
    if (!stored) alertStoreFailure(ctx, stored);
    // Read again even after a failure, so the menu shows what the store holds now.
    reloadList();
    rebuildMenu(ctx);
    if (stored)
        if (auto index = indexOfName(name, false)) ctx.selectedItem = itemOfIndex(ctx, *index);
    refresh(ctx);
}

// Edits the selected watermark, possibly under a new name. Item numbers do not survive a rebuild,
// so the selection is carried by name before and after the dialog.
void editWatermark(Context& ctx) {
    if (ctx.selectedItem == 1) return;
    // Follow the selection by name across the re-read: another dialog may have changed the list.
    auto oldName = nameOfItem(ctx, ctx.selectedItem);
    reloadList();
    rebuildMenu(ctx);
    auto index = oldName ? indexOfName(*oldName, false) : std::nullopt;
    // If the watermark has vanished from the store in the meantime, the selection falls back to
    // "no watermark" and the editor is not opened.
    ctx.selectedItem = index ? itemOfIndex(ctx, *index) : 1;
    auto record = std::make_unique<WatermarkData>();
    // An index exists only when oldName does, so the test of index also covers reading *oldName.
    if (!index || !loadWatermarkData(kWatermarkStoreFile, *oldName, *record)) {
        refresh(ctx);
        return;
    }
    // The kind is worked out from the content: a record with text is a text watermark, one without
    // is not.
    record->isText = record->textString[0] ? 1 : 0;
    record->paperHeight = ctx.pageHeight;
    record->paperWidth = ctx.pageWidth;
    std::int32_t result = 2;
    const std::string editedName = *oldName;
    auto taken = [editedName](const WatermarkData& r) -> const char* {
        // Keeping its own name is allowed. Editing "Draft" and leaving the name passes, while
        // renaming it to an existing "Copy" is refused.
        return r.name() != editedName && indexOfName(r.name(), false) ? "WatermarkNameTaken" : nullptr;
    };
    RunModalWatermarkEditorDialog(ctx.bundle.get(), *record, panelWindow(ctx), "Watermark Editor", &result, taken);
    if (result != 1) {
        showSelection(ctx);
        return;
    }
    const std::string newName = record->name();
    // The old name goes along so that the store can tell a rename from a new watermark.
    auto stored = storeWatermarkUnderName(kWatermarkStoreFile, *record, editedName);
    if (!stored) alertStoreFailure(ctx, stored);
    reloadList();
    rebuildMenu(ctx);
    // After a failed store the record is looked for under its old name, after a successful one
    // under the new name.
    auto now = indexOfName(stored ? newName : editedName, false);
    ctx.selectedItem = now ? itemOfIndex(ctx, *now) : 1;
    refresh(ctx);
}

void deleteWatermark(Context& ctx) {
    if (ctx.selectedItem == 1) return;
    // Taken before the alert and the reload, because the item number may mean something else
    // afterwards.
    auto name = nameOfItem(ctx, ctx.selectedItem);
    if (!name) return;
    const Bundle* bundle = ctx.bundle.get();
    auto text = [bundle](const char* key) { return bundle ? bundle->localizedString(key) : std::string(key); };
    ui::AlertRequest alert;
    alert.level = ui::AlertLevel::Caution;
    alert.title = text("Delete Watermark Header");
    // The name is an argument of the message, never a format of its own.
    const FormatArg args[] = {FormatArg(*name)};
    alert.message = bundle ? LocalizedStringWithArguments(*bundle, "Delete Watermark Message", args) : *name;
    alert.buttons = {text("Yes Command"), text("No Command")};
    alert.defaultButton = 0;
    alert.cancelButton = 1;
    // The answer is the index of the button: 0 is Yes, and every other result leaves the store
    // alone.
    if (ui::Application::shared().alert(alert) != 0) {
        showSelection(ctx);
        return;
    }
    auto removed = removeWatermarkData(kWatermarkStoreFile, *name);
    if (!removed) alertStoreFailure(ctx, removed);
    reloadList();
    rebuildMenu(ctx);
    if (removed) {
        ctx.selectedItem = 1;
    } else {
        // The watermark may still be there after a failure, so it stays selected, possibly at
        // another item number.
        auto index = indexOfName(*name, false);
        ctx.selectedItem = index ? itemOfIndex(ctx, *index) : 1;
    }
    refresh(ctx);
}

// Turns a menu command into a change of the context. Commands of other owners get
// eventNotHandledErr; layer and page choices need no new rendering, just new check marks.
OSStatus handleCommand(Context& ctx, const ui::Event& e) {
    const FourCC id = e.command.id;
    if (id == kNoWatermark) {
        ctx.selectedItem = 1;
        refresh(ctx);
    } else if (id == kChooseWatermark) {
        ui::Menu* menu = ctx.watermarkPopup ? ctx.watermarkPopup->menu().get() : nullptr;
        // An item number means something only within its own menu, so the same command from
        // another menu is turned away.
        if (!menu || e.command.menu != menu) return eventNotHandledErr;
        // An item that no longer leads to a name leaves the selection where it was; the refresh
        // then sets the pop-up back to it.
        if (nameOfItem(ctx, e.command.menuItem)) ctx.selectedItem = e.command.menuItem;
        refresh(ctx);
    } else if (id == kBackground || id == kBlend || id == kForeground) {
        // Layers use 1 to 3 and page choices 4 and 5. The ranges must stay apart, since
        // MarkWatermarkMenu tells the two groups by value alone.
        ctx.layer = id == kBackground ? 1 : id == kBlend ? 2 : 3;
        showSelection(ctx);
    } else if (id == kAllPages || id == kFirstPage) {
        ctx.pages = id == kAllPages ? 4 : 5;
        showSelection(ctx);
    } else if (id == kNewWatermark) {
        newWatermark(ctx);
    } else if (id == kEditWatermark) {
        editWatermark(ctx);
        showSelection(ctx);
    } else if (id == kDeleteWatermark) {
        deleteWatermark(ctx);
        showSelection(ctx);
    } else {
        return eventNotHandledErr;
    }
    return noErr;
}

void drawBookletPicture(const Context& ctx) {
    if (ctx.bookletPicture) DrawImage(BookletPictureName(ctx.bookletLayout, ctx.fold, ctx.pageBorders), ctx.bookletPicture, false);
}

// Handles hits on the pane's own controls. Each test also asks for a non-null control, because a
// hit without a control would otherwise equal a control the pane does not have.
OSStatus handleHit(Context& ctx, ui::Control* c) {
    if (c == ctx.bookletPopup && c) {
        // The booklet switch goes into the ticket at once, while the borders choice below stays in
        // the context until writeBooklet runs.
        ctx.bookletLayout = GetPopupButtonTicketValue(c);
        print::TicketRef ticket;
        if (shell::GetPrintSettingsTicket(ctx.session, ticket) == noErr)
            print::PMTicketSetCFBoolean(*ticket, kClientPrintingManager, kBookletLayoutKey, ctx.bookletLayout == 1);
        if (ctx.bordersPopup) ctx.bordersPopup->setEnabled(ctx.bookletLayout != 2);
        if (ctx.bookletPicture) ctx.bookletPicture->redraw();
        return noErr;
    }
    if (c == ctx.bordersPopup && c) {
        ctx.pageBorders = GetPopupButtonTicketValue(c);
        if (ctx.bookletPicture) ctx.bookletPicture->redraw();
        return noErr;
    }
    if (c == ctx.optionsButton && c) {
        // The dialog works on a copy of the settings, so any result other than noErr leaves the
        // context as it was.
        _BookletCreationParams params;
        params.bundle = ctx.bundle.get();
        params.fold = ctx.fold;
        params.bookletLayout = ctx.bookletLayout;
        params.drawOutlines = ctx.pageBorders;
        params.sheetSize = ctx.newSize;
        params.gutter = ctx.gutter;
        params.creep = ctx.creep;
        if (RunModalBookletOptionsDialog(params) == noErr) {
            ctx.fold = params.fold;
            // Brings the values back to the two each pop-up knows: a layout other than 1 counts as
            // off (2), and a borders value other than 2 counts as 1.
            ctx.bookletLayout = params.bookletLayout == 1 ? 1 : 2;
            ctx.pageBorders = params.drawOutlines == 2 ? 2 : 1;
            ctx.newSize = params.sheetSize;
            ctx.gutter = params.gutter;
            ctx.creep = params.creep;
        }
        // The pop-ups and the borders' enabling show what came back, not only the picture.
        SetPopupButtonToTicketValue(ctx.bookletPopup, ctx.bookletLayout);
        SetPopupButtonToTicketValue(ctx.bordersPopup, ctx.pageBorders);
        if (ctx.bordersPopup) ctx.bordersPopup->setEnabled(ctx.bookletLayout != 2);
        if (ctx.bookletPicture) ctx.bookletPicture->redraw();
        return noErr;
    }
    return eventNotHandledErr;
}

// A special-page item read as a list: its entry count, or nullopt when it is absent or
// of another type.
std::optional<std::size_t> listCount(const print::Ticket& ticket, const char* key) {
    const Value* v = ticket.item(key);
    if (!v || !v->array()) return std::nullopt;
    return v->array()->size();
}

// The first of the four lists that is present decides, in this order, and the later ones are not
// looked at. An exception list with two entries gives false; a front cover list gives true
// whatever its length.
bool bookletAllowedBySpecialPages(const print::Ticket& ticket) {
    if (auto n = listCount(ticket, kExceptionListKey)) return *n == 0;
    if (auto n = listCount(ticket, kInsertListKey)) return *n == 0;
    if (listCount(ticket, kFrontCoverKey)) return true;
    if (auto n = listCount(ticket, kBackCoverKey)) return *n == 0;
    return true;
}

// The staple positions that leave no room for a booklet.
bool stapleForbidsBooklet(std::int32_t staple) { return (staple >= 5 && staple <= 8) || (staple >= 10 && staple <= 13); }

void readWatermarkSelection(Context& ctx, const print::Ticket& ticket) {
    std::string name;
    const bool named = print::PMTicketGetCFString(ticket, kWatermarkKey, name) == noErr;
    // Set first, so a ticket without a watermark, or with a name the list does not have, shows "no
    // watermark".
    ctx.selectedItem = 1;
    if (named && ctx.watermarkPopup) {
        // The exact name first, so a switch never turns one watermark into another.
        auto index = indexOfName(name, false);
        if (!index) index = indexOfName(name, true);
        if (index) ctx.selectedItem = itemOfIndex(ctx, *index);
    }
    if (ctx.watermarkPopup) {
        ctx.watermarkPopup->setValue(ctx.selectedItem);
        // Every panel reads the ticket at every panel switch: the preview is rendered when
        // it is next drawn, not at each read.
        ctx.previewStale = true;
    }
}

// Fills the context from the ticket and brings the controls in line. It also runs from Initialize,
// before the pane is built, which is why each control is tested before use.
OSStatus syncRead(Context& ctx, const print::TicketRef& ticket) {
    const bool specialPagesAllow = bookletAllowedBySpecialPages(*ticket);
    if (getInstalledFeature("BookletFoldKey")) {
        ctx.foldInstalled = true;
        std::int32_t fold = ctx.fold;
        // A fold that is not positive is ignored, and the context keeps the one it has.
        if (PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, "TRFold", fold) && fold > 0) ctx.fold = fold;
    }
    std::int32_t staple = 1;
    PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, "StapleLocation", staple);
    // The number could not be had from the PPD, so it is derived from the name of the current
    // choice instead.
    if (staple == kPPDValueNotFound)
        if (auto choice = PPDCopyCurrentChoice(ticket, "StapleLocation")) staple = StapleValueForChoice(*choice);
    if (ctx.bookletPopup) ctx.bookletPopup->setEnabled(specialPagesAllow && !stapleForbidsBooklet(staple));

    bool booklet = false;
    print::PMTicketGetCFBoolean(*ticket, kBookletLayoutKey, booklet);
    // Borders, gutter, creep and size are read just for a booklet. With booklet off the context
    // keeps its earlier values, ready for when it is turned on again.
    if (booklet) {
        ctx.bookletLayout = 1;
        std::int32_t v = 0;
        // Limits the value to 1 or 2: a ticket holding 7, or no value, gives 1.
        ctx.pageBorders = print::PMTicketGetSInt32(*ticket, kDrawOutlinesKey, v) == noErr && (v == 1 || v == 2) ? v : 1;
        ctx.gutter = print::PMTicketGetSInt32(*ticket, kGutterKey, v) == noErr ? v : 24;
        ctx.creep = print::PMTicketGetSInt32(*ticket, kCreepKey, v) == noErr ? v : 0;
        bool force = false;
        DictionaryRef stock;
        long size = 0;
        // The size counts only when the ticket forces a new one and the stock dictionary has a
        // "Size"; otherwise ctx.newSize is left untouched.
        if (print::PMTicketGetCFBoolean(*ticket, kForceNewSizeKey, force) == noErr && force &&
            print::PMTicketGetCFDictionary(*ticket, kJobLevelStockKey, stock) == noErr &&
            GetCFIndexFromCFDictionary(stock, "Size", size))
            ctx.newSize = std::int32_t(size);
        if (ctx.bordersPopup) ctx.bordersPopup->setEnabled(true);
    } else {
        ctx.bookletLayout = 2;
        if (ctx.bordersPopup) ctx.bordersPopup->setEnabled(false);
    }
    SetPopupButtonToTicketValue(ctx.bookletPopup, ctx.bookletLayout);
    SetPopupButtonToTicketValue(ctx.bordersPopup, ctx.pageBorders);

    readWatermarkSelection(ctx, *ticket);
    std::int32_t firstPage = 0;
    // The ticket has a flag, the context a menu value: nonzero becomes 5 (first page), zero or
    // missing becomes 4 (all pages). syncWrite turns it back.
    ctx.pages = print::PMTicketGetSInt32(*ticket, kFirstPageOnlyKey, firstPage) == noErr && firstPage != 0 ? 5 : 4;
    std::int32_t layer = 2;
    // A layer outside 1 to 3 falls back to 2, so one of the layer items can be checked.
    ctx.layer = print::PMTicketGetSInt32(*ticket, kLayerKey, layer) == noErr && layer >= 1 && layer <= 3 ? layer : 2;

    if (ctx.bookletPicture) ctx.bookletPicture->redraw();
    redrawPreview(ctx);
    if (ctx.opened) showSelection(ctx);
    return noErr;
}

// Writes the booklet settings and everything that depends on them: two-sided printing, stock size,
// fold, finishing and covers. Turning booklet off also undoes the two-sided choice made when it
// was turned on.
void writeBooklet(Context& ctx, const print::TicketRef& ticket) {
    print::Ticket& t = *ticket;
    const bool on = ctx.bookletLayout == 1;
    print::PMTicketSetCFBoolean(t, kClientPrintingManager, kBookletLayoutKey, on);
    if (on) {
        // Remembered once, so turning booklet off later brings back the person's choice.
        if (previousSelection == 0) {
            std::int32_t duplex = 0;
            // With Duplex at 2, the 2 is remembered and the ticket gets kTumble, 3; turning
            // booklet off writes the 2 back. A value of 3 is not remembered, since an earlier
            // booklet may have written it.
            if (PPDGetTicketValueForChoiceOrDefault(ctx.ppd, ticket, "Duplex", duplex) && duplex > 0 &&
                duplex != kTumble)
                previousSelection = duplex;
        }
        // The two-sided choice stands in three places, the PPD choice and two ticket items, and
        // they have to agree. The restoring branch below writes the same three.
        setChoice(ticket, "Duplex", kTumble);
        print::PMTicketSetSInt32(t, kClientPrintingManager, kDuplexingKey, kTumble);
        print::PMTicketSetSInt32(t, kClientPrintingManager, kFinishingDuplexKey, kTumble);
        print::PMTicketSetSInt32(t, kClientPrintingManager, kDrawOutlinesKey, ctx.pageBorders);
        DictionaryRef stock;
        if (print::PMTicketGetCFDictionary(t, kJobLevelStockKey, stock) == noErr && stock) {
            // Edited as a deep copy, so the dictionary inside the ticket does not change until the
            // new one is set.
            auto copy = Value(stock).deepCopy().dictionary();
            // kValueNotSet means no new sheet size was chosen: the size entries are then removed
            // and the force flag is cleared.
            if (ctx.newSize != kValueNotSet) {
                copy->set("Size", Value::int32(ctx.newSize));
                print::PMTicketSetCFDictionary(t, kClientPrintingManager, kJobLevelStockKey, copy);
                print::PMTicketSetCFBoolean(t, kClientShell, kForceNewSizeKey, true);
            } else {
                // Width and length mean something only with a custom size.
                for (const char* key : {"Size", "Width", "Length"}) copy->remove(key);
                print::PMTicketSetCFDictionary(t, kClientPrintingManager, kJobLevelStockKey, copy);
                print::PMTicketSetCFBoolean(t, kClientShell, kForceNewSizeKey, false);
            }
        }
        print::PMTicketSetSInt32(t, kClientShell, kGutterKey, ctx.gutter);
        std::fprintf(stderr, "BookletWatermarkPanel - PMTicketSetCFNumber - Gutter - %d\n", int(ctx.gutter));
        print::PMTicketSetSInt32(t, kClientShell, kCreepKey, ctx.creep);
    } else if (previousSelection != 0) {
        // Restored once: a later two-sided choice elsewhere is not overwritten again.
        setChoice(ticket, "Duplex", previousSelection);
        print::PMTicketSetSInt32(t, kClientPrintingManager, kDuplexingKey, previousSelection);
        print::PMTicketSetSInt32(t, kClientPrintingManager, kFinishingDuplexKey, previousSelection);
        previousSelection = 0;
    }
    // The fold is written whether booklet is on or off, as it can be used without a booklet.
    setChoice(ticket, "TRFold", ctx.fold);
    if (ctx.fold == kBiFold || ctx.fold == kBiFoldStaple) {
        print::PMTicketSetSInt32(t, kClientPrintingManager, kFinishingOptionsKey, kFinishingBooklet);
    } else {
        std::int32_t options = 0;
        print::PMTicketGetSInt32(t, kFinishingOptionsKey, options);
        // Takes back just the value written for a bi-fold: 24 becomes 0, another value is written
        // back unchanged, and a missing item is written as 0.
        print::PMTicketSetSInt32(t, kClientPrintingManager, kFinishingOptionsKey,
                                 options == kFinishingBooklet ? 0 : options);
    }
    DictionaryRef front, back;
    // With booklet on, a back cover equal to the front cover is taken out of the ticket. Covers
    // that differ both stay.
    if (on && print::PMTicketGetCFDictionary(t, kFrontCoverKey, front) == noErr && front &&
        print::PMTicketGetCFDictionary(t, kBackCoverKey, back) == noErr && back && Cover(front) == Cover(back))
        print::PMTicketReleaseItem(t, kBackCoverKey);
}

// Writes the booklet part and the watermark part under separate conditions: the first needs an
// active booklet picture, the second a watermark pop-up.
OSStatus syncWrite(Context& ctx, const print::TicketRef& ticket) {
    if (ctx.bookletPicture && ctx.bookletPicture->isEffectivelyActive()) writeBooklet(ctx, ticket);
    // Before the pop-up exists the person has not seen the pane: the ticket's watermark stays.
    if (!ctx.watermarkPopup) return noErr;
    print::Ticket& t = *ticket;
    auto name = nameOfItem(ctx, ctx.selectedItem);
    // No selection, or one whose name is gone, removes the watermark from the ticket, so an
    // earlier choice does not linger there.
    if (ctx.selectedItem == 1 || !name) {
        print::PMTicketReleaseItem(t, kWatermarkKey);
        return noErr;
    }
    print::PMTicketSetCFString(t, kClientPrintingManager, kWatermarkKey, *name);
    // Must come before the subset name is written, because it sets ctx.subsetFontName or clears
    // it. A name left from another watermark would otherwise reach the ticket.
    convertFont(ctx);
    if (ctx.subsetFontName)
        print::PMTicketSetCFString(t, kClientPrintingManager, kSubsetFontNameKey, *ctx.subsetFontName);
    else
        print::PMTicketReleaseItem(t, kSubsetFontNameKey);
    print::PMTicketSetSInt32(t, kClientPrintingManager, kLayerKey, ctx.layer);
    print::PMTicketSetSInt32(t, kClientPrintingManager, kFirstPageOnlyKey, ctx.pages != 4 ? 1 : 0);
    return noErr;
}

// Passes itself to its base as a template argument, so the base can reach the static hooks here,
// such as SyncTicket and OpenPane, without virtual calls.
struct BookletWatermarkPanel : shell::BuiltInPanel<BookletWatermarkPanel, Context> {
    static constexpr FourCC kCreator{"Tshl"};
    static constexpr const char* kTitleKey = "BookletWatermarkPanelTitle";
    static constexpr const char* kInterfaceFile = "BookletWatermarkPanel";
    static constexpr const char* kWindowName = "Panel";

    // Stores the session and parent view, works out the page size, then reads the ticket. A
    // missing ticket or item ends it with an error before the first sync.
    static OSStatus Initialize(PDEContext c, uint32_t*, PDEHostRef, PDEControlRef parentView, PMPrintSession session) {
        Context* ctx = context(c);
        if (!ctx || !session) return kPMInvalidPDEContext;
        ctx->parentView = plugin::fromC(parentView);
        ctx->session = session;
        ctx->ppd = PPDGetCurrent();

        const print::PrintSession* s = plugin::fromC(session);
        print::TicketRef info, format;
        if (OSStatus st = GetTicketFromSession(s, print::kPrinterInfoTicket, info); st != noErr) return st;
        if (OSStatus st = GetTicketFromSession(s, print::kPageFormatTicket, format); st != noErr) return st;
        if (!info || !format) return kPMInvalidTicket;
        print::TicketRef paper;
        if (OSStatus st = print::PMTicketGetTicket(*format, print::kPaperInfoTicket, paper); st != noErr) return st;
        print::PMRect rect;
        if (OSStatus st = print::PMTicketGetPMRect(*paper, print::kUnadjustedPaperRect, rect); st != noErr) return st;
        std::int32_t orientation = 1;
        if (OSStatus st = print::PMTicketGetSInt32(*format, print::kPageOrientation, orientation); st != noErr)
            return st;
        // The paper rectangle is unturned, so orientations 2 and 4 swap its sides: a 612 by 792
        // sheet becomes a page 792 wide and 612 high.
        const bool landscape = orientation == 2 || orientation == 4;
        ctx->pageWidth = landscape ? rect.bottom - rect.top : rect.right - rect.left;
        ctx->pageHeight = landscape ? rect.right - rect.left : rect.bottom - rect.top;
        return Sync(c, session, 1);
    }

    // The one switch between the two directions: true reads the ticket into the context, false
    // writes the context to the ticket.
    static OSStatus SyncTicket(Context& ctx, const print::TicketRef& ticket, bool reinitialize) {
        return reinitialize ? syncRead(ctx, ticket) : syncWrite(ctx, ticket);
    }

    static OSStatus Open(PDEContext c) {
        Context* ctx = context(c);
        if (!ctx) return kPMInvalidPDEContext;
        // The pane is built once. Opening it again just renders the preview anew, which loads the
        // selected record from the store again.
        if (ctx->opened) {
            renderWatermark(*ctx);
            redrawPreview(*ctx);
            return noErr;
        }
        return shell::BuiltInPanel<BookletWatermarkPanel, Context>::Open(c);
    }

    // Builds the pane: takes the controls from the interface window, fills the pop-ups, loads the
    // list and installs the handlers. A missing pane or a failed embedding returns noErr with
    // nothing built.
    static OSStatus OpenPane(Context& ctx, const shell::PanelWindow& window) {
        const Bundle* bundle = ctx.bundle.get();
        ui::Control* pane = window.control(kPanelPane);
        if (!pane) return noErr;
        // Controls are found while they are still in the interface file's window.
        std::map<std::int32_t, ui::Control*> controls;
        for (std::int32_t n = kBookletLabel; n <= kFormsPopup; ++n) controls[n] = window.control(n);
        auto find = [&controls](std::int32_t n) { return controls[n]; };
        for (std::int32_t removed : {kFormsLabel, kFormsPopup})
            if (ui::Control* c = find(removed)) {
                ui::disposeControl(c);
                // Cleared so that a later find cannot return the disposed control.
                controls[removed] = nullptr;
            }
        if (ui::embedControl(*pane, *ctx.parentView) != noErr) return noErr;
        const ui::Rect host = ctx.parentView->frame(), f = pane->frame();
        // Centres the pane: a pane 400 wide in a host 500 wide starts at 50.
        pane->setFrame(ui::Rect::fromSize((host.width() - f.width()) / 2, (host.height() - f.height()) / 2, f.width(),
                                          f.height()));
        pane->setVisible(true);
        ctx.panelPane = pane;
        SetLocalizedStaticText(bundle, "Booklet Layout:", find(kBookletLabel));
        SetLocalizedStaticText(bundle, "Watermark Title", find(kWatermarkLabel));
        SetLocalizedControlTitle(bundle, "Booklet Options... Title", find(kOptionsButton));
        ctx.bookletPopup = find(kBookletPopup);
        ctx.bordersPopup = find(kBordersPopup);
        ctx.bookletPicture = find(kBookletPicture);
        ctx.optionsButton = find(kOptionsButton);
        ctx.watermarkPopup = find(kWatermarkPopup);
        ctx.previewControl = find(kPreview);
        PopulatePopupButtonFromMap(bundle, ctx.bookletPopup, EnabledDisabledMap, kJobLevel, FourCC());
        PopulatePopupButtonFromMap(bundle, ctx.bordersPopup, PageBordersMap, kJobLevel, FourCC());
        SetPopupButtonToTicketValue(ctx.bookletPopup, ctx.bookletLayout);
        SetPopupButtonToTicketValue(ctx.bordersPopup, ctx.pageBorders);
        if (ctx.bordersPopup) ctx.bordersPopup->setEnabled(ctx.bookletLayout != 2);
        // The order matters: the menu is built from the list, and the ticket's watermark can be
        // found as an item only once the menu exists.
        loadListForPane(ctx);
        rebuildMenu(ctx);
        ctx.preview = std::make_unique<WatermarkPreview>();
        // The read at Initialize had no menu to select in: the ticket's watermark is taken now.
        print::TicketRef ticket;
        if (shell::GetPrintSettingsTicket(ctx.session, ticket) == noErr) readWatermarkSelection(ctx, *ticket);
        if (ctx.watermarkPopup) ctx.watermarkPopup->setValue(ctx.selectedItem);
        MarkWatermarkMenu(ctx);

        // The handlers keep a bare pointer to the context, so it has to stay at the same address
        // for as long as they are installed.
        Context* self = &ctx;
        ctx.commandHandler = ctx.parentView->installHandler({ui::kEventCommandProcess}, [self](ui::Event& e) {
            return handleCommand(*self, e);
        });
        ctx.hitHandler = ctx.parentView->installHandler({ui::kEventControlHit}, [self](ui::Event& e) {
            return handleHit(*self, e.control);
        });
        ctx.drawHandler = ctx.parentView->installHandler({ui::kEventControlDraw}, [self](ui::Event& e) -> OSStatus {
            if (e.control && e.control == self->bookletPicture) {
                drawBookletPicture(*self);
                return noErr;
            }
            if (e.control && e.control == self->previewControl && self->preview) {
                // Catches up on the rendering that readWatermarkSelection put off; renderWatermark
                // clears the flag, so later draws reuse the result.
                if (self->previewStale) renderWatermark(*self);
                self->preview->drawInto(e.control, kPreviewOutline);
                return noErr;
            }
            return eventNotHandledErr;
        });
        renderWatermark(ctx);
        redrawPreview(ctx);
        if (ctx.bookletPicture) ctx.bookletPicture->redraw();
        return noErr;
    }
};

}  // namespace

// Appends the rows of map to the menu, with the watermark names worked in, and returns the number
// of top-level items. It does not empty the menu first; rebuildMenu does that.
int PopulateWatermarkMenuFromMapAndHistory(const Bundle* bundle, ui::Menu& menu, const SettingMap* map,
                                           const ArrayRef& list) {
    auto text = [bundle](const char* key) { return bundle ? bundle->localizedString(key) : std::string(kStringNotFound); };
    // A lambda cannot call itself by name, so it is handed to itself as the last argument.
    auto fill = [&](ui::Menu& m, const SettingMap* rows, auto&& self) -> void {
        for (int i = 0; rows && rows[i].key; ++i) {
            const SettingMap& row = rows[i];
            if (std::string_view(row.key) == "-") {
                // The names go in ahead of a separator row of the top table. Comparing rows with
                // map keeps them out of the submenu, whose table may have separators too.
                if (rows == map && list)
                    for (std::size_t k = 0; k < list->size(); ++k)
                        if (const std::string* name = list->at(k).string()) {
                            ui::MenuItem item;
                            item.title = *name;
                            item.command = kChooseWatermark;
                            // The index in the list, which nameOfItem reads back. An entry that is
                            // not a string gets no item but still uses up its index.
                            item.value = std::int32_t(k);
                            m.append(std::move(item));
                        }
                ui::MenuItem sep = ui::MenuItem::makeSeparator();
                sep.value = row.value;
                m.append(std::move(sep));
                continue;
            }
            ui::MenuItem item;
            item.title = text(row.key);
            item.command = row.command;
            item.value = row.value;
            // This row gets its submenu by running the same function over WatermarkOptionsMap.
            if (row.command == FourCC("TWmO")) {
                item.submenu = ui::Menu::create(item.title);
                self(*item.submenu, WatermarkOptionsMap, self);
            }
            m.append(std::move(item));
        }
    };
    fill(menu, map, fill);
    menu.setUserData(map);
    return menu.count();
}

// Brings enabling and check marks in line with the context. Edit, Delete and the options are
// available only while a watermark is selected.
void MarkWatermarkMenu(_BookletWatermarkContext& ctx) {
    if (!ctx.watermarkPopup || !ctx.watermarkPopup->menu()) return;
    ui::Menu& menu = *ctx.watermarkPopup->menu();
    const bool chosen = ctx.selectedItem != 1;
    for (FourCC command : {kEditWatermark, kDeleteWatermark})
        if (int i = menu.findByCommand(command); i > 0) menu.setItemEnabled(i, chosen);
    int options = menu.findByCommand(FourCC("TWmO"));
    if (options <= 0 || !menu.item(options)->submenu) return;
    ui::Menu& sub = *menu.item(options)->submenu;
    for (int i = 1; i <= sub.count(); ++i) {
        const ui::MenuItem* item = sub.item(i);
        if (item->separator) continue;
        sub.setItemEnabled(i, chosen);
        // Values up to 3 are layers, higher ones page choices. With layer 2 and pages 5, the items
        // valued 2 and 5 are checked.
        const bool checked = item->value <= 3 ? item->value == ctx.layer : item->value == ctx.pages;
        sub.setItemChecked(i, checked);
    }
}

// Loads the selected record and renders it into the preview at page size. Before OpenPane has made
// the preview it does nothing and leaves previewStale as it is.
void renderWatermark(_BookletWatermarkContext& ctx) {
    if (!ctx.preview) return;
    ctx.previewStale = false;
    // Starts out blank, so with no watermark selected the preview is rendered from an empty
    // record.
    auto record = std::make_unique<WatermarkData>();
    if (auto name = nameOfItem(ctx, ctx.selectedItem))
        if (loadWatermarkData(kWatermarkStoreFile, *name, *record) && record->textString[0]) record->isText = 1;
    ctx.preview->render(ctx.pageWidth, ctx.pageHeight, *record, WatermarkAlpha(*record), kWatermarkStoreFile);
}

// The name depends on the font and on the glyphs in their order, so the same text in the same font
// gets the same name again. Without glyphs the hash keeps its starting value, and "Helvetica"
// gives "TR-Helvetica-811C9DC5-TR".
std::string SubsetFontNameFor(std::string_view fontName, const std::vector<std::uint16_t>& glyphs) {
    std::uint32_t hash = 2166136261u;  // FNV-1a over the identifiers, least significant byte first
    for (std::uint16_t g : glyphs)
        for (std::uint8_t b : {std::uint8_t(g & 0xFF), std::uint8_t(g >> 8)}) hash = (hash ^ b) * 16777619u;
    // Eight hexadecimal digits and the terminating null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(hash));
    return "TR-" + std::string(fontName) + "-" + hex + "-TR";
}

// Makes a Type 42 program of the selected text watermark's font and puts it into the store.
// ctx.subsetFontName is set only when a subset was converted.
void convertFont(_BookletWatermarkContext& ctx) {
    // Cleared first, so every early return below leaves no name and syncWrite removes the item
    // from the ticket.
    ctx.subsetFontName.reset();
    auto name = nameOfItem(ctx, ctx.selectedItem);
    auto record = std::make_unique<WatermarkData>();
    if (!name || !loadWatermarkData(kWatermarkStoreFile, *name, *record) || !record->textString[0]) return;
    const std::string fontName = record->fontName;
    auto face = graphics::resolveFont(fontName);
    if (!face || fontName.empty()) return;
    // The glyphs kept in the record are preferred to a new layout.
    std::vector<std::uint16_t> glyphs = record->glyphs.value_or(std::vector<std::uint16_t>{});
    if (glyphs.empty()) {
        // Never drawn yet: lay the text out as the preview would.
        graphics::TextStyle style{fontName, double(std::max(record->fontSize, 1))};
        if (auto line = graphics::TextLine::layout(std::string_view(record->textString), style)) glyphs = line->glyphIDs();
    }
    std::string program;
    StringType42Sink sink(program);
    if (graphics::fontSubsetsAvailable()) {
        if (!graphics::canMakeType42Subset(*face)) return;
        auto subset = graphics::trueTypeSubset(*face, glyphs);
        if (!subset) return;
        std::array<std::uint16_t, 256> encoding{};
        // Character code i stands for the i-th glyph of the list: glyphs 36 and 72 give
        // encoding[0] = 36 and encoding[1] = 72, and unused codes stay 0. Glyphs after the 256th
        // get no code.
        for (std::size_t i = 0; i < std::min<std::size_t>(glyphs.size(), 256); ++i) encoding[i] = glyphs[i];
        const std::string subsetName = SubsetFontNameFor(fontName, glyphs);
        // Conversion is finished before anything is stored, so a failure leaves no partial program
        // behind.
        if (convertTTFtoPS42WithGlyphEncoding(*subset, subsetName, encoding, sink) != Type42Status::ok) return;
        storeFontData(kWatermarkStoreFile, subsetName, Data(program.begin(), program.end()));
        ctx.subsetFontName = subsetName;
    } else {
        // The whole font under the record's own PostScript name, found by it when printed.
        auto bytes = graphics::fontFaceBytes(*face);
        if (!bytes || convertTTFtoPS42(*bytes, fontName, sink) != Type42Status::ok) return;
        storeFontData(kWatermarkStoreFile, fontName, Data(program.begin(), program.end()));
    }
}

// Borders matter only with booklet on: layout 1, fold 43 and borders 2 give the "Fold-Outlines"
// booklet picture, while layout 2 with the same fold gives the plain "Fold" picture. Other folds
// share the picture without a fold.
const char* BookletPictureName(std::int32_t bookletLayout, std::int32_t fold, std::int32_t pageBorders) {
    const bool outlines = pageBorders == 2;
    if (bookletLayout == 1) {
        if (fold == kBiFold)
            return outlines ? "BookletCreation_Booklet-Fold-Outlines.gif" : "BookletCreation_Booklet-Fold.gif";
        if (fold == kBiFoldStaple)
            return outlines ? "BookletCreation_Booklet-Fold-Staple-Outlines.gif" : "BookletCreation_Booklet-Fold-Staple.gif";
        return outlines ? "BookletCreation_Booklet-Outlines.gif" : "BookletCreation_Booklet.gif";
    }
    if (fold == kBiFold) return "BookletCreation_Fold.gif";
    if (fold == kBiFoldStaple) return "BookletCreation_Fold-Staple.gif";
    return "BookletCreation_None.gif";
}

}  // namespace ard

ARD_EXPORT OSStatus GetBookletWatermarkPanelInterface(PDEInterface** object) {
    return ard::BookletWatermarkPanel::GetInterface(object);
}
