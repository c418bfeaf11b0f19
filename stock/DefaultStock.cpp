/*
 * Resets a stock through its setters, with one job-level test choosing size, colour and type.
 */
#include "stock/Stock.h"

namespace ard {

void DefaultStock(Stock* stock, JobContext context) {
    if (!stock) return;
    const bool job = context == kJobLevel;
    // Neither value is the custom size, so setSize clears width and length too.
    stock->setSize(job ? kStockSizeLetter : kValueNotSet);
    stock->setColor(job ? kStockColorWhite : kValueNotSet);
    // Standard, unlike Transparency, leaves the colour just set alone.
    stock->setType(job ? kStockTypeStandard : kValueNotSet);
    stock->setPunched(kValueNotSet);
    stock->setWeight(kValueNotSet);
    stock->setModulus(kValueNotSet);
    stock->setSidesCoated(kValueNotSet);
    stock->setCustomType(std::string_view());
    stock->setCustomColor(std::string_view());
    stock->setDescription(std::string_view());
    stock->setCustomName(std::string_view());
    stock->setCustomNameOnly(false);
}

}  // namespace ard
