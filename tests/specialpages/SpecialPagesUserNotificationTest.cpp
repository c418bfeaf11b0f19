/*
 * Checks which page-range error codes raise an alert and with what text, and how two number
 * helpers count digits and place a decimal point. The first alert test shows alerts through a
 * scripted UI driver; the second just builds one, from a small bundle it writes to the temporary
 * directory. The number tests run tables of values. The decimal one also depends on ICU's
 * process-wide default locale, so it sets that before the calls whose output it compares.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <filesystem>
#include <fstream>

#include "common/dialogs/NumberFormat.h"
#include "platform/ui/ScriptedDriver.h"
#include "specialpages/PageRanges.h"
#include "specialpages/SpecialPagesUserNotification.h"

namespace ard {
namespace {

// A failed open is reported with the loader's message but still returns null, because EXPECT does
// not stop the caller. The caller has to assert on the pointer before using it.
std::shared_ptr<Bundle> trellan() {
    std::string error;
    auto bundle = Bundle::open(ARD_BUNDLE_DIR "/Trellan.plugin", &error);
    EXPECT_NE(bundle, nullptr) << error;
    return bundle;
}

TEST(SpecialPagesUserNotification, CautionAlertPerCode) {
    struct Case {
        OSStatus code;
        const char* titleKey;
        const char* messageKey;
    };
    const Case cases[] = {
        {1000, "Page Number Limit Title", "Page Number Limit"},
        {1001, "Invalid Pages Title", "Invalid Page Ranges"},
        {1002, "Invalid Ranges Title", "Invalid Range Order"},
        {1003, "Invalid Page Numbers Title", "Invalid Page Numbers Message"},
    };
    auto bundle = trellan();
    ASSERT_NE(bundle, nullptr);
    ui::ScriptedDriver driver;
    driver.attach();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Alerts recorded for the previous code would break the check for exactly one alert below.
        driver.clearRecords();
        driver.answerAlert("OK");
        SpecialPagesUserNotification(c.code, bundle.get());
        EXPECT_FALSE(driver.failed()) << driver.failure();
        ASSERT_EQ(driver.alerts().size(), 1u);
        const auto& alert = driver.alerts()[0];
        EXPECT_EQ(alert.level, ui::AlertLevel::Caution);
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
        // Every key has an English text written for users.
        auto title = bundle->findLocalizedString(c.titleKey);
        auto message = bundle->findLocalizedString(c.messageKey);
        ASSERT_TRUE(title && message);
        EXPECT_EQ(alert.title, *title);
        // The text for 1000 is a format: the bundle holds %d, and the alert shows 5 in its place
        // with no percent sign left. The other texts are shown unchanged.
        if (c.code == 1000) {
            EXPECT_NE(message->find("%d"), std::string::npos);
            EXPECT_NE(alert.message.find("at most 5 digits"), std::string::npos) << alert.message;
            EXPECT_EQ(alert.message.find('%'), std::string::npos);
        } else {
            EXPECT_EQ(alert.message, *message);
        }
    }
    driver.clearRecords();
    // 999 and 1004 lie just outside the handled range, and 0 means no error. These codes, like a
    // known code without a bundle, must stay silent.
    for (OSStatus code : {0, -50, 999, 1004}) SpecialPagesUserNotification(code, bundle.get());
    SpecialPagesUserNotification(1001, nullptr);
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_FALSE(driver.failed()) << driver.failure();
    driver.detach();
}

TEST(SpecialPagesUserNotification, FormatTakesOnlyIntegerConversions) {
    // A bundle whose limit message uses other conversions than %d.
    const std::string dir = testing::TempDir() + "/Formats.plugin";
    std::filesystem::create_directories(dir + "/Contents/Resources/en.lproj");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before Bundle::open reads it.
    std::ofstream(dir + "/Contents/Info.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
        << R"(<key>CFBundleIdentifier</key><string>com.tarvo.test.formats</string></dict></plist>)";
    std::ofstream(dir + "/Contents/Resources/en.lproj/Localizable.strings")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
        << R"(<key>Page Number Limit</key><string>%1$d or %ld, 100%% not %s</string></dict></plist>)";
    auto bundle = Bundle::open(dir);
    ASSERT_NE(bundle, nullptr);
    auto alert = SpecialPagesAlert(kPageNumberLimitErr, bundle.get());
    ASSERT_TRUE(alert.has_value());
    // Both %1$d and %ld receive the digit limit 5, %% shrinks to one percent sign, and %s stays as
    // plain text.
    EXPECT_EQ(alert->message, "5 or 5, 100% not %s");
    // This bundle has no title entry, so the marker for a missing string appears instead.
    EXPECT_EQ(alert->title, "STRING NOT FOUND");
}

TEST(NumberFormat, CountDigits) {
    // The sign does not count, so -1000 has 4 digits, and zero has one. INT64_MIN has no positive
    // counterpart in 64 bits, so negating it first would overflow.
    const std::pair<std::int64_t, int> cases[] = {
        {0, 1}, {7, 1}, {9, 1}, {10, 2}, {99999, 5}, {100000, 6}, {-1000, 4}, {-9, 1},
        {INT64_MAX, 19}, {INT64_MIN, 19},
    };
    for (auto [n, digits] : cases) EXPECT_EQ(CountDigits(n), digits) << n;
}

TEST(NumberFormat, LocalizedDecimals) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    // The value is divided by ten to the power of decimals: 1234 with 2 gives 12.34. Small values
    // get leading zeros (5 with 2 gives 0.05) and trailing zeros stay (40 with 1 gives 4.0).
    const std::tuple<std::int64_t, int, const char*> cases[] = {
        {1234, 2, "12.34"}, {5, 2, "0.05"}, {-5, 1, "-0.5"}, {125, 1, "12.5"}, {40, 1, "4.0"}, {360, 0, "360"},
    };
    for (auto [value, decimals, text] : cases)
        EXPECT_EQ(CreateLocalizedCFStringFromNumberWithDecimals(value, decimals), text) << value << "/" << decimals;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    EXPECT_EQ(CreateLocalizedCFStringFromNumberWithDecimals(1234, 2), "12,34");
    EXPECT_EQ(CreateLocalizedCFStringFromNumberWithDecimals(1, -1), std::nullopt);
}

}  // namespace
}  // namespace ard
