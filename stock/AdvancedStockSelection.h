// Control IDs of the advanced stock selection: size, colour and type of a stock in one
// window, with the attributes this printer does not take shown for reference.
#pragma once
#include <cstdint>

namespace ard {

// Controls ('TPDE') of windows "Office" and "StockLibraryStockSelection" of the interface
// file "AdvancedStockSelection".
enum : std::int32_t {
    kAdvancedSizePopup = 4201, kAdvancedColorPopup = 4202, kAdvancedTypePopup = 4203, kAdvancedPaperIcon = 4204,
    kAdvancedPunched = 4205, kAdvancedDescription = 4206, kAdvancedWeight = 4207,
};

}  // namespace ard
