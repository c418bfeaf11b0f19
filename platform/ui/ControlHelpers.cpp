/*
 * Wraps common sequences of control calls so that panels run them in one fixed order. Embedding
 * comes before showing, and a text view's redraw is held off while its text changes. Of the two
 * tab routines, one is handed the pane controls and reads the tab control's value, while the other
 * looks panes up by ID and is told the item.
 */
#include "platform/ui/ControlHelpers.h"

#include <algorithm>

#include "platform/ui/Control.h"
#include "platform/ui/ScrollingTextView.h"
#include "platform/ui/Window.h"

namespace ard {

OSStatus EmbedAndShowControl(ui::Control* control, ui::Control* parent) {
    if (!control || !parent) return paramErr;
    OSStatus st = ui::embedControl(*control, *parent);
    if (st != noErr) return st;
    control->setVisible(true, false);
    return noErr;
}

OSStatus UpdateSummaryTextView(ui::Control* view, const std::optional<std::string>& text) {
    if (!view || !text) return paramErr;
    auto* scrolling = dynamic_cast<ui::ScrollingTextView*>(view);
    if (scrolling) scrolling->setRedrawEnabled(false);
    view->setText(*text);
    if (scrolling) scrolling->setRedrawEnabled(true);
    view->redraw();
    return noErr;
}

void UpdateTabControl(ui::Control* tabControl, int paneCount, std::span<ui::Control* const> panes) {
    if (!tabControl) return;
    // Panes past the smaller of the two counts are left as they are.
    int count = std::min<int>(paneCount, int(panes.size()));
    for (int i = 1; i <= count; ++i) {
        ui::Control* pane = panes[std::size_t(i - 1)];
        if (!pane) continue;
        if (i == tabControl->value()) {
            pane->setActive(true);
            pane->setVisible(true);
            pane->setEnabled(true);
        } else {
            pane->setVisible(false);
            pane->setEnabled(false);
            pane->setActive(false);
        }
    }
    tabControl->redraw();
}

void selectItemOfTabControl(ui::Control* tabControl, int item, std::span<const std::int32_t> paneIDs) {
    if (!tabControl || !tabControl->window() || paneIDs.empty()) return;
    // Slot 0 is the count, so {3, 101, 102} is cut to 2 and pane k sits at index k.
    int count = std::clamp<int>(paneIDs[0], 0, int(paneIDs.size()) - 1);
    if (count == 0) return;
    ui::Window& window = *tabControl->window();
    auto pane = [&](int k) { return window.findControl({tabControl->id().signature, paneIDs[std::size_t(k)]}); };
    for (int k = 1; k <= count; ++k)
        if (ui::Control* p = pane(k); p && k != item) {
            p->setVisible(false);
            p->setEnabled(false);
        }
    // An item outside 1 to count leaves every pane that was found hidden and disabled.
    if (item >= 1 && item <= count)
        if (ui::Control* p = pane(item)) {
            p->setEnabled(true);
            p->setVisible(true);
        }
}

}  // namespace ard
