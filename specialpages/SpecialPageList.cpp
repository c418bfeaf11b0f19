/*
 * Holds special pages in order and does the work that is the same for each kind of list, leaving
 * the merge rule to the subclass through add, place, accepts and pageFromTicket. Callers name a
 * page by its address, which indexOfPage turns into a position before the page is erased, replaced
 * or moved. copyPagesExactly and movePage fix the order themselves and then call orderChanged;
 * update and addFromTicket leave placement to the subclass.
 */
#include "specialpages/SpecialPageList.h"

#include <algorithm>

namespace ard {

const SpecialPage* SpecialPageList::pageAtIndex(long i) const {
    if (i < 0 || i >= count()) return nullptr;
    return pages_[static_cast<std::size_t>(i)].get();
}

long SpecialPageList::indexOfPage(const SpecialPage* page) const {
    if (!page) return -1;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) return static_cast<long>(i);
    return -1;
}

bool SpecialPageList::acceptsAll(Pages pages) const {
    for (const SpecialPage* p : pages)
        if (!accepts(p)) return false;
    return true;
}

std::vector<const SpecialPage*> SpecialPageList::heldPages() const {
    std::vector<const SpecialPage*> pages;
    for (const auto& p : pages_) pages.push_back(p.get());
    return pages;
}

OSStatus SpecialPageList::remove(const SpecialPage* page) {
    long i = indexOfPage(page);
    if (i < 0) return -1;
    pages_.erase(pages_.begin() + i);
    return noErr;
}

OSStatus SpecialPageList::update(const SpecialPage* page, Pages pages) {
    long i = indexOfPage(page);
    if (i < 0) return noErr;
    // The old page stays alive until add has cloned what it was given (which may be it).
    std::unique_ptr<SpecialPage> old = std::move(pages_[static_cast<std::size_t>(i)]);
    pages_.erase(pages_.begin() + i);
    OSStatus err = add(pages);
    // The old index still fits because a failed add changes nothing: with A, B, C, updating B
    // erases index 1, and B goes back between A and C.
    if (err != noErr) pages_.insert(pages_.begin() + i, std::move(old));
    return err;
}

OSStatus SpecialPageList::copyPagesExactly(const SpecialPageList& other) {
    if (&other == this) return noErr;
    if (!acceptsAll(Pages(other.heldPages()))) return paramErr;
    std::vector<std::unique_ptr<SpecialPage>> copies;
    copies.reserve(other.pages_.size());
    for (const auto& p : other.pages_) copies.push_back(p->clone());
    // The clones are complete before the old pages are destroyed here.
    pages_ = std::move(copies);
    orderChanged();
    return noErr;
}

OSStatus SpecialPageList::movePage(const SpecialPage* page, long index) {
    long from = indexOfPage(page);
    if (from < 0) return -1;
    std::unique_ptr<SpecialPage> held = std::move(pages_[std::size_t(from)]);
    pages_.erase(pages_.begin() + from);
    // The page is already out, so count() is one lower: in a list of three, index 5 becomes 2,
    // which puts the page last.
    index = std::clamp(index, 0L, count());
    pages_.insert(pages_.begin() + index, std::move(held));
    orderChanged();
    return noErr;
}

ArrayRef SpecialPageList::asTicket() const {
    if (pages_.empty()) return nullptr;
    auto array = Array::create();
    for (const auto& page : pages_)
        if (auto dict = page->asTicket()) array->append(Value(std::move(dict)));
    return array;
}

OSStatus SpecialPageList::addFromTicket(const ArrayRef& array) {
    if (!array) return noErr;
    // Each record is merged as soon as it is read: merging it is what add does with its
    // clone, without the copy.
    for (const Value& item : *array)
        if (auto dict = item.dictionary())
            if (auto page = pageFromTicket(dict)) place(std::move(page));
    return noErr;
}

}  // namespace ard
