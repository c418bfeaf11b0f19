// Colour wells: a push button (createPushButton) in the well's colour.
#include "host/qt/widgets/Widgets.h"

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/ColorWell.h"

namespace ard::host::qt {

void refreshColorWell(ui::Control& c, QWidget* w) {
    auto* well = dynamic_cast<ui::ColorWell*>(&c);
    if (!well) return;
    auto col = well->color();
    w->setStyleSheet(QString("background-color: rgb(%1,%2,%3);").arg(col.red >> 8).arg(col.green >> 8).arg(col.blue >> 8));
}

}  // namespace ard::host::qt
