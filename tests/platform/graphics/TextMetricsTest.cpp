/*
 * Checks measureText by comparing its results with each other rather than with fixed pixel counts,
 * which would depend on the installed fonts.
 */
#include <gtest/gtest.h>

#include "platform/graphics/TextMetrics.h"

namespace ard::graphics {
namespace {

TEST(TextMetricsTest, LongerAndLargerTextMeasuresLarger) {
    auto shortText = measureText("Job Type:");
    auto longText = measureText("Job Type: Secure Print");
    auto big = measureText("Job Type:", 26);
    EXPECT_GT(shortText.width, 0);
    EXPECT_GT(shortText.height, 0);
    EXPECT_GT(longText.width, shortText.width);
    EXPECT_EQ(longText.height, shortText.height);
    // Size 26 must give more than one and a half times the default's width.
    EXPECT_GT(big.width, shortText.width * 3 / 2);
    EXPECT_EQ(measureText("Job Type:", kDefaultFontPixels).width, shortText.width);  // 0 means the default
}

TEST(TextMetricsTest, LinesAndWrapping) {
    auto one = measureText("Covers");
    auto two = measureText("Covers\nInserts");
    EXPECT_EQ(two.lines, 2);
    EXPECT_GT(two.height, one.height);
    // Size 0 selects the default, and 60 is the width to wrap at, which the widest resulting line
    // may not exceed.
    auto wrapped = measureText("Print a Confirmation Sheet", 0, false, 60);
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_LE(wrapped.width, 60);
    EXPECT_EQ(measureText("").width, 0);
    EXPECT_GT(measureText("\xFF\xFE broken").width, 0);  // invalid UTF-8 is still measured
}

}  // namespace
}  // namespace ard::graphics
