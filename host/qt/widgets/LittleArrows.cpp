// Little arrows: an up and a down button. A press steps (and may start the model's repeat
// timer); the release sends a hit without a part, which ends any repeat.
#include "host/qt/widgets/Widgets.h"

#include <QToolButton>
#include <utility>

#include "platform/ui/Control.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

namespace {

class LittleArrowsWidget : public QWidget {
public:
    LittleArrowsWidget(ui::Control& control, WidgetHost& host, QWidget* parent) : QWidget(parent) {
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        up->setObjectName("up");
        down->setObjectName("down");
        for (auto [button, part] : {std::pair{up, ui::kControlUpButtonPart}, std::pair{down, ui::kControlDownButtonPart}}) {
            connect(button, &QToolButton::pressed, this, [&control, &host, part = part] {
                host.userInput(control, [&control, part] { ui::clickControl(control, part); });
            });
            connect(button, &QToolButton::released, this, [&control, &host] {
                host.userInput(control, [&control] { ui::sendControlHit(control, ui::kControlNoPart); });
            });
        }
    }
    void resizeEvent(QResizeEvent*) override {
        int h = height() / 2;
        findChild<QToolButton*>("up")->setGeometry(0, 0, width(), h);
        findChild<QToolButton*>("down")->setGeometry(0, h, width(), height() - h);
    }
};

}  // namespace

QWidget* createLittleArrows(ui::Control& c, QWidget* parent, WidgetHost& host) {
    return new LittleArrowsWidget(c, host, parent);
}

}  // namespace ard::host::qt
