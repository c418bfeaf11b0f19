// The measurement system of the user's locale (ICU's default locale): which unit the
// paper size and tab shift fields start in.
#pragma once

namespace ard {

enum class MeasurementSystem { US, Metric, Other };

// ICU's measurement system for the default locale. "C" and "POSIX" count as U.S. (ICU
// reads them as en_US_POSIX); the U.K. system is Other.
MeasurementSystem CurrentMeasurementSystem();

// Inches for U.S., millimetres for every other system.
inline bool MeasuresInInches() { return CurrentMeasurementSystem() == MeasurementSystem::US; }

}  // namespace ard
