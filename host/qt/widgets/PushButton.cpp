// Push buttons: a click is a click in the model.
#include "host/qt/widgets/Widgets.h"

#include <QPushButton>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

QWidget* createPushButton(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    clickThroughModel(b, c, host);
    return b;
}

void refreshPushButton(ui::Control& c, QWidget* w) {
    static_cast<QPushButton*>(w)->setText(withMnemonic(c, c.title()));
}

}  // namespace ard::host::qt
