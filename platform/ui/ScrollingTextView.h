// Scrolling text view: read-only text shown with a scroll bar (the summaries). Typing
// never changes it. While redraw is off, text changes are kept but not announced; turning
// redraw on announces the current text once.
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class ScrollingTextView : public Control {
public:
    ScrollingTextView() : Control(ControlKind::ScrollingTextView) {}

    bool redrawEnabled() const { return redrawEnabled_; }
    void setRedrawEnabled(bool on);
    void setText(std::string t) override;

private:
    bool redrawEnabled_ = true;
    bool pending_ = false;
};

}  // namespace ard::ui
