/*
 * Shows one PPD option as a control and carries its value between the ticket and that control. The
 * constructor chooses a check box, a list or a popup, and the later methods branch on the same
 * asCheckBox_ and option kind, so a new shape has to be added to them as well. read sets the
 * control from the ticket, chosenKeywords turns its state back into keywords, and chosenText and
 * write build on that. List item IDs and popup values count from 1 in the order of the option's
 * choices.
 */
#include "host/PpdOptionControl.h"

#include <algorithm>

#include "host/PrintDialog.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Control.h"
#include "platform/ui/DataBrowser.h"
#include "platform/ui/Menu.h"

namespace ard::host {

using ui::Control;
using ui::ControlKind;
using ui::Rect;

namespace {

constexpr FourCC kChoiceColumn{"chce"};

// A Boolean option shows as a check box when its choices are an on and an off word.
bool isOnWord(const std::string& c) { return c == "True" || c == "On" || c == "Yes"; }
bool isOffWord(const std::string& c) { return c == "False" || c == "Off" || c == "No" || c == "None"; }

// Empty parts are left out: "A,,B" gives A and B, and an empty string gives no parts at all.
std::vector<std::string> splitChoices(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

int textWidth(const std::string& text) { return graphics::measureText(text).width; }

void setPopupTitles(Control& popup, const std::vector<std::string>& titles) {
    auto menu = ui::Menu::create();
    for (const auto& t : titles) {
        ui::MenuItem item;
        item.title = t;
        // The count is taken before the item is appended, so the values run 1, 2, 3 and match the
        // positions that read and chosenKeywords use.
        item.value = menu->count() + 1;
        menu->append(std::move(item));
    }
    popup.setMenu(menu);
    popup.setMaximum(menu->count());
}

PpdOptionControl::PpdOptionControl(const PpdOptionText& option, Control& parent, int top, int labelWidth,
                                   int controlWidth, std::int32_t id, bool readOnly)
    : option_(option), readOnly_(readOnly) {
    // Needs exactly two choices, one from each word list: "True" and "False" make a check box,
    // while "Fast" and "Slow" stay a popup even though the option is Boolean.
    asCheckBox_ = option.kind == PpdOptionText::Kind::Boolean && option.choices.size() == 2 &&
                  std::any_of(option.choices.begin(), option.choices.end(), [](const auto& c) { return isOnWord(c.keyword); }) &&
                  std::any_of(option.choices.begin(), option.choices.end(), [](const auto& c) { return isOffWord(c.keyword); });
    if (asCheckBox_) {
        // The control takes id + 1 in each shape and id is left for the label, so an option uses
        // up two IDs.
        control_ = ui::createControl(parent, ControlKind::CheckBox, {kDialogSignature, id + 1},
                                     Rect::fromSize(labelWidth, top + 4, controlWidth, 20));
        control_->setTitle(option.text);
        control_->setMaximum(1);
    } else {
        Control* label = label_ = ui::createControl(parent, ControlKind::StaticText, {kDialogSignature, id},
                                                    Rect::fromSize(0, top + 5, labelWidth - 8, 18));
        label->setText(option.text + ":");
        if (option.kind == PpdOptionText::Kind::PickMany) {
            auto* list = static_cast<ui::DataBrowser*>(ui::createControl(
                parent, ControlKind::DataBrowser, {kDialogSignature, id + 1},
                Rect::fromSize(labelWidth, top + 2, controlWidth, kListRows * 18 + 4)));
            list->addColumn({kChoiceColumn, option.text, controlWidth - 4});
            list->setMultipleSelection(true);
            std::vector<std::string> texts;
            for (const auto& c : option.choices) texts.push_back(c.text);
            // The texts are captured by value because the list calls this after the constructor's
            // locals are gone. An ID outside 1 to the number of choices gives an empty cell.
            list->setCellText([texts](ui::DataBrowserItemID item, FourCC) {
                return item >= 1 && item <= texts.size() ? texts[item - 1] : std::string();
            });
            std::vector<ui::DataBrowserItemID> ids;
            for (std::size_t i = 1; i <= option.choices.size(); ++i) ids.push_back(ui::DataBrowserItemID(i));
            list->addItems(ids);
            control_ = list;
        } else {
            control_ = ui::createControl(parent, ControlKind::PopupButton, {kDialogSignature, id + 1},
                                         Rect::fromSize(labelWidth, top + 2, controlWidth, 22));
            std::vector<std::string> titles;
            for (const auto& c : option.choices) titles.push_back(c.text);
            setPopupTitles(*control_, titles);
        }
    }
    // A disabled control still shows the value read sets; write tests readOnly_ for itself.
    if (readOnly) control_->setEnabled(false);
}

int PpdOptionControl::height() const {
    // The list starts 2 below top and is kListRows * 18 + 4 high, so the 10 added here leaves 4
    // free beneath it.
    return option_.kind == PpdOptionText::Kind::PickMany && !asCheckBox_ ? kListRows * 18 + 10 : kRowHeight;
}

bool PpdOptionControl::booleanOn(const std::string& choice) const { return isOnWord(choice); }

void PpdOptionControl::read(const print::Ticket& settings) {
    const std::string* held = settings.ppdDict()->getString(option_.keyword);
    // A ticket without the keyword stands for the option's default, which is why write can leave
    // an unchanged default out.
    const std::string current = held ? *held : option_.defaultChoice;
    if (asCheckBox_) {
        control_->setValue(booleanOn(current) ? 1 : 0);
    } else if (option_.kind == PpdOptionText::Kind::PickMany) {
        // With choices A, B, C and D, a held "B,D" selects items 2 and 4. A keyword the option
        // does not list selects nothing.
        std::vector<ui::DataBrowserItemID> selected;
        for (const auto& c : splitChoices(current))
            for (std::size_t i = 0; i < option_.choices.size(); ++i)
                if (option_.choices[i].keyword == c) selected.push_back(ui::DataBrowserItemID(i + 1));
        static_cast<ui::DataBrowser*>(control_)->setSelection(selected);
    } else {
        for (std::size_t i = 0; i < option_.choices.size(); ++i)
            if (option_.choices[i].keyword == current) control_->setValue(std::int32_t(i + 1));
    }
}

std::string PpdOptionControl::chosenKeywords() const {
    if (asCheckBox_) {
        // Finds the keyword whose on or off sense matches the box, so the printer's own word is
        // returned, "Yes" or "True" as the PPD has it.
        for (const auto& c : option_.choices)
            if (booleanOn(c.keyword) == (control_->value() == 1)) return c.keyword;
        return {};
    }
    if (option_.kind == PpdOptionText::Kind::PickMany) {
        std::string s;
        // The keywords come out in the option's order, whatever order the ticket held them in: a
        // held "D,B" is read back as "B,D".
        for (std::size_t i = 0; i < option_.choices.size(); ++i)
            if (static_cast<ui::DataBrowser*>(control_)->isSelected(ui::DataBrowserItemID(i + 1)))
                s += (s.empty() ? "" : ",") + option_.choices[i].keyword;
        return s;
    }
    int v = control_->value();
    // A value outside the choices gives an empty string, which write treats as no choice.
    return v >= 1 && std::size_t(v) <= option_.choices.size() ? option_.choices[std::size_t(v - 1)].keyword : std::string();
}

std::string PpdOptionControl::chosenText() const {
    std::string s;
    // A single keyword splits into itself, so this one loop serves the check box, the popup and
    // the list.
    for (const auto& k : splitChoices(chosenKeywords()))
        for (const auto& c : option_.choices)
            if (c.keyword == k) s += (s.empty() ? "" : ", ") + c.text;
    return s;
}

void PpdOptionControl::write(print::Ticket& settings) const {
    if (readOnly_) return;  // installed options are the printer's, not the job's
    const std::string chosen = chosenKeywords();
    auto& dict = *settings.ppdDict();
    // For a list, an empty string is a real answer, nothing selected, and may be stored. For the
    // other kinds it means there is no choice to store, and the ticket keeps what it holds.
    if (chosen.empty() && option_.kind != PpdOptionText::Kind::PickMany) return;
    // A default is not added to a ticket that lacks the keyword, but an entry already there is
    // overwritten even by the default. With "B" held and default "A", going back to "A" has to
    // store "A", or the old "B" would still be printed.
    if (dict.getString(option_.keyword) || chosen != option_.defaultChoice) dict.set(option_.keyword, Value(chosen));
}

}  // namespace ard::host
