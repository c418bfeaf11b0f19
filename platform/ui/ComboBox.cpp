/*
 * Maintains the combo box's item list on top of the edit field. Changes made through the item
 * methods are reported; items read by configure are added silently.
 */
#include "platform/ui/ComboBox.h"

#include <algorithm>

#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::ComboBox, [] { return std::make_unique<ComboBox>(); });

void ComboBox::insertItem(int index, std::string text) {
    // With three items, index 9 becomes 3 and appends, and -1 becomes 0. removeItem refuses such
    // an index instead.
    index = std::clamp(index, 0, itemCount());
    items_.insert(items_.begin() + index, std::move(text));
    notify(ControlChange::Items);
}

bool ComboBox::removeItem(int index) {
    if (index < 0 || index >= itemCount()) return false;
    items_.erase(items_.begin() + index);
    notify(ControlChange::Items);
    return true;
}

void ComboBox::removeAllItems() {
    items_.clear();
    notify(ControlChange::Items);
}

bool ComboBox::configure(const InterfaceNode& node, std::string& error) {
    if (!EditText::configure(node, error)) return false;
    // An item without a text attribute still takes an empty place, so the later positions match
    // the file.
    for (const auto& child : node.children)
        if (child.tag == "listItem") items_.push_back(child.attr("text") ? *child.attr("text") : "");
    return true;
}

}  // namespace ard::ui
