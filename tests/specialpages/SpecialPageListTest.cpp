/*
 * Exercises the lists of inserts and exception pages, first as containers and then in their ticket
 * form. A list owns clones of what is added and lends them out by index, so pages are found by
 * address and not by value. Writing sorts the pages into an array under the list's key, or removes
 * the key for an empty list; reading replaces the list's contents, drops unusable entries and
 * resolves overlaps.
 */
#include <gtest/gtest.h>

#include "common/ticket/TicketAccess.h"
#include "platform/core/PropertyList.h"
#include "specialpages/Cover.h"
#include "specialpages/SpecialPageKeys.h"
#include "specialpages/SpecialPagesTicket.h"

namespace ard {
namespace {

// The setters accept a reversed pair, which lets the tests build pages such as 9-7 that the list
// itself must refuse.
ExceptionPage range(std::int32_t start, std::int32_t end) {
    ExceptionPage p;
    p.setStartPage(start);
    p.setEndPage(end);
    return p;
}

Insert insertAfter(std::int32_t page, std::int32_t quantity = 1) {
    Insert i;
    i.setStartPage(page);
    i.setQuantity(quantity);
    return i;
}

TEST(SpecialPageList, AddStoresClonesAndLendsByIndex) {
    ExceptionPageList list;
    ExceptionPage mine = range(2, 4);
    list.add(mine);
    ASSERT_EQ(list.count(), 1);
    EXPECT_NE(list.pageAtIndex(0), &mine);
    EXPECT_EQ(list.indexOfPage(&mine), -1);  // identity, not equality
    EXPECT_EQ(list.indexOfPage(list.pageAtIndex(0)), 0);
    EXPECT_EQ(list.pageAtIndex(-1), nullptr);
    EXPECT_EQ(list.pageAtIndex(1), nullptr);
    // Only the caller's page changes; the stored clone keeps its end page 4.
    mine.setEndPage(9);
    EXPECT_EQ(list.pageAtIndex(0)->endPage(), 4);
}

TEST(SpecialPageList, RemoveAndClear) {
    InsertList list;
    list.add(insertAfter(1));
    list.add(insertAfter(2));
    Insert stranger = insertAfter(1);
    // An insert with equal values is still a stranger, because remove goes by address like
    // indexOfPage.
    EXPECT_EQ(list.remove(&stranger), -1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.remove(list.pageAtIndex(0)), noErr);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.pageAtIndex(0)->startPage(), 2);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(SpecialPageList, UpdateReplacesOrRollsBack) {
    ExceptionPageList list;
    list.add(range(1, 3));
    list.add(range(5, 8));
    // Kept to show by address that the rollback restores the same object and not a fresh clone, so
    // pointers lent out earlier still hold after a refused update.
    const SpecialPage* first = list.pageAtIndex(0);

    // A refused replacement puts the very same page back where it was.
    ExceptionPage reversed = range(9, 7);
    const SpecialPage* bad[] = {&reversed};
    EXPECT_EQ(list.update(first, SpecialPageList::Pages(bad)), paramErr);
    EXPECT_EQ(list.pageAtIndex(0), first);
    EXPECT_EQ(list.count(), 2);

    // Replacing a page by itself and another range: add clones before the old page goes.
    ExceptionPage extra = range(10, 12);
    const SpecialPage* good[] = {list.pageAtIndex(1), &extra};
    // The replacements take the old page's position in order: 1-3 stays first, 5-8 comes next and
    // 10-12 follows it.
    EXPECT_EQ(list.update(list.pageAtIndex(1), SpecialPageList::Pages(good)), noErr);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.pageAtIndex(1)->startPage(), 5);
    EXPECT_EQ(list.pageAtIndex(2)->startPage(), 10);

    ExceptionPage stranger = range(1, 3);
    // The values equal those of the first entry, but the address is not in the list. The call
    // reports noErr and adds nothing, so success alone doesn't prove that a replacement took
    // place.
    EXPECT_EQ(list.update(&stranger, SpecialPageList::Pages(good)), noErr);
    EXPECT_EQ(list.count(), 3);
}

TEST(SpecialPageList, CloneIsIndependentAndOfTheSameClass) {
    InsertList inserts;
    inserts.add(insertAfter(3, 2));
    auto copy = inserts.clone();
    // clone() hands back a base class pointer, so the cast is what shows that the concrete class
    // survived.
    ASSERT_NE(dynamic_cast<InsertList*>(copy.get()), nullptr);
    ASSERT_EQ(copy->count(), 1);
    EXPECT_NE(copy->pageAtIndex(0), inserts.pageAtIndex(0));
    copy->clear();
    EXPECT_EQ(inserts.count(), 1);

    ExceptionPageList exceptions;
    exceptions.add(range(1, 2));
    exceptions.add(range(4, 9));
    auto exceptionCopy = exceptions.clone();
    ASSERT_NE(dynamic_cast<ExceptionPageList*>(exceptionCopy.get()), nullptr);
    // The clones have other addresses, so the contents are compared through their ticket form.
    EXPECT_EQ(Value(exceptionCopy->asTicket()), Value(exceptions.asTicket()));
}

TEST(SpecialPageList, PagesOfAnotherClassAreNotLent) {
    // The concrete lists hold only their own class: add refuses the others.
    InsertList inserts;
    // A refused add must leave no trace, hence the check for an empty list after both calls.
    EXPECT_EQ(inserts.add(range(1, 1)), paramErr);
    EXPECT_EQ(inserts.add(Cover()), paramErr);
    EXPECT_TRUE(inserts.empty());
}

TEST(SpecialPageList, TicketFormAndKeyRemoval) {
    auto ticket = print::Ticket::create();
    InsertList inserts;
    EXPECT_EQ(inserts.asTicket(), nullptr);
    // An entry is put there first so that writing the empty list has something to remove.
    ticket->setItem(kClientSpecialPages, kInsertListKey, Array::create());
    EXPECT_EQ(WriteSpecialPageList(*ticket, kInsertListKey, inserts), noErr);
    EXPECT_FALSE(ticket->contains(kInsertListKey));

    inserts.add(insertAfter(4, 2));
    // Added after the insert for page 4 but expected first in the array: the ticket form is
    // ordered by start page, whatever the order of adding.
    inserts.add(insertAfter(0, 1));
    EXPECT_EQ(WriteSpecialPageList(*ticket, kInsertListKey, inserts), noErr);
    auto record = ticket->itemRecord(kInsertListKey);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->client, "com.tarvo.print");
    ASSERT_TRUE(record->value.isArray());
    auto array = record->value.array();
    ASSERT_EQ(array->size(), 2u);
    EXPECT_EQ(array->at(0).dictionary()->getInt64("StartPage"), 0);
    EXPECT_EQ(array->at(1).dictionary()->getInt64("Quantity"), 2);
    // Same list, same bytes.
    EXPECT_EQ(plist::toXml(Value(inserts.asTicket())), plist::toXml(record->value));
}

TEST(SpecialPageList, ReadingBackSortsAndResolves) {
    auto ticket = print::Ticket::create();
    auto inserts = Array::create({Value(insertAfter(7).asTicket()), Value("junk"), Value(insertAfter(2).asTicket())});
    ticket->setItem(kClientSpecialPages, kInsertListKey, inserts);
    // 6-2 is dropped as reversed. 4-6 then cuts into the earlier 1-10 and splits it, which leaves
    // 1-3, 4-6 and 7-10.
    auto exceptions = Array::create({Value(range(1, 10).asTicket()), Value(range(6, 2).asTicket()),
                                     Value(range(4, 6).asTicket())});
    ticket->setItem(kClientSpecialPages, kExceptionListKey, exceptions);

    InsertList insertList;
    // This page must be gone after the read, because reading replaces the contents and doesn't
    // append to them.
    insertList.add(insertAfter(99));
    EXPECT_EQ(ReadSpecialPageList(*ticket, kInsertListKey, insertList), noErr);
    ASSERT_EQ(insertList.count(), 2);
    EXPECT_EQ(insertList.pageAtIndex(0)->startPage(), 2);
    EXPECT_EQ(insertList.pageAtIndex(1)->startPage(), 7);

    // The reversed entry is skipped; the others overlap and resolve in array order.
    ExceptionPageList exceptionList;
    EXPECT_EQ(ReadSpecialPageList(*ticket, kExceptionListKey, exceptionList), noErr);
    ASSERT_EQ(exceptionList.count(), 3);
    EXPECT_EQ(exceptionList.pageAtIndex(0)->endPage(), 3);
    EXPECT_EQ(exceptionList.pageAtIndex(1)->startPage(), 4);
    EXPECT_EQ(exceptionList.pageAtIndex(2)->startPage(), 7);

    // A value of the wrong type counts as no pages: the read succeeds and the three earlier ranges
    // are cleared.
    ticket->setItem(kClientSpecialPages, kExceptionListKey, Value("not an array"));
    EXPECT_EQ(ReadSpecialPageList(*ticket, kExceptionListKey, exceptionList), noErr);
    EXPECT_TRUE(exceptionList.empty());
}

}  // namespace
}  // namespace ard
