// Radio buttons: the model's radio group decides which is on, so Qt's exclusivity is off.
#include "host/qt/widgets/Widgets.h"

#include <QRadioButton>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

QWidget* createRadioButton(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new QRadioButton(parent);
    b->setAutoExclusive(false);
    clickThroughModel(b, c, host);
    return b;
}

void refreshRadioButton(ui::Control& c, QWidget* w) {
    auto* b = static_cast<QRadioButton*>(w);
    b->setText(withMnemonic(c, c.title()));
    b->setChecked(c.value() != 0);
}

}  // namespace ard::host::qt
