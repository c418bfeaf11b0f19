// Combo box: an edit field with a list of items. Choosing a list item puts its text in
// the field (then kEventComboBoxListItemSelected is sent, UserInput.h).
#pragma once
#include <vector>

#include "platform/ui/EditText.h"

namespace ard::ui {

class ComboBox : public EditText {
public:
    ComboBox() : EditText(ControlKind::ComboBox) {}

    const std::vector<std::string>& items() const { return items_; }
    int itemCount() const { return int(items_.size()); }
    // Inserts at index (0-based; clamped to the end).
    void insertItem(int index, std::string text);
    void appendItem(std::string text) { insertItem(itemCount(), std::move(text)); }
    // False when index is outside the list.
    bool removeItem(int index);
    void removeAllItems();

    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    std::vector<std::string> items_;
};

}  // namespace ard::ui
