// Exception pages ordered by startPage, their ranges never overlapping. Adding a range
// trims, splits or removes the held ranges it overlaps: the newest range wins.
#pragma once
#include "specialpages/ExceptionPage.h"
#include "specialpages/SpecialPageList.h"

namespace ard {

class ExceptionPageList : public SpecialPageList {
public:
    ExceptionPageList() = default;

    const ExceptionPage* pageAtIndex(long i) const override;
    // Merges each page in turn. A page whose endPage is before its startPage is refused
    // (-50, nothing added): it names no pages to take over.
    OSStatus add(Pages pages) override;
    using SpecialPageList::add;
    std::unique_ptr<SpecialPageList> clone() const override;

protected:
    std::unique_ptr<SpecialPage> pageFromTicket(const DictionaryRef& dict) const override;
    bool accepts(const SpecialPage* page) const override;
    void place(std::unique_ptr<SpecialPage> page) override;

private:
    ExceptionPage& held(std::size_t i) { return static_cast<ExceptionPage&>(*pages_[i]); }
};

}  // namespace ard
