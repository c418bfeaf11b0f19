// Sliders: a released or stepped slider sets the model's value as the person's.
#include "host/qt/widgets/Widgets.h"

#include <QSlider>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

QWidget* createSlider(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    QObject::connect(s, &QSlider::sliderReleased, s, [s, &c, &host] {
        int v = s->sliderPosition();
        host.userInput(c, [&c, v] { ui::setValueByUser(c, v); });
    });
    QObject::connect(s, &QSlider::actionTriggered, s, [s, &c, &host](int action) {
        // A drag also raises SliderMove actions, which are skipped because sliderReleased reports
        // the drag once at its end.
        if (action == QAbstractSlider::SliderMove || host.refreshing()) return;
        // Qt emits actionTriggered before value() changes, so the new place is read from
        // sliderPosition().
        int v = s->sliderPosition();
        host.userInput(c, [&c, v] { ui::setValueByUser(c, v); });
    });
    return s;
}

void refreshSlider(ui::Control& c, QWidget* w) {
    auto* s = static_cast<QSlider*>(w);
    // The range goes first because QSlider clamps to it: 50 set under an old 0 to 10 would become
    // 10.
    s->setRange(c.minimum(), c.maximum());
    s->setValue(c.value());
}

}  // namespace ard::host::qt
