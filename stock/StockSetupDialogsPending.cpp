// The advanced stock selection is not in this build yet: it answers as a cancelled
// dialog, so the paper menu keeps the stock as it was.
#include "stock/StockSetupDialogs.h"

namespace ard {

OSStatus RunModalAdvancedStockSelection(const Bundle*, DialogMode, JobContext, bool, Stock*, std::int32_t* result) {
    if (result) *result = 2;
    return noErr;
}

}  // namespace ard
