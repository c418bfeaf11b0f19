// The delayed-print setup dialog: the clock time a delayed job starts at. The job starts
// the next time the local clock shows that time: today when it is still ahead, else
// tomorrow, counted on the calendar so that a change of the clocks moves nothing.
#pragma once
#include <cstdint>

#include "platform/core/Status.h"

namespace ard {
class Bundle;

// Runs the dialog (interface file "DelayedPrint", window "DelayedPrint") over time, a
// "DelayedPrintTime" wall-clock count. The field shows time's clock reading (00:00:00 for
// a count outside 1904..9999). On OK time becomes the next such reading from now
// (LocalNow); on Cancel it is unchanged. Returns 0, paramErr without bundle, or the
// status of loading the window. accepted, when given, tells OK from Cancel.
OSStatus RunModalDelayedPrintSetup(const Bundle* bundle, std::int64_t& time, bool* accepted = nullptr);

}  // namespace ard
