/*
 * Turns the PPD's options into rows of controls for two panes and moves their choices to and from
 * the ticket. The constructors pick the options and keep pointers into the printer description,
 * which must therefore outlive the pane. build() has layOut() append the rows to rows_, the list
 * that read, write and summary walk, so these find no rows before it. The Printer Options pane
 * keeps the rows of its groups in that one list, so hidden groups are read and written too.
 */
#include "host/PpdOptionsPanes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/HostText.h"
#include "host/PrintDialog.h"
#include "host/SessionSetup.h"
#include "platform/print/Ticket.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Mnemonic.h"

namespace ard::host {

using ui::Control;
using ui::ControlKind;
using ui::Rect;

namespace {

constexpr int kColumnGap = 16;
constexpr const char* kInstallableGroup = "InstallableOptions";

// The Alt letters of the dialog's own buttons, which show beside every pane, in lower case.
std::string dialogMnemonics() {
    std::string taken;
    // The keys and fallback letters are those PrintDialog::build() gives its buttons; a pair that
    // differs would let a row take a button's letter.
    for (auto [key, fallback] : {std::pair{"Print", 'P'}, std::pair{"Cancel", 'C'}, std::pair{"Show Details", 'D'},
                                 std::pair{"Fix", 'F'}})
        taken += char(std::tolower(static_cast<unsigned char>(hostAltLetter(key, fallback))));
    return taken;
}

bool onPaperPane(const std::string& keyword) {
    return std::any_of(std::begin(kPaperPaneOptions), std::end(kPaperPaneOptions),
                       [&](const char* k) { return keyword == k; });
}

int choicesWidth(const PpdOptionText& o) {
    int w = 0;
    for (const auto& c : o.choices) w = std::max(w, textWidth(c.text));
    return w + 44;  // the pop-up's margins and arrow
}

}  // namespace

void PpdOptionsPane::layOut(Control& parent, const std::vector<const PpdOptionText*>& options, int top, int height,
                            std::int32_t firstID, bool readOnly) {
    const int width = parent.frame().width();
    // Estimates the height before the rows exist: 13 pop-ups need 13 * 28 = 364, more than the 326
    // the Paper pane has at its smallest, so they go into two columns of (540 - 16) / 2 = 262. A
    // PickMany row counts 4 * 18 + 10 = 82. A single option stays in one column however tall it
    // is.
    int needed = 0;
    for (const auto* o : options) needed += o->kind == PpdOptionText::Kind::PickMany ? PpdOptionControl::kListRows * 18 + 10 : PpdOptionControl::kRowHeight;
    const int columns = needed > height && options.size() > 1 ? 2 : 1;
    const int columnWidth = (width - (columns - 1) * kColumnGap) / columns;
    // Rounds up, so the first column takes the odd one: 13 options give 7 and 6.
    const std::size_t perColumn = (options.size() + std::size_t(columns) - 1) / std::size_t(columns);
    for (int c = 0; c < columns; ++c) {
        std::size_t from = std::size_t(c) * perColumn, to = std::min(options.size(), from + perColumn);
        int labelWidth = 0, controlWidth = 0;
        for (std::size_t i = from; i < to; ++i) {
            labelWidth = std::max(labelWidth, textWidth(options[i]->text + ":") + 12);
            controlWidth = std::max(controlWidth, choicesWidth(*options[i]));
        }
        labelWidth = std::min(labelWidth, columnWidth * 3 / 5);
        controlWidth = std::clamp(controlWidth, 120, columnWidth - labelWidth);
        const int left = c * (columnWidth + kColumnGap);
        int y = top;
        for (std::size_t i = from; i < to; ++i) {
            Control* row = ui::createControl(parent, ControlKind::UserPane, {kDialogSignature, 0},
                                             Rect::fromSize(left, y, columnWidth, PpdOptionControl::kRowHeight));
            // rows_ also counts the rows of earlier groups, which keeps the IDs apart over several
            // calls: after 3 rows the label gets firstID + 6 and the control firstID + 7.
            auto control = std::make_unique<PpdOptionControl>(*options[i], *row, 0, labelWidth, controlWidth,
                                                              firstID + std::int32_t(2 * (rows_.size())), readOnly);
            // The row's pane was made kRowHeight tall, but a list needs more, and the height is
            // known once the control exists.
            Rect f = row->frame();
            row->setFrame(Rect::fromSize(f.left, f.top, f.width(), control->height()));
            y += control->height();
            rows_.push_back(std::move(control));
        }
    }
}

// taken is a copy, so nothing done to it here reaches the caller, and two groups can use the same
// letters.
void PpdOptionsPane::pickMnemonics(std::size_t from, std::size_t to, std::string taken) {
    for (std::size_t i = from; i < to && i < rows_.size(); ++i) {
        const PpdOptionControl& r = *rows_[i];
        // A label's letter has to lead to the control beside it, so that control's ID goes along.
        if (r.label()) ui::setUniqueMnemonic(*r.label(), taken, r.control()->id());
        else ui::setUniqueMnemonic(*r.control(), taken);
    }
}

void PpdOptionsPane::read(print::PrintSession& session) {
    for (auto& r : rows_) r->read(*session.printSettings());
}

void PpdOptionsPane::write(print::PrintSession& session) {
    for (auto& r : rows_) r->write(*session.printSettings());
}

void PpdOptionsPane::summary(std::vector<SummaryLine>& lines) const {
    for (const auto& r : rows_) lines.push_back({r->option().text, r->chosenText()});
}

PaperPane::PaperPane(const PrinterDescription& printer) {
    // Walking the keyword list on the outside puts the rows in its order, whatever order the PPD
    // has.
    for (const char* keyword : kPaperPaneOptions)
        for (const auto& o : printer.options)
            if (o.keyword == keyword && !o.choices.empty()) options_.push_back(&o);
}

void SyncPlatformDuplex(print::Ticket& settings) {
    // Keywords are matched exactly: "DuplexTumble" sets 3, and a choice not listed here leaves the
    // platform's item as it was.
    static constexpr std::pair<const char*, std::int32_t> kDuplexing[] = {
        {"None", 1}, {"DuplexNoTumble", 2}, {"DuplexTumble", 3}};
    const std::string* choice = settings.ppdDict()->getString("Duplex");
    if (!choice) return;
    for (const auto& [keyword, value] : kDuplexing)
        if (*choice == keyword) print::PMTicketSetSInt32(settings, kHostClient, "com.apple.print.PrintSettings.PMDuplexing", value);
}

void PaperPane::write(print::PrintSession& session) {
    // The rows go first, because the sync reads the Duplex choice they put into the ticket.
    PpdOptionsPane::write(session);
    SyncPlatformDuplex(*session.printSettings());
}

void PaperPane::build(Control& pane) {
    layOut(pane, options_, 4, pane.frame().height() - 4, kPaperRowBase, false);
    pickMnemonics(0, rows_.size(), dialogMnemonics());
}

Control* PaperPane::firstControl() const { return rows_.empty() ? nullptr : rows_.front()->control(); }

PrinterOptionsPane::PrinterOptionsPane(const PrinterDescription& printer) {
    for (const auto& o : printer.options) {
        // In a PPD, PageRegion repeats the sizes of PageSize, so a row for it would offer the same
        // choice twice.
        if (onPaperPane(o.keyword) || o.keyword == "PageRegion" || o.choices.empty()) continue;
        // Groups stand in the order of their first kept option, and options of one group come
        // together even where the PPD has them apart.
        auto g = std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) { return x.name == o.group; });
        if (g == groups_.end()) g = groups_.insert(groups_.end(), Group{o.group, o.groupText, {}, nullptr});
        g->options.push_back(&o);
    }
}

void PrinterOptionsPane::build(Control& pane) {
    const int width = pane.frame().width(), height = pane.frame().height();
    const std::string labelText = hostText("Options:");
    Control* label = ui::createControl(pane, ControlKind::StaticText, {kDialogSignature, kOptionGroupLabel},
                                       Rect::fromSize(0, 7, textWidth(labelText) + 4, 18));
    label->setText(labelText);
    const int left = textWidth(labelText) + 12;
    int selectorWidth = 160;
    for (const auto& g : groups_) selectorWidth = std::max(selectorWidth, textWidth(g.text) + 44);
    selector_ = ui::createControl(pane, ControlKind::PopupButton, {kDialogSignature, kOptionGroupPopup},
                                  Rect::fromSize(left, 4, std::min(selectorWidth, width - left), 22));
    std::vector<std::string> titles;
    for (const auto& g : groups_) titles.push_back(g.text);
    setPopupTitles(*selector_, titles);
    std::string taken = dialogMnemonics();
    ui::setUniqueMnemonic(*label, taken, selector_->id());
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& g = groups_[i];
        g.pane = ui::createControl(pane, ControlKind::UserPane, {kDialogSignature, kOptionGroupPaneBase + std::int32_t(i) + 1},
                                   Rect::fromSize(0, 38, width, height - 38));
        // The groups share rows_, so the start of this group's rows is noted to give letters to
        // these alone.
        const std::size_t first = rows_.size();
        layOut(*g.pane, g.options, 0, height - 38, kOptionRowBase, g.name == kInstallableGroup);
        // One group shows at a time: each has the letters the dialog and "Options:" leave.
        pickMnemonics(first, rows_.size(), taken);
    }
    handlers_.push_back(selector_->installHandler({ui::kEventControlHit}, [this](ui::Event& e) {
        OSStatus st = e.callNext();
        showGroup(selector_->value());
        return st;
    }));
    selector_->setValue(1);
    showGroup(1);
}

void PrinterOptionsPane::summary(std::vector<SummaryLine>& lines) const {
    for (const auto& r : rows_)
        if (r->chosenKeywords() != r->option().defaultChoice) lines.push_back({r->option().text, r->chosenText()});
}

void PrinterOptionsPane::showGroup(int index) {
    // index counts from 1, as the pop-up's values do. The group panes lie on top of each other, so
    // the others have to be hidden.
    for (std::size_t i = 0; i < groups_.size(); ++i) groups_[i].pane->setVisible(int(i) + 1 == index);
}

}  // namespace ard::host
