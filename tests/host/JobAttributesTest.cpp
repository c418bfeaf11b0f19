// The IPP attributes a ticket implies, and the lp line that shows them.
#include "host/JobAttributes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "host/JobOutput.h"
#include "platform/core/Value.h"

using namespace ard;
using namespace ard::host;

namespace {

// Builds small tickets in memory and checks what jobAttributes, holdUntil, jobTitle and
// lpCommandLine derive from them. The table tests make a new ticket for each row, so no row sees
// another's settings. Results are looked up by attribute name, with "<absent>" for a missing one,
// so a table can expect absence just like a value.
constexpr const char* kClient = "test";

// TZ belongs to the whole process and tzset makes the C library read it again; nothing puts the
// old zone back when the object goes.
struct ZoneUTC {
    ZoneUTC() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// A null passcode leaves the key out, while "" stores an empty one, so both cases can be tested.
print::TicketRef ticketWithJobType(std::int64_t type, const char* passcode) {
    auto t = print::Ticket::create();
    auto dict = Dictionary::create();
    dict->set("JobType", Value::int32(static_cast<std::int32_t>(type)));
    if (passcode) dict->set("SecurePrintPassword", passcode);
    print::PMTicketSetCFDictionary(*t, kClient, "com.tarvo.print.JobType", dict);
    return t;
}

std::string attribute(const std::vector<JobAttribute>& list, const std::string& name) {
    for (const auto& a : list)
        if (a.name == name) return a.value;
    return "<absent>";
}

}  // namespace

TEST(JobAttributes, PasscodeOnlyForSecureAndProtectedJobs) {
    struct Case {
        std::int64_t type;
        const char* passcode;
        // Types 6 and 3 pass the code on and type 1 does not, even with one stored; an empty code
        // counts as none.
        const char* expected;
    } cases[] = {{6, "1234", "1234"}, {3, "98765", "98765"}, {1, "1234", "<absent>"}, {6, "", "<absent>"}, {6, nullptr, "<absent>"}};
    for (const auto& c : cases) {
        auto attrs = jobAttributes(*ticketWithJobType(c.type, c.passcode), 0);
        EXPECT_EQ(attribute(attrs, "job-password"), c.expected) << c.type;
        bool secret = false;
        for (const auto& a : attrs) secret = secret || (a.name == "job-password" && a.secret);
        // The secret mark must come with the password itself, since a caller can only mask what is
        // marked.
        EXPECT_EQ(secret, std::string(c.expected) != "<absent>");
        EXPECT_EQ(attribute(attrs, "job-password-encryption"), std::string(c.expected) == "<absent>" ? "<absent>" : "none");
    }
    // The lp line never shows it.
    bool masked = false;
    std::string line = lpCommandLine("Desk", *ticketWithJobType(6, "424242"), "doc.pdf", &masked);
    EXPECT_EQ(line.find("424242"), std::string::npos) << line;
    // An ellipsis replaces the value, and the quotes enclose the name as well.
    EXPECT_NE(line.find("'job-password=\u2026'"), std::string::npos) << line;
    EXPECT_TRUE(masked);
}

TEST(JobAttributes, HoldUntilTheReleaseTimeInUtc) {
    ZoneUTC utc;
    const Instant now = 1798099200;  // 2026-12-24 08:00:00 UTC
    auto wall = [&](Instant at) { return *WallClockOfInstant(at); };
    EXPECT_EQ(holdUntil(wall(now + 3600), now), "09:00");
    EXPECT_EQ(holdUntil(wall(now + 3600 + 20), now), "09:01") << "rounded up, never released early";
    // The result carries no date: 23 hours after 08:00 is 07:00 tomorrow, still unambiguous. 25
    // hours would read 09:00, the same as one hour ahead, hence "indefinite".
    EXPECT_EQ(holdUntil(wall(now + 23 * 3600), now), "07:00");
    EXPECT_EQ(holdUntil(wall(now + 25 * 3600), now), "indefinite");
    // A time already past gives an empty string, so nothing is held.
    EXPECT_EQ(holdUntil(wall(now - 60), now), "");

    auto t = ticketWithJobType(7, nullptr);
    const Value* v = t->item("com.tarvo.print.JobType");
    // Changes the dictionary inside the ticket, so jobAttributes sees the new time: 08:00 plus
    // 1800 seconds is 08:30.
    v->dictionary()->set("DelayedPrintTime", Value::int64(wall(now + 1800)));
    EXPECT_EQ(attribute(jobAttributes(*t, now), "job-hold-until"), "08:30");
    EXPECT_EQ(attribute(jobAttributes(*ticketWithJobType(7, nullptr), now), "job-hold-until"), "<absent>");
}

TEST(JobAttributes, AccountingCodesByTheirSystem) {
    struct Case {
        std::int32_t system;
        const char* user;
        const char* account;
    } cases[] = {{1, "<absent>", "<absent>"}, {4, "ann", "4711"}, {5, "ann", "<absent>"},
                 {6, "<absent>", "4711"},    {7, "<absent>", "<absent>"}, {8, "ann", "4711"}};
    for (const auto& c : cases) {
        auto t = print::Ticket::create();
        print::PMTicketSetSInt32(*t, kClient, "com.tarvo.Act.On", c.system);
        print::PMTicketSetCFString(*t, kClient, "com.tarvo.Act.UID", "ann");
        print::PMTicketSetCFString(*t, kClient, "com.tarvo.Act.AID", "4711");
        auto attrs = jobAttributes(*t, 0);
        EXPECT_EQ(attribute(attrs, "job-accounting-user-id"), c.user) << c.system;
        EXPECT_EQ(attribute(attrs, "job-account-id"), c.account) << c.system;
    }
}

TEST(JobAttributes, SidesColourAndTitleFromTheChoices) {
    struct Case {
        const char* keyword;
        const char* choice;
        const char* attribute;
        const char* value;
    } cases[] = {
        {"Duplex", "None", "sides", "one-sided"},
        {"Duplex", "DuplexNoTumble", "sides", "two-sided-long-edge"},
        {"Duplex", "DuplexTumble", "sides", "two-sided-short-edge"},
        {"Duplex", "Unknown", "sides", "<absent>"},
        {"TRColorMode", "Grayscale", "print-color-mode", "monochrome"},
        {"TRColorMode", "Color", "print-color-mode", "color"},
        {"TRVColor", "BW", "print-color-mode", "monochrome"},
    };
    for (const auto& c : cases) {
        auto t = print::Ticket::create();
        // An unrecognised choice such as "Unknown" must yield no attribute rather than a default.
        t->ppdDict()->set(c.keyword, c.choice);
        EXPECT_EQ(attribute(jobAttributes(*t, 0), c.attribute), c.value) << c.choice;
    }

    auto saved = ticketWithJobType(3, nullptr);
    // Keeps a handle to the ticket's own dictionary, so switching UseJobName below changes the
    // title of the same ticket.
    const DictionaryRef dict = saved->item("com.tarvo.print.JobType")->dictionary();
    dict->set("UseJobName", Value(false));
    dict->set("SavedJobName", "Quarterly Report");
    EXPECT_EQ(jobTitle(*saved, "/tmp/q4.pdf"), "Quarterly Report");
    // Only the title is quoted, as it contains spaces.
    EXPECT_EQ(lpCommandLine("Desk", *saved, "/tmp/q4.pdf"), "lp -d Desk -t 'Quarterly Report' /tmp/q4.pdf");
    dict->set("UseJobName", Value(true));
    // With UseJobName on, the saved name is ignored and the title is the path's last component.
    EXPECT_EQ(jobTitle(*saved, "/tmp/q4.pdf"), "q4.pdf");
}
