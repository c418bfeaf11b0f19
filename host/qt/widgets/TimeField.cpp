// Time fields: hours and minutes; a finished edit sets the model's seconds as the person's.
#include "host/qt/widgets/Widgets.h"

#include <QTimeEdit>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

QWidget* createTimeField(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* t = new QTimeEdit(parent);
    t->setDisplayFormat("HH:mm");
    QObject::connect(t, &QTimeEdit::editingFinished, t, [t, &c, &host] {
        int v = t->time().msecsSinceStartOfDay() / 1000;
        if (v != c.value()) host.userInput(c, [&c, v] { ui::setValueByUser(c, v); });
    });
    return t;
}

void refreshTimeField(ui::Control& c, QWidget* w) {
    static_cast<QTimeEdit*>(w)->setTime(QTime(0, 0).addSecs(c.value()));
}

}  // namespace ard::host::qt
