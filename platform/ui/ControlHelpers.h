// Control helpers the panels share, on top of the model.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Status.h"

namespace ard::ui {
class Control;
}

namespace ard {

// Embeds control in parent; when that succeeds makes it visible without drawing.
// Returns the embedding status (paramErr without control or parent), else the
// visibility status (always noErr).
OSStatus EmbedAndShowControl(ui::Control* control, ui::Control* parent);

// Replaces the text of a read-only summary text view, with the view's redraw off during
// the change and on afterwards. paramErr without view or text.
OSStatus UpdateSummaryTextView(ui::Control* view, const std::optional<std::string>& text);

// The pane whose 1-based number equals the tab control's value is activated, shown and
// enabled; every other pane is hidden, disabled and deactivated; then the tab control is
// redrawn. With paneCount below 1 only the redraw happens. Missing panes are skipped.
void UpdateTabControl(ui::Control* tabControl, int paneCount, std::span<ui::Control* const> panes);

// paneIDs holds a count followed by that many control ID numbers; each pane is looked up
// in the tab control's window by the tab control's signature and that number. Every
// pane except number item is hidden and disabled; pane item is then enabled and shown.
// A count of 0 does nothing; a count beyond the list is cut to the numbers present.
void selectItemOfTabControl(ui::Control* tabControl, int item, std::span<const std::int32_t> paneIDs);

}  // namespace ard
