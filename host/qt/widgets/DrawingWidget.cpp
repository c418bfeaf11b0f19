// User panes, radio groups, image views and the root: a widget that shows what the control
// drew, over an image view's picture centred in it.
#include "host/qt/widgets/Widgets.h"

#include <QPainter>
#include <cairo.h>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

namespace ard::host::qt {

DrawingWidget::DrawingWidget(ui::Control& control, QWidget* parent) : QWidget(parent), control_(control) {}

void DrawingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (auto* view = dynamic_cast<ui::ImageView*>(&control_); view && view->image()) {
        QImage image = imageOf(view->image()->surface());
        painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
    }
    cairo_surface_t* surface = control_.drawing();
    QImage drawn = imageOf(surface);
    if (drawn.isNull()) return;
    // The drawing is made at the screen's density: its pixels fill the control's points.
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    drawn.setDevicePixelRatio(sx);
    painter.drawImage(QPointF(0, 0), drawn);
}

QWidget* createDrawing(ui::Control& c, QWidget* parent, WidgetHost&) { return new DrawingWidget(c, parent); }

}  // namespace ard::host::qt
