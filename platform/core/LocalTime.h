// Local wall-clock times, as the job-type dictionary stores them.
//
// Terms:
//  - instant: seconds since 1970-01-01 00:00 UTC, a moment on the system clock;
//  - wall-clock count: what a clock on the wall reads, as days since 1904-01-01 × 86400
//    plus the seconds since local midnight ("DelayedPrintTime"). It carries no zone
//    offset, so calendar arithmetic on it is exact (one day is always 86400), while a
//    reading may name no instant (clocks skipped forward) or two (clocks set back).
//
// Zone rules come from the C library under TZ. The current instant can be replaced for
// tests by ARD_NOW: an ISO 8601 time "YYYY-MM-DDTHH:MM[:SS]" with "Z" or "±HH[:MM]"
// (without an offset it is a local reading), or "@SECONDS" since 1970.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace ard {

using Instant = std::int64_t;
using WallClock = std::int64_t;

inline constexpr std::int64_t kSecondsPerDay = 86400;

// Fields of a wall-clock count. Valid counts lie in 1904-01-01 .. 9999-12-31.
struct LocalDateTime {
    int year = 1904, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The current instant: ARD_NOW when set and well-formed, else the system clock. A
// malformed ARD_NOW writes one line to standard error (once per value) and is ignored.
Instant LocalNow();

// Parses an ARD_NOW value; nothing for a malformed one.
std::optional<Instant> ParseNowOverride(std::string_view text);

// The wall-clock count that the local clock shows at an instant; nothing outside the
// valid range.
std::optional<WallClock> WallClockOfInstant(Instant instant);

// Fields of a wall-clock count; nothing when it is outside 1904..9999.
std::optional<LocalDateTime> LocalFields(WallClock value);
// The wall-clock count of fields; nothing for fields no calendar date or time names.
std::optional<WallClock> WallClockOfFields(const LocalDateTime& fields);

// The first instant not before notBefore at which the local clock reads value. A reading
// the clock skipped stands for the moment the skip ended, moved on by what was left of
// it (02:30 in a skip from 02:00 to 03:00 is 03:30); when every instant of that reading
// lies before notBefore, notBefore. Nothing outside the valid range (or in a zone whose
// rules name no instant near the reading).
std::optional<Instant> InstantOfLocalTime(WallClock value, Instant notBefore);

// The first moment of the day after now's local date: its midnight, or when that day's
// midnight was skipped the moment the skip ended. An instant outside 1904..9999 counts as
// the range's first or last moment; results always lie in the range.
WallClock StartOfTomorrow(Instant now);

// The next time the local clock reads secondsOfDay (0..86399) counting from now: today
// when that reading is not earlier than now's reading (equal is not moved), else
// tomorrow. A skipped reading moves on by the gap. Compared on one reading of now.
WallClock NextLocalTimeOfDay(Instant now, int secondsOfDay);

}  // namespace ard
