#include "specialpages/ExceptionPageList.h"

#include <algorithm>

namespace ard {

// Every held page is an exception page: add, exact copies and ticket reads take nothing else.
const ExceptionPage* ExceptionPageList::pageAtIndex(long i) const {
    return static_cast<const ExceptionPage*>(SpecialPageList::pageAtIndex(i));
}

bool ExceptionPageList::accepts(const SpecialPage* page) const {
    auto e = dynamic_cast<const ExceptionPage*>(page);
    return e && e->endPage() >= e->startPage();
}

OSStatus ExceptionPageList::add(Pages pages) {
    if (!acceptsAll(pages)) return paramErr;
    for (const SpecialPage* page : pages) place(page->clone());
    return noErr;
}

// Walks the held ranges from the start; every step either inserts the new range, removes
// a held one, moves a held start past the new end or moves on, so the walk ends.
void ExceptionPageList::place(std::unique_ptr<SpecialPage> page) {
    const std::int32_t start = page->startPage(), end = static_cast<const ExceptionPage&>(*page).endPage();
    // The held ranges are sorted and apart, so their ends ascend: the first one that can
    // meet the new range is found by halving.
    std::size_t i = std::size_t(std::partition_point(pages_.begin(), pages_.end(),
                                                     [start](const auto& e) {
                                                         return static_cast<const ExceptionPage&>(*e).endPage() < start;
                                                     }) -
                                pages_.begin());
    for (;;) {
        while (i < pages_.size() && held(i).endPage() < start) ++i;
        if (i == pages_.size()) {
            pages_.push_back(std::move(page));
            return;
        }
        ExceptionPage& e = held(i);
        if (start < e.startPage()) {
            if (end < e.startPage()) {
                pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(i), std::move(page));
                return;
            }
            if (end < e.endPage())
                e.setStartPage(end + 1);
            else
                pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (start == e.startPage()) {
            if (end < e.endPage())
                e.setStartPage(end + 1);
            else
                pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            if (end < e.endPage()) {
                auto tail = e.clone();
                tail->setStartPage(end + 1);
                pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
            }
            held(i).setEndPage(start - 1);
            ++i;
        }
    }
}

std::unique_ptr<SpecialPageList> ExceptionPageList::clone() const {
    auto copy = std::make_unique<ExceptionPageList>();
    auto pages = heldPages();
    copy->add(Pages(pages));
    return copy;
}

std::unique_ptr<SpecialPage> ExceptionPageList::pageFromTicket(const DictionaryRef& dict) const {
    auto page = std::make_unique<ExceptionPage>(dict);
    if (!accepts(page.get())) return nullptr;
    return page;
}

}  // namespace ard
