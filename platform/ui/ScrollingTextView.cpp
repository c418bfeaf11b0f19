/*
 * Lets a run of text changes reach observers as a single notice: setText stores quietly and raises
 * a flag that setRedrawEnabled acts on.
 */
#include "platform/ui/ScrollingTextView.h"

#include "platform/ui/ControlKinds.h"

namespace ard::ui {

static const bool registered =
    registerControlKind(ControlKind::ScrollingTextView, [] { return std::make_unique<ScrollingTextView>(); });

void ScrollingTextView::setRedrawEnabled(bool on) {
    redrawEnabled_ = on;
    if (on && pending_) {
        // Cleared first, so code reached from the notice finds nothing pending.
        pending_ = false;
        notify(ControlChange::Text);
    }
}

void ScrollingTextView::setText(std::string t) {
    if (redrawEnabled_) {
        Control::setText(std::move(t));
        return;
    }
    storeText(std::move(t));
    pending_ = true;
}

}  // namespace ard::ui
