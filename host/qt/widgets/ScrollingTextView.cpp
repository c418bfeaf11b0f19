// Scrolling text views: read-only text.
#include "host/qt/widgets/Widgets.h"

#include <QPlainTextEdit>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

QWidget* createScrollingTextView(ui::Control& c, QWidget* parent, WidgetHost&) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    return text;
}

void refreshScrollingTextView(ui::Control& c, QWidget* w) {
    auto* t = static_cast<QPlainTextEdit*>(w);
    // setPlainText puts the caret and the scroll position back at the start, so text that already
    // matches is left alone and a refresh doesn't lose the reader's place.
    if (t->toPlainText() != q(c.text())) t->setPlainText(q(c.text()));
}

}  // namespace ard::host::qt
