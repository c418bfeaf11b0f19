/*
 * Registers the pop-up button kind, fills its menu from an interface file, and derives its value
 * range and best size from that menu's items.
 */
#include "platform/ui/PopupButton.h"

#include <algorithm>

#include "platform/graphics/TextMetrics.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/MenuLoader.h"

namespace ard::ui {

static const bool registered =
    registerControlKind(ControlKind::PopupButton, [] { return std::make_unique<PopupButton>(); });

std::int32_t PopupButton::clampValue(std::int32_t v) const {
    // Without a menu the range is 0 to 0.
    int count = menu() ? menu()->count() : 0;
    return std::clamp(v, 0, count);
}

bool PopupButton::configure(const InterfaceNode& node, std::string& error) {
    MenuRef m;
    if (!readMenuChild(node, m, error)) return false;
    // The menu comes before the value because clampValue takes its upper bound from it.
    setMenu(m ? m : Menu::create());
    setValue(menu()->count() > 0 ? 1 : 0);  // a "value" attribute is applied after this
    return true;
}

Size PopupButton::bestSize() const {
    int widest = graphics::measureText(title(), fontSize()).width;
    int height = 20;
    if (menu())
        for (int i = 1; i <= menu()->count(); ++i) {
            auto e = graphics::measureText(menu()->item(i)->title, fontSize());
            widest = std::max(widest, e.width);
            // Items 80 wide and 16 high at most give 112 by 22; the title counts for the width but
            // not the height.
            height = std::max(height, e.height + 6);
        }
    return {widest + 32, height};
}

}  // namespace ard::ui
