/*
 * Rebuilds a menu from the PPD choices that PPDCollectMenuChoices lets through; the pop-up variant
 * delegates to the menu one and then sets the control's maximum.
 */
#include "common/ppd/PPDMenus.h"

#include <algorithm>

#include "common/ppd/PPDAccess.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"

namespace ard {

std::uint16_t PPDPopulateMenuWithChoices(ui::Menu* menu, ppd_file_t* ppd, std::string_view keyword, FourCC command,
                                         bool constrained) {
    if (!menu || !ppd || keyword.empty()) return 0;
    auto choices = PPDCollectMenuChoices(ppd, keyword, constrained);
    menu->removeAll();
    for (auto& c : choices) {
        ui::MenuItem item;
        item.title = std::move(c.title);
        item.command = command;
        item.value = c.value;
        menu->append(std::move(item));
    }
    // Capped before narrowing: 65536 items would otherwise wrap to 0.
    return static_cast<std::uint16_t>(std::min(menu->count(), 0xFFFF));
}

std::uint16_t PPDPopulatePopupWithChoices(ui::Control* popup, ppd_file_t* ppd, std::string_view keyword,
                                          bool constrained) {
    // Checked here as well, because a 0 from the call below would otherwise be set as the maximum.
    if (!popup || !popup->menu() || !ppd || keyword.empty()) return 0;
    std::uint16_t count = PPDPopulateMenuWithChoices(popup->menu().get(), ppd, keyword, FourCC(), constrained);
    popup->setMaximum(count);
    return count;
}

}  // namespace ard
