// The covers dialog: no covers, a front cover, a back cover or both; for each whether it
// is printed or blank, its paper (the paper menu) and its tray. The caller's covers change
// only on OK.
#pragma once
#include <cstdint>
#include <memory>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Status.h"
#include "specialpages/Cover.h"

namespace ard {
class Bundle;
class Stock;
namespace paperoutput {
struct _PaperOutputContext;
}

// Controls of the window "Basic Covers" of the interface file "SpecialPages" ('TPDE').
enum CoversControl : std::int32_t {
    kCoverOptionPopup = 3001, kCoverOptionIcon = 3002, kCoverOptionLabel = 3003,
    kFrontGroup = 3010, kBackGroup = 3020,
    kFrontPaperButton = 3011, kFrontSummary = 3012, kFrontPaperIcon = 3013, kFrontPrintingPopup = 3014,
    kFrontPrintingIcon = 3015, kFrontSourcePopup = 3016, kFrontPaperLabel = 3017, kFrontSourceLabel = 3018,
    kBackPaperButton = 3021, kBackSummary = 3022, kBackPaperIcon = 3023, kBackPrintingPopup = 3024,
    kBackPrintingIcon = 3025, kBackSourcePopup = 3026, kBackPaperLabel = 3027, kBackSourceLabel = 3028,
    kJobSummary = 3031, kJobPaperIcon = 3032, kJobSettingsLabel = 3033,
    kCoversOKButton = 3041, kCoversCancelButton = 3042, kCoversDefaultsButton = 3043, kCoversHelpButton = 3044,
};
inline constexpr const char* kCoversHelpPage = "Paper_Output/Paper/m_covers.htm";

// Runs the dialog on clones of the covers in the slots. On OK each working cover is
// written to the current job's ticket and handed to its slot (an existing cover takes its
// start page, stock and sidesImaged); a removed cover empties its slot. A Paper/Output
// record chooses the printed/blank values 4/1; without one the ticket's two-sided setting
// does. -50 without bundle, or in edit mode without slots; else 0 or the window's status.
OSStatus RunModalCoversDialog(const Bundle* bundle, DialogMode mode, const Stock* jobStock,
                              std::unique_ptr<Cover>* front, std::unique_ptr<Cover>* back, std::int32_t* result,
                              const paperoutput::_PaperOutputContext* paperOutput);

// The dialog's images for a cover option and for a cover's sidesImaged (none: blank).
const char* CoverOptionImage(std::int32_t option);
const char* CoverPrintingImage(const Cover* cover);

}  // namespace ard
