/*
 * Registers radio buttons and groups and keeps a group's value and its buttons in step. A click in
 * a group goes through the group's setValue, which then sets every button.
 */
#include "platform/ui/RadioButton.h"

#include <algorithm>

#include "platform/ui/ControlKinds.h"

namespace ard::ui {

static const bool registeredButton =
    registerControlKind(ControlKind::RadioButton, [] { return std::make_unique<RadioButton>(); });
static const bool registeredGroup =
    registerControlKind(ControlKind::RadioGroup, [] { return std::make_unique<RadioGroup>(); });

bool RadioButton::track(std::int16_t& part) {
    // Only the direct parent counts as the group. Its third radio button sets the group to 3;
    // other kinds of children are not counted.
    if (auto* group = dynamic_cast<RadioGroup*>(parent())) {
        auto buttons = group->buttons();
        auto it = std::find(buttons.begin(), buttons.end(), this);
        group->setValue(std::int32_t(it - buttons.begin()) + 1);
    } else {
        setValue(1);
    }
    return true;
}

std::vector<Control*> RadioGroup::buttons() const {
    std::vector<Control*> out;
    for (const auto& c : children())
        if (c->kind() == ControlKind::RadioButton) out.push_back(c.get());
    return out;
}

std::int32_t RadioGroup::clampValue(std::int32_t v) const { return std::clamp(v, 0, int(buttons().size())); }

void RadioGroup::setValue(std::int32_t v) {
    Control::setValue(v);
    auto list = buttons();
    // Uses value() rather than v, so the buttons follow what the base class stored. At 0 all are
    // deselected.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->setValue(std::int32_t(i) + 1 == value() ? 1 : 0);
}

}  // namespace ard::ui
