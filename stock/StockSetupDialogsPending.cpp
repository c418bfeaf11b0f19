// The paper setup dialogs are not in this build yet: each answers as a cancelled dialog,
// so the paper menu keeps the stock as it was.
#include "stock/StockSetupDialogs.h"

namespace ard {

OSStatus RunModalCustomStockSizeDialog(const Bundle*, std::int32_t* result, std::int32_t* width,
                                       std::int32_t* length) {
    if (!result || !width || !length) return paramErr;
    *result = 2;
    return noErr;
}

OSStatus RunModalAdvancedStockSelection(const Bundle*, DialogMode, JobContext, bool, Stock*, std::int32_t* result) {
    if (result) *result = 2;
    return noErr;
}

}  // namespace ard
