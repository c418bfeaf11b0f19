// What the widgets of several control kinds share: text conversion, Cairo pictures as Qt
// images, menus mirrored from the model, typing through the model's text-input path and
// clicks through its hit path.
#pragma once
#include <cairo.h>

#include <QIcon>
#include <QImage>
#include <QString>
#include <string>

#include "platform/graphics/Image.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QMenu;
class QObject;

namespace ard::ui {
class Control;
}

namespace ard::host::qt {

class WidgetHost;

inline QString q(const std::string& s) { return QString::fromStdString(s); }
// Buttons and boxes read '&' as a shortcut marker; the model's titles mean it literally.
inline QString literal(const std::string& s) { return q(s).replace("&", "&&"); }
// text as literal, with Qt's mnemonic mark before the letter the control's mnemonic names.
QString withMnemonic(const ui::Control& c, const std::string& text);

// A Cairo ARGB32 surface as a QImage sharing its pixels (valid while the surface is).
QImage imageOf(cairo_surface_t* surface);
QIcon iconOf(const graphics::ImageRef& image);

// Before qmenu opens, the model's enable-items pass runs so that handlers can enable or
// disable items; the Qt menu is then rebuilt from control's menu, and choosing an item
// chooses it in the model. A pop-up button's chosen item shows a check mark and its menu
// is at least as wide as the button.
void attachMenu(QMenu* qmenu, ui::Control& control, WidgetHost& host);

// Typing in edit goes through the model's text-input path (Return, Escape, Tab and the
// caret keys go on to the window), and the model's selection follows the caret, so
// typing replaces what the person selected. owner keeps the key filter.
void typeThroughModel(QLineEdit* edit, QObject* owner, ui::Control& control, WidgetHost& host);
// The same for a multi-line field (Return types a line break there).
void typeThroughModel(QPlainTextEdit* edit, ui::Control& control, WidgetHost& host);

// A click on button is a click on control in the model.
void clickThroughModel(QAbstractButton* button, ui::Control& control, WidgetHost& host);

}  // namespace ard::host::qt
