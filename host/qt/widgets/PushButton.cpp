// Push buttons: a click is a click in the model. A button whose model draws a picture
// into it (an icon property, a draw handler) shows that picture beside its title.
#include "host/qt/widgets/Widgets.h"

#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cairo.h>
#include <utility>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

namespace {

// The part of the control's drawing that holds painted pixels, in whole points, at the
// drawing's density; a null pixmap when the model drew nothing.
QPixmap drawnPicture(ui::Control& c) {
    cairo_surface_t* surface = c.drawing();
    const QImage drawn = imageOf(surface);
    if (drawn.isNull()) return {};
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    const int scale = std::max(1, int(sx));
    int left = drawn.width(), top = drawn.height(), right = -1, bottom = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    // Whole points, so that the picture's pixels stay on the screen's pixels.
    left -= left % scale, top -= top % scale;
    right = std::min(drawn.width(), (right / scale + 1) * scale);
    bottom = std::min(drawn.height(), (bottom / scale + 1) * scale);
    QPixmap picture = QPixmap::fromImage(drawn.copy(left, top, right - left, bottom - top));
    picture.setDevicePixelRatio(scale);
    return picture;
}

}  // namespace

QWidget* createPushButton(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    clickThroughModel(b, c, host);
    return b;
}

void refreshPushButton(ui::Control& c, QWidget* w) {
    auto* b = static_cast<QPushButton*>(w);
    b->setText(withMnemonic(c, c.title()));
    // Reading the drawing may draw it, which announces the drawing again: the inner
    // refresh of the same button leaves the picture to this one.
    static const ui::Control* reading = nullptr;
    if (reading == &c) return;
    const ui::Control* outer = std::exchange(reading, &c);
    const QPixmap picture = drawnPicture(c);
    reading = outer;
    b->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    // A picture taller than the button's face is shown smaller, so that the frame shows.
    if (!picture.isNull()) {
        QSize size = picture.deviceIndependentSize().toSize();
        const QSize face(std::max(1, c.frame().width()), std::max(1, c.frame().height() - 6));
        if (size.width() > face.width() || size.height() > face.height()) size.scale(face, Qt::KeepAspectRatio);
        b->setIconSize(size);
    }
}

}  // namespace ard::host::qt
