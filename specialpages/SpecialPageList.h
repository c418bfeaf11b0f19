// Ordered lists of special pages. A list owns its pages: add stores clones of what it is
// given, remove and clear destroy, pageAtIndex lends.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Status.h"
#include "platform/core/Value.h"
#include "specialpages/SpecialPage.h"

namespace ard {

class SpecialPageList {
public:
    using Pages = std::span<const SpecialPage* const>;

    virtual ~SpecialPageList() = default;
    // Lists move (an undo level changes hands); copies are made page by page.
    SpecialPageList(SpecialPageList&&) = default;
    SpecialPageList& operator=(SpecialPageList&&) = default;

    // The page at i, or null when i is out of range.
    virtual const SpecialPage* pageAtIndex(long i) const;
    // The position of that very object (identity, not equality), or -1.
    virtual long indexOfPage(const SpecialPage* page) const;
    // Merges clones of pages into the list by the list's rule. Returns 0, or -50 and
    // changes nothing when a page is missing or not of the list's record class.
    virtual OSStatus add(Pages pages) = 0;
    // A new list of the same class, built by add from this list's pages.
    virtual std::unique_ptr<SpecialPageList> clone() const = 0;

    OSStatus add(const SpecialPage& page) {
        const SpecialPage* one[] = {&page};
        return add(Pages(one));
    }
    long count() const { return static_cast<long>(pages_.size()); }
    bool empty() const { return pages_.empty(); }
    // Removes and destroys page; -1 and no change when it is not in the list.
    OSStatus remove(const SpecialPage* page);
    // Replaces page by pages: page is taken out, add(pages) runs, then page is destroyed.
    // When add fails, page goes back to its place and the error is returned. A page not
    // in the list makes update return 0 and do nothing.
    OSStatus update(const SpecialPage* page, Pages pages);
    void clear() {
        pages_.clear();
        orderChanged();
    }
    // Holds copies of other's pages in other's order, merging nothing (an undo copy keeps
    // moved inserts where they are). -50 and no change when a page is not of this list's
    // record class.
    OSStatus copyPagesExactly(const SpecialPageList& other);
    // Moves page to position index (clamped), keeping the order of the others; -1 when the
    // page is not in the list.
    OSStatus movePage(const SpecialPage* page, long index);
    // The dictionaries of the pages in list order, or null when the list is empty.
    ArrayRef asTicket() const;
    // Turns the dictionaries of a ticket array into records and merges them by add's rule,
    // in array order. Entries that are not dictionaries, or that make no valid record, are
    // skipped.
    OSStatus addFromTicket(const ArrayRef& array);

protected:
    SpecialPageList() = default;
    // A record the list accepts, read from a dictionary; null when it makes none.
    virtual std::unique_ptr<SpecialPage> pageFromTicket(const DictionaryRef& dict) const = 0;
    // Puts a record the list accepts where the list's rule says, taking it over: add
    // places clones, a ticket read places the records it made.
    virtual void place(std::unique_ptr<SpecialPage> page) = 0;
    // Called after the pages were put in an order that add did not choose.
    virtual void orderChanged() {}
    // True when page is of the list's record class and can be held.
    virtual bool accepts(const SpecialPage* page) const = 0;
    bool acceptsAll(Pages pages) const;
    // The held pages, borrowed, in list order.
    std::vector<const SpecialPage*> heldPages() const;

    std::vector<std::unique_ptr<SpecialPage>> pages_;
};

}  // namespace ard
