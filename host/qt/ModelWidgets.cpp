/*
 * Turns a model control into a Qt widget and brings that widget back in line with the model. A
 * constant table pairs control kinds with a create and a refresh function. createWidget uses the
 * row for the control's kind and then runs refreshWidget, so creation and later updates share one
 * path. refreshWidget applies what the kinds have in common, such as frame, font and colour,
 * before the kind's own refresh. Values are read from the control on each call; nothing is
 * remembered here.
 */
#include "host/qt/ModelWidgets.h"

#include <QPalette>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>

#include "host/qt/widgets/WidgetSupport.h"
#include "host/qt/widgets/Widgets.h"
#include "platform/ui/Control.h"

namespace ard::host::qt {

using ui::Control;
using ui::ControlKind;

namespace {

// How each control kind is shown; refresh is empty where the kind shows nothing of its own.
struct WidgetKind {
    ControlKind kind;
    QWidget* (*create)(Control&, QWidget*, WidgetHost&);
    void (*refresh)(Control&, QWidget*);
};

constexpr WidgetKind kWidgetKinds[] = {
    {ControlKind::Root, createDrawing, nullptr},
    {ControlKind::UserPane, createDrawing, nullptr},
    {ControlKind::PushButton, createPushButton, refreshPushButton},
    {ControlKind::BevelButton, createBevelButton, refreshBevelButton},
    {ControlKind::PopupButton, createPopupButton, refreshPopupButton},
    {ControlKind::CheckBox, createCheckBox, refreshCheckBox},
    {ControlKind::RadioButton, createRadioButton, refreshRadioButton},
    {ControlKind::RadioGroup, createDrawing, nullptr},
    {ControlKind::StaticText, createStaticText, refreshStaticText},
    {ControlKind::EditText, createEditText, refreshEditText},
    {ControlKind::ComboBox, createComboBox, refreshComboBox},
    {ControlKind::LittleArrows, createLittleArrows, nullptr},
    {ControlKind::Slider, createSlider, refreshSlider},
    {ControlKind::DataBrowser, createDataBrowser, refreshDataBrowser},
    {ControlKind::TabControl, createTabControl, refreshTabControl},
    {ControlKind::GroupBox, createGroupBox, refreshGroupBox},
    {ControlKind::ImageView, createDrawing, nullptr},
    {ControlKind::ScrollingTextView, createScrollingTextView, refreshScrollingTextView},
    {ControlKind::Separator, createSeparator, nullptr},
    {ControlKind::ColorWell, createColorWell, refreshColorWell},
    {ControlKind::TimeField, createTimeField, refreshTimeField},
    {ControlKind::SearchField, createSearchField, refreshSearchField},
};

// Every kind has exactly one row (the rows are in the order the kinds are declared).
constexpr bool everyKindOnce() {
    // Comparing the row's index with the enumerator's value makes a swapped or duplicate row stop
    // the build; the size check after the loop catches rows missing at the end, as long as
    // SearchField is the last kind.
    for (std::size_t i = 0; i < std::size(kWidgetKinds); ++i)
        if (kWidgetKinds[i].kind != static_cast<ControlKind>(i)) return false;
    return std::size(kWidgetKinds) == static_cast<std::size_t>(ControlKind::SearchField) + 1;
}
static_assert(everyKindOnce(), "one row per control kind, in declaration order");

// The search result is dereferenced without an end check, which relies on the assertion above.
const WidgetKind& widgetKind(ControlKind kind) {
    return *std::find_if(std::begin(kWidgetKinds), std::end(kWidgetKinds),
                         [kind](const WidgetKind& row) { return row.kind == kind; });
}

}  // namespace

QWidget* createWidget(Control& c, QWidget* parent, WidgetHost& host) {
    QWidget* w = widgetKind(c.kind()).create(c, parent, host);
    w->setObjectName(q(c.id().str()));
    refreshWidget(c, w);
    return w;
}

QWidget* childParent(Control&, QWidget* widget) { return widget; }

void refreshWidget(Control& c, QWidget* w) {
    const ui::Rect f = c.frame();
    // A root's geometry comes from its window instead, through the front end's windowChanged.
    if (c.kind() != ControlKind::Root) {
        w->setGeometry(f.left, f.top, std::max(f.width(), 0), std::max(f.height(), 0));
        w->setVisible(c.visible());
    }
    w->setEnabled(c.enabled() && c.active());
    w->setToolTip(q(c.helpTag()));
    // A size of 0 or less leaves the widget's current font alone.
    if (c.fontSize() > 0) {
        QFont font = w->font();
        font.setPixelSize(c.fontSize());
        w->setFont(font);
    }
    if (const auto& color = c.textColor()) {
        QPalette palette = w->palette();
        // The model's channels have 16 bits and Qt's 8, so the high byte is kept: 65535 becomes
        // 255, 32768 becomes 128.
        const QColor qcolor(color->red >> 8, color->green >> 8, color->blue >> 8);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, qcolor);
        w->setPalette(palette);
    }
    if (auto refresh = widgetKind(c.kind()).refresh) {
        // Setters called by the kind's refresh would otherwise emit w's signals as if the person
        // had acted. The blocker covers w itself, not its child widgets.
        const QSignalBlocker block(w);
        refresh(c, w);
    }
    // A list's view repaints what its model reports changed; redrawing it whole at every
    // refresh would paint thousands of rows' frame, header and scroll bars for nothing.
    if (c.kind() != ControlKind::DataBrowser) w->update();
}

}  // namespace ard::host::qt
