/*
 * Fills the tab row from interface nodes and keeps the chosen tab within it.
 */
#include "platform/ui/TabControl.h"

#include <algorithm>

#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::TabControl, [] { return std::make_unique<TabControl>(); });

// With three tabs 7 becomes 3; an empty row allows only 0.
std::int32_t TabControl::clampValue(std::int32_t v) const { return std::clamp(v, 0, int(tabs_.size())); }

void TabControl::setTabs(std::vector<std::string> tabs) {
    tabs_ = std::move(tabs);
    notify(ControlChange::Items);
    // A value of 0 moves to the first tab as soon as there is one.
    setValue(tabs_.empty() ? 0 : std::max(1, value()));
}

bool TabControl::configure(const InterfaceNode& node, std::string& error) {
    std::vector<std::string> tabs;
    for (const auto& child : node.children)
        if (child.tag == "tab") tabs.push_back(child.attr("title") ? *child.attr("title") : "");
    setTabs(std::move(tabs));
    return true;
}

}  // namespace ard::ui
