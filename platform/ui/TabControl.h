// Tab control: a row of tabs; its value is the 1-based chosen tab. Its children are the
// panes the caller shows and hides (ControlHelpers.h).
#pragma once
#include <vector>

#include "platform/ui/Control.h"

namespace ard::ui {

class TabControl : public Control {
public:
    TabControl() : Control(ControlKind::TabControl) {}
    const std::vector<std::string>& tabs() const { return tabs_; }
    void setTabs(std::vector<std::string> tabs);
    bool configure(const InterfaceNode& node, std::string& error) override;

protected:
    std::int32_t clampValue(std::int32_t v) const override;

private:
    std::vector<std::string> tabs_;
};

}  // namespace ard::ui
