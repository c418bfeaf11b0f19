// Before 10.5 the print dialog's OK is a hit on its default button; the panel checks the
// codes there and keeps the dialog open by handling the hit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/accounting/AccountingHost.h"

namespace ard::test {
namespace {

// The system version is read once per process, so it is set before anything asks.
const bool kOldHost = [] { return ::setenv("ARD_SYSTEM_VERSION", "10.4.11", 1) == 0; }();

using AccountingOnOldHost = AccountingHost;

TEST_F(AccountingOnOldHost, DefaultButtonHitIsCheckedOncePerPress) {
    ASSERT_TRUE(kOldHost);
    preset("com.tarvo.Act.On", 6);
    preset("com.tarvo.Act.Prm", 0);
    initializeAndOpen();
    driver.click(kPrintButton).answerAlert(text("OK Command"));
    play();
    EXPECT_FALSE(printed);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.alerts()[0].message, text("Default Codes Required Message", {1, 32}));

    // The print command alone is left to the dialog on these hosts.
    driver.clearRecords();
    driver.command(FourCC("ok  "));
    play();
    EXPECT_TRUE(printed);
    EXPECT_TRUE(driver.alerts().empty());

    driver.type(tpde(406), "A-1");
    EXPECT_TRUE(clickPrint());
}

}  // namespace
}  // namespace ard::test
