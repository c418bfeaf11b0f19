// Image shift options: how far the image is moved on each side of a sheet. Exception
// pages of tab stock carry them as the tab margin shift. In the ticket the shifts are
// tenths of a millimetre; the record keeps them in the unit the user chose.
#pragma once
#include <cstdint>

#include "platform/core/Bundle.h"
#include "platform/core/Value.h"
#include "common/ticket/SettingMaps.h"

namespace ard {

inline constexpr std::int32_t kImageShiftOn = 1;

struct _IS_Options {
    bool valid = false;                 // initialised or read
    std::int32_t option = kValueNotSet; // kValueNotSet: no shift; 1: shift on
    bool inches = true;                 // shifts in tenths of an inch, else whole millimetres
    std::int32_t X1 = 0;                // horizontal shift, side 1
    std::int32_t X2 = 0;                // horizontal shift, side 2
    std::int32_t Y1 = 0;                // vertical shift, side 1
    std::int32_t Y2 = 0;                // vertical shift, side 2
};

// Opaque state of the image shift controls; the record functions do not use it.
struct ImageShiftContext;

// Resets options to the defaults: valid, no shift, inches, all shifts 0. Null does nothing.
void ImageShiftInitialize(const Bundle* bundle, ImageShiftContext* context, _IS_Options* options);

// The ticket dictionary of the options (shifts in tenths of a millimetre, marked
// "FullPrecision"), or null unless the record is valid and a shift is chosen.
DictionaryRef ImageShiftCreateTicketFromOptions(const _IS_Options* options, JobContext context);

// Reads a dictionary written by ImageShiftCreateTicketFromOptions (or an older one without
// "FullPrecision", whose shifts are taken as they are). Missing entries take their
// defaults; the record becomes valid. A null dictionary reads as an empty one.
void ImageShiftSetOptionsFromTicket(_IS_Options* options, const DictionaryRef& dict);

}  // namespace ard
