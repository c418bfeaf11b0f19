#include "platform/core/LocalTime.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace ard {
namespace {

using namespace std::chrono;

constexpr sys_days kEpoch1904 = sys_days{year{1904} / January / 1};
// Seconds from 1904-01-01 to 1970-01-01: a wall-clock count minus this is the reading as
// if it were UTC seconds since 1970.
constexpr std::int64_t kUnixBase = (sys_days{year{1970} / January / 1} - kEpoch1904).count() * kSecondsPerDay;
constexpr WallClock kMaxWallClock =
    (sys_days{year{9999} / December / 31} - kEpoch1904).count() * kSecondsPerDay + kSecondsPerDay - 1;

std::optional<WallClock> WallClockOfTm(const std::tm& tm) {
    LocalDateTime f{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                    std::min(tm.tm_sec, 59)};  // a leap second reads as the second before it
    return WallClockOfFields(f);
}

bool LocalTm(Instant instant, std::tm& out) {
    if (instant < std::numeric_limits<std::time_t>::min() || instant > std::numeric_limits<std::time_t>::max())
        return false;
    const std::time_t t = static_cast<std::time_t>(instant);
    return localtime_r(&t, &out) != nullptr;
}

std::optional<std::int64_t> OffsetAt(Instant instant) {
    std::tm tm{};
    if (!LocalTm(instant, tm)) return std::nullopt;
    return tm.tm_gmtoff;
}

std::optional<WallClock> Reading(Instant instant) {
    std::tm tm{};
    if (!LocalTm(instant, tm)) return std::nullopt;
    return WallClockOfTm(tm);
}

// Clamps an instant's reading into the valid range, so callers always get a count.
WallClock ReadingOrClamp(Instant now) {
    if (auto r = Reading(now)) return *r;
    return now < 0 ? 0 : kMaxWallClock;
}

// The reading the clock shows at the first instant of value (value itself unless value
// was skipped, then moved on by the gap). hint, an offset in force near value, makes the
// common case one conversion: when value read with it is a reading the clock shows, value
// exists and is its own answer.
WallClock Resolve(WallClock value, std::optional<std::int64_t> hint = std::nullopt) {
    value = std::clamp<WallClock>(value, 0, kMaxWallClock);
    if (hint && Reading(value - kUnixBase - *hint) == value) return value;
    auto t = InstantOfLocalTime(value, std::numeric_limits<Instant>::min());
    const auto reading = t ? Reading(*t) : std::nullopt;
    return reading && *reading >= value ? *reading : value;
}

struct Cursor {
    std::string_view s;
    bool ok = true;
    bool eat(char c) {
        if (!s.empty() && s.front() == c) {
            s.remove_prefix(1);
            return true;
        }
        return false;
    }
    int digits(std::size_t n) {
        if (s.size() < n) {
            ok = false;
            return 0;
        }
        int v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (s[i] < '0' || s[i] > '9') {
                ok = false;
                return 0;
            }
            v = v * 10 + (s[i] - '0');
        }
        s.remove_prefix(n);
        return v;
    }
};

}  // namespace

std::optional<LocalDateTime> LocalFields(WallClock value) {
    if (value < 0 || value > kMaxWallClock) return std::nullopt;
    const sys_days day = kEpoch1904 + days{value / kSecondsPerDay};
    const year_month_day ymd{day};
    const int sod = static_cast<int>(value % kSecondsPerDay);
    return LocalDateTime{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                         sod / 3600, sod / 60 % 60, sod % 60};
}

std::optional<WallClock> WallClockOfFields(const LocalDateTime& f) {
    if (f.year < 1904 || f.year > 9999) return std::nullopt;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59)
        return std::nullopt;
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31) return std::nullopt;
    const year_month_day ymd{year{f.year}, month{unsigned(f.month)}, day{unsigned(f.day)}};
    if (!ymd.ok()) return std::nullopt;
    const std::int64_t days = (sys_days{ymd} - kEpoch1904).count();
    return days * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
}

std::optional<WallClock> WallClockOfInstant(Instant instant) {
    tzset();
    return Reading(instant);
}

std::optional<Instant> InstantOfLocalTime(WallClock value, Instant notBefore) {
    if (value < 0 || value > kMaxWallClock) return std::nullopt;
    tzset();
    // The reading as UTC seconds; the true instant is that minus the zone offset in force.
    // Offsets never reach a day, so the offsets a day either side (and at the reading
    // itself, for zones that change more than once a day) include the right one.
    const std::int64_t asUtc = value - kUnixBase;
    std::optional<std::int64_t> offsets[3] = {OffsetAt(asUtc - kSecondsPerDay), OffsetAt(asUtc),
                                              OffsetAt(asUtc + kSecondsPerDay)};
    std::optional<Instant> first, second, skipEnd;
    for (const auto& offset : offsets) {
        if (!offset) continue;
        const Instant t = asUtc - *offset;
        const auto reading = Reading(t);
        if (reading == value) {
            if (!first || t < *first) second = first, first = t;
            else if (t != *first && (!second || t < *second)) second = t;
        } else if (reading && *reading > value && (!skipEnd || t < *skipEnd)) {
            skipEnd = t;
        }
    }
    if (first) {
        if (*first >= notBefore) return first;
        if (second && *second >= notBefore) return second;
        return notBefore;
    }
    // Skipped reading: counted with the offset before the skip it lands past the skip's
    // end by as much as it lay past its start.
    if (!skipEnd) return std::nullopt;
    return std::max(*skipEnd, notBefore);
}

WallClock StartOfTomorrow(Instant now) {
    tzset();
    const WallClock today = ReadingOrClamp(now) / kSecondsPerDay;
    return Resolve(std::min((today + 1) * kSecondsPerDay, kMaxWallClock / kSecondsPerDay * kSecondsPerDay));
}

WallClock NextLocalTimeOfDay(Instant now, int secondsOfDay) {
    tzset();
    secondsOfDay = std::clamp(secondsOfDay, 0, int(kSecondsPerDay - 1));
    std::tm tm{};
    const bool known = LocalTm(now, tm);
    const auto fields = known ? WallClockOfTm(tm) : std::nullopt;
    const WallClock reading = fields ? *fields : ReadingOrClamp(now);
    const std::optional<std::int64_t> hint = fields ? std::optional<std::int64_t>(tm.tm_gmtoff) : std::nullopt;
    const WallClock day = reading / kSecondsPerDay;
    WallClock next = Resolve(day * kSecondsPerDay + secondsOfDay, hint);
    if (next < reading) next = Resolve((day + 1) * kSecondsPerDay + secondsOfDay, hint);
    return next;
}

std::optional<Instant> ParseNowOverride(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '@') {
        Instant v = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data() + 1, end, v);
        if (ec != std::errc{} || ptr != end || text.size() == 1) return std::nullopt;
        tzset();
        if (!Reading(v)) return std::nullopt;
        return v;
    }
    Cursor c{text};
    LocalDateTime f;
    f.year = c.digits(4);
    c.ok = c.ok && c.eat('-');
    f.month = c.digits(2);
    c.ok = c.ok && c.eat('-');
    f.day = c.digits(2);
    c.ok = c.ok && (c.eat('T') || c.eat('t') || c.eat(' '));
    f.hour = c.digits(2);
    c.ok = c.ok && c.eat(':');
    f.minute = c.digits(2);
    if (c.ok && c.eat(':')) f.second = c.digits(2);
    if (!c.ok) return std::nullopt;
    const auto wall = WallClockOfFields(f);
    if (!wall) return std::nullopt;
    if (c.s.empty()) return InstantOfLocalTime(*wall, std::numeric_limits<Instant>::min());
    std::int64_t offset = 0;
    if (!(c.eat('Z') || c.eat('z'))) {
        const int sign = c.eat('+') ? 1 : c.eat('-') ? -1 : 0;
        if (sign == 0) return std::nullopt;
        const int hours = c.digits(2);
        c.eat(':');
        const int minutes = c.s.empty() ? 0 : c.digits(2);
        if (!c.ok || hours > 23 || minutes > 59) return std::nullopt;
        offset = sign * (hours * 3600 + minutes * 60);
    }
    if (!c.s.empty()) return std::nullopt;
    return *wall - kUnixBase - offset;
}

Instant LocalNow() {
    if (const char* env = std::getenv("ARD_NOW"); env && *env) {
        if (auto parsed = ParseNowOverride(env)) return *parsed;
        static std::string warned;
        if (warned != env) {
            warned = env;
            std::fprintf(stderr, "ARD_NOW \"%s\" is neither an ISO 8601 time nor @SECONDS; using the system clock\n", env);
        }
    }
    return static_cast<Instant>(std::time(nullptr));
}

}  // namespace ard
