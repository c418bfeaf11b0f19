// Bevel buttons: title and picture; with a menu from the model the button opens it,
// without one a click is a click in the model.
#include "host/qt/widgets/Widgets.h"

#include <QMenu>
#include <QToolButton>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

QWidget* createBevelButton(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* b = new QToolButton(parent);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The menu is the button's only while the model gives it one (refresh).
    auto* menu = new QMenu(b);
    menu->setObjectName("menu");
    attachMenu(menu, c, host);
    QObject::connect(b, &QToolButton::clicked, b, [&c, &host] {
        if (!c.menu()) host.userInput(c, [&c] { ui::clickControl(c); });
    });
    return b;
}

void refreshBevelButton(ui::Control& c, QWidget* w) {
    auto* b = static_cast<QToolButton*>(w);
    auto* bevel = dynamic_cast<ui::BevelButton*>(&c);
    b->setText(literal(c.title()));
    // A tall button shows its picture above its title, as a toolbar does.
    b->setToolButtonStyle(c.frame().height() >= 40 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    b->setIcon(bevel ? iconOf(bevel->image()) : QIcon());
    // A plain button must not draw the arrow of a menu it does not have.
    b->setMenu(c.menu() ? b->findChild<QMenu*>("menu", Qt::FindDirectChildrenOnly) : nullptr);
    b->setPopupMode(QToolButton::InstantPopup);
}

}  // namespace ard::host::qt
