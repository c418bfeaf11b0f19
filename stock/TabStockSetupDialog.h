// The tab stock setup dialog: the tab margin shift of tab stock, the distance the printed
// image moves away from the tab strip. The image shift options' X1 holds it in whole
// millimetres (inches false) after OK.
#pragma once
#include <cstdint>

#include "platform/core/Status.h"

namespace ard {
class Bundle;
class Stock;
struct _IS_Options;

// Control IDs ('TPDE') of window "TabStockSetup" of the interface file "StockTypeSetupDialogs".
enum : std::int32_t {
    kTabShiftPopup = 4101, kTabShiftField = 4102, kTabShiftArrows = 4103, kTabInchesRadio = 4104,
    kTabMillimetersRadio = 4105, kTabShiftPicture = 4106,
};

// Runs the dialog on the image shift options of a tab stock page. OK (result 1) sets the
// options: None clears the shift (option not set); a template shifts 13 mm; Custom shifts
// the field's value. A value outside the field's range beeps, shows the value the field
// holds and keeps the dialog open. Cancel: result 2, nothing changes. paramErr without
// bundle, stock, options or result; the interface-file status without the window.
OSStatus RunModalTabStockSetupDialog(const Bundle* bundle, const Stock* stock, _IS_Options* options,
                                     std::int32_t* result);

}  // namespace ard
