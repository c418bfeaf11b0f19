// Check box: value 0 off, 1 on, 2 mixed. A click turns mixed and off into on, on into
// off, before the hit is sent.
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

inline constexpr std::int32_t kControlCheckBoxMixedValue = 2;

class CheckBox : public Control {
public:
    CheckBox() : Control(ControlKind::CheckBox) { setMaximum(kControlCheckBoxMixedValue); }
    bool track(std::int16_t& part) override;
};

}  // namespace ard::ui
