// Any instant, any wall-clock count, any zone (a zone name or a POSIX rule string) and any
// ARD_NOW text: the conversions stay in range and keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/LocalTime.h"

namespace {

template <class T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T v{};
    const std::size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ard;
    const auto instant = Take<std::int64_t>(data, size);
    const auto wall = Take<std::int64_t>(data, size);
    const auto secondsOfDay = Take<std::int32_t>(data, size);
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t zoneLength = strnlen(text, size);
    const std::string zone(text, zoneLength);
    const std::string rest = zoneLength < size ? std::string(text + zoneLength + 1, size - zoneLength - 1) : "";
    // Zone names reach files under the zone folder only; rule strings are parsed by libc.
    if (zone.find("..") != std::string::npos || (!zone.empty() && zone[0] == '/')) return 0;
    ::setenv("TZ", zone.c_str(), 1);

    const WallClock tomorrow = StartOfTomorrow(instant);
    const WallClock next = NextLocalTimeOfDay(instant, secondsOfDay);
    if (!LocalFields(tomorrow) || !LocalFields(next)) std::abort();
    // Two days before the end of the range there is always a tomorrow to move to.
    static const WallClock kNearEnd = *WallClockOfFields(LocalDateTime{9999, 12, 29, 0, 0, 0});
    if (auto reading = WallClockOfInstant(instant)) {
        if (!LocalFields(*reading)) std::abort();
        // Far from the end of the range, the next time of day is never earlier than now.
        if (*reading < kNearEnd && next < *reading) std::abort();
        if (*reading < kNearEnd && tomorrow <= *reading) std::abort();
    }
    if (auto at = InstantOfLocalTime(wall, instant)) {
        if (*at < instant) std::abort();
    }
    if (auto fields = LocalFields(wall)) {
        if (WallClockOfFields(*fields) != wall) std::abort();
    }
    (void)ParseNowOverride(rest);
    return 0;
}
