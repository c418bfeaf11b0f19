// Pop-up button: its value is the 1-based number of the chosen item of its menu (0 when
// none); the range follows the menu's item count.
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class PopupButton : public Control {
public:
    PopupButton() : Control(ControlKind::PopupButton) {}
    bool configure(const InterfaceNode& node, std::string& error) override;
    Size bestSize() const override;

protected:
    std::int32_t clampValue(std::int32_t v) const override;
};

}  // namespace ard::ui
