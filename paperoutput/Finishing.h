// The finishing controls of the Paper/Output panel: stapling, hole punching, folding and
// booklet making, limited to what the installed finisher can do. With a booklet maker
// ("BookletFoldKey") one finishing menu (control 123) holds every choice and "Booklet
// Creation..."; otherwise a stapling pop-up (113) and a hole-punch pop-up (116). The
// entry points the panel calls are in PaperOutputFinishing.h.
#pragma once
#include <cstdint>
#include <string>

#include "paperoutput/PaperOutputFinishing.h"
#include "platform/core/Status.h"

namespace ard::paperoutput {

// Check marks of the finishing menu from the record; nothing without a finishing menu.
void MarkFinishingMenu(_PaperOutputContext& ctx);

// The finishing summary: lines "- TEXT\n"; a line whose key has no text is left out.
// Returns 0.
OSStatus CreateFinishingString(const _PaperOutputContext& ctx, std::string& text);

// The step every staple, hole-punch and fold command starts with: a booklet layout keeps
// two-sided printing shown as long-edge and closed; a booklet fold is given up.
void UnselectBooklet(_PaperOutputContext& ctx);

// The value of the stapling pop-up for the record: the single-staple position if it is
// not 1, else the dual, else the multiple.
std::int32_t StapleValue(const _PaperOutputContext& ctx);

}  // namespace ard::paperoutput
