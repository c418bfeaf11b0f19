// Separators: a sunken line, across the longer side of the frame.
#include "host/qt/widgets/Widgets.h"

#include <QFrame>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

QWidget* createSeparator(ui::Control& c, QWidget* parent, WidgetHost&) {
    auto* line = new QFrame(parent);
    line->setFrameShape(c.frame().width() >= c.frame().height() ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace ard::host::qt
