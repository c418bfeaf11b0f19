// Accessible names for the widgets of a window: what a screen reader says for a control is
// the text a person reads as its name.
#pragma once
#include <QWidget>
#include <map>
#include <string>

namespace ard::ui {
class Control;
class Window;
}  // namespace ard::ui

namespace ard::host::qt {

// The name of control c: the label whose Alt letter leads to it, its own title (buttons,
// boxes), the static text before it in its row or just above it in its parent, its help tag,
// else its text; a trailing ':' and the mnemonic mark left out. Empty when it has none.
std::string accessibleNameOf(const ui::Control& c);

// Gives every widget of window's controls its control's name (the widgets of other
// windows are left alone); the inner buttons of little arrows get the name with "up" and
// "down".
void nameWidgets(const ui::Window& window, const std::map<const ui::Control*, QWidget*>& widgets);

}  // namespace ard::host::qt
