// What reaches standard error: secrets masked, control characters and stray bytes escaped.
#include <gtest/gtest.h>

#include "host/Secrets.h"
#include "platform/core/Value.h"

using namespace ard;
using namespace ard::host;

// Checks how secrets are recognised by key, gathered from nested values and masked in messages.
// collectSecrets fills a list of strings, the kind of list safeMessage takes to mask. Each masked
// occurrence becomes eight asterisks whatever its length. CANARY4242 contains 4242, and masking
// the shorter one first would leave CANARY in view. Control characters and invalid bytes are
// escaped, while valid text such as Grüße passes unchanged.
TEST(Secrets, MessagesAreScrubbedAndEscaped) {
    const std::vector<std::string> secrets{"CANARY4242", "4242", "12"};
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"found \"CANARY4242\"", "found \"********\""},
        {"CANARY4242CANARY4242 and 4242", "**************** and ********"},
        {"copies 12", "copies 12"},  // too short to scrub without masking ordinary numbers
        {"bell\a, escape\x1b[2J, line\nbreak, delete\x7f", "bell\\x07, escape\\x1B[2J, line\\nbreak, delete\\x7F"},
        {"stray \xff\xfe bytes, C1 \xc2\x9b", "stray \\xFF\\xFE bytes, C1 \\xC2\\x9B"},
        {"Grüße, 東京, back\\slash", "Grüße, 東京, back\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeMessage(c.message, secrets), c.shown) << c.message;
}

TEST(Secrets, SecretKeysAndTheirValuesAnywhereInAnItem) {
    for (const char* key : {"com.tarvo.Act.UP", "com.tarvo.Act.BP", "com.tarvo.print.JobPasscode", "SMBPassword"})
        EXPECT_TRUE(isSecretKey(key)) << key;
    for (const char* key : {"com.tarvo.Act.UID", "com.tarvo.Act.AID", "Passage"}) EXPECT_FALSE(isSecretKey(key)) << key;

    auto inner = Dictionary::create();
    inner->set("Passcode", Value("inner-secret"));
    inner->set("Name", Value("visible"));
    auto list = Array::create();
    list->append(Value("listed-secret"));
    std::vector<std::string> found;
    // The three calls add to the same list. Inside a dictionary each entry is judged by its own
    // key, so Passcode is collected and Name is not; an array under a secret key gives up its
    // elements.
    collectSecrets("com.tarvo.print.JobType", Value(inner), found);
    collectSecrets("com.tarvo.Act.UP", Value(list), found);
    collectSecrets("com.tarvo.Act.UID", Value("user"), found);
    EXPECT_EQ(found, (std::vector<std::string>{"inner-secret", "listed-secret"}));
}
