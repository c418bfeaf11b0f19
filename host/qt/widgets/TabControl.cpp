// Tab controls: a tab bar over a drawing widget; clicking a tab selects it in the model.
#include "host/qt/widgets/Widgets.h"

#include <QTabBar>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

namespace {
constexpr int kTabBarHeight = 24;
}  // namespace

QWidget* createTabControl(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* w = new DrawingWidget(c, parent);
    auto* bar = new QTabBar(w);
    bar->setObjectName("tabs");
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [&c, &host](int index) {
        // Qt gives -1 for a click beside the tabs, which is dropped. The model counts tabs from 1,
        // so Qt's index 2 selects tab 3.
        if (index >= 0) host.userInput(c, [&c, index] { ui::selectTab(c, index + 1); });
    });
    return w;
}

void refreshTabControl(ui::Control& c, QWidget* w) {
    auto* bar = w->findChild<QTabBar*>("tabs");
    auto* tabs = dynamic_cast<ui::TabControl*>(&c);
    // Emptying and refilling the bar moves its current tab, and the blocker keeps those changes
    // from going out as signals.
    const QSignalBlocker blockBar(bar);
    while (bar->count() > 0) bar->removeTab(0);
    if (tabs)
        for (const auto& t : tabs->tabs()) bar->addTab(literal(t));
    bar->setGeometry(0, 0, c.frame().width(), kTabBarHeight);
    // A value of 3 shows index 2; below 1 the bar keeps the tab Qt picked.
    if (c.value() >= 1) bar->setCurrentIndex(c.value() - 1);
}

}  // namespace ard::host::qt
