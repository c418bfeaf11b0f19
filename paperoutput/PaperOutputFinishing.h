// Where the finishing controls (stapling and hole-punch pop-ups or the finishing menu,
// the finishing summary and images, controls 112-117 and 121-124) meet the Paper/Output
// panel. The panel calls these at the points named; their bodies belong to the finishing
// part of the panel.
#pragma once
#include <cstdint>

#include "platform/core/Status.h"

namespace ard::ui {
class Control;
class Event;
}  // namespace ard::ui

namespace ard::shell {
class PanelWindow;
}

namespace ard::paperoutput {

struct _PaperOutputContext;

// First Open, after the two-sided section: finds and fills the finishing controls of the
// sections present in the interface window and sets their marks.
void InitializeFinishingControls(_PaperOutputContext& ctx, const shell::PanelWindow& window);
// Read step 19: the ticket's booklet layout (true, false, or absent: -1) for the finishing
// menu's staple entries.
void ApplyBookletLayoutToFinishingMenu(_PaperOutputContext& ctx, int bookletLayoutInTicket);
// Read step 20 and every Open: marks the finishing controls from the record.
void MarkFinishingControls(_PaperOutputContext& ctx);
// Shows the finishing summary in its view (when the view exists).
void ShowFinishingSummary(_PaperOutputContext& ctx);
// After the covers dialog: the finishing state follows the covers.
void RefreshFinishingState(_PaperOutputContext& ctx);
// Control hits of 113, 116 and 123; eventNotHandledErr for any other control.
OSStatus HandleFinishingHit(_PaperOutputContext& ctx, ui::Control& control);
// Finishing menu commands; eventNotHandledErr for any other command.
OSStatus HandleFinishingCommand(_PaperOutputContext& ctx, ui::Event& event);
// The image drawn into 114, 117 or 124; "" for none.
const char* FinishingImage(const _PaperOutputContext& ctx, std::int32_t controlNumber);

// The PPD choice the panel writes for a finishing value of "TRFold", "TRPunch" or
// "StapleLocation" in an orientation (1-4): the punches and the single and dual staples
// have portrait and landscape forms. nullptr when the keyword has no choice for it.
const char* FinishingPPDChoice(const char* keyword, std::int32_t value, std::int32_t orientation);
// After every read and every booklet dialog: a finishing item (menu or pop-up) whose PPD
// choice in the record's orientation conflicts with the installable options as marked is
// disabled; an item disabled so earlier is enabled again once it no longer conflicts
// (staple items only while no booklet closes them).
void ApplyFinishingConflicts(_PaperOutputContext& ctx);

}  // namespace ard::paperoutput
