/*
 * Implements a text field that keeps its selection as character positions while the string itself
 * is UTF-8 bytes. Typed input goes through acceptText, which turns the selection into byte
 * offsets, edits a copy of the text, stores it through the base class and then places the caret.
 * Changes made by the program go through setText and setSelection.
 */
#include "platform/ui/EditText.h"

#include <algorithm>

#include "platform/graphics/TextMetrics.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"
#include "platform/core/Utf8.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::EditText, [] { return std::make_unique<EditText>(); });

void EditText::setPassword(bool p) {
    password_ = p;
    notify(ControlChange::Kind);
}

void EditText::setMultiline(bool m) {
    multiline_ = m;
    notify(ControlChange::Kind);
}

void EditText::setSelection(int start, int end) {
    int len = int(utf8Length(text()));
    // end is clamped from the already clamped start, so the range is never negative: on a
    // five-character text (7, 2) becomes (5, 5).
    start = std::clamp(start, 0, len);
    end = std::clamp(end, start, len);
    selection_ = {start, end};
    notify(ControlChange::Selection);
}

void EditText::selectAll() { setSelection(0, int(utf8Length(text()))); }

void EditText::setText(std::string t) {
    Control::setText(std::move(t));
    int len = int(utf8Length(text()));
    selection_ = {len, len};
}

bool EditText::acceptText(const std::string& typed) {
    std::string t = text();
    std::size_t from = utf8Offset(t, std::size_t(selection_.start));
    std::size_t to = utf8Offset(t, std::size_t(selection_.end));
    char32_t first = utf8First(typed);
    int caret = selection_.start;
    // Only the first character decides whether this is a deletion. With an empty selection the
    // range grows one character to the left: "abc" with the caret at 2 becomes "ac" with the caret
    // at 1.
    if (first == 0x08 || first == 0x7F) {
        if (from == to) {
            if (selection_.start == 0) return false;
            from = utf8Offset(t, std::size_t(selection_.start - 1));
            caret = selection_.start - 1;
        }
        t.erase(from, to - from);
    } else {
        std::string insert;
        for (const auto& ch : utf8Characters(typed)) {
            char32_t c = utf8First(ch);
            if (c >= 0x20 && c != 0x7F) insert += ch;
            else if (multiline_ && (c == '\n' || c == '\r')) insert += '\n';
        }
        // Input that filters down to nothing returns before the text or selection is touched.
        if (insert.empty()) return false;
        t.replace(from, to - from, insert);
        caret += int(utf8Length(insert));
    }
    Control::setText(std::move(t));
    selection_ = {caret, caret};
    notify(ControlChange::Selection);
    return true;
}

bool EditText::configure(const InterfaceNode& node, std::string& error) {
    bool p = false;
    if (!readBool(node, "password", p, error)) return false;
    password_ = p;
    bool m = false;
    if (!readBool(node, "multiline", m, error)) return false;
    multiline_ = m;
    return true;
}

Size EditText::bestSize() const {
    auto e = graphics::measureText(password_ ? std::string(utf8Length(text()), '*') : text(), fontSize());
    return {std::max(frame().width(), e.width + 8), std::max(frame().height(), e.height + 6)};
}

}  // namespace ard::ui
