// Radio buttons and radio groups. A radio button's value is 1 when selected; a click
// selects it. Inside a radio group a click also deselects the group's other buttons and
// sets the group's value to the 1-based position of the selected button among the
// group's radio buttons (0 when none).
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class RadioButton : public Control {
public:
    RadioButton() : Control(ControlKind::RadioButton) { setMaximum(1); }
    bool track(std::int16_t& part) override;
};

class RadioGroup : public Control {
public:
    RadioGroup() : Control(ControlKind::RadioGroup) {}
    // Selects the n-th radio button (1-based; 0 deselects all).
    void setValue(std::int32_t v) override;
    // The group's radio buttons in embedding order.
    std::vector<Control*> buttons() const;

protected:
    std::int32_t clampValue(std::int32_t v) const override;
};

}  // namespace ard::ui
