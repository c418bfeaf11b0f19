// Search fields: a line edit whose typing goes through the model, with a cancel button
// at its end while it holds text; the button is the model's cancel, not Qt's own clear.
#include "host/qt/widgets/Widgets.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

QWidget* createSearchField(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* e = new QLineEdit(parent);
    typeThroughModel(e, e, c, host);
    auto* cancel = e->addAction(e->style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    cancel->setObjectName("cancel");
    cancel->setVisible(false);
    QObject::connect(cancel, &QAction::triggered, e, [&c, &host] { host.userInput(c, [&c] { ui::cancelSearch(c); }); });
    return e;
}

void refreshSearchField(ui::Control& c, QWidget* w) {
    refreshEditText(c, w);
    if (auto* cancel = w->findChild<QAction*>("cancel")) cancel->setVisible(!c.text().empty());
}

}  // namespace ard::host::qt
