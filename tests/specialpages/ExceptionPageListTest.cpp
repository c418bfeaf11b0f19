/*
 * Checks how a list of exception pages resolves overlapping ranges: the range added last wins, and
 * older ranges are cut back, split or dropped around it. Tests describe pages as small Range
 * values, which pagesOf turns into real pages, addAll passes on in a single call and rangesOf
 * reads back for comparison. The tag travels in the lightness property, so a leftover piece can be
 * traced to the page it was cut from.
 */
#include <gtest/gtest.h>

#include "specialpages/ExceptionPageList.h"
#include "specialpages/InsertList.h"

namespace ard {
namespace {

// A range and, as its lightness, a tag naming the page it came from.
struct Range {
    std::int32_t start, end, tag;
    // Compares the tag along with the bounds, so a result with the right page numbers but taken
    // from the wrong page still fails.
    friend bool operator==(const Range&, const Range&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Range& r) {
        return os << r.start << "-" << r.end << "#" << r.tag;
    }
};

std::vector<ExceptionPage> pagesOf(const std::vector<Range>& ranges) {
    std::vector<ExceptionPage> pages;
    for (const auto& r : ranges) {
        ExceptionPage p;
        p.setStartPage(r.start);
        p.setEndPage(r.end);
        p.setLightenDarken(r.tag);
        pages.push_back(p);
    }
    return pages;
}

// Passes the pages in one call, which matters for the cases about order and refusal within a call.
// The pointers lead into the caller's vector, so that vector must live until add() returns.
OSStatus addAll(SpecialPageList& list, const std::vector<ExceptionPage>& pages) {
    std::vector<const SpecialPage*> ptrs;
    for (const auto& p : pages) ptrs.push_back(&p);
    return list.add(SpecialPageList::Pages(ptrs));
}

std::vector<Range> rangesOf(const ExceptionPageList& list) {
    std::vector<Range> out;
    for (long i = 0; i < list.count(); ++i) {
        auto p = list.pageAtIndex(i);
        out.push_back({p->startPage(), p->endPage(), p->lightenDarken()});
    }
    return out;
}

struct MergeCase {
    const char* name;
    std::vector<Range> held, added, expected;
};

// Held ranges are tagged 1, 2, ...; added ones 11, 12, ...
TEST(ExceptionPageList, NewestRangeWins) {
    // In the first case 1-10 is held and 4-6 is added. The older range keeps 1-3 and 7-10, both
    // still tagged 1, with the new one between them. Ranges meet without sharing a page, so the
    // pieces end at 3 and start again at 7.
    const MergeCase cases[] = {
        {"split around", {{1, 10, 1}}, {{4, 6, 11}}, {{1, 3, 1}, {4, 6, 11}, {7, 10, 1}}},
        {"covers it", {{5, 8, 1}}, {{1, 10, 11}}, {{1, 10, 11}}},
        {"overlaps its start", {{5, 8, 1}}, {{3, 6, 11}}, {{3, 6, 11}, {7, 8, 1}}},
        {"same start, ends inside", {{5, 8, 1}}, {{5, 6, 11}}, {{5, 6, 11}, {7, 8, 1}}},
        {"same range replaces", {{5, 8, 1}}, {{5, 8, 11}}, {{5, 8, 11}}},
        {"same start, ends after", {{5, 8, 1}}, {{5, 10, 11}}, {{5, 10, 11}}},
        {"overlaps its end", {{1, 10, 1}}, {{8, 12, 11}}, {{1, 7, 1}, {8, 12, 11}}},
        {"ends at its end", {{1, 10, 1}}, {{8, 10, 11}}, {{1, 7, 1}, {8, 10, 11}}},
        {"fits the gap", {{1, 3, 1}, {7, 9, 2}}, {{4, 6, 11}}, {{1, 3, 1}, {4, 6, 11}, {7, 9, 2}}},
        {"appends", {{1, 3, 1}, {7, 9, 2}}, {{10, 12, 11}}, {{1, 3, 1}, {7, 9, 2}, {10, 12, 11}}},
        {"goes first", {{7, 9, 1}}, {{1, 2, 11}}, {{1, 2, 11}, {7, 9, 1}}},
        {"spans several", {{1, 3, 1}, {5, 6, 2}, {8, 10, 3}}, {{2, 9, 11}}, {{1, 1, 1}, {2, 9, 11}, {10, 10, 3}}},
        {"single page on single page", {{4, 4, 1}}, {{4, 4, 11}}, {{4, 4, 11}}},
        {"later wins in one call", {}, {{1, 10, 11}, {4, 6, 12}}, {{1, 3, 11}, {4, 6, 12}, {7, 10, 11}}},
        {"sorted in one call", {}, {{5, 8, 11}, {1, 3, 12}}, {{1, 3, 12}, {5, 8, 11}}},
        {"later covers earlier in one call", {{2, 2, 1}}, {{1, 5, 11}, {1, 9, 12}}, {{1, 9, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExceptionPageList list;
        // The pages are temporaries that are gone after this statement, so reading the list later
        // relies on it keeping its own copies.
        ASSERT_EQ(addAll(list, pagesOf(c.held)), noErr);
        EXPECT_EQ(addAll(list, pagesOf(c.added)), noErr);
        EXPECT_EQ(rangesOf(list), c.expected);
    }
}

TEST(ExceptionPageList, SplitRangeKeepsItsProperties) {
    ExceptionPage held;
    held.setStartPage(1);
    held.setEndPage(10);
    held.setPlex(2);
    held.stock().setCustomName("Blue");
    held.imageShift().option = kImageShiftOn;
    held.imageShift().X1 = 4;
    ExceptionPage added;
    added.setStartPage(4);
    added.setEndPage(6);
    ExceptionPageList list;
    list.add(held);
    list.add(added);
    ASSERT_EQ(list.count(), 3);
    // Looks at both outer pieces, 1-3 and 7-10, because a split has to carry the properties over
    // to the new piece as well as the shortened one.
    for (long i : {0L, 2L}) {
        auto p = list.pageAtIndex(i);
        EXPECT_EQ(p->plex(), 2);
        EXPECT_EQ(p->stock().customName(), "Blue");
        EXPECT_EQ(p->imageShift().X1, 4);
    }
    // The two pieces must be separate objects. If they shared one, they could not have different
    // bounds.
    EXPECT_NE(list.pageAtIndex(0), list.pageAtIndex(2));
    // The added page never had its plex set, and it must not pick up the value of the range it was
    // placed into.
    EXPECT_EQ(list.pageAtIndex(1)->plex(), kValueNotSet);
}

TEST(ExceptionPageList, RefusesWhatItCannotHold) {
    ExceptionPageList list;
    ASSERT_EQ(addAll(list, pagesOf({{1, 3, 1}})), noErr);
    // A reversed range names no pages; the whole call is refused.
    EXPECT_EQ(addAll(list, pagesOf({{4, 6, 11}, {9, 8, 12}})), paramErr);
    Insert insert;
    EXPECT_EQ(list.add(insert), paramErr);
    const SpecialPage* none[] = {nullptr};
    EXPECT_EQ(list.add(SpecialPageList::Pages(none)), paramErr);
    // The valid 4-6 from the refused call is missing too, so pages are not added one by one until
    // a bad one turns up. The foreign page type and the null pointer leave the list unchanged as
    // well.
    EXPECT_EQ(rangesOf(list), (std::vector<Range>{{1, 3, 1}}));
}

}  // namespace
}  // namespace ard
