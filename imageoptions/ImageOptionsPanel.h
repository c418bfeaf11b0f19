// The Image Options panel: image quality (PPD option "TROutputMode"), toner saving
// ("TREconomode", shown as the "Conserve Dry Ink" box) and image inversion (negative and
// mirror, a small dictionary in the ticket).
#pragma once
#include <cstdint>

#include "common/ticket/PPDKeywordMap.h"
#include "platform/ui/EventTarget.h"
#include "shell/BuiltInPanel.h"

namespace ard::ui {
class Control;
}

namespace ard::imageoptions {

inline constexpr const char* kInvertImageOptionsKey = "com.tarvo.print.InvertImageOptions";
inline constexpr const char* kImageResolutionKey = "com.tarvo.print.ImageResolution";

// "TREconomode" ticket values.
inline constexpr std::int32_t kTonerSaverOn = PPDTicketValueForChoice("TREconomode", "Draft");
inline constexpr std::int32_t kTonerSaverOff = PPDTicketValueForChoice("TREconomode", "None");
static_assert(kTonerSaverOn != kPPDValueNotFound && kTonerSaverOff != kPPDValueNotFound);

struct InvertImageOptions {
    bool valid = false;
    bool negative = false;
    bool mirror = false;
};

// Created zeroed by Prologue, freed by Terminate.
struct _ImageOptionsContext : shell::PanelContext {
    std::int32_t outputMode = 0;  // a "TROutputMode" ticket value
    std::int32_t tonerSaver = 0;  // a "TREconomode" ticket value
    InvertImageOptions invert;
    ui::Control* qualityPopup = nullptr;
    ui::Control* tonerSaverBox = nullptr;
    ui::Control* negativeBox = nullptr;
    ui::Control* mirrorBox = nullptr;
    ui::Control* qualityIcon = nullptr;
    ui::Control* tonerSaverIcon = nullptr;
    ui::Control* invertIcon = nullptr;
    ui::EventHandlerRef hitHandler;
    ui::EventHandlerRef drawHandler;
};

// The image each icon shows for the context's values; "" for none.
const char* QualityIconForOutputMode(std::int32_t outputMode);
const char* TonerSaverIconFor(std::int32_t tonerSaver);
const char* InvertIconFor(const InvertImageOptions& invert);

}  // namespace ard::imageoptions
