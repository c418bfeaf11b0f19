#include "host/qt/AccessibleNames.h"

#include <QToolButton>
#include <cstdlib>

#include "host/qt/widgets/WidgetSupport.h"
#include "platform/ui/Control.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Window.h"

namespace ard::host::qt {

using ui::Control;
using ui::ControlKind;

namespace {

// A label's text ends in ':' where a field follows; the name leaves it out.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    return text;
}

bool hasOwnTitle(ControlKind k) {
    switch (k) {
    case ControlKind::PushButton:
    case ControlKind::BevelButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
    case ControlKind::ColorWell: return true;  // a colour well's title is its picker's prompt
    default: return false;
    }
}

// The labels whose Alt letter leads to a control of the window, by that control.
using LeadingLabels = std::map<const Control*, const Control*>;
void collectLeadingLabels(const ui::Window& window, const Control& root, LeadingLabels& out) {
    for (const auto& child : root.children()) {
        if (auto buddy = ui::mnemonicBuddy(*child); buddy && buddy->id != 0)
            if (const Control* target = window.findControl(*buddy)) out.emplace(target, child.get());
        collectLeadingLabels(window, *child, out);
    }
}

// Kinds a person does not operate, whose widgets keep Qt's own names.
bool operated(ControlKind k) {
    switch (k) {
    case ControlKind::Root:
    case ControlKind::UserPane:
    case ControlKind::RadioGroup:
    case ControlKind::StaticText:
    case ControlKind::Separator:
    case ControlKind::ImageView: return false;
    default: return true;
    }
}

std::string nameOf(const Control& c, const LeadingLabels& leading);

// What labels c among its siblings: the nearest static text, radio button or check box
// before it in its row (a field that belongs to a choice), else the static text just above
// it (at most 24 pixels, overlapping it sideways). Little arrows take whatever is before
// them: the field they step.
const Control* labelBeside(const Control& c) {
    if (!c.parent()) return nullptr;
    const ui::Rect f = c.frame();
    const Control* left = nullptr;
    const Control* above = nullptr;
    const bool arrows = c.kind() == ControlKind::LittleArrows;
    for (const auto& s : c.parent()->children()) {
        if (s.get() == &c || !s->visible()) continue;
        const ControlKind k = s->kind();
        const bool text = k == ControlKind::StaticText && !s->text().empty();
        const bool choice = (k == ControlKind::RadioButton || k == ControlKind::CheckBox) && !s->title().empty();
        const ui::Rect l = s->frame();
        const bool sameRow = l.top < f.bottom && l.bottom > f.top;
        if ((text || choice || (arrows && k != ControlKind::LittleArrows)) && sameRow && l.right <= f.left + 2 &&
            (!left || l.right > left->frame().right))
            left = s.get();
        const bool overlaps = l.left < f.right && l.right > f.left;
        if (text && overlaps && l.bottom <= f.top + 2 && f.top - l.bottom <= 24 &&
            (!above || l.bottom > above->frame().bottom))
            above = s.get();
    }
    return left ? left : above;
}

std::string nameOf(const Control& c, const LeadingLabels& leading) {
    if (auto it = leading.find(&c); it != leading.end()) return trimmed(it->second->text());
    if (hasOwnTitle(c.kind()) && !c.title().empty()) return trimmed(c.title());
    if (const Control* label = labelBeside(c)) {
        if (c.kind() == ControlKind::LittleArrows && label->kind() != ControlKind::StaticText) return nameOf(*label, leading);
        return trimmed(label->kind() == ControlKind::StaticText ? label->text() : label->title());
    }
    if (!c.helpTag().empty()) return c.helpTag();
    // Tabs without a label are named by their titles.
    if (const auto* tabs = dynamic_cast<const ui::TabControl*>(&c)) {
        std::string titles;
        for (const auto& t : tabs->tabs()) titles += (titles.empty() ? "" : ", ") + t;
        if (!titles.empty()) return titles;
    }
    // A list without a label is named by its columns, as its header reads.
    if (const auto* list = dynamic_cast<const ui::DataBrowser*>(&c)) {
        std::string columns;
        for (const auto& column : list->columns())
            if (!column.title.empty()) columns += (columns.empty() ? "" : ", ") + column.title;
        if (!columns.empty()) return columns;
    }
    return trimmed(c.text().empty() ? c.title() : c.text());
}

}  // namespace

std::string accessibleNameOf(const Control& c) {
    LeadingLabels leading;
    if (const ui::Window* w = c.window()) collectLeadingLabels(*w, w->root(), leading);
    return nameOf(c, leading);
}

void nameWidgets(const ui::Window& window, const std::map<const ui::Control*, QWidget*>& widgets) {
    LeadingLabels leading;
    collectLeadingLabels(window, window.root(), leading);
    for (const auto& [control, widget] : widgets) {
        if (control->window() != &window || !operated(control->kind())) continue;
        const QString name = q(nameOf(*control, leading));
        if (widget->accessibleName() != name) widget->setAccessibleName(name);
        if (control->kind() == ControlKind::LittleArrows)
            for (auto* b : widget->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                b->setAccessibleName(name + " " + b->objectName());
    }
}

}  // namespace ard::host::qt
