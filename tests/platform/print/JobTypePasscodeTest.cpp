/*
 * Tests how a passcode is written into a job type dictionary, read back from it and checked for
 * being keyable. The writer runs over dictionaries that already hold an old passcode, so each row
 * shows either replacement or removal, and the reader must then agree with what is stored.
 */
#include "platform/print/JobTypePasscode.h"

#include <gtest/gtest.h>

namespace ard {
namespace {

// A null passcode leaves the key out, which differs from storing an empty string. MediaType is an
// unrelated entry that shows whether a write disturbs its neighbours.
DictionaryRef JobTypeDict(long jobType, const char* passcode) {
    auto dict = Dictionary::create();
    dict->set("JobType", Value::int32(static_cast<std::int32_t>(jobType)));
    dict->set("MediaType", Value::int32(1));
    if (passcode) dict->set(kSecurePrintPasswordKey, passcode);
    return dict;
}

// Only secure print and a protected saved job carry the passcode; every other job loses
// an entry a previous write left, and the read-back agrees with what was written.
TEST(JobTypePasscodeTest, WrittenOnlyWhereItIsInForce) {
    // For type 6 the passcodePresent flag makes no difference, while type 3 needs it: "98765" is
    // stored with true and dropped with false. An absent or empty passcode is not written.
    struct Case {
        long jobType;
        bool passcodePresent;
        std::optional<std::string> recordPasscode;
        bool written;
    } cases[] = {
        {6, false, "1234", true},  {6, true, "1234", true},   {6, false, std::nullopt, false},
        {6, false, "", false},     {3, true, "98765", true},  {3, false, "98765", false},
        {3, true, std::nullopt, false}, {1, true, "1234", false}, {7, true, "1234", false},
        {8, false, "1234", false}, {5, true, "1234", false},
    };
    for (const Case& c : cases) {
        auto dict = JobTypeDict(c.jobType, "stale");
        WriteJobTypePasscode(dict, c.jobType, c.passcodePresent, c.recordPasscode);
        const std::string* stored = dict->getString(kSecurePrintPasswordKey);
        // Asserting here ends the test before a null pointer could be dereferenced below.
        ASSERT_EQ(stored != nullptr, c.written) << c.jobType << " " << c.passcodePresent;
        if (c.written) {
            EXPECT_EQ(*stored, *c.recordPasscode);
        }
        EXPECT_EQ(JobTypePasscodeInForce(dict), c.written ? c.recordPasscode : std::nullopt) << c.jobType;
        EXPECT_TRUE(dict->contains("MediaType"));
    }
    WriteJobTypePasscode(nullptr, 6, false, std::string("1"));  // no dictionary: nothing to do
}

TEST(JobTypePasscodeTest, InForceReadsOnlyPasscodeJobs) {
    EXPECT_EQ(JobTypePasscodeInForce(JobTypeDict(6, "42")), "42");
    EXPECT_EQ(JobTypePasscodeInForce(JobTypeDict(3, "42")), "42");
    EXPECT_FALSE(JobTypePasscodeInForce(JobTypeDict(1, "42")));
    EXPECT_FALSE(JobTypePasscodeInForce(JobTypeDict(6, "")));
    EXPECT_FALSE(JobTypePasscodeInForce(nullptr));
    auto noType = JobTypeDict(6, "42");
    noType->remove("JobType");
    EXPECT_FALSE(JobTypePasscodeInForce(noType));
    // The key exists but holds the number 42 instead of a string, which must count as no passcode.
    auto wrongType = JobTypeDict(6, nullptr);
    wrongType->set(kSecurePrintPasswordKey, Value::int32(42));
    EXPECT_FALSE(JobTypePasscodeInForce(wrongType));
}

TEST(JobTypePasscodeTest, ReleasablePasscodes) {
    // The limit is inclusive: 12 digits pass at 12 and 13 fail. The 20-digit row exceeds a signed
    // 64-bit integer, so the check cannot rely on converting to one.
    struct Case {
        const char* passcode;
        std::size_t maxDigits;
        bool ok;
    } cases[] = {
        {"0", 12, true},
        {"123456789012", 12, true},
        {"1234567890123", 12, false},
        {"12345678901234567890", 20, true},
        {"123456789012345678901", 20, false},
        {"", 12, false},
        {"12a4", 12, false},
        {"12 4", 20, false},
        {"\xd9\xa1\xd9\xa2", 20, false},  // Arabic-Indic digits are not keyable at the printer
    };
    for (const Case& c : cases) EXPECT_EQ(IsReleasablePasscode(c.passcode, c.maxDigits), c.ok) << c.passcode;
    EXPECT_EQ(PasscodeMaxDigits(6), 12u);
    EXPECT_EQ(PasscodeMaxDigits(3), 20u);
}

}  // namespace
}  // namespace ard
