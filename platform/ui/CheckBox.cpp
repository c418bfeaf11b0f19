/*
 * Registers the check box and flips its value when tracked: 2 goes to 1, not 0.
 */
#include "platform/ui/CheckBox.h"

#include "platform/ui/ControlKinds.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::CheckBox, [] { return std::make_unique<CheckBox>(); });

bool CheckBox::track(std::int16_t& part) {
    setValue(value() == 1 ? 0 : 1);
    return true;
}

}  // namespace ard::ui
