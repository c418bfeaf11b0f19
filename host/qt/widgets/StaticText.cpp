// Static texts: the text (or the title), wrapped when the frame has room for two lines.
#include "host/qt/widgets/Widgets.h"

#include <QLabel>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/Mnemonic.h"

namespace ard::host::qt {

QWidget* createStaticText(ui::Control& c, QWidget* parent, WidgetHost&) {
    return new QLabel(parent);
}

void refreshStaticText(ui::Control& c, QWidget* w) {
    auto* l = static_cast<QLabel*>(w);
    const std::string& text = c.text().empty() ? c.title() : c.text();
    // A label with a mnemonic leads to its field (the front end sets the buddy).
    l->setText(ui::mnemonicOffset(c) ? withMnemonic(c, text) : q(text));
    l->setWordWrap(c.frame().height() >= 2 * l->fontMetrics().height());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace ard::host::qt
