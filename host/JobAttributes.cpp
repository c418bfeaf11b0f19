/*
 * Derives from a print ticket what a job carries beside its PPD options: a title and a list of
 * attributes. Ticket items are read as optional values, so one that is absent or of another type
 * leaves its attribute out. The caller supplies the current time, which jobAttributes hands on to
 * holdUntil for a delayed job.
 */
#include "host/JobAttributes.h"

#include <ctime>

#include "platform/print/JobTypePasscode.h"

namespace ard::host {

namespace {

constexpr int kDelayedPrintJobType = 7;
constexpr Instant kHoldHorizon = 24 * 3600;  // CUPS reads "HH:MM" as the next such time

// Accounting systems (the "com.tarvo.Act.On" values) and the codes they send.
bool sendsUserID(std::int64_t system) { return system == 4 || system == 5 || system == 8; }
bool sendsAccountID(std::int64_t system) { return system == 4 || system == 6 || system == 8; }

std::string ppdChoice(const print::Ticket& t, const char* keyword) {
    const Value* v = t.ppdDict()->get(keyword);
    const std::string* s = v ? v->string() : nullptr;
    return s ? *s : std::string();
}

const std::string* ticketString(const print::Ticket& t, const char* key) {
    const Value* v = t.item(key);
    return v ? v->string() : nullptr;
}

}  // namespace

std::string jobTitle(const print::Ticket& settings, const std::string& document) {
    if (const Value* v = settings.item(kJobTypeDictionaryKey); v && v->dictionary()) {
        const DictionaryRef& jobType = v->dictionary();
        const auto type = jobType->getInt64("JobType");
        const Value* useJobName = jobType->get("UseJobName");
        const std::string* name = jobType->getString("SavedJobName");
        // Only an explicit false counts. When UseJobName is absent or not a Boolean, the title is
        // the document's file name.
        bool ownName = useJobName && useJobName->boolean() && !*useJobName->boolean();
        if (type && *type == kSavedJobType && ownName && name && !name->empty()) return *name;
    }
    return document.substr(document.find_last_of('/') + 1);
}

std::string holdUntil(WallClock release, Instant now) {
    // A wall-clock value that matches no instant holds the job and does not let it print at once.
    auto at = InstantOfLocalTime(release, now);
    if (!at) return "indefinite";
    if (*at <= now) return {};
    // Round up to the minute, so that the job is never released before the chosen time.
    Instant minute = (*at + 59) / 60 * 60;
    // The rounded minute is compared, not the chosen second. With now at 100 and a release at 190,
    // (190 + 59) / 60 * 60 gives 240, which is sent as "00:04"; a release at 180 is already a full
    // minute and stays 180.
    if (minute - now > kHoldHorizon) return "indefinite";
    std::time_t t = static_cast<std::time_t>(minute);
    std::tm utc {};
    gmtime_r(&t, &utc);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &utc);
    return text;
}

std::vector<JobAttribute> jobAttributes(const print::Ticket& settings, Instant now) {
    std::vector<JobAttribute> out;
    const Value* jobTypeValue = settings.item(kJobTypeDictionaryKey);
    const DictionaryRef jobType = jobTypeValue ? jobTypeValue->dictionary() : DictionaryRef();
    if (auto passcode = JobTypePasscodeInForce(jobType)) {
        out.push_back({"job-password", *passcode, true});
        out.push_back({"job-password-encryption", "none"});
    }
    if (jobType && jobType->getInt64("JobType") == kDelayedPrintJobType)
        if (auto release = jobType->getInt64("DelayedPrintTime"))
            if (std::string hold = holdUntil(*release, now); !hold.empty()) out.push_back({"job-hold-until", hold});

    const Value* system = settings.item("com.tarvo.Act.On");
    // Systems 4 and 8 can add both codes, 5 only the user ID and 6 only the account ID. An empty
    // code is not sent.
    if (auto on = system ? system->toInt64() : std::nullopt) {
        if (const std::string* uid = ticketString(settings, "com.tarvo.Act.UID"); uid && !uid->empty() && sendsUserID(*on))
            out.push_back({"job-accounting-user-id", *uid});
        if (const std::string* aid = ticketString(settings, "com.tarvo.Act.AID"); aid && !aid->empty() && sendsAccountID(*on))
            out.push_back({"job-account-id", *aid});
    }

    // ppdChoice gives an empty string for a keyword the ticket does not hold; that matches none of
    // the cases, and no "sides" is added.
    const std::string duplex = ppdChoice(settings, "Duplex");
    if (duplex == "None") out.push_back({"sides", "one-sided"});
    else if (duplex == "DuplexNoTumble") out.push_back({"sides", "two-sided-long-edge"});
    else if (duplex == "DuplexTumble") out.push_back({"sides", "two-sided-short-edge"});
    const std::string colour = ppdChoice(settings, "TRColorMode");
    // Monochrome is tested first and wins: TRColorMode "Color" together with TRVColor "BW" gives
    // "monochrome".
    if (colour == "Grayscale" || ppdChoice(settings, "TRVColor") == "BW") out.push_back({"print-color-mode", "monochrome"});
    else if (colour == "Color") out.push_back({"print-color-mode", "color"});
    return out;
}

}  // namespace ard::host
