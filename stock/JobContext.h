// Values shared by every record that describes a setting: the "not set" marker and the
// place a setting applies to.
#pragma once
#include <cstdint>
#include <limits>

namespace ard {

// A numeric setting that is not set: the printer default at job level, the job's own
// setting for a special page.
inline constexpr std::int32_t kValueNotSet = std::numeric_limits<std::int32_t>::min();

// Where a setting applies.
enum JobContext : std::int32_t {
    kJobContextJob = 0,
    kJobContextCover = 2,
    kJobContextInsert = 3,
    kJobContextException = 4,
};

}  // namespace ard
