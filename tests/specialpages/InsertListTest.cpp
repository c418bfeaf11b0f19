#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "specialpages/InsertList.h"

namespace ard {
namespace {

// Inserts after the given pages, tagged by quantity 1, 2, ... in arrival order.
void addInserts(InsertList& list, std::initializer_list<std::int32_t> pages) {
    std::int32_t tag = static_cast<std::int32_t>(list.count());
    for (auto page : pages) {
        Insert insert;
        insert.setStartPage(page);
        insert.setQuantity(++tag);
        list.add(insert);
    }
}

std::vector<std::int32_t> tagsOf(const InsertList& list) {
    std::vector<std::int32_t> tags;
    for (long i = 0; i < list.count(); ++i) tags.push_back(list.pageAtIndex(i)->quantity());
    return tags;
}

TEST(InsertList, OrderedByPageThenArrival) {
    InsertList list;
    addInserts(list, {5, 2, 5, 0, 2});
    EXPECT_EQ(tagsOf(list), (std::vector<std::int32_t>{4, 2, 5, 1, 3}));
}

TEST(InsertList, PromoteAndDemoteNeverPassAnInsertBeforePageOne) {
    InsertList list;
    addInserts(list, {0, 0, 3, 5});  // tags 1 2 3 4
    struct Case {
        long index;
        bool promote, demote;
    };
    const Case cases[] = {
        {0, false, false},  // nothing before it; the next one is before page 1
        {1, false, true},   // the one before it is before page 1
        {2, false, true},
        {3, true, false},   // nothing after it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto insert = list.pageAtIndex(c.index);
        EXPECT_EQ(list.canPromote(insert), c.promote);
        EXPECT_EQ(list.canDemote(insert), c.demote);
    }
    Insert stranger;
    EXPECT_FALSE(list.canPromote(&stranger));
    EXPECT_FALSE(list.canDemote(&stranger));
    EXPECT_FALSE(list.canPromote(nullptr));

    // Refused moves change nothing.
    list.promote(list.pageAtIndex(2));
    list.demote(list.pageAtIndex(0));
    list.demote(list.pageAtIndex(3));
    EXPECT_EQ(tagsOf(list), (std::vector<std::int32_t>{1, 2, 3, 4}));

    // Allowed moves swap with the neighbour, whatever the start pages.
    list.promote(list.pageAtIndex(3));
    EXPECT_EQ(tagsOf(list), (std::vector<std::int32_t>{1, 2, 4, 3}));
    list.demote(list.pageAtIndex(1));
    EXPECT_EQ(tagsOf(list), (std::vector<std::int32_t>{1, 4, 2, 3}));
}

// Random adds, moves, removals and exact copies: the list places every insert where the
// rule says (before the first held insert with a greater startPage, walking from the
// start), also once moves have broken the startPage order.
TEST(InsertList, PlacesAsTheRuleSaysWhateverMovesCameBefore) {
    std::mt19937 random(19);
    for (int round = 0; round < 200; ++round) {
        InsertList list;
        std::vector<std::pair<std::int32_t, std::int32_t>> model;  // startPage, quantity (a tag)
        for (int step = 0; step < 60; ++step) {
            const int what = int(random() % 10);
            if (what < 5 || model.empty()) {
                Insert insert;
                insert.setStartPage(std::int32_t(random() % 8));
                insert.setQuantity(step + 1);
                ASSERT_EQ(list.add(insert), noErr);
                auto at = std::find_if(model.begin(), model.end(), [&](auto& m) { return m.first > insert.startPage(); });
                model.insert(at, {insert.startPage(), insert.quantity()});
            } else {
                const long i = long(random() % model.size());
                const Insert* insert = list.pageAtIndex(i);
                if (what < 7 && list.canPromote(insert)) {
                    list.promote(insert);
                    std::swap(model[std::size_t(i) - 1], model[std::size_t(i)]);
                } else if (what < 9 && list.canDemote(insert)) {
                    list.demote(insert);
                    std::swap(model[std::size_t(i)], model[std::size_t(i) + 1]);
                } else if (what == 9) {
                    InsertList copy;
                    ASSERT_EQ(copy.copyPagesExactly(list), noErr);
                    list = std::move(copy);
                }
            }
            ASSERT_EQ(list.count(), long(model.size()));
            for (long i = 0; i < list.count(); ++i) {
                ASSERT_EQ(list.pageAtIndex(i)->startPage(), model[std::size_t(i)].first) << round << " " << step;
                ASSERT_EQ(list.pageAtIndex(i)->quantity(), model[std::size_t(i)].second) << round << " " << step;
            }
        }
    }
}

}  // namespace
}  // namespace ard
