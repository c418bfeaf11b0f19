// Inserts ordered by startPage; inserts with the same startPage keep their arrival order
// unless moved by promote and demote.
#pragma once
#include "specialpages/Insert.h"
#include "specialpages/SpecialPageList.h"

namespace ard {

class InsertList : public SpecialPageList {
public:
    InsertList() = default;

    const Insert* pageAtIndex(long i) const override;
    // Each insert goes before the first held insert with a greater startPage.
    OSStatus add(Pages pages) override;
    using SpecialPageList::add;
    std::unique_ptr<SpecialPageList> clone() const override;

    // An insert can move one place earlier when one is before it whose startPage is not
    // 0, and one place later when one is after it whose startPage is not 0: an insert
    // before page 1 is never passed. The moves do nothing when not allowed.
    bool canPromote(const Insert* insert) const;
    void promote(const Insert* insert);
    bool canDemote(const Insert* insert) const;
    void demote(const Insert* insert);
    // The same for the insert at position i (none out of range), for callers that know
    // the position and would otherwise have the list searched for each insert.
    bool canPromoteAt(long i) const;
    void promoteAt(long i);
    bool canDemoteAt(long i) const;
    void demoteAt(long i);

protected:
    std::unique_ptr<SpecialPage> pageFromTicket(const DictionaryRef& dict) const override;
    bool accepts(const SpecialPage* page) const override;
    void place(std::unique_ptr<SpecialPage> page) override;
    void orderChanged() override;

private:
    // Whether the held inserts are in startPage order, so that add can search by halving;
    // moves may break the order (then add walks the list as its rule says).
    bool sorted_ = true;
};

}  // namespace ard
