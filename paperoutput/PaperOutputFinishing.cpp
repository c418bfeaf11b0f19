// The finishing controls are not in this build yet: the sections' controls stay as the
// interface file has them, and the finishing values travel through Sync unchanged.
#include "paperoutput/PaperOutputFinishing.h"

#include "paperoutput/PaperOutputContext.h"

namespace ard::paperoutput {

void InitializeFinishingControls(_PaperOutputContext&, const shell::PanelWindow&) {}
void ApplyBookletLayoutToFinishingMenu(_PaperOutputContext&, int) {}
void MarkFinishingControls(_PaperOutputContext&) {}
void ShowFinishingSummary(_PaperOutputContext&) {}
void RefreshFinishingState(_PaperOutputContext&) {}
OSStatus HandleFinishingHit(_PaperOutputContext&, ui::Control&) { return eventNotHandledErr; }
OSStatus HandleFinishingCommand(_PaperOutputContext&, ui::Event&) { return eventNotHandledErr; }
const char* FinishingImage(const _PaperOutputContext&, std::int32_t) { return ""; }

}  // namespace ard::paperoutput
