/*
 * Fills the paper menu and its submenus from the current PPD, applies the chosen commands to a
 * Stock, and turns that Stock into summary text and a stack of icon images. An Initialize function
 * populates the menu and then installs handlers that hold a pointer to the caller's data record.
 * From there a command event passes through applyCommand, which changes the borrowed Stock, after
 * which the summary is rebuilt and the icon redrawn from the same Stock. The record therefore has
 * to stay at its address, with its pointers valid, until the matching Finalize function drops the
 * handlers.
 */
#include "stock/StockMenus.h"

#include "common/dialogs/DialogHelpers.h"
#include "common/dialogs/ImageImportManager.h"
#include "common/ppd/InstalledFeatures.h"
#include "common/ppd/PPDAccess.h"
#include "common/ppd/PPDMenus.h"
#include "common/dialogs/Localization.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlHelpers.h"
#include "platform/ui/Event.h"
#include "stock/StockSetupDialogs.h"

namespace ard {

namespace {

constexpr std::int32_t kTypeSystemDefault = 23;
constexpr std::int32_t kTypeUnspecified = 34;
constexpr std::int32_t kColorUnspecified = 22;

// Job level is not among these contexts. The answer decides whether a menu offers "UseJobSetting",
// since a cover, insert or exception page can fall back on the job while the job itself cannot.
bool isSpecialPage(JobContext context) {
    return context == kCoverContext || context == kInsertContext || context == kExceptionContext;
}

// Without a bundle the result is the kStringNotFound text rather than an empty string, so callers
// can use it as a title unchecked.
std::string localized(const Bundle* bundle, std::string_view key) {
    return bundle ? bundle->localizedString(std::string(key)) : std::string(kStringNotFound);
}

// The item carries the same command as the PPD choices around it, so choosing it runs the usual
// branch of applyCommand and stores kValueNotSet in that attribute.
void insertUseJobSetting(ui::Menu& menu, const Bundle* bundle, FourCC command) {
    ui::MenuItem item;
    item.title = localized(bundle, "UseJobSetting");
    item.command = command;
    item.value = kValueNotSet;
    menu.insert(std::move(item), 0);
}

// The status of populate can be dropped because the size, colour and type functions passed here
// return noErr in every path.
ui::MenuRef submenu(const Bundle* bundle, JobContext context, OSStatus (*populate)(ui::Menu*, const Bundle*, JobContext)) {
    auto menu = ui::Menu::create();
    populate(menu.get(), bundle, context);
    return menu;
}

void appendSubmenuItem(ui::Menu& menu, const Bundle* bundle, const char* key, FourCC command, ui::MenuRef sub) {
    ui::MenuItem item;
    item.title = localized(bundle, key);
    item.command = command;
    item.submenu = std::move(sub);
    menu.append(std::move(item));
}

// A missing text stays missing instead of becoming a lone dash, which lets GenerateStockSummary
// leave that line out.
std::optional<std::string> dashed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return StringWithFormat("%@%@", "- ", *text);
}

// Adds the count only when it is positive and set: "Tabs" with modulus 5 gives "Tabs (5)", while
// modulus 0 gives plain "Tabs". kValueNotSet is tested separately so that the marker itself is not
// printed as a count.
std::optional<std::string> withCount(const std::optional<std::string>& text, std::int32_t modulus) {
    if (!text) return std::nullopt;
    if (modulus > 0 && modulus != kValueNotSet) return StringWithFormat("%@ (%d)", *text, modulus);
    return text;
}

}  // namespace

// Works in two steps: the ticket value is mapped to a PPD choice keyword, and that keyword is
// looked up in the current PPD for its display text. A value without a mapping ends at the first
// step.
std::optional<std::string> StockChoiceText(std::string_view keyword, std::int32_t value) {
    const char* choice = PPDChoiceForTicketValue(keyword, value);
    if (!choice) return std::nullopt;
    return PPDCopyChoiceText(PPDGetCurrent(), keyword, choice);
}

// Ordered and custom stock take their text from the Stock itself, because the user's own wording
// is kept there. Pre-cut tabs use a bundle string, and the remaining types go through the PPD's
// MediaType choices.
std::optional<std::string> StockTypeText(const Bundle* bundle, const Stock& stock) {
    switch (stock.type()) {
    case kStockTypeOrdered: return withCount(stock.customType(), stock.modulus());
    case kStockTypePreCutTab: return withCount(localized(bundle, "StockTypePrecutTab"), stock.modulus());
    case kStockTypeTabStock:
    case kStockTypeHeavyTabStock: return withCount(StockChoiceText("MediaType", stock.type()), stock.modulus());
    case kStockTypeCustom: return stock.customType();
    default: return StockChoiceText("MediaType", stock.type());
    }
}

const char* StockColorName(std::int32_t color) {
    switch (color) {
    case 2: return "Blue";
    case 3: return "Yellow";
    case 4: return "Green";
    case 5: return "Pink";
    case 6: return "Clear";
    case 7: return "Buff";
    case 8: return "Goldenrod";
    case 9: return "Red";
    case 11: return "Ivory";
    case 12: return "Gray";
    case 13: return "Orange";
    default: return "White";
    }
}

namespace {

// Picks the base sheet that the overlays are stacked on. A type can appear both here and in
// typeOverlays: type 26 has the "Reloaded" sheet and also the "HeavyweightReloaded" overlay, so a
// new type may need an entry in both.
const char* paperFamily(std::int32_t type) {
    switch (type) {
    case 8: return "Envelope";
    case 5: return "FullCutTab";
    case 4: case 24: case 33: return "Pre-CutTab";
    case 26: case 28: case 30: case 32: case 36: case 38: return "Reloaded";
    default: return "Plain";
    }
}

// The type overlays of the icon, in drawing order.
std::vector<const char*> typeOverlays(std::int32_t type, std::int32_t color) {
    switch (type) {
    // On clear stock type 2 gets no gloss overlay, which makes this the one case here that depends
    // on the colour.
    case 2: return color != kStockColorClear ? std::vector<const char*>{"LightweightGloss"} : std::vector<const char*>{};
    case 3: return {"Pre-Printed"};
    case 6: return {"OrderedStock"};
    case 12: case 27: case 35: return {"Heavyweight"};
    case 14: return {"Letterhead"};
    case 15: return {"Custom1"};
    case 16: return {"Custom2"};
    case 17: return {"Custom3"};
    case 18: return {"Custom4"};
    case 19: return {"Custom5"};
    case 20: return {"Custom6"};
    case 21: return {"Custom7"};
    case 22: return {"Other"};
    case 25: case 39: return {"LablesHeavyweight"};
    case 26: case 28: case 36: return {"HeavyweightReloaded"};
    case 29: return {"LightweightGloss"};
    case 30: return {"LightweightGlossReloaded"};
    case 31: case 37: return {"HeavyweightGloss"};
    case 32: case 38: return {"HeavyweightGlossReloaded"};
    case 40: return {"RoughSurface"};
    // Two overlays are stacked: "Archival" is drawn first and "Heavyweight" on top of it.
    case 45: return {"Archival", "Heavyweight"};
    default: return {};
    }
}

// Reads the ticket value from the menu item behind the command. An event without a menu or item
// gives 0, so commands that ignore the value, such as the advanced and default ones, still work.
std::int32_t itemValue(const ui::Event& event) {
    const ui::Menu* menu = event.command.menu;
    const ui::MenuItem* item = menu ? menu->item(event.command.menuItem) : nullptr;
    return item ? item->value : 0;
}

// Both fields are cleared together. A name given to an earlier combination no longer fits once an
// attribute changes, and a customNameOnly flag left on would hide size, colour and type from the
// summary.
void clearCustomName(Stock& stock) {
    stock.setCustomName("");
    stock.setCustomNameOnly(false);
}

// Returns whether the command was a cancelled custom size.
bool applyCommand(FourCC command, std::int32_t value, _StockMenuCommandEventHandlerData& data) {
    Stock& stock = *data.stock;
    if (command == kStockAdvancedCommand) {
        // Starts as 2, the Cancel result, so a dialog that returns without storing anything counts
        // as cancelled and the custom name stays.
        std::int32_t result = 2;
        RunModalAdvancedStockSelection(data.bundle, data.dialogMode, data.jobContext, true, &stock, &result);
        if (result == 1) clearCustomName(stock);
    } else if (command == kStockColorCommand) {
        // Choosing a colour ends feeding from the inserter. While a source is set,
        // GenerateStockSummary shows no attributes, so the new colour would not appear without
        // this reset. The type branch does the same for its value.
        stock.setSource(kValueNotSet);
        stock.setColor(value);
        clearCustomName(stock);
    } else if (command == kStockDefaultCommand) {
        DefaultStock(&stock, data.jobContext);
    } else if (command == kStockSizeCommand) {
        stock.setSource(kValueNotSet);
        clearCustomName(stock);
        // An ordinary size needs no dialog and leaves the stored width and length untouched.
        if (value != kStockSizeCustom) {
            stock.setSize(value);
            return false;
        }
        // The dialog edits local copies that start from the present measurements. Size, width and
        // length reach the stock only after result 1, so the three change together.
        std::int32_t result = 2, width = stock.width(), length = stock.length();
        RunModalCustomStockSizeDialog(data.bundle, &result, &width, &length);
        if (result != 1) return true;
        stock.setSize(kStockSizeCustom);
        stock.setWidth(width);
        stock.setLength(length);
    } else if (command == kStockSourceCommand) {
        // Size, colour, type and name stay in the stock when a source is chosen. They are merely
        // left out of the summary until the source is reset.
        stock.setSource(value);
    } else if (command == kStockTypeCommand) {
        stock.setSource(kValueNotSet);
        stock.setType(value);
        clearCustomName(stock);
    }
    return false;
}

}  // namespace

OSStatus PopulateStockSizeMenu(ui::Menu* menu, const Bundle* bundle, JobContext context) {
    if (!menu) return noErr;
    menu->removeAll();
    PPDPopulateMenuWithChoices(menu, PPDGetCurrent(), "PageSize", kStockSizeCommand, false);
    // Inserted after the PPD choices so that it ends up above them; the removeAll at the start
    // keeps a repeated call from adding it twice.
    if (isSpecialPage(context)) insertUseJobSetting(*menu, bundle, kStockSizeCommand);
    return noErr;
}

OSStatus PopulateStockTypeMenu(ui::Menu* menu, const Bundle* bundle, JobContext context) {
    if (!menu) return noErr;
    menu->removeAll();
    PPDPopulateMenuWithChoices(menu, PPDGetCurrent(), "MediaType", kStockTypeCommand, false);
    // At job level the complete PPD list stays, including the two values removed below.
    if (!isSpecialPage(context)) return noErr;
    // From the end, so that removing an item does not skip the next one.
    for (int i = menu->count(); i >= 1; --i) {
        std::int32_t v = menu->item(i)->value;
        if (v == kTypeSystemDefault || v == kTypeUnspecified) menu->remove(i);
    }
    insertUseJobSetting(*menu, bundle, kStockTypeCommand);
    return noErr;
}

OSStatus PopulateStockColorMenu(ui::Menu* menu, const Bundle* bundle, JobContext context) {
    if (!menu) return noErr;
    menu->removeAll();
    PPDPopulateMenuWithChoices(menu, PPDGetCurrent(), "MediaColor", kStockColorCommand, false);
    if (!isSpecialPage(context)) return noErr;
    // A result of 0 means that no item has this value; item positions count from 1, so 0 cannot be
    // a real item.
    if (int unspecified = menu->findByValue(kColorUnspecified)) menu->remove(unspecified);
    insertUseJobSetting(*menu, bundle, kStockColorCommand);
    return noErr;
}

// Unlike the three submenu functions, a missing menu is an error here, and
// InitializeStockMenuButton passes that status on before wiring anything.
OSStatus PopulateStockMenu(ui::Menu* menu, const Bundle* bundle, JobContext context, _StockMenuCommandEventHandlerData*) {
    if (!menu) return paramErr;
    menu->removeAll();
    // With condensed separators the two added below appear as one line as long as nothing stands
    // between them.
    menu->setAttributes(ui::kMenuAttrExcludesMarkColumn | ui::kMenuAttrCondenseSeparators);
    if (context != kJobLevel)
        appendSubmenuItem(*menu, bundle, "OtherSize", kStockSizeCommand, submenu(bundle, context, PopulateStockSizeMenu));
    appendSubmenuItem(*menu, bundle, "OtherColor", FourCC(), submenu(bundle, context, PopulateStockColorMenu));
    appendSubmenuItem(*menu, bundle, "OtherType", FourCC(), submenu(bundle, context, PopulateStockTypeMenu));
    menu->append(ui::MenuItem::makeSeparator());
    menu->append(ui::MenuItem::makeSeparator());
    // The item needs three things: a cover or insert context, the installed feature, and a name
    // from the feature's plug-in. Without that name no item is added, although
    // PostPrintInserterName would have a fallback text.
    if ((context == kCoverContext || context == kInsertContext) && getInstalledFeature(kPostPrintInserterFeature)) {
        if (auto name = CopyLocalizedStringForInstalledFeatureFromPlugin(kPostPrintInserterFeature, bundle)) {
            ui::MenuItem item;
            item.title = *name;
            item.command = kStockSourceCommand;
            item.value = kStockSourceInserter;
            menu->append(std::move(item));
        }
    }
    return noErr;
}

namespace {

// The lambda keeps a raw pointer to the record, so the record must not be moved or destroyed while
// the handler is installed. Storing the returned reference in data.handlers ties the handler's
// life to that list.
void wireIcon(_StockMenuCommandEventHandlerData& data) {
    if (!data.iconControl) return;
    _StockMenuCommandEventHandlerData* d = &data;
    data.handlers.push_back(data.iconControl->installHandler(
        {ui::kEventControlDraw}, [d](ui::Event& e) { return StockIconEventHandler(e, *d); }));
}

// Must run after the menu has been populated, because it walks the items to find their submenus.
// Submenus appended afterwards get no handler from here. A size pop-up has no submenus, so only
// the button itself is wired.
void wireMenu(ui::Control& button, _StockMenuCommandEventHandlerData& data) {
    _StockMenuCommandEventHandlerData* d = &data;
    auto handler = [d](ui::Event& e) { return StockMenuCommandEventHandler(e, *d); };
    data.handlers.push_back(button.installHandler({ui::kEventCommandProcess}, handler));
    std::vector<ui::EventType> submenuEvents{ui::kEventMenuEnableItems};
    // Before 10.4 the submenus also listen for commands themselves; from 10.4 on the handler on
    // the button is the only one here that receives them.
    if (!RunningOn104OrLater()) submenuEvents.push_back(ui::kEventCommandProcess);
    for (int i = 1; i <= data.menu->count(); ++i)
        if (const ui::MenuRef& sub = data.menu->item(i)->submenu)
            data.handlers.push_back(sub->installHandler(submenuEvents, handler));
}

// Reuses a menu the button already has, so initialising again refills the same menu instead of
// replacing it.
ui::MenuRef menuOf(ui::Control& button) {
    if (!button.menu()) button.setMenu(ui::Menu::create());
    return button.menu();
}

// Shared by both Finalize functions, as both kinds of button fill the same two fields. The
// handlers go first, while the menu whose submenus they are installed on is still held.
OSStatus finalize(_StockMenuCommandEventHandlerData* data) {
    if (!data) return paramErr;
    data->handlers.clear();  // each ref removes its handler
    data->menu.reset();
    return noErr;
}

}  // namespace

OSStatus InitializeStockMenuButton(ui::Control* button, _StockMenuCommandEventHandlerData* data) {
    if (!data) return paramErr;
    // Drops the handlers of an earlier initialisation; otherwise a second call would leave two
    // sets and each command would be applied twice.
    data->handlers.clear();
    if (button) {
        data->menu = menuOf(*button);
        // Populating comes before wiring. On failure the function returns with no handler
        // installed, neither for the menu nor for the icon.
        if (OSStatus st = PopulateStockMenu(data->menu.get(), data->bundle, data->jobContext, data); st != noErr)
            return st;
        wireMenu(*button, *data);
    }
    // Runs without a button too, so a dialog can show the paper icon alone.
    wireIcon(*data);
    return noErr;
}

OSStatus FinalizeStockMenuButton(ui::Control*, _StockMenuCommandEventHandlerData* data) { return finalize(data); }

OSStatus InitializeStockSizeMenuButton(ui::Control* popup, _StockMenuCommandEventHandlerData* data) {
    if (!data) return paramErr;
    data->handlers.clear();
    if (popup) {
        data->menu = menuOf(*popup);
        PopulateStockSizeMenu(data->menu.get(), data->bundle, data->jobContext);
        // A pop-up's value is the position of its chosen item, so the maximum has to follow the
        // number of items just added; with a smaller maximum the last sizes could not be selected.
        popup->setMaximum(data->menu->count());
        wireMenu(*popup, *data);
    }
    wireIcon(*data);
    return noErr;
}

OSStatus FinalizeStockSizeMenuButton(ui::Control*, _StockMenuCommandEventHandlerData* data) { return finalize(data); }

OSStatus StockMenuCommandEventHandler(ui::Event& event, _StockMenuCommandEventHandlerData& data) {
    // Answering noErr marks the enabling event as handled, so the items keep the state they were
    // given.
    if (event.type == ui::kEventMenuEnableItems) return noErr;
    if (event.type != ui::kEventCommandProcess) return eventNotHandledErr;
    // With no stock nothing is applied and the command does not count as cancelled. The summary
    // and icon are refreshed either way, whichever command arrived.
    bool cancelled = data.stock && applyCommand(event.command.id, itemValue(event), data);
    ShowStockSummary(data.bundle, data.summaryView, data.stock, data.jobContext);
    if (data.iconControl) data.iconControl->redraw();
    return cancelled ? noErr : eventNotHandledErr;
}

// Builds names as base sheet, recycled, labels, holes and then type overlays, and this order is
// the drawing order. Type 8 in colour 3, pre-punched, gives "Paper_Envelope-Yellow.gif" and then
// "Paper_Overlay-HolePunchedEnvelope.gif". Type 45 in colour 11 gives "Paper_Plain-Ivory.gif",
// "Paper_Overlay-Archival.gif" and "Paper_Overlay-Heavyweight.gif".
std::vector<std::string> StockIconImages(const Stock& stock) {
    std::vector<std::string> images;
    const std::int32_t type = stock.type();
    images.push_back(std::string("Paper_") + paperFamily(type) + "-" + StockColorName(stock.color()) + ".gif");
    if (type == 10) images.emplace_back("Paper_Overlay-Recycled.gif");
    if (type == 9 || type == 25) images.emplace_back("Paper_Overlay-Labels.gif");
    // Type 11 gets the hole overlay whatever its punched setting says; other types need
    // kStockPrePunched.
    if (stock.punched() == kStockPrePunched || type == 11)
        images.emplace_back(type == 8 ? "Paper_Overlay-HolePunchedEnvelope.gif" : "Paper_Overlay-HolePunched.gif");
    for (const char* overlay : typeOverlays(type, stock.color()))
        images.push_back(std::string("Paper_Overlay-") + overlay + ".gif");
    return images;
}

OSStatus StockIconEventHandler(ui::Event& event, const _StockMenuCommandEventHandlerData& data) {
    ui::Control* icon = event.control;
    if (!icon) return eventNotHandledErr;
    // Erasing comes first because the images are stacked: without it, overlays of the previous
    // stock would remain under the new ones. With no stock the icon is left blank.
    icon->eraseDrawing();
    if (!data.stock) return eventNotHandledErr;
    for (const auto& image : StockIconImages(*data.stock)) DrawImage(image, icon, true);
    return eventNotHandledErr;
}

std::optional<std::string> PostPrintInserterName(const Bundle* bundle) {
    if (!bundle) return std::nullopt;
    if (auto name = CopyLocalizedStringForInstalledFeatureFromPlugin(kPostPrintInserterFeature, bundle)) return name;
    return bundle->localizedString("PostPrintInserter");
}

// Collects the lines first and joins them afterwards, so skipped attributes leave no stray
// separators. On a special page, texts "A4", "Blue" and "Plain" joined with a line break give "-
// A4", "- Blue" and "- Plain" on three lines. A stock with nothing to show gives an empty string,
// which differs from the missing result for no stock.
std::optional<std::string> GenerateStockSummary(const Bundle* bundle, JobContext context, const Stock* stock,
                                                std::string_view separator) {
    if (!stock) return std::nullopt;
    const std::string colon = localized(bundle, ":");
    std::vector<std::string> items;
    auto add = [&items](const std::optional<std::string>& item) {
        if (item) items.push_back(*item);
    };
    if (stock->source() == kValueNotSet) {
        if (!stock->customName().empty())
            items.push_back(StringWithFormat("%@%@%@", localized(bundle, "StockName"), colon, stock->customName()));
        // A stock shown by name only stops after the name line.
        if (!stock->customNameOnly()) {
            // Size is left out at job level, matching PopulateStockMenu, which offers no size
            // submenu there. Colour and type are looked up at job level even when not set, and add
            // skips them if the PPD has no text.
            if (stock->size() != kValueNotSet && context != kJobLevel) add(dashed(StockChoiceText("PageSize", stock->size())));
            if (stock->color() != kValueNotSet || context == kJobLevel) {
                if (stock->color() == kStockColorCustom)
                    items.push_back(StringWithFormat("%@%@%@", localized(bundle, "StockColor"), colon, stock->customColor()));
                else
                    add(dashed(StockChoiceText("MediaColor", stock->color())));
            }
            if (stock->type() != kValueNotSet || context == kJobLevel) add(dashed(StockTypeText(bundle, *stock)));
        }
    } else if (stock->source() == kStockSourceInserter) {
        add(dashed(PostPrintInserterName(bundle)));
    }
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += separator;
        text += items[i];
    }
    return text;
}

OSStatus ShowStockSummary(const Bundle* bundle, ui::Control* view, const Stock* stock, JobContext context) {
    if (!bundle || !view) return paramErr;
    if (!stock) return UpdateSummaryTextView(view, std::string());
    std::string text = GenerateStockSummary(bundle, context, stock, "\n").value_or("");
    // Empty text means that nothing was chosen, so the view names what applies instead of staying
    // blank.
    if (text.empty()) text = localized(bundle, context != kJobLevel ? "UseJobSetting" : "PrinterDefault");
    return UpdateSummaryTextView(view, text);
}

}  // namespace ard
