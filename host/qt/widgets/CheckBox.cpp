// Check boxes: on, off or mixed (value 2); a click is a click in the model.
#include "host/qt/widgets/Widgets.h"

#include <QCheckBox>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

QWidget* createCheckBox(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new QCheckBox(parent);
    clickThroughModel(b, c, host);
    return b;
}

void refreshCheckBox(ui::Control& c, QWidget* w) {
    auto* b = static_cast<QCheckBox*>(w);
    b->setText(withMnemonic(c, c.title()));
    b->setTristate(c.value() == 2);
    b->setCheckState(c.value() == 2 ? Qt::PartiallyChecked : c.value() ? Qt::Checked : Qt::Unchecked);
}

}  // namespace ard::host::qt
