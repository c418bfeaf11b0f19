// Special pages: pages of a job that differ from the rest. A cover is the front or back
// sheet, an insert is blank sheets placed after a page, an exception page is a page range
// printed with its own paper, two-sided setting, image shift and lightness.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Value.h"
#include "stock/Stock.h"

namespace ard {

class SpecialPage {
public:
    virtual ~SpecialPage() = default;

    // The page's ticket dictionary: "StartPage", "Stock" and what the kind adds.
    virtual DictionaryRef asTicket() const;
    // A new, independent copy of the same class.
    virtual std::unique_ptr<SpecialPage> clone() const = 0;

    // First page (1-based) the page applies to; for an insert the page after which it is
    // placed, 0 meaning before page 1.
    std::int32_t startPage() const { return startPage_; }
    void setStartPage(std::int32_t v) { startPage_ = v; }
    Stock& stock() { return stock_; }
    const Stock& stock() const { return stock_; }

protected:
    SpecialPage() = default;
    // Reads "StartPage" and "Stock"; a missing "Stock" gives a stock built from no
    // dictionary. A null dictionary reads as an empty one.
    explicit SpecialPage(const DictionaryRef& dict);
    SpecialPage(const SpecialPage&) = default;
    SpecialPage& operator=(const SpecialPage&) = default;

    // A numeric entry of dict, when present and a 32-bit number.
    static void readNumber(const DictionaryRef& dict, const char* key, std::int32_t& field);

private:
    std::int32_t startPage_ = 0;
    Stock stock_;
};

}  // namespace ard
