// Pop-up buttons: a button showing the chosen item that opens the model's menu.
#include "host/qt/widgets/Widgets.h"

#include <QMenu>
#include <QPushButton>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"

namespace ard::host::qt {

QWidget* createPopupButton(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    auto* menu = new QMenu(b);
    attachMenu(menu, c, host);
    b->setMenu(menu);
    return b;
}

void refreshPopupButton(ui::Control& c, QWidget* w) {
    auto* b = static_cast<QPushButton*>(w);
    const ui::MenuItem* item = c.menu() ? c.menu()->item(c.value()) : nullptr;
    b->setText(item ? literal(item->title) : QString());
}

}  // namespace ard::host::qt
