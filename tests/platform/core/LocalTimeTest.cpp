// Wall-clock counts under real zone rules: the days clocks change are where a count of
// elapsed seconds and a clock reading part ways.
#include "platform/core/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace ard {
namespace {

// Holds the process in one time zone for the length of a scope. TZ belongs to the whole process,
// so without the restore in the destructor a zone would leak into later tests. tzset follows each
// change to make the C library take up the new rules.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // outlive that call. The flag tells a TZ that was unset from one that was set but empty.
        if (const char* old = std::getenv("TZ")) saved_ = old, hadZone_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (hadZone_) ::setenv("TZ", saved_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string saved_;
    bool hadZone_ = false;
};

// A wall-clock count from its fields, in seconds since 1904-01-01 00:00. Bad fields fail the test
// but do not stop it; the -1 returned then is a count that LocalFields refuses.
WallClock W(int y, int mo, int d, int h, int mi, int s = 0) {
    auto v = WallClockOfFields({y, mo, d, h, mi, s});
    EXPECT_TRUE(v.has_value()) << y << "-" << mo << "-" << d;
    return v.value_or(-1);
}

// The instant for an ISO text, in seconds since 1970. Callers here give the offset or Z in the
// text, so the result does not hang on the zone in force.
Instant I(const char* iso) {
    auto v = ParseNowOverride(iso);
    EXPECT_TRUE(v.has_value()) << iso;
    return v.value_or(0);
}

TEST(LocalTimeTest, FieldsRoundTripAndRange) {
    EXPECT_EQ(W(1904, 1, 1, 0, 0), 0);
    // One day and one second: 86400 + 1.
    EXPECT_EQ(W(1904, 1, 2, 0, 0, 1), 86401);
    // 1970-01-01 is 24107 days after 1904-01-01.
    EXPECT_EQ(W(1970, 1, 1, 0, 0), 2082844800);
    // Both ends of the range and the last second of a leap day have to come back unchanged.
    for (WallClock v : {WallClock{0}, W(2024, 2, 29, 23, 59, 59), W(9999, 12, 31, 23, 59, 59)}) {
        auto f = LocalFields(v);
        ASSERT_TRUE(f);
        EXPECT_EQ(WallClockOfFields(*f), v);
    }
    EXPECT_EQ(*LocalFields(W(2024, 2, 29, 13, 5, 7)), (LocalDateTime{2024, 2, 29, 13, 5, 7}));
    for (WallClock bad : {WallClock{-1}, W(9999, 12, 31, 23, 59, 59) + 1, std::numeric_limits<WallClock>::min(),
                          std::numeric_limits<WallClock>::max()})
        EXPECT_FALSE(LocalFields(bad)) << bad;
    // Each of these breaks the range in one way: no 29 February in 2023, a year on either side of
    // 1904 to 9999, hour 24, month 13, minute 60.
    for (LocalDateTime bad : {LocalDateTime{2023, 2, 29, 0, 0, 0}, LocalDateTime{1903, 12, 31, 0, 0, 0},
                              LocalDateTime{10000, 1, 1, 0, 0, 0}, LocalDateTime{2024, 1, 1, 24, 0, 0},
                              LocalDateTime{2024, 13, 1, 0, 0, 0}, LocalDateTime{2024, 1, 1, 0, 60, 0}})
        EXPECT_FALSE(WallClockOfFields(bad));
}

TEST(LocalTimeTest, NowOverrideForms) {
    // The zone gives the texts without an offset a fixed meaning. 01:00 in New York is still EST
    // that day, so 06:00 UTC, one hour before the 07:00 UTC of 1710054000: hence 1710050400.
    ZoneGuard zone("America/New_York");
    struct Case {
        const char* text;
        std::optional<Instant> expected;
    } cases[] = {
        {"@0", 0},
        {"@-86400", -86400},
        {"@1710054000", 1710054000},
        {"2024-03-10T07:00:00Z", 1710054000},
        {"2024-03-10T02:00:00-05:00", 1710054000},
        {"2024-03-10T02:00-0500", 1710054000},
        {"2024-03-10t17:30:00+10:30", 1710054000},
        {"2024-03-10 01:00:00", 1710050400},  // local reading, EST
        {"2024-03-10T03:00:00", 1710054000},  // the first local moment after the skip
        {"", std::nullopt},
        {"@", std::nullopt},
        {"@12x", std::nullopt},
        {"@99999999999999999999", std::nullopt},
        {"tomorrow", std::nullopt},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2024-03-10T25:00:00Z", std::nullopt},
        {"2024-03-10T07:00:00Y", std::nullopt},
        {"2024-03-10T07:00:00+", std::nullopt},
        {"2024-03-10T07:00:00Z ", std::nullopt},
        {"1903-12-31T23:59:59", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNowOverride(c.text), c.expected) << c.text;
}

TEST(LocalTimeTest, MalformedNowOverrideWarnsOnceAndUsesSystemClock) {
    ::setenv("ARD_NOW", "soon", 1);
    // Both calls of LocalNow fall inside the capture, so a warning on each call would show as two
    // lines below.
    testing::internal::CaptureStderr();
    const Instant before = std::time(nullptr);
    const Instant a = LocalNow();
    const Instant b = LocalNow();
    const std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("ARD_NOW");
    EXPECT_GE(a, before);
    // A few seconds of slack, as the system clock runs on between the two readings.
    EXPECT_LE(b - before, 5);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("ARD_NOW"), std::string::npos);

    ::setenv("ARD_NOW", "@1000", 1);
    EXPECT_EQ(LocalNow(), 1000);
    ::unsetenv("ARD_NOW");
}

// The delayed-print rule: today when the reading is not earlier than now, else tomorrow.
TEST(LocalTimeTest, NextTimeOfDayInUtc) {
    ZoneGuard zone("UTC");
    const Instant now = I("2024-06-01T09:00:00Z");
    EXPECT_EQ(NextLocalTimeOfDay(now, 8 * 3600), W(2024, 6, 2, 8, 0));
    EXPECT_EQ(NextLocalTimeOfDay(now, 10 * 3600), W(2024, 6, 1, 10, 0));
    // A reading equal to now still counts as today; one second later, in the next check, it has
    // become tomorrow's.
    EXPECT_EQ(NextLocalTimeOfDay(now, 9 * 3600), W(2024, 6, 1, 9, 0));
    EXPECT_EQ(NextLocalTimeOfDay(now + 1, 9 * 3600), W(2024, 6, 2, 9, 0));
    EXPECT_EQ(StartOfTomorrow(now), W(2024, 6, 2, 0, 0));
    EXPECT_EQ(StartOfTomorrow(I("2024-12-31T23:59:59Z")), W(2025, 1, 1, 0, 0));
    // From 09:00 to 08:00 the next day is 23 hours in a zone without clock changes.
    EXPECT_EQ(InstantOfLocalTime(W(2024, 6, 2, 8, 0), 0), now + 23 * 3600);
}

// One chosen time of day on or near a clock change. The reading and the wait are given separately
// because a gap or a repeated hour makes them disagree.
struct ZoneDayCase {
    const char* zone;
    const char* now;                // ISO instant
    int secondsOfDay;               // chosen time
    LocalDateTime expectedReading;  // NextLocalTimeOfDay
    std::int64_t expectedWait;      // seconds from now to the instant of that reading
};

class ZoneDayTest : public testing::TestWithParam<ZoneDayCase> {};

// Goes the way a delay is worked out: first the clock reading, then the instant at which the clock
// shows it, not earlier than now. Turning that instant back must give the same reading, which also
// shows that a reading inside a gap has been moved to one that exists.
TEST_P(ZoneDayTest, NextTimeOfDayIsAClockReading) {
    const ZoneDayCase& c = GetParam();
    ZoneGuard zone(c.zone);
    const Instant now = I(c.now);
    const WallClock next = NextLocalTimeOfDay(now, c.secondsOfDay);
    EXPECT_EQ(LocalFields(next), c.expectedReading);
    auto at = InstantOfLocalTime(next, now);
    // Stops here when there is no instant, since the next lines dereference it.
    ASSERT_TRUE(at);
    EXPECT_EQ(*at - now, c.expectedWait);
    EXPECT_EQ(WallClockOfInstant(*at), next);
}

// In the last row the clock goes from 09:00 to 08:00, 23 hours by its readings, but half an hour
// of them is skipped: 82800 - 1800 = 81000 seconds. The 02:15 row falls inside that same gap and
// moves on by its length to 02:45, which is 75 minutes after 01:00.
INSTANTIATE_TEST_SUITE_P(
    ClockChanges, ZoneDayTest,
    testing::Values(
        // New York springs forward 02:00 -> 03:00 on 2024-03-10: from 09:00 to 08:00 the next
        // day is 22 hours, and 02:30 does not exist that day (moved on by the gap).
        ZoneDayCase{"America/New_York", "2024-03-09T09:00:00-05:00", 8 * 3600, {2024, 3, 10, 8, 0, 0}, 22 * 3600},
        ZoneDayCase{"America/New_York", "2024-03-10T01:00:00-05:00", 2 * 3600 + 1800, {2024, 3, 10, 3, 30, 0},
                    3600 + 1800},
        // ...and falls back 02:00 -> 01:00 on 2024-11-03: 24 hours from 09:00 to 08:00.
        ZoneDayCase{"America/New_York", "2024-11-02T09:00:00-04:00", 8 * 3600, {2024, 11, 3, 8, 0, 0}, 24 * 3600},
        // In the repeated hour (now 01:10 the second time), 01:30 is 20 minutes away.
        ZoneDayCase{"America/New_York", "2024-11-03T01:10:00-05:00", 3600 + 1800, {2024, 11, 3, 1, 30, 0}, 20 * 60},
        // Havana skips midnight to 01:00 on 2024-03-10.
        ZoneDayCase{"America/Havana", "2024-03-09T23:30:00-05:00", 0, {2024, 3, 10, 1, 0, 0}, 30 * 60},
        // Lord Howe moves on half an hour, 02:00 -> 02:30, on 2024-10-06.
        ZoneDayCase{"Australia/Lord_Howe", "2024-10-06T01:00:00+10:30", 2 * 3600 + 15 * 60, {2024, 10, 6, 2, 45, 0},
                    3600 + 15 * 60},
        ZoneDayCase{"Australia/Lord_Howe", "2024-10-05T09:00:00+10:30", 8 * 3600, {2024, 10, 6, 8, 0, 0},
                    23 * 3600 - 1800}));

TEST(LocalTimeTest, StartOfTomorrowIsTheDaysFirstMoment) {
    {
        ZoneGuard zone("America/Havana");
        // Midnight does not exist in Havana on the 10th, so that day starts at 01:00. The 11th
        // starts at midnight again.
        EXPECT_EQ(StartOfTomorrow(I("2024-03-09T12:00:00-05:00")), W(2024, 3, 10, 1, 0));
        EXPECT_EQ(StartOfTomorrow(I("2024-03-10T12:00:00-04:00")), W(2024, 3, 11, 0, 0));
    }
    {
        ZoneGuard zone("America/New_York");
        // Just before midnight and just after: the local date decides, not UTC's.
        EXPECT_EQ(StartOfTomorrow(I("2024-11-02T23:59:59-04:00")), W(2024, 11, 3, 0, 0));
        EXPECT_EQ(StartOfTomorrow(I("2024-11-03T00:00:00-04:00")), W(2024, 11, 4, 0, 0));
        // This is 24 hours after the day's first moment, yet the local date is still the 3rd,
        // because the day has 25 hours. In UTC it is already 04:00 on the 4th.
        EXPECT_EQ(StartOfTomorrow(I("2024-11-03T23:00:00-05:00")), W(2024, 11, 4, 0, 0));
    }
}

TEST(LocalTimeTest, RepeatedReadingHasTwoInstants) {
    ZoneGuard zone("America/New_York");
    const WallClock oneThirty = W(2024, 11, 3, 1, 30);
    // The offset in the text picks the first or the second 01:30; the EST one comes 3600 seconds
    // later.
    const Instant edt = I("2024-11-03T01:30:00-04:00");
    const Instant est = I("2024-11-03T01:30:00-05:00");
    // The second argument is the earliest instant wanted. With no real lower limit the first of
    // the two is chosen, and it is still chosen when the limit equals it.
    EXPECT_EQ(InstantOfLocalTime(oneThirty, std::numeric_limits<Instant>::min()), edt);
    EXPECT_EQ(InstantOfLocalTime(oneThirty, edt), edt);
    EXPECT_EQ(InstantOfLocalTime(oneThirty, edt + 1), est);
    // Both passed: the time has come.
    EXPECT_EQ(InstantOfLocalTime(oneThirty, est + 60), est + 60);
    // A count before 1904 is no clock reading, so there is no instant for it.
    EXPECT_FALSE(InstantOfLocalTime(-1, 0));
}

TEST(LocalTimeTest, OutOfRangeNowStaysInRange) {
    ZoneGuard zone("UTC");
    // The third value lies before 1904, which is -2082844800 in instants. The two functions that
    // look ahead must still give a usable reading for such a now, while the plain conversion below
    // gives none.
    for (Instant now : {std::numeric_limits<Instant>::min(), std::numeric_limits<Instant>::max(), Instant{-5000000000}}) {
        EXPECT_TRUE(LocalFields(StartOfTomorrow(now))) << now;
        EXPECT_TRUE(LocalFields(NextLocalTimeOfDay(now, 3600))) << now;
        EXPECT_FALSE(WallClockOfInstant(now)) << now;
    }
}

}  // namespace
}  // namespace ard
