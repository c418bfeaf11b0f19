// What the inserts and exceptions dialogs share: the special page's paper (its menu,
// summary and icon, with the advanced selection as the menu's last item) beside the job's
// paper for reference, and their labels and buttons.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "common/ticket/SettingMaps.h"
#include "stock/StockMenus.h"

namespace ard {
class Bundle;
namespace ui {
class Window;
}

namespace special {

inline constexpr const char* kInterfaceFile = "SpecialPages";
// What a page-number field takes.
inline constexpr const char* kPageCharacters = "0123456789, -";

// IDs of the paper controls of one dialog.
struct PaperIDs {
    std::int32_t button, summary, icon, jobSummary, jobIcon;
};

struct PaperParts {
    const Bundle* bundle = nullptr;
    JobContext context = kInsertContext;
    ui::Control* button = nullptr;
    _StockMenuCommandEventHandlerData page;  // the special page's stock, with the menu
    _StockMenuCommandEventHandlerData job;   // the job's stock, icon and summary only

    // Attaches the paper menu (ending with "Advanced Paper Selection Option", 'Sadv') and
    // the icons, and shows both summaries.
    void wire(const Bundle* b, ui::Window& window, DialogMode mode, JobContext c, Stock* stock, Stock* jobStock,
              PaperIDs ids);
    // The page's summary and icon again (after its stock changed outside the menu).
    void refresh();
    void finalize();
};

// Labels 'sign':1, 2, ... get the texts of keys in order.
void LocalizeLabels(const Bundle* bundle, ui::Window& window, FourCC sign, std::initializer_list<const char*> keys);
// Buttons 'sign':10, 11, 12: OK, Cancel, Defaults.
void LocalizeButtons(const Bundle* bundle, ui::Window& window, FourCC sign);

}  // namespace special
}  // namespace ard
