// The secure-print setup dialog: the passcode a secure-print job is released with at the
// printer (1 to 12 digits, typed twice into masked fields; both left empty, a passcode is
// generated and shown once).
#pragma once
#include <optional>
#include <string>

#include "platform/core/Status.h"

namespace ard {
class Bundle;

// Runs the dialog (interface file "SecurePrint", window "SecurePrint") over passcode. On
// OK passcode holds the new passcode; on Cancel it is unchanged. A stored passcode the
// printer could not take (not 1 to 12 digits) is not shown. Returns 0, paramErr without
// bundle, or the status of loading the window. accepted, when given, tells OK from Cancel.
OSStatus RunModalSecurePrintSetup(const Bundle* bundle, std::optional<std::string>& passcode,
                                  bool* accepted = nullptr);

}  // namespace ard
