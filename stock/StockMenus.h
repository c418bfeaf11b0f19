// The paper menu of a bevel button (size, colour and type submenus from the printer's
// PPD), the commands it applies to a Stock, the stock's summary text and its paper icon
// drawn from stacked images. Every place that picks paper shows these three together.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ticket/SettingMaps.h"
#include "platform/core/FourCC.h"
#include "platform/core/Status.h"
#include "platform/ui/EventTarget.h"
#include "platform/ui/Menu.h"
#include "stock/Stock.h"

namespace ard {
class Bundle;
namespace ui {
class Control;
class Event;
}  // namespace ui

// Commands of the paper menu's items; each item's value is the ticket value it stands for.
inline constexpr FourCC kStockSizeCommand{"Ssiz"};      // PageSize value, 75 custom, kValueNotSet "UseJobSetting"
inline constexpr FourCC kStockColorCommand{"Sclr"};     // MediaColor value
inline constexpr FourCC kStockTypeCommand{"Styp"};      // MediaType value
inline constexpr FourCC kStockSourceCommand{"Ssrc"};    // 10: feed from the post-process inserter
inline constexpr FourCC kStockAdvancedCommand{"Sadv"};  // the advanced stock selection
inline constexpr FourCC kStockDefaultCommand{"Sdef"};   // the context's default stock

inline constexpr const char* kPostPrintInserterFeature = "PostPrintInserterKey";

// One per paper button, owned by the dialog or panel that shows it. The caller fills
// bundle, stock, dialog mode, job context, summary view and icon control; the
// initialisation fills menu and handlers, the finalisation empties them. The stock, the
// view and the icon are borrowed and must outlive the initialisation (or be cleared here
// before they go).
struct _StockMenuCommandEventHandlerData {
    const Bundle* bundle = nullptr;
    Stock* stock = nullptr;
    DialogMode dialogMode = kDialogModeAdd;
    JobContext jobContext = kJobLevel;
    ui::Control* summaryView = nullptr;
    ui::Control* iconControl = nullptr;
    ui::MenuRef menu;
    std::vector<ui::EventHandlerRef> handlers;
};

// Each empties menu and fills it with the PPD choices of "PageSize", "MediaType" or
// "MediaColor". For a special page (contexts 2 to 4) a "UseJobSetting" item (value
// kValueNotSet) goes on top; the type menu drops SystemDefault (23) and Unspecified (34),
// the colour menu its first Unspecified (22). Return 0.
OSStatus PopulateStockSizeMenu(ui::Menu* menu, const Bundle* bundle, JobContext context);
OSStatus PopulateStockTypeMenu(ui::Menu* menu, const Bundle* bundle, JobContext context);
OSStatus PopulateStockColorMenu(ui::Menu* menu, const Bundle* bundle, JobContext context);

// Empties menu and fills it: "OtherSize" (special pages only), "OtherColor" and "OtherType"
// with their submenus, two separators, and for covers and inserts the inserter item when
// the printer has one. Callers may append their own items. paramErr without menu.
OSStatus PopulateStockMenu(ui::Menu* menu, const Bundle* bundle, JobContext context,
                           _StockMenuCommandEventHandlerData* data);

// Attaches the paper menu to button (which may be absent) and wires the icon control's
// drawing. Finalize removes every handler and forgets the menu.
OSStatus InitializeStockMenuButton(ui::Control* button, _StockMenuCommandEventHandlerData* data);
OSStatus FinalizeStockMenuButton(ui::Control* button, _StockMenuCommandEventHandlerData* data);
// The same for a pop-up that offers paper sizes only.
OSStatus InitializeStockSizeMenuButton(ui::Control* popup, _StockMenuCommandEventHandlerData* data);
OSStatus FinalizeStockSizeMenuButton(ui::Control* popup, _StockMenuCommandEventHandlerData* data);

// Applies a paper menu command to data's stock, then shows the summary again and redraws
// the icon. Not handled (the button's menu handling completes), except a cancelled custom
// size dialog: handled, so the button keeps its selection. Enable-items: handled.
OSStatus StockMenuCommandEventHandler(ui::Event& event, _StockMenuCommandEventHandlerData& data);
// Draws the paper icon of data's stock into the event's control. Not handled.
OSStatus StockIconEventHandler(ui::Event& event, const _StockMenuCommandEventHandlerData& data);

// The colour part of the images' names: "Blue" for 2 ... "Orange" for 13, "White" for 1,
// 10, 14 and above and not set.
const char* StockColorName(std::int32_t color);
// The images of the paper icon, bottom first.
std::vector<std::string> StockIconImages(const Stock& stock);

// The current PPD's text of the choice that keyword maps value to; none when either is
// missing.
std::optional<std::string> StockChoiceText(std::string_view keyword, std::int32_t value);

// The text of the stock's type: an ordered or pre-cut tab stock with its count ("%@ (%d)"),
// tab stock with its count when it has one, a custom type by its name, else the PPD's
// text of the MediaType choice; none when there is no such text.
std::optional<std::string> StockTypeText(const Bundle* bundle, const Stock& stock);

// The summary lines of stock joined with separator; none when the stock is missing.
std::optional<std::string> GenerateStockSummary(const Bundle* bundle, JobContext context, const Stock* stock,
                                                std::string_view separator);
// The summary one item per line in view; an empty summary shows "UseJobSetting" for a
// special page and "PrinterDefault" at job level; no stock empties the view. paramErr
// without bundle or view.
OSStatus ShowStockSummary(const Bundle* bundle, ui::Control* view, const Stock* stock, JobContext context);

// The localised name of the post-process inserter: the feature's own, else the text of
// "PostPrintInserter"; none without bundle.
std::optional<std::string> PostPrintInserterName(const Bundle* bundle);

}  // namespace ard
