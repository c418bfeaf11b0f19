// The "Copies & Pages" pane: copies (1 to 9999, refused while typing), collate, reverse
// order, all pages or a page list, odd or even pages only, and the orientation of the
// page-format ticket.
#include <algorithm>

#include "host/CopiesPagesPane.h"
#include "host/HostText.h"
#include "host/PageList.h"
#include "host/PpdOptionControl.h"
#include "host/PrintDialog.h"
#include "host/SessionSetup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/LittleArrows.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/Window.h"

namespace ard::host {

using ui::Control;
using ui::ControlKind;
using ui::Rect;

namespace {


// The value is what the ticket stores under kPageSetKey, and the title is looked up through
// hostText. A row's index plus one is its pop-up value. Row one has to stay the unrestricted one,
// because write removes the key for it. A fourth row would also need adding to the titles build
// passes and to the clamp in summary.
struct Named {
    const char* value;
    const char* title;
};
// Rows in the pop-up's order; the first is "no restriction". Titles are keys of the host's
// string table.
constexpr Named kPageSets[] = {{"", "All Pages"}, {"odd", "Odd Pages Only"}, {"even", "Even Pages Only"}};
// PMOrientation values 1 to 4, in order.
constexpr const char* kOrientations[] = {"Portrait", "Landscape", "Reverse Portrait", "Reverse Landscape"};

// Accepts one to four digits with no leading zero, which rules out "0" and "007" and keeps the
// result between 1 and 9999, so n cannot overflow. "250" builds up as 2, 25, 250, while "12a" and
// an empty text give nullopt.
std::optional<std::int32_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 4 || text[0] == '0') return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The field's text once typed is accepted: typed replaces the selection; a backspace or
// delete removes the selection, else the character before or after it.
std::string textAfterTyping(const std::string& text, ui::TextSelection sel, const std::string& typed) {
    // Negative positions are raised to 0 before the cast, since they would otherwise wrap to huge
    // sizes. End is then held between start and the text's length, so erase and replace stay
    // inside the string even for a reversed selection.
    std::size_t start = std::min<std::size_t>(std::size_t(std::max(sel.start, 0)), text.size());
    std::size_t end = std::clamp<std::size_t>(std::size_t(std::max(sel.end, 0)), start, text.size());
    std::string result = text;
    if (typed == "\b" || typed == "\x7f") {
        // With only a caret, the range grows by one character to the left for backspace or to the
        // right for delete. At the edge of the text it stays empty and the text comes back
        // unchanged.
        if (start == end) {
            if (typed == "\b" && start > 0) --start;
            else if (typed == "\x7f" && end < text.size()) ++end;
        }
        return result.erase(start, end - start);
    }
    // In "120" with the 2 selected (1 to 2), typing 5 gives "150". With a caret nothing is removed
    // and the typed text is inserted there.
    return result.replace(start, end - start, typed);
}

// The text is set 3 below top, so a caller passes the same top for a label as for the control
// beside it.
Control* label(Control& pane, std::int32_t id, const std::string& text, int left, int top, int width) {
    Control* c = ui::createControl(pane, ControlKind::StaticText, {kDialogSignature, id}, Rect::fromSize(left, top + 3, width, 18));
    c->setText(text);
    return c;
}

// At least width wide, wider when an item's text needs it (the margins and arrow take 44).
Control* popup(Control& pane, std::int32_t id, int left, int top, int width, std::vector<std::string> titles) {
    for (const auto& t : titles) width = std::max(width, textWidth(t) + 44);
    Control* c = ui::createControl(pane, ControlKind::PopupButton, {kDialogSignature, id}, Rect::fromSize(left, top, width, 22));
    setPopupTitles(*c, titles);
    // Pop-up values count from 1, so this shows the first item until read sets another.
    c->setValue(1);
    return c;
}

}  // namespace

CopiesPagesPane::CopiesPagesPane() = default;

std::string CopiesPagesPane::title() const { return kCopiesPaneTitle; }

// Gives null until build has stored the pane, and also while the pane is in no window.
Control* CopiesPagesPane::control(std::int32_t id) const {
    return pane_ && pane_->window() ? pane_->window()->findControl({kDialogSignature, id}) : nullptr;
}

// Has to run before read, write, check or summary, which use the control pointers set here without
// testing them. The pane must already be in a window, because the mnemonic calls below dereference
// what control() finds for the labels.
void CopiesPagesPane::build(Control& pane) {
    pane_ = &pane;
    const std::string copiesText = hostText("Copies:"), pagesText = hostText("Pages:"), printText = hostText("Print:"),
                      orientationText = hostText("Orientation:"), collateText = hostText("Collate"),
                      reverseText = hostText("Reverse Order"), hintText = hostText("For example 1-3,7,10-");
    // The widest translated label sets the column for all rows. If it measures 70, the fields
    // start at x = 82 and the labels are 74 wide, which leaves a gap of 8.
    const int labelWidth = std::max({textWidth(copiesText), textWidth(pagesText), textWidth(printText), textWidth(orientationText)}) + 12;
    const int x = labelWidth;
    label(pane, kCopiesLabel, copiesText, 0, 4, labelWidth - 8);
    copies_ = ui::createControl(pane, ControlKind::EditText, {kDialogSignature, kCopiesField}, Rect::fromSize(x, 4, 60, 22));
    copies_->setText("1");
    arrows_ = ui::createControl(pane, ControlKind::LittleArrows, {kDialogSignature, kCopiesArrows}, Rect::fromSize(x + 64, 2, 16, 26));
    arrows_->setMinimum(1);
    arrows_->setMaximum(kMaxCopies);
    arrows_->setValue(1);
    const int checksLeft = x + 100;
    collate_ = ui::createControl(pane, ControlKind::CheckBox, {kDialogSignature, kCollateBox},
                                 Rect::fromSize(checksLeft, 6, textWidth(collateText) + 30, 20));
    collate_->setTitle(collateText);
    collate_->setMaximum(1);
    // Collate starts on and reverse order off, the same values read falls back to when the ticket
    // has neither key.
    collate_->setValue(1);
    // Placed from the measured width of the Collate title, so a longer translation moves it right.
    // Collate's box ends 30 past its text width and this one starts at 44, 14 further on.
    reverse_ = ui::createControl(pane, ControlKind::CheckBox, {kDialogSignature, kReverseBox},
                                 Rect::fromSize(checksLeft + textWidth(collateText) + 44, 6, textWidth(reverseText) + 30, 20));
    reverse_->setTitle(reverseText);
    reverse_->setMaximum(1);

    label(pane, kPagesLabel, pagesText, 0, 40, labelWidth - 8);
    // The two buttons are children of the group and are placed relative to it. The group's value
    // is 1 for All and 2 for Range, and the handlers, read, pageList and summary depend on that
    // numbering.
    group_ = ui::createControl(pane, ControlKind::RadioGroup, {kDialogSignature, kPagesGroup}, Rect::fromSize(x, 40, 90, 54));
    Control* all = ui::createControl(*group_, ControlKind::RadioButton, {kDialogSignature, kPagesAll}, Rect::fromSize(0, 2, 90, 20));
    all->setTitle(hostText("All"));
    Control* range = ui::createControl(*group_, ControlKind::RadioButton, {kDialogSignature, kPagesRange}, Rect::fromSize(0, 30, 90, 20));
    range->setTitle(hostText("Range:"));
    group_->setValue(1);
    list_ = ui::createControl(pane, ControlKind::EditText, {kDialogSignature, kPageListField}, Rect::fromSize(x + 92, 68, 160, 22));
    list_->setEnabled(false);
    Control* hint = label(pane, kPageListHint, hintText, x + 92, 94, textWidth(hintText) + 4);
    hint->setFontSize(11);

    label(pane, kPageSetLabel, printText, 0, 124, labelWidth - 8);
    pageSet_ = popup(pane, kPageSetPopup, x, 124, 170,
                     {hostText(kPageSets[0].title), hostText(kPageSets[1].title), hostText(kPageSets[2].title)});
    label(pane, kOrientationLabel, orientationText, 0, 158, labelWidth - 8);
    orientation_ = popup(pane, kOrientationPopup, x, 158, 170,
                         {hostText(kOrientations[0]), hostText(kOrientations[1]), hostText(kOrientations[2]),
                          hostText(kOrientations[3])});

    // Alt and a letter: the labels lead to their fields.
    ui::setMnemonic(*control(kCopiesLabel), hostAltLetter("Copies:", 'o'), ui::ControlID{kDialogSignature, kCopiesField});
    ui::setMnemonic(*collate_, hostAltLetter("Collate", 'l'));
    ui::setMnemonic(*reverse_, hostAltLetter("Reverse Order", 'v'));
    ui::setMnemonic(*all, hostAltLetter("All", 'A'));
    ui::setMnemonic(*range, hostAltLetter("Range:", 'R'));
    ui::setMnemonic(*control(kPageSetLabel), hostAltLetter("Print:", 'n'), ui::ControlID{kDialogSignature, kPageSetPopup});
    // Not 'o': Copies has it, and Alt and a letter ignore its case.
    ui::setMnemonic(*control(kOrientationLabel), hostAltLetter("Orientation:", 'e'),
                    ui::ControlID{kDialogSignature, kOrientationPopup});

    // Copies stay a number from 1 to 9999 while typed: what would leave the field holding
    // anything else is refused with a beep. An empty field is a step on the way.
    handlers_.push_back(copies_->installHandler({ui::kEventTextInputUnicodeForKeyEvent}, [this](ui::Event& e) {
        auto* field = copies_;
        std::string after = textAfterTyping(field->text(), e.selection, e.text);
        if (!after.empty() && !parseCount(after)) {
            ui::Application::shared().beep();
            return noErr;
        }
        return eventNotHandledErr;
    }));
    // An empty field does not parse, so the arrows keep the last valid count. The write method
    // relies on that as its fallback.
    handlers_.push_back(copies_->installHandler({ui::kEventTextDidChange}, [this](ui::Event&) {
        if (auto n = parseCount(copies_->text())) arrows_->setValue(*n);
        return eventNotHandledErr;
    }));
    handlers_.push_back(arrows_->installHandler({ui::kEventControlHit}, [this](ui::Event& e) {
        OSStatus st = e.callNext();  // the arrows step first
        copies_->setText(std::to_string(arrows_->value()));
        return st;
    }));
    handlers_.push_back(list_->installHandler({ui::kEventTextInputUnicodeForKeyEvent}, [](ui::Event& e) {
        // Checks characters only, so "3--5" can be typed; whether the text forms a list is decided
        // later by pageList. Reading the bytes as unsigned keeps those of non-ASCII characters
        // above 0x7F, where they are refused. One bad character rejects the whole input.
        for (unsigned char c : e.text)
            if (!(c >= '0' && c <= '9') && c != '-' && c != ',' && c != ' ' && c != '\b' && c != 0x7F) {
                ui::Application::shared().beep();
                return noErr;
            }
        return eventNotHandledErr;
    }));
    handlers_.push_back(group_->installHandler({ui::kEventControlHit}, [this](ui::Event& e) {
        // The group has to handle the click first, as its value below would otherwise still be the
        // old choice.
        OSStatus st = e.callNext();
        list_->setEnabled(group_->value() == 2);
        if (group_->value() == 2 && list_->window()) list_->window()->setFocus(list_);
        return st;
    }));
    buildPreview(pane);
}

void CopiesPagesPane::read(print::PrintSession& session) {
    // Only the address is kept, so the session has to outlive the pane's use of it.
    session_ = &session;
    const print::Ticket& t = *session.printSettings();
    // A missing item and one that is no integer both come back as nullopt, so the callers need a
    // single test.
    auto number = [&](const char* key) -> std::optional<std::int64_t> {
        const Value* v = t.item(key);
        return v ? v->toInt64() : std::nullopt;
    };
    auto boolean = [&](const char* key, bool fallback) {
        bool b = fallback;
        return print::PMTicketGetCFBoolean(t, key, b) == noErr ? b : fallback;
    };
    std::int32_t copies = 1;
    // A count that is missing or out of range, such as 0, shows as 1 copy.
    if (auto n = number(kCopiesKey); n && *n >= 1 && *n <= kMaxCopies) copies = std::int32_t(*n);
    copies_->setText(std::to_string(copies));
    arrows_->setValue(copies);
    collate_->setValue(boolean(kCollateKey, true) ? 1 : 0);
    reverse_->setValue(boolean(kReverseOrderKey, false) ? 1 : 0);

    std::string list;
    // The stored list takes precedence over the first and last page, which cannot express gaps.
    // Without it, first 2 and last 5 are turned into a one-span list for the field.
    if (print::PMTicketGetCFString(t, kPageRangesKey, list) == noErr) {
        // the host's own list, as typed
    } else if (auto first = number(kFirstPageKey), last = number(kLastPageKey);
               first && last && *first >= 1 && *last >= *first && *last < INT32_MAX) {
        list = formatPageList({{std::int32_t(*first), std::int32_t(*last)}});
    } else {
        list.clear();
    }
    group_->setValue(list.empty() ? 1 : 2);
    list_->setText(list);
    // The field's state is set here directly, because the handler that normally does it answers
    // clicks on the group.
    list_->setEnabled(!list.empty());

    std::string set;
    print::PMTicketGetCFString(t, kPageSetKey, set);
    // Set before the search, so a stored value that matches no row shows as the first one.
    pageSet_->setValue(1);
    for (std::size_t i = 0; i < std::size(kPageSets); ++i)
        if (set == kPageSets[i].value) pageSet_->setValue(std::int32_t(i + 1));

    std::int32_t orientation = 1;
    if (auto pf = session.pageFormat()) print::PMTicketGetSInt32(*pf, print::kPageOrientation, orientation);
    // The pop-up's rows follow the PMOrientation values, so the number needs no conversion.
    // Clamping turns 0 into 1 and 7 into 4.
    orientation_->setValue(std::clamp(orientation, 1, 4));
    updatePreview();  // the paper may have changed in another pane
}

// An empty vector means all pages and nullopt means text that does not parse, so callers must keep
// the two apart. With All chosen the field's text is ignored, even if it is malformed.
std::optional<std::vector<PageSpan>> CopiesPagesPane::pageList() const {
    if (group_->value() != 2) return std::vector<PageSpan>{};
    return parsePageList(list_->text());
}

// Sets problem and field only when it returns false; field is then the control that needs
// correcting. Parsing is tested first, so the page-count test sees only lists that parse.
bool CopiesPagesPane::check(std::string& problem, Control*& field) {
    if (!pageList()) {
        problem = hostFormat("The page list \"%@\" is not a list of pages such as 1-3,7,10-.", list_->text());
        field = list_;
        return false;
    }
    // A list written elsewhere (a ticket handed in, a preset) may run past the document.
    if (group_->value() == 2 && withinDocument(list_->text())) {
        const int count = documentPages();
        problem = hostFormat("The page list \"%@\" names pages after the document's last page, %d.", list_->text(), count);
        field = list_;
        return false;
    }
    return true;
}

void CopiesPagesPane::write(print::PrintSession& session) {
    print::Ticket& t = *session.printSettings();
    // An empty field falls back to the arrows. Deleting "25" one digit at a time leaves them at 2,
    // so 2 copies are written, and the next line puts that number back in the field.
    std::int32_t copies = parseCount(copies_->text()).value_or(arrows_->value());
    copies_->setText(std::to_string(copies));
    print::PMTicketSetSInt32(t, kHostClient, kCopiesKey, copies);
    print::PMTicketSetCFBoolean(t, kHostClient, kCollateKey, collate_->value() == 1);
    // Reverse order can be dropped when off because read takes a missing key as false. Collate is
    // written either way, since a missing key there reads as true.
    if (reverse_->value() == 1) print::PMTicketSetCFBoolean(t, kHostClient, kReverseOrderKey, true);
    else t.releaseItem(kReverseOrderKey);

    // A list that does not parse is kept as typed, so that the pane shows it again, and
    // leaves the pages as they were; Print refuses it.
    if (auto spans = pageList(); !spans) {
        print::PMTicketSetCFString(t, kHostClient, kPageRangesKey, list_->text());
    } else {
        // Removed first because read prefers this key; a list left from an earlier write would
        // hide the new first and last pages.
        t.releaseItem(kPageRangesKey);
        if (spans->empty()) {
            t.releaseItem(kFirstPageKey);
            t.releaseItem(kLastPageKey);
        } else {
            // The first and last pages stand for the list where a reader knows only those.
            std::int32_t first = spans->front().first, last = 0;
            bool open = false;
            // Spans may come in any order, so both ends are searched for: "7,1-3" gives first 1
            // and last 7. A last of 0 marks a span without an end. In "1-3,10-" the largest end
            // found is 3, which would cut off the open part, so INT32_MAX is stored instead.
            for (const auto& s : *spans) {
                first = std::min(first, s.first);
                if (s.last == 0) open = true;
                last = std::max(last, s.last);
            }
            print::PMTicketSetSInt32(t, kHostClient, kFirstPageKey, first);
            print::PMTicketSetSInt32(t, kHostClient, kLastPageKey, open ? INT32_MAX : last);
            // Several spans need the list itself: for "1-3,7", first 1 and last 7 alone would also
            // take in pages 4 to 6.
            if (spans->size() > 1) print::PMTicketSetCFString(t, kHostClient, kPageRangesKey, formatPageList(*spans));
        }
    }
    const int set = pageSet_->value();
    // The range test also guards the table index. Row one, or a value outside the table, removes
    // the key.
    if (set >= 2 && set <= int(std::size(kPageSets))) print::PMTicketSetCFString(t, kHostClient, kPageSetKey, kPageSets[set - 1].value);
    else t.releaseItem(kPageSetKey);
    // Without a page format there is nowhere to store the orientation, and the choice is not
    // written.
    if (auto pf = session.pageFormat()) print::PMTicketSetSInt32(*pf, kHostClient, print::kPageOrientation, orientation_->value());
}

// Reads the controls and not the ticket, so it shows edits not yet written, including a page list
// that does not parse. The clamps keep the table lookups in bounds, and their limits 3 and 4 must
// match the table sizes.
void CopiesPagesPane::summary(std::vector<SummaryLine>& lines) const {
    const std::string on = hostText("On"), off = hostText("Off");
    lines.push_back({hostText("Copies"), copies_->text()});
    lines.push_back({hostText("Collate"), collate_->value() == 1 ? on : off});
    lines.push_back({hostText("Reverse Order"), reverse_->value() == 1 ? on : off});
    lines.push_back({hostText("Pages"), group_->value() == 2 ? list_->text() : hostText("All")});
    lines.push_back({hostText("Print"), hostText(kPageSets[std::clamp(pageSet_->value(), 1, 3) - 1].title)});
    lines.push_back({hostText("Orientation"), hostText(kOrientations[std::clamp(orientation_->value(), 1, 4) - 1])});
}

Control* CopiesPagesPane::firstControl() const { return copies_; }

}  // namespace ard::host
