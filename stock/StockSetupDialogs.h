// The paper setup dialogs: the custom size dialog and the advanced stock selection that
// the paper menu opens, and the tab stock setup that the exceptions dialog opens for tab
// stock. Each stores 1 (OK) or 2 (Cancel) in result.
#pragma once
#include <cstdint>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Status.h"
#include "stock/CustomStockSizeDialog.h"
#include "stock/TabStockSetupDialog.h"

namespace ard {
class Bundle;
class Stock;

// Edits a copy of stock and assigns it back on OK.
OSStatus RunModalAdvancedStockSelection(const Bundle* bundle, DialogMode mode, JobContext context, bool namedPaper,
                                        Stock* stock, std::int32_t* result);

}  // namespace ard
