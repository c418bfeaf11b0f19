// The paper setup dialogs the paper menu opens: the custom size dialog and the advanced
// stock selection. Each stores 1 (OK) or 2 (Cancel) in result.
#pragma once
#include <cstdint>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Status.h"

namespace ard {
class Bundle;
class Stock;

// Width and length in hundredths of a millimetre (kValueNotSet: the locale default);
// they change only on OK. -50 when an output is missing.
OSStatus RunModalCustomStockSizeDialog(const Bundle* bundle, std::int32_t* result, std::int32_t* width,
                                       std::int32_t* length);
// Edits a copy of stock and assigns it back on OK.
OSStatus RunModalAdvancedStockSelection(const Bundle* bundle, DialogMode mode, JobContext context, bool namedPaper,
                                        Stock* stock, std::int32_t* result);

}  // namespace ard
