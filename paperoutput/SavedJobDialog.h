// The saved-job dialog: a job stored in a numbered folder (1 to 200) on the printer,
// under the document's name or one typed here, optionally protected by a passcode of 1
// to 20 digits. Job names and folder numbers are remembered in the input history;
// passcodes never are.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Status.h"

namespace ard {
class Bundle;

// The fields of the Paper/Output record the dialog reads and changes.
struct SavedJobFields {
    std::int32_t jobType = 3;
    bool useJobName = true;
    bool noLocation = true;
    bool passcodePresent = false;
    std::optional<std::string> savedJobName;
    std::optional<std::string> savedJobLocation;
    std::optional<std::string> securePasscode;
};

inline constexpr int kMailboxMin = 1;
inline constexpr int kMailboxMax = 200;

// Whether text is a folder number the printer has: 1 to 3 decimal digits, 1 to 200.
bool IsValidMailboxNumber(const std::string& text);

// Runs the dialog (interface file "SavedJob", window "withPasscode") over fields. On OK the
// fields take the dialog's values and both combo boxes commit their history; on Cancel
// nothing changes. With the protection box off an earlier passcode stays in the fields
// (the panel's write leaves it out of the ticket). Returns 0, paramErr without bundle, or
// the status of loading the window. accepted, when given, tells OK from Cancel.
OSStatus RunModalSavedJobDialog(const Bundle* bundle, SavedJobFields& fields, bool* accepted = nullptr);

}  // namespace ard
