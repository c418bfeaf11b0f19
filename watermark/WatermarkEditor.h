// The watermark editor: the modal dialog in which a person makes or changes one
// watermark record (text with font, colour, angle, density and position, or a picture
// with scale, density and position) over a live preview on the current paper. The caller
// owns the record and decides what to store; previews here save nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Status.h"
#include "watermark/WatermarkData.h"

namespace ard {

class Bundle;
namespace ui {
class Window;
}

// The caller's OK check: the localisation key of the message that refuses OK (the dialog
// stays open with the person's input), or nullptr to accept. A record without a name is
// always refused ("WatermarkNameMissing").
using WatermarkOKCheck = std::function<const char*(const WatermarkData&)>;

// Runs the editor on record (paperWidth and paperHeight set by the caller) with the
// window titled by the localised titleKey. result is 1 for OK, 2 for Cancel; on Cancel
// the caller discards the record. Returns -50 without result or bundle, the status of
// loading the interface, or 0.
OSStatus RunModalWatermarkEditorDialog(const Bundle* bundle, WatermarkData& record, ui::Window* parentWindow,
                                       const char* titleKey, std::int32_t* result, WatermarkOKCheck okCheck = {});

// The units the locale measures in: 0 inches where its measurement system is U.S., else
// 1 millimetres. LC_MEASUREMENT decides when LC_ALL is not set; otherwise ICU's default
// locale (LC_ALL, LANG or --locale), as for the paper sizes.
std::int32_t LocaleWatermarkUnits();

// The spin-field numbers and ranges of an offset for a paper length in points: tenths
// of an inch (units 0) or whole millimetres (1).
struct OffsetField {
    std::int32_t value = 0, minimum = 0, maximum = 0;
};
OffsetField OffsetFieldFor(float offsetInches, double paperPoints, std::int32_t units);
// The number shown in one unit converted to the other (tenths of an inch <-> mm).
std::int32_t ConvertOffsetNumber(std::int32_t value, std::int32_t fromUnits, std::int32_t toUnits);
// The offset in inches a shown number stands for.
float OffsetInchesFor(std::int32_t value, std::int32_t units);

}  // namespace ard
