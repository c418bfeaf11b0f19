// Numbers from the address book as fax recipients get them: dialled from the chosen region,
// or, with "Not Set", only their digits made ASCII.
#include <gtest/gtest.h>

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include "lanfax/FaxNumberNormalizer.h"

namespace ard::test {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

TEST(FaxNumberNormalizer, InternationalNumbersAreDialledFromTheChosenRegion) {
    struct Case {
        const char* number;
        const char* de;      // from Germany
        const char* us;      // from the United States
        const char* notSet;  // no region chosen
    } cases[] = {
        {"+49 30 1234567", "030 1234567", "011 49 30 1234567", "+49 30 1234567"},
        {"+49 (0)30 1234567", "030 1234567", "011 49 30 1234567", "+49 (0)30 1234567"},
        {"+49 30 1234567 ext. 89", "030 1234567", "011 49 30 1234567", "+49 30 1234567 ext. 89"},
        {"+49 12", "+49 12", "+49 12", "+49 12"},  // not a valid number: unchanged
        {"＋４９ ３０ １２３４５６７", "030 1234567", "011 49 30 1234567", "+49 30 1234567"},
        {"٠٣٠ ١٢٣٤٥٦٧", "030 1234567", "030 1234567", "030 1234567"},  // national: digits only
        {"9,5551234", "9,5551234", "9,5551234", "9,5551234"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeFaxNumber(c.number, "DE"), c.de) << c.number;
        EXPECT_EQ(NormalizeFaxNumber(c.number, "US"), c.us) << c.number;
        EXPECT_EQ(NormalizeFaxNumber(c.number, ""), c.notSet) << c.number;
    }
    EXPECT_EQ(NormalizeFaxNumber("+49 30 1234567", "XX"), "+49 30 1234567");  // unknown region
}

// Every region's example fixed-line number, written internationally and dialled from
// Germany and from the United States, still reaches that number.
TEST(FaxNumberNormalizer, EveryRegionsExampleNumberDialledFromDEAndUSParsesBack) {
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    int checked = 0;
    for (const auto& region : DialingFromRegions()) {
        PhoneNumber example;
        if (!util.GetExampleNumberForType(region, PhoneNumberUtil::FIXED_LINE, &example)) continue;
        std::string international;
        util.Format(example, PhoneNumberUtil::INTERNATIONAL, &international);
        for (const char* from : {"DE", "US"}) {
            const std::string dialled = NormalizeFaxNumber(international, from);
            PhoneNumber back;
            ASSERT_EQ(util.Parse(dialled, from, &back), PhoneNumberUtil::NO_PARSING_ERROR) << region << " from " << from << ": " << dialled;
            EXPECT_EQ(util.IsNumberMatch(back, example), PhoneNumberUtil::EXACT_MATCH)
                << region << " " << international << " from " << from << ": " << dialled;
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace ard::test
