// Edit texts: typing goes through the model; password fields show no text.
#include "host/qt/widgets/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditText.h"

namespace ard::host::qt {

QWidget* createEditText(ui::Control& c, QWidget* parent, WidgetHost& host) {
    // The kind of widget is settled here, once; refreshEditText later goes by the widget's type,
    // not by isMultiline().
    if (auto* field = dynamic_cast<ui::EditText*>(&c); field && field->isMultiline()) {
        auto* text = new QPlainTextEdit(parent);
        // Tab and Shift+Tab move on, as in every other field; a line break is typed with Return.
        text->setTabChangesFocus(true);
        typeThroughModel(text, c, host);
        return text;
    }
    auto* e = new QLineEdit(parent);
    typeThroughModel(e, e, c, host);
    return e;
}

void refreshEditText(ui::Control& c, QWidget* w) {
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        auto* field = dynamic_cast<ui::EditText*>(&c);
        // setPlainText resets the cursor and the undo history, so text that already matches is
        // left alone.
        if (text->toPlainText() != q(c.text())) text->setPlainText(q(c.text()));
        if (field) {
            QTextCursor cursor = text->textCursor();
            // The first call drops the anchor at the start, the second moves only the cursor: 2
            // and 5 select three characters, equal values leave a plain caret.
            cursor.setPosition(field->selection().start);
            cursor.setPosition(field->selection().end, QTextCursor::KeepAnchor);
            text->setTextCursor(cursor);
        }
        return;
    }
    auto* e = static_cast<QLineEdit*>(w);
    auto* field = dynamic_cast<ui::EditText*>(&c);
    e->setEchoMode(field && field->isPassword() ? QLineEdit::Password : QLineEdit::Normal);
    // setText moves the cursor to the end, so the selection is applied after it.
    if (e->text() != q(c.text())) e->setText(q(c.text()));
    if (field) {
        auto s = field->selection();
        // setSelection takes a length, not an end: 2 to 5 becomes start 2, length 3.
        if (s.start == s.end) e->setCursorPosition(s.end);
        else e->setSelection(s.start, s.end - s.start);
    }
}

}  // namespace ard::host::qt
