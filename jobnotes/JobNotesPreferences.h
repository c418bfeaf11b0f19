// The three per-user Job Notes defaults ("com.tarvo.print.jobnotes.plist", numbers 1 on
// and 0 off) and the small dialog that edits them.
#pragma once
#include <cstdint>

#include "platform/core/Status.h"

namespace ard {
class Bundle;
}

namespace ard::jobnotes {

struct JobNotesPreferences {
    bool useDocumentNameAsJobName = true;
    bool useLoginNameAsSenderName = true;
    bool useLoginNameAsRecipientName = true;
    bool operator==(const JobNotesPreferences&) const = default;
};

inline constexpr const char* kUseDocumentNameKey = "useDocumentNameAsJobName";
inline constexpr const char* kUseLoginNameAsSenderKey = "useLoginNameAsSenderName";
inline constexpr const char* kUseLoginNameAsRecipientKey = "useLoginNameAsRecipientName";

// The file's values over the defaults: a missing file, or one that does not parse, gives
// all three on; a missing or wrong-typed key leaves its value (a number: on unless 0; a
// boolean as it is).
JobNotesPreferences ReadJobNotesPreferences();

// Stores the three values, keeping the file's other keys; false when the file cannot be
// written (the standard-error line of WriteUserPreferences).
bool WriteJobNotesPreferences(const JobNotesPreferences& preferences);

// Window "JobNotesPrefs" of the interface file "JobNotes": check boxes 'Tjnp' 9000-9002
// from the file. OK writes the file and copies the values to *preferences (result 1);
// when the file cannot be written an alert says so and the values still apply. Cancel:
// result 2, nothing changes. paramErr without bundle, preferences or result; the
// interface-file status when the window cannot be made (nothing changes).
OSStatus RunModalJobNotesPreferencesDialog(const Bundle* bundle, std::int32_t dialogMode, std::int32_t jobContext,
                                           JobNotesPreferences* preferences, std::int32_t* result);

}  // namespace ard::jobnotes
