/*
 * Pins down how page text such as "3, 7-9, 12-" becomes PageRange records of a first page and a
 * count. One table drives CreatePageRangesBySeparatingString through accepted and refused texts;
 * the tests after it cover what a failed call leaves in the output, null arguments, and the
 * separate check for page 0. The parser accepts 0 as a page, so code whose pages start at 1 has to
 * pass the result through CheckPagesStartAtOne.
 */
#include <gtest/gtest.h>

#include "specialpages/PageRanges.h"

namespace ard {
namespace {

struct ParseCase {
    const char* text;
    bool asRanges;
    OSStatus code;
    // An empty list with code 0 does not mean "no pages": the loop then expects the 99999 single
    // pages of "1-" instead of comparing lists.
    PageRanges expected;  // on success
};

std::ostream& operator<<(std::ostream& os, const PageRange& r) { return os << "{" << r.first << "," << r.count << "}"; }

TEST(PageRanges, Grammar) {
    // An open end runs to page 99999, so "98-" counts 99999 - 98 + 1 = 99902 pages. The text
    // "\xd9\xa3" "5" is split into two literals because 5 is a hex digit and would otherwise be
    // read as part of the escape.
    const ParseCase cases[] = {
        {"5", true, 0, {{5, 1}}},
        {"5-7", true, 0, {{5, 3}}},
        {"5-7", false, 0, {{5, 1}, {6, 1}, {7, 1}}},
        {"-3", true, 0, {{1, 3}}},
        {"98-", true, 0, {{98, 99902}}},
        {"1, 3", true, 0, {{1, 1}, {3, 1}}},
        {"1 3", true, 0, {{1, 1}, {3, 1}}},
        {"3, 7-9, 12-", true, 0, {{3, 1}, {7, 3}, {12, 99988}}},
        {",,4,,", true, 0, {{4, 1}}},
        {" 2 - 4 ", true, 0, {{2, 3}}},
        {"0", true, 0, {{0, 1}}},
        {"99999", true, 0, {{99999, 1}}},
        {"099999", true, 0, {{99999, 1}}},
        {"00000000000000000000007", true, 0, {{7, 1}}},
        {"4-4", false, 0, {{4, 1}}},
        {"2x", true, 0, {{2, 1}}},
        {"1\xd9\xa3", true, 0, {{13, 1}}},   // ARABIC-INDIC DIGIT THREE after an ASCII 1
        {"\xd9\xa3" "5", true, 0, {{5, 1}}}, // a non-ASCII first digit is ignored
        {"7-3", true, 1002, {}},
        {"100000", true, 1000, {}},
        {"1-123456789012345678901234567890", true, 1000, {}},
        {"5--7", true, 1001, {}},
        {"--5", true, 1001, {}},
        {"-", true, 1001, {}},
        {"-,5", true, 1001, {}},
        {"", true, 1001, {}},
        {", , ,", true, 1001, {}},
        {"abc", true, 1001, {}},
        {"1-", false, 0, {}},  // checked for its size below
        {"1-,1", false, 1000, {}},  // more single pages than the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"' << (c.asRanges ? " ranges" : " pages"));
        const std::string text = c.text;
        // Empty again for each case, so has_value() tells what this call did.
        std::optional<PageRanges> out;
        EXPECT_EQ(CreatePageRangesBySeparatingString(&text, c.asRanges, &out), c.code);
        if (c.code != noErr) {
            EXPECT_FALSE(out.has_value());
        } else if (!c.expected.empty()) {
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, c.expected);
        } else {
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(out->size(), 99999u);
            EXPECT_EQ(out->back(), (PageRange{99999, 1}));
        }
    }
}

TEST(PageRanges, FailureAfterRecordsLeavesOutputUntouched) {
    const std::string text = "1, 2, 9-3";
    std::optional<PageRanges> out = PageRanges{{42, 1}};
    EXPECT_EQ(CreatePageRangesBySeparatingString(&text, true, &out), kInvalidRangeOrderErr);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, (PageRanges{{42, 1}}));

    const std::string early = "9-3, 1";
    // Here the very first item fails, before a record exists, and the output is reset. After an
    // error a caller can't count on finding its old value.
    EXPECT_EQ(CreatePageRangesBySeparatingString(&early, true, &out), kInvalidRangeOrderErr);
    EXPECT_FALSE(out.has_value());
}

TEST(PageRanges, MissingArguments) {
    const std::string text = "1";
    std::optional<PageRanges> out;
    EXPECT_EQ(CreatePageRangesBySeparatingString(nullptr, true, &out), paramErr);
    EXPECT_EQ(CreatePageRangesBySeparatingString(&text, true, nullptr), paramErr);
}

TEST(PageRanges, ExceptionPagesStartAtOne) {
    EXPECT_EQ(CheckPagesStartAtOne({{0, 1}}), kInvalidPageNumbersErr);
    // The bad range stands second, so looking at the first range alone is not enough.
    EXPECT_EQ(CheckPagesStartAtOne({{3, 1}, {0, 5}}), kInvalidPageNumbersErr);
    EXPECT_EQ(CheckPagesStartAtOne({{1, 1}, {5, 5}}), noErr);
}

}  // namespace
}  // namespace ard
