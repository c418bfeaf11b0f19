// The spin control in a locale whose decimal separator is a comma.
#include "SpinControlFixture.h"

namespace ard::test {
namespace {

[[maybe_unused]] const bool kGerman = SetDefaultLocale("de_DE");

TEST_F(SpinControlTest, GermanFieldTakesTheDecimalComma) {
    arrows->setProperty(kSpinCreator, kSpinDecimalsTag, std::int32_t(1));
    arrows->setProperty(kSpinCreator, kSpinPercentTag, true);
    create(25);
    EXPECT_EQ(field->text(), "2,5%");

    driver.clear(id(11)).type(id(11), "7,25").type(id(14), "x");
    play();
    EXPECT_EQ(driver.beeps(), 0);
    EXPECT_EQ(arrows->value(), 72);
    EXPECT_EQ(field->text(), "7,2%");

    driver.clearRecords();
    driver.clear(id(11)).type(id(11), "7.5");
    play();
    EXPECT_EQ(driver.beeps(), 1);  // "." is no decimal separator here
    EXPECT_EQ(field->text(), "75");
}

}  // namespace
}  // namespace ard::test
