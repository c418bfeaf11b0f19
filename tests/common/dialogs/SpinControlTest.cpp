/*
 * Plays clicks, typing, timer ticks and slider moves against a spin control and checks that
 * arrows, field, slider and preview agree afterwards. The number lives in the arrows; field text
 * and slider position follow it, and text typed by the person is read back into it. Steps are
 * queued on the driver and take effect only in play(), after which value, text, beeps and redraws
 * are read. The fixture's create() clears the beeps and redraws it caused, so later counts cover
 * only the steps under test.
 */
#include "SpinControlFixture.h"

namespace ard::test {
namespace {

// Only the side effect matters: the initialiser runs before main, so the locale is in place before
// a test creates a control. It makes "." the decimal separator in the texts expected below.
[[maybe_unused]] const bool kEnglish = SetDefaultLocale("en_US");

constexpr std::int16_t kUp = ui::kControlUpButtonPart;
constexpr std::int16_t kDown = ui::kControlDownButtonPart;

TEST_F(SpinControlTest, CreationNeedsArrowsAndTheirField) {
    EXPECT_EQ(CreateSpinControl(nullptr), paramErr);
    arrows->removeProperty(kSpinCreator, kSpinEditTag);
    EXPECT_EQ(CreateSpinControl(arrows), ui::controlPropertyNotFoundErr);
    // The property exists again but names control 99, which the window does not have, so the error
    // changes from a missing property to an unknown control.
    arrows->setProperty(kSpinCreator, kSpinEditTag, std::int32_t(99));
    EXPECT_EQ(CreateSpinControl(arrows), errUnknownControl);
    arrows->setProperty(kSpinCreator, kSpinEditTag, std::int32_t(11));
    EXPECT_EQ(CreateSpinControl(arrows), noErr);
    // Creation writes the arrows' ID, 10, onto the field and the slider, the reverse of the links
    // the fixture set on the arrows.
    EXPECT_EQ(*field->property<std::int32_t>(kSpinCreator, kSpinArrowsTag), 10);
    EXPECT_EQ(*slider->property<std::int32_t>(kSpinCreator, kSpinArrowsTag), 10);
}

TEST_F(SpinControlTest, SettingAValueShowsItEverywhereAndRefusesOneOutsideTheRange) {
    create(500);
    EXPECT_EQ(SetSpinControlValue(arrows, 42, false), noErr);
    EXPECT_EQ(field->text(), "42");
    EXPECT_EQ(slider->value(), 42);
    EXPECT_EQ(previewDraws, 1);
    EXPECT_TRUE(SpinControlIsInputValid(arrows));

    // 1000 is one above the maximum. The call is refused with a beep rather than clamped, unlike
    // typed input, which clamps.
    EXPECT_EQ(SetSpinControlValue(arrows, 1000, false), paramErr);
    EXPECT_EQ(driver.beeps(), 1);
    EXPECT_EQ(field->text(), "42");  // untouched
    EXPECT_EQ(slider->value(), 42);
    EXPECT_EQ(SetSpinControlValue(nullptr, 1, false), paramErr);
}

// Decimals and suffixes in the English locale.
TEST_F(SpinControlTest, TextShowsDecimalsAndSuffix) {
    // The value is the whole number held by the arrows; decimals only says where the separator
    // goes. With 2 decimals, 5 stands for 5/100 and shows as "0.05", with the leading zeros filled
    // in.
    struct Case {
        int decimals;
        FourCC suffix;
        std::int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {1, FourCC(), 25, "2.5"},
        {1, kSpinPercentTag, 25, "2.5%"},
        {0, kSpinAngleTag, 45, "45\xCB\x9A"},
        {2, FourCC(), 5, "0.05"},
        {0, kSpinPercentTag, 100, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        arrows->setProperty(kSpinCreator, kSpinDecimalsTag, std::int32_t(c.decimals));
        // The cases share one set of arrows, so a suffix left from the case before would show up
        // in this one.
        arrows->removeProperty(kSpinCreator, kSpinPercentTag);
        arrows->removeProperty(kSpinCreator, kSpinAngleTag);
        if (c.suffix) arrows->setProperty(kSpinCreator, c.suffix, true);
        create(c.value);
        EXPECT_EQ(field->text(), c.text);
    }
}

TEST_F(SpinControlTest, ArrowAtItsBoundBeepsAndKeepsTheValue) {
    create(999);
    driver.click(ui::test::ModelTest::id(10), kUp);
    play();
    EXPECT_EQ(arrows->value(), 999);
    EXPECT_EQ(field->text(), "999");
    EXPECT_EQ(driver.beeps(), 1);

    SetSpinControlValue(arrows, 1, false);
    // Drops the beep of the upper bound, so that the count of 1 below belongs to the lower bound
    // alone.
    driver.clearRecords();
    driver.click(id(10), kDown);
    play();
    EXPECT_EQ(arrows->value(), 1);
    EXPECT_EQ(driver.beeps(), 1);
}

TEST_F(SpinControlTest, ArrowStepsByTheIncrementButNeverPastTheBound) {
    arrows->setIncrement(5);
    create(990);
    driver.click(id(10), kUp);
    play();
    EXPECT_EQ(arrows->value(), 995);  // one step, not also the arrows' own step
    EXPECT_EQ(field->text(), "995");
    EXPECT_EQ(slider->value(), 995);
    EXPECT_EQ(previewDraws, 1);
    // From 995 a full step would give 1000, so the value stops at 999. There is no beep because
    // the value still moved; the beep is for a press that starts at the bound.
    driver.click(id(10), kUp);
    play();
    EXPECT_EQ(arrows->value(), 999);
    EXPECT_EQ(driver.beeps(), 0);
}

// The press repeats on every timer tick until it ends; the window sees the hit with the
// new value.
TEST_F(SpinControlTest, HeldArrowRepeatsEveryTickUntilReleased) {
    create(10);
    std::vector<std::int32_t> hits;
    // The handler only watches. Returning eventNotHandledErr leaves the hit to the other handlers.
    auto windowHandler = window->installHandler({ui::kEventControlHit}, [&](ui::Event& e) {
        if (e.control == arrows) hits.push_back(arrows->value());
        return eventNotHandledErr;
    });
    // The press takes 10 to 9 and the two ticks take it to 8 and 7. The click without a part is
    // the release, so the last tick must change nothing.
    driver.click(id(10), kDown).fireTimers().fireTimers().click(id(10), ui::kControlNoPart).fireTimers();
    play();
    EXPECT_EQ(arrows->value(), 7);
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(hits, (std::vector<std::int32_t>{9, 7}));  // the press, then the release
}

TEST_F(SpinControlTest, HeldArrowStopsAtTheBound) {
    create(997);
    // The press gives 998 and the first tick 999. The three ticks left over neither move the value
    // nor beep.
    driver.click(id(10), kUp).fireTimers().fireTimers().fireTimers().fireTimers();
    play();
    EXPECT_EQ(arrows->value(), 999);
    EXPECT_EQ(driver.beeps(), 0);
}

TEST_F(SpinControlTest, TypedValueOutsideTheRangeIsInvalidUntilAValidOneIsTyped) {
    create(5);
    driver.clear(id(11)).type(id(11), "1200");
    play();
    EXPECT_FALSE(SpinControlIsInputValid(arrows));
    // Validity is kept apart from the value: the arrows already hold 1200 clamped to 999 while the
    // input still counts as invalid.
    EXPECT_EQ(arrows->value(), 999);
    EXPECT_EQ(field->text(), "1200");  // kept while the person types

    driver.clear(id(11));
    play();
    EXPECT_FALSE(SpinControlIsInputValid(arrows));  // empty is no value either

    driver.type(id(11), "120");
    play();
    EXPECT_TRUE(SpinControlIsInputValid(arrows));
    EXPECT_EQ(arrows->value(), 120);
    EXPECT_EQ(slider->value(), 120);
    EXPECT_GE(previewDraws, 1);
}

TEST_F(SpinControlTest, TypingAcceptsDigitsSeparatorAndMinusOnly) {
    // A negative minimum puts "-12" inside the range.
    arrows->setMinimum(-50);
    create(5);
    struct Case {
        const char* typed;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"-12", "-12", 0},
        {"1a2", "12", 1},
        {"3\r", "3", 1},   // Return
        {"4\x03", "4", 1},  // Enter
        {"1,5", "15", 1},  // the English decimal separator is "."
        {"x", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.clear(id(11)).type(id(11), c.typed);
        // Clears the recorded beeps, not the steps queued just above, so that the count is for
        // this case alone.
        driver.clearRecords();
        play();
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(driver.beeps(), c.beeps);
    }
}

// Typed digits beyond the implied decimals are cut off; those within count, even where the
// binary form of the typed number lies just below them (0.29 x 100 = 28.999...). Two
// decimals are the custom paper size in inches.
TEST_F(SpinControlTest, TypedDecimalsAreTruncatedToTheImpliedDecimals) {
    create(10);
    struct Case {
        int decimals;
        const char* typed;
        std::int32_t value;
        bool valid;
    };
    // With one decimal "2.57" is 25.7 and is cut to 25, while "0.05" is cut to 0, which lies below
    // the minimum of 1 and is invalid. "9.9999" with two decimals is cut to 999; rounding would
    // give 1000 and leave the range.
    const Case cases[] = {{1, "2.5", 25, true},   {1, "2.57", 25, true},  {1, "12", 120, true},
                          {1, "1.2.3", 120, false}, {1, "-", 120, false},  {1, "0.05", 0, false},
                          {2, "0.29", 29, true},  {2, "8.29", 829, true}, {2, "5.57", 557, true},
                          {2, "1.15", 115, true}, {2, "2.575", 257, true}, {2, "9.9999", 999, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        arrows->setProperty(kSpinCreator, kSpinDecimalsTag, std::int32_t(c.decimals));
        arrows->setValue(120);
        driver.clear(id(11)).type(id(11), c.typed);
        play();
        EXPECT_EQ(SpinControlIsInputValid(arrows), c.valid);
        // For invalid input the value is not compared, so the number in those rows has no effect.
        if (c.valid) EXPECT_EQ(arrows->value(), c.value);
    }
}

// Without implied decimals a fraction makes the input invalid instead of being cut off.
TEST_F(SpinControlTest, IntegerFieldRefusesAFraction) {
    create(10);
    driver.clear(id(11)).type(id(11), "2.5");
    play();
    EXPECT_FALSE(SpinControlIsInputValid(arrows));
}

TEST_F(SpinControlTest, LeavingTheFieldRewritesItFromTheValue) {
    arrows->setProperty(kSpinCreator, kSpinPercentTag, true);
    create(5);
    // Typing into field 14 moves the focus out of field 11, and that triggers the rewrite: "0012"
    // is read as 12 and comes back with its suffix. In the second round 1200 is held as 999, so
    // "999%" replaces it.
    driver.clear(id(11)).type(id(11), "0012").type(id(14), "x");
    play();
    EXPECT_EQ(field->text(), "12%");
    EXPECT_TRUE(SpinControlIsInputValid(arrows));

    driver.clear(id(11)).type(id(11), "1200").type(id(14), "y");
    play();
    EXPECT_EQ(field->text(), "999%");
}

TEST_F(SpinControlTest, MovingTheSliderSetsTheValue) {
    create(5);
    driver.setValue(id(12), 640);
    play();
    EXPECT_EQ(arrows->value(), 640);
    EXPECT_EQ(field->text(), "640");
    EXPECT_EQ(previewDraws, 1);
}

TEST_F(SpinControlTest, DisposingRemovesTheBehaviour) {
    create(5);
    driver.click(id(10), kUp);
    play();
    ASSERT_EQ(arrows->value(), 6);
    EXPECT_EQ(DisposeSpinControl(arrows), noErr);
    // The earlier press was never released, so a repeat that survived disposal would step the
    // value on this tick. The typed "7" lands after the "6" already in the field, and the arrows
    // stay at 6 until their own step makes 7.
    driver.fireTimers().type(id(11), "7").click(id(10), kUp);
    play();
    EXPECT_EQ(field->text(), "67");     // no longer read
    EXPECT_EQ(arrows->value(), 7);      // the arrows' own step, once
    EXPECT_EQ(DisposeSpinControl(nullptr), paramErr);
}

}  // namespace
}  // namespace ard::test
