// The custom paper size dialog: width and length of a custom size in inches or
// millimetres, within the printer's custom page size limits, with a preview of the sheet.
//
// Units are remembered for the process: the first dialog takes them from the locale's
// measurement system (U.S.: inches, any other: millimetres); after that the last unit
// shown stays, also when that dialog was cancelled.
#pragma once
#include <cstdint>

#include "platform/core/Status.h"

namespace ard {
class Bundle;

enum CustomSizeUnits : std::int32_t { kUnitsNotChosen = 0, kUnitsInches = 1, kUnitsMillimeters = 2 };

// Control IDs ('TPDE') of window "Custom" of the interface file "CustomStockSize".
enum : std::int32_t {
    kCustomLengthField = 4001, kCustomLengthArrows = 4002, kCustomWidthField = 4003, kCustomWidthArrows = 4004,
    kCustomInchesRadio = 4005, kCustomMillimetersRadio = 4006, kCustomLengthUnit = 4007, kCustomWidthUnit = 4008,
    kCustomPreview = 4009,
};

// The units the next dialog opens in (kUnitsNotChosen before the first one); for tests.
CustomSizeUnits CustomSizeUnitsSetting();
void SetCustomSizeUnitsSetting(CustomSizeUnits units);

// Runs the dialog on width and length in hundredths of a millimetre (kValueNotSet: the
// locale default, 21590 by 27940 for U.S., else 21000 by 29700). OK stores 1 in *result
// and the values (a field never typed into or stepped keeps the caller's value exactly);
// Cancel stores 2 and changes nothing. paramErr when result, width or length is missing;
// the interface-file status when the window cannot be made.
OSStatus RunModalCustomStockSizeDialog(const Bundle* bundle, std::int32_t* result, std::int32_t* width,
                                       std::int32_t* length);

}  // namespace ard
