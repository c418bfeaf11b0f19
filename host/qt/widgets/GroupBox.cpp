// Group boxes: a titled frame; the children go inside.
#include "host/qt/widgets/Widgets.h"

#include <QGroupBox>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

QWidget* createGroupBox(ui::Control& c, QWidget* parent, WidgetHost&) {
    return new QGroupBox(parent);
}

void refreshGroupBox(ui::Control& c, QWidget* w) {
    static_cast<QGroupBox*>(w)->setTitle(literal(c.title()));
}

}  // namespace ard::host::qt
