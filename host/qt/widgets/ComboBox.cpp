// Combo boxes: an editable field typed through the model, and a list whose items choose.
#include "host/qt/widgets/Widgets.h"

#include <QComboBox>
#include <QLineEdit>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UserInput.h"

namespace ard::host::qt {

QWidget* createComboBox(ui::Control& c, QWidget* parent, WidgetHost& host) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, Return would add the typed text to the list, whose items come from the model.
    box->setInsertPolicy(QComboBox::NoInsert);
    typeThroughModel(box->lineEdit(), box, c, host);
    // Qt sends activated only for a person's choice, so refilling the list in refreshComboBox does
    // not choose an item.
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [&c, &host](int index) {
        auto* combo = dynamic_cast<ui::ComboBox*>(&c);
        if (combo && index >= 0) host.userInput(c, [combo, index] { ui::chooseComboItem(*combo, index); });
    });
    return box;
}

void refreshComboBox(ui::Control& c, QWidget* w) {
    auto* box = static_cast<QComboBox*>(w);
    auto* combo = dynamic_cast<ui::ComboBox*>(&c);
    box->clear();
    if (combo)
        for (const auto& item : combo->items()) box->addItem(q(item));
    // Must come last: clear() empties the field, and the first item added to an empty box becomes
    // current and puts its text there.
    box->setEditText(q(c.text()));
}

}  // namespace ard::host::qt
