// Little arrows: value, minimum, maximum and increment. A hit on the up part that no
// handler stops adds the increment, on the down part subtracts it, never passing the
// range (then the control's command, if any, is sent).
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class LittleArrows : public Control {
public:
    LittleArrows() : Control(ControlKind::LittleArrows) {}
    std::int32_t increment() const { return increment_; }
    void setIncrement(std::int32_t i) { increment_ = i; }
    OSStatus standardHit(Event& e) override;
    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    std::int32_t increment_ = 1;
};

}  // namespace ard::ui
