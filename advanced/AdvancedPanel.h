// The Advanced panel: booklet page order, banner sheet, request offset (jogging of output
// sets) and the feed edge of the bypass tray, plus the button that opens the About dialog.
#pragma once
#include <cstdint>

#include "platform/ui/EventTarget.h"
#include "shell/BuiltInPanel.h"

namespace ard::ui {
class Control;
}

namespace ard::advanced {

inline constexpr const char* kBookletLayoutOrderKey = "com.tarvo.print.AdvancedBookletLayoutOrderStr";
// The booklet order read from a ticket that has none.
inline constexpr std::int32_t kDefaultBookletOrder = 2;
// "Jog" ticket value set by Prologue: offset each set.
inline constexpr std::int32_t kDefaultOffset = 1;

// Created zeroed by Prologue (offset excepted), freed by Terminate.
struct _AdvancedContext : shell::PanelContext {
    std::int32_t bookletOrder = 0;  // a BookletLayoutOrderMap value
    std::int32_t banner = 0;        // "JCLBanner": 1 True, 0 False
    std::int32_t offset = kDefaultOffset;  // "Jog": 1 EndOfSet, 0 None
    std::int32_t feedEdge = 0;      // "TRFeedEdge": 1 LongEdge, 2 ShortEdge
    ui::Control* bookletPopup = nullptr;
    ui::Control* bannerPopup = nullptr;
    ui::Control* offsetPopup = nullptr;
    ui::Control* feedEdgePopup = nullptr;
    ui::Control* aboutButton = nullptr;
    ui::EventHandlerRef hitHandler;
};

}  // namespace ard::advanced
