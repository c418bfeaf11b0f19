// Colour wells: a push button in the well's colour. A click opens the colour picker
// through the model; a colour dragged onto the button is dropped on the well.
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>

#include "host/qt/widgets/Widgets.h"

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

namespace {

// Handles only colour drops; createColorWell connects the click. The button keeps references, so
// the control and host must outlive it.
class ColorWellButton final : public QPushButton {
public:
    ColorWellButton(ui::Control& control, WidgetHost& host, QWidget* parent)
        : QPushButton(parent), control_(control), host_(host) {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        // Qt delivers the drop only after an accepted enter, so this is where a disabled well
        // turns colours away.
        if (e->mimeData()->hasColor() && control_.isEffectivelyEnabled()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        QColor c = qvariant_cast<QColor>(e->mimeData()->colorData());
        // Colour data that does not convert to a QColor leaves the model untouched.
        if (!c.isValid()) return;
        // rgba64 gives 16-bit channels, as the model's colour takes them; alpha is dropped.
        QRgba64 rgb = c.rgba64();
        ui::RGBColor color{rgb.red(), rgb.green(), rgb.blue()};
        host_.userInput(control_, [this, color] { ui::dropColor(control_, color); });
        e->acceptProposedAction();
    }

private:
    ui::Control& control_;
    WidgetHost& host_;
};

}  // namespace

QWidget* createColorWell(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new ColorWellButton(c, host, parent);
    // Keeps Return in a dialog from pressing the well when it has focus.
    b->setAutoDefault(false);
    clickThroughModel(b, c, host);
    return b;
}

void refreshColorWell(ui::Control& c, QWidget* w) {
    auto* well = dynamic_cast<ui::ColorWell*>(&c);
    if (!well) return;
    auto col = well->color();
    // Style sheets take 8-bit channels, so the high byte is kept: 65535 becomes 255, 32768 becomes
    // 128.
    w->setStyleSheet(QString("background-color: rgb(%1,%2,%3);").arg(col.red >> 8).arg(col.green >> 8).arg(col.blue >> 8));
}

}  // namespace ard::host::qt
