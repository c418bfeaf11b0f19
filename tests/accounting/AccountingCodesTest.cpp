// The ticket form of the accounting codes: which texts the ticket takes as they are.
#include <gtest/gtest.h>

#include "accounting/AccountingCodes.h"

namespace ard::accounting {
namespace {

// Cases sit on both sides of the limits: 511 characters pass and 512 do not, space and ~ pass
// while tab (0x09) and 0x7F do not. Empty text is taken too, so an empty result string differs
// from no result.
TEST(AccountingCodes, OnlyPrintableAsciiUpToTheTicketLimitIsTakenUnchanged) {
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {"", true},
        {" !~AZaz09", true},
        {std::string(511, 'a'), true},
        {std::string(512, 'a'), false},
        {"a\tb", false},
        {"a\x7F", false},
        {"Zo\xC3\xAB", false},  // would need transliteration
        {"\xC2\xA0", false},    // no-break space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size() > 20 ? std::to_string(c.text.size()) + " characters" : c.text);
        auto ascii = AsciiCodeText(c.text);
        EXPECT_EQ(ascii.has_value(), c.taken);
        // The check comes first because reading an empty optional is undefined.
        if (ascii) EXPECT_EQ(*ascii, c.text);
    }
}

// The status is that of the last code read, not of the first failure. For kSystemAll, UP and AID
// are present but the billing codes are not, so the read ends in kPMKeyNotFound; for
// kSystemBillingOnly, BP alone gives noErr although BC is absent.
TEST(AccountingCodes, ReadStatusNamesTheLastAbsentCodeOfTheSystem) {
    const struct {
        std::int32_t system;
        std::vector<const char*> present;
        OSStatus status;
    } cases[] = {
        {kSystemUserOnly, {"com.tarvo.Act.UID", "com.tarvo.Act.UP"}, noErr},
        {kSystemUserOnly, {"com.tarvo.Act.UID"}, kPMKeyNotFound},
        {kSystemUserAndAccount, {"com.tarvo.Act.AID"}, noErr},  // the account read comes last
        {kSystemAll, {"com.tarvo.Act.UP", "com.tarvo.Act.AID"}, kPMKeyNotFound},
        {kSystemBillingOnly, {"com.tarvo.Act.BP"}, noErr},
        {kSystemNone, {}, noErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        // A new ticket per case keeps the codes of an earlier case from satisfying a later one.
        print::Ticket ticket;
        print::PMTicketSetSInt32(ticket, "x", kAccountingSystemKey, c.system);
        print::PMTicketSetSInt32(ticket, "x", kAccountingPromptKey, 0);
        for (const char* key : c.present) print::PMTicketSetCFString(ticket, "x", key, "code");
        AccountingSettings settings;
        EXPECT_EQ(ReadAccountingTicket(ticket, settings, std::string("console")), c.status);
        EXPECT_EQ(settings.system, c.system);
        EXPECT_FALSE(settings.prompt);
        // No mask item was put in, so both masks must read as on.
        EXPECT_TRUE(settings.maskUserID && settings.maskAccountID);
    }
}

}  // namespace
}  // namespace ard::accounting
