// Blank sheets inserted after a page of the document (startPage 0: before page 1).
#pragma once
#include "specialpages/SpecialPage.h"

namespace ard {

class Insert : public SpecialPage {
public:
    Insert() = default;
    explicit Insert(const DictionaryRef& dict);
    Insert(const Insert&) = default;
    Insert& operator=(const Insert&) = default;

    DictionaryRef asTicket() const override;  // adds "Quantity"
    std::unique_ptr<SpecialPage> clone() const override { return std::make_unique<Insert>(*this); }

    // Number of blank sheets.
    std::int32_t quantity() const { return quantity_; }
    void setQuantity(std::int32_t v) { quantity_ = v; }

private:
    std::int32_t quantity_ = 1;
};

}  // namespace ard
