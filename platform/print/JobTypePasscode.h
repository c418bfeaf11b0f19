// The road of the job's passcode. A secure-print job (job type 6) and a protected saved
// job (job type 3 with its "secure stored job" box ticked) are released at the printer
// with a passcode. The passcode travels only as "SecurePrintPassword" of the job-type
// dictionary "com.tarvo.print.JobType"; its presence there is what marks the job as
// protected, so it is written for those two cases alone and removed for every other job.
// The panel's record keeps the passcode while the job type changes, so ticking the box
// again or choosing secure print again brings it back.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace ard {

inline constexpr const char* kJobTypeDictionaryKey = "com.tarvo.print.JobType";
inline constexpr const char* kSecurePrintPasswordKey = "SecurePrintPassword";
inline constexpr int kSavedJobType = 3;
inline constexpr int kSecurePrintJobType = 6;
inline constexpr int kFaxJobType = 5;
// Passcode lengths in decimal digits: 1 to 12 for secure print, 1 to 20 for a saved job.
inline constexpr std::size_t kPasscodeMinDigits = 1;
inline constexpr std::size_t kSecurePasscodeMaxDigits = 12;
inline constexpr std::size_t kSavedJobPasscodeMaxDigits = 20;

// Whether a job of this type with this protected flag carries a passcode.
inline bool JobTypeTakesPasscode(long jobType, bool passcodePresent) {
    return jobType == kSecurePrintJobType || (jobType == kSavedJobType && passcodePresent);
}

// The most digits a passcode may have for a job type (secure print: 12, else 20).
inline std::size_t PasscodeMaxDigits(long jobType) {
    return jobType == kSecurePrintJobType ? kSecurePasscodeMaxDigits : kSavedJobPasscodeMaxDigits;
}

// True for 1 to maxDigits ASCII decimal digits: a passcode a person can key in at the
// printer's panel.
inline bool IsReleasablePasscode(std::string_view passcode, std::size_t maxDigits) {
    if (passcode.size() < kPasscodeMinDigits || passcode.size() > maxDigits) return false;
    for (char c : passcode)
        if (c < '0' || c > '9') return false;
    return true;
}

// Writes the passcode into the working copy of the job-type dictionary when the job takes
// one and the record holds a non-empty passcode; removes the entry otherwise.
inline void WriteJobTypePasscode(const DictionaryRef& jobTypeDict, long jobType, bool passcodePresent,
                                 const std::optional<std::string>& passcode) {
    if (!jobTypeDict) return;
    if (JobTypeTakesPasscode(jobType, passcodePresent) && passcode && !passcode->empty())
        jobTypeDict->set(kSecurePrintPasswordKey, *passcode);
    else
        jobTypeDict->remove(kSecurePrintPasswordKey);
}

// The passcode a written job-type dictionary sends to the printer: its non-empty
// "SecurePrintPassword" string for job type 6, or 3 (where the entry itself marks the
// job as protected); nothing for any other job.
inline std::optional<std::string> JobTypePasscodeInForce(const DictionaryRef& jobTypeDict) {
    if (!jobTypeDict) return std::nullopt;
    const auto jobType = jobTypeDict->getInt64("JobType");
    if (!jobType || (*jobType != kSecurePrintJobType && *jobType != kSavedJobType)) return std::nullopt;
    const std::string* passcode = jobTypeDict->getString(kSecurePrintPasswordKey);
    if (!passcode || passcode->empty()) return std::nullopt;
    return *passcode;
}

}  // namespace ard
