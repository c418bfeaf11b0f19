#include "host/qt/widgets/WidgetSupport.h"

#include "platform/ui/Mnemonic.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QMenu>
#include <QPixmap>

#include "host/qt/ModelWidgets.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditText.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace ard::host::qt {

QString withMnemonic(const ui::Control& c, const std::string& text) {
    auto at = ui::mnemonicOffset(c);
    if (!at || *at >= text.size()) return literal(text);
    return literal(text.substr(0, *at)) + "&" + literal(text.substr(*at));
}

using ui::Control;

QImage imageOf(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    cairo_surface_flush(surface);
    return QImage(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                  QImage::Format_ARGB32_Premultiplied);
}

QIcon iconOf(const graphics::ImageRef& image) {
    if (!image) return {};
    return QIcon(QPixmap::fromImage(imageOf(image->surface()).copy()));
}

namespace {

// Builds a Qt menu that mirrors menu; choosing an item chooses it in the model. current
// is the item that shows a check mark besides those the model checks (a pop-up button's
// chosen item; 0 for none).
void fillMenu(QMenu* qmenu, ui::Menu& menu, Control& control, WidgetHost& host, int current = 0) {
    qmenu->clear();
    // The items as the model shows them: a menu that condenses separators shows a run of
    // them as one and none at either end.
    for (int i : menu.shownItems()) {
        const ui::MenuItem* item = menu.item(i);
        if (item->separator) {
            qmenu->addSeparator();
            continue;
        }
        if (item->submenu) {
            QMenu* sub = qmenu->addMenu(literal(item->title));
            sub->setEnabled(item->enabled);
            fillMenu(sub, *item->submenu, control, host);
            continue;
        }
        QAction* action = qmenu->addAction(literal(item->title));
        action->setEnabled(item->enabled);
        action->setCheckable(item->checked || i == current);
        action->setChecked(item->checked || i == current);
        ui::Menu* m = &menu;
        QObject::connect(action, &QAction::triggered, qmenu, [&control, &host, m, i] {
            host.userInput(control, [&control, m, i] { ui::chooseMenuItem(control, i, m); });
        });
    }
}

class TypingFilter : public QObject {
public:
    TypingFilter(Control& control, WidgetHost& host, QObject* parent) : QObject(parent), control_(control), host_(host) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) takeModelFocus();
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* field = dynamic_cast<ui::EditText*>(&control_);
        // A multi-line field keeps Return: it types a line break instead of pressing Print.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && field && field->isMultiline())
            return type("\n");
        switch (key->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
            return false;
        case Qt::Key_Backspace: return type("\b");
        case Qt::Key_Delete: return type("\x7f");
        default: break;
        }
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)) return false;
        QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
        return type(text.toStdString());
    }

private:
    // A field the person clicks or tabs into has the model's focus before anything is typed
    // there: a field that reformats its text when it gains the focus (a number with its
    // unit) does so now, and the selection the person then makes is the one typing replaces
    // (the focus moving at the first keystroke reformatted the text under it, so typed
    // digits were appended). Not while another window's modal dialog runs.
    void takeModelFocus() {
        ui::Window* w = control_.window();
        if (!w || w->focus() == &control_ || host_.refreshing()) return;
        if (ui::Window* modal = ui::Application::shared().modalWindow(); modal && modal != w) return;
        host_.userInput(control_, [this, w] { w->setFocus(&control_); });
    }
    bool type(std::string text) {
        host_.userInput(control_, [this, text] { ui::typeText(control_, text); });
        return true;
    }
    Control& control_;
    WidgetHost& host_;
};

}  // namespace

void attachMenu(QMenu* qmenu, Control& control, WidgetHost& host) {
    // A menu taller than the screen scrolls in one column, as a long list of countries
    // should, instead of opening as columns across the screen; its submenus too.
    qmenu->setStyleSheet("QMenu { menu-scrollable: 1; }");
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, &control, &host] {
        if (!control.menu()) return;
        ui::sendMenuEnableItems(*control.menu(), control);
        const bool popup = control.kind() == ui::ControlKind::PopupButton;
        fillMenu(qmenu, *control.menu(), control, host, popup ? control.value() : 0);
        if (auto* button = qobject_cast<QWidget*>(qmenu->parent()); button && popup) qmenu->setMinimumWidth(button->width());
        // A pop-up's menu opens with its current item highlighted.
        if (const auto actions = qmenu->actions(); popup && control.value() >= 1 && control.value() <= actions.size())
            qmenu->setActiveAction(actions[control.value() - 1]);
    });
}

void typeThroughModel(QLineEdit* edit, QObject* owner, Control& control, WidgetHost& host) {
    edit->installEventFilter(new TypingFilter(control, host, owner));
    // An editable combo box keeps the keyboard itself and hands keys to its line edit
    // directly, past the edit's filters: the box filters them too.
    if (owner != edit) owner->installEventFilter(new TypingFilter(control, host, owner));
    auto sync = [edit, &control, &host] {
        auto* field = dynamic_cast<ui::EditText*>(&control);
        if (!field || host.refreshing()) return;
        int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        field->setSelection(start, end);
    };
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, sync);
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, sync);
}

void typeThroughModel(QPlainTextEdit* edit, Control& control, WidgetHost& host) {
    edit->installEventFilter(new TypingFilter(control, host, edit));
    auto sync = [edit, &control, &host] {
        auto* field = dynamic_cast<ui::EditText*>(&control);
        if (!field || host.refreshing()) return;
        QTextCursor cursor = edit->textCursor();
        field->setSelection(cursor.selectionStart(), cursor.selectionEnd());
    };
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, edit, sync);
    QObject::connect(edit, &QPlainTextEdit::selectionChanged, edit, sync);
}

void clickThroughModel(QAbstractButton* button, Control& control, WidgetHost& host) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&control, &host] { host.userInput(control, [&control] { ui::clickControl(control); }); });
}

}  // namespace ard::host::qt
