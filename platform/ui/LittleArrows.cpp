/*
 * Registers little arrows as a control kind and turns hits on their up and down parts into value
 * steps, then passes the event on to Control.
 */
#include "platform/ui/LittleArrows.h"

#include <cstdint>

#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered =
    registerControlKind(ControlKind::LittleArrows, [] { return std::make_unique<LittleArrows>(); });

OSStatus LittleArrows::standardHit(Event& e) {
    if (e.control == this && (e.part == kControlUpButtonPart || e.part == kControlDownButtonPart)) {
        // An increment of zero or less steps by 1. The 64-bit sum keeps 2147483647 plus 1 from
        // overflowing before it is cut to INT32_MAX.
        std::int64_t step = increment_ > 0 ? increment_ : 1;
        std::int64_t v = std::int64_t(value()) + (e.part == kControlUpButtonPart ? step : -step);
        // Stepping never passes the range; clampValue keeps it there.
        setValue(std::int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v));
    }
    return Control::standardHit(e);
}

bool LittleArrows::configure(const InterfaceNode& node, std::string& error) {
    return readInt(node, "increment", increment_, error);
}

}  // namespace ard::ui
