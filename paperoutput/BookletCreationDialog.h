// The booklet dialog. A booklet is imposed two pages per sheet side, printed two-sided
// and, with a booklet maker, folded (and stapled) in the middle. Gutter: the extra margin
// at the fold; creep: how far inner sheets' pages move outwards so the folded edge lines
// up (tenths, shown with one decimal).
//
// Two variants: Booklet Creation, opened from the Paper/Output panel's finishing menu,
// which also looks at the panel's staples and its staple menu items; Booklet Options,
// opened from the Layout/Watermark panel, without those links.
#pragma once
#include <cstdint>
#include <string>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Status.h"

namespace ard {
class Bundle;
namespace ui {
class Menu;
}

struct _BookletCreationParams {
    const Bundle* bundle = nullptr;
    std::int32_t fold = 1;             // 1 none, 43 booklet fold, 53 booklet fold and staple
    std::int32_t bookletLayout = 2;    // 1 on, 2 off
    std::int32_t drawOutlines = 0;     // 2 draw, 1 do not (0 before the dialog ever set it)
    std::int32_t sheetSize = kValueNotSet;  // a PageSize ticket value, or no new size
    std::int32_t gutter = 24;          // 0 to 216
    std::int32_t creep = 0;            // tenths, 0 to 10
};

inline constexpr std::int32_t kBookletFold = 43;
inline constexpr std::int32_t kBookletFoldStaple = 53;
inline constexpr OSStatus kBookletCancelled = -1;

// What the Booklet Creation variant knows of the Paper/Output panel: its staple positions
// (a staple is chosen when any is not 1) and its finishing menu, whose staple items
// ('Stp1', 'Stp2', 'Stp4') it enables and disables.
struct BookletPanelLinks {
    std::int32_t singleStaple = 1, dualStaple = 1, multipleStaple = 1;
    ui::Menu* finishingMenu = nullptr;
};

// Variant 1 (interface file "BookletCreation", window "BookletCreation"). Returns 0 after
// OK (params holds the new values), kBookletCancelled after Cancel (params unchanged),
// paramErr without params' bundle, or the status of loading the window. Whatever the
// result, the panel's staple items end enabled exactly when booklet layout is off and the
// fold is no booklet fold.
OSStatus RunModalBookletCreationDialog(_BookletCreationParams& params, const BookletPanelLinks& links);

// Variant 2: window "BookletFinishingOptions" when a booklet or bi-fold finisher is
// installed ("BookletFoldKey", "BiFoldMultiple", "BiFoldStapleMultiple"), else
// "BookletOptions", which has no fold choices (the fold comes back as it went in).
OSStatus RunModalBookletOptionsDialog(_BookletCreationParams& params);

// The picture (control 1608) for a parameter block.
const char* BookletImageName(const _BookletCreationParams& params);

// Enables or disables the staple items 'Stp1', 'Stp2', 'Stp4' of a finishing menu.
void SetStapleItemsEnabled(ui::Menu* menu, bool enabled);

}  // namespace ard
