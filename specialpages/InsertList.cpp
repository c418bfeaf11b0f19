/*
 * Keeps inserts in startPage order as they arrive and lets one be moved a place at a time. A flag
 * tracks whether the order still holds: while it does, the place for a new insert is found by
 * binary search, and after a move breaks it, by walking the list.
 */
#include "specialpages/InsertList.h"

#include <algorithm>
#include <utility>

namespace ard {

// Every held page is an insert: add, exact copies and ticket reads take nothing else.
const Insert* InsertList::pageAtIndex(long i) const {
    return static_cast<const Insert*>(SpecialPageList::pageAtIndex(i));
}

bool InsertList::accepts(const SpecialPage* page) const { return dynamic_cast<const Insert*>(page) != nullptr; }

OSStatus InsertList::add(Pages pages) {
    // The whole batch is checked before the first clone is placed, so a refused batch adds
    // nothing.
    if (!acceptsAll(pages)) return paramErr;
    for (const SpecialPage* page : pages) place(page->clone());
    return noErr;
}

// With 2, 5, 9 held, a new 5 goes before the 9, after the equal one. The binary search is valid
// only on a sorted list.
void InsertList::place(std::unique_ptr<SpecialPage> page) {
    const std::int32_t start = page->startPage();
    auto greater = [start](const auto& held) { return held->startPage() > start; };
    auto later = sorted_ ? std::partition_point(pages_.begin(), pages_.end(), [&](const auto& h) { return !greater(h); })
                         : std::find_if(pages_.begin(), pages_.end(), greater);
    pages_.insert(later, std::move(page));
}

// Recomputes the flag from the pages themselves; equal neighbours count as sorted.
void InsertList::orderChanged() {
    sorted_ = std::is_sorted(pages_.begin(), pages_.end(),
                             [](const auto& a, const auto& b) { return a->startPage() < b->startPage(); });
}

std::unique_ptr<SpecialPageList> InsertList::clone() const {
    auto copy = std::make_unique<InsertList>();
    auto pages = heldPages();
    copy->add(Pages(pages));
    return copy;
}

bool InsertList::canPromote(const Insert* insert) const { return canPromoteAt(indexOfPage(insert)); }

void InsertList::promote(const Insert* insert) { promoteAt(indexOfPage(insert)); }

bool InsertList::canDemote(const Insert* insert) const { return canDemoteAt(indexOfPage(insert)); }

void InsertList::demote(const Insert* insert) { demoteAt(indexOfPage(insert)); }

bool InsertList::canPromoteAt(long i) const {
    return i > 0 && i < count() && pages_[static_cast<std::size_t>(i - 1)]->startPage() != 0;
}

void InsertList::promoteAt(long i) {
    if (!canPromoteAt(i)) return;
    auto at = static_cast<std::size_t>(i);
    // Swapping equal startPages keeps the order, so the flag stands. It must be compared before
    // the swap. Moving back does not set the flag again; orderChanged does.
    if (pages_[at - 1]->startPage() != pages_[at]->startPage()) sorted_ = false;
    std::swap(pages_[at - 1], pages_[at]);
}

bool InsertList::canDemoteAt(long i) const {
    return i >= 0 && i + 1 < count() && pages_[static_cast<std::size_t>(i + 1)]->startPage() != 0;
}

void InsertList::demoteAt(long i) {
    if (!canDemoteAt(i)) return;
    auto at = static_cast<std::size_t>(i);
    if (pages_[at]->startPage() != pages_[at + 1]->startPage()) sorted_ = false;
    std::swap(pages_[at], pages_[at + 1]);
}

std::unique_ptr<SpecialPage> InsertList::pageFromTicket(const DictionaryRef& dict) const {
    return std::make_unique<Insert>(dict);
}

}  // namespace ard
