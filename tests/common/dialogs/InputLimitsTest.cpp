/*
 * Checks the limits put on text fields: how many characters and which ones may be entered, and
 * which input state a window is told about afterwards. The fixture adds an edit field and a window
 * handler that records the state events in order. The tests set limits, queue typing on the
 * driver, play it, and then compare the text, the beeps and the recorded states. The typing is
 * only carried out by play(), so limits must be in place before it.
 */
#include <string>
#include <vector>

#include "tests/platform/ui/ModelFixture.h"
#include "common/dialogs/InputLimits.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditText.h"

namespace ard::test {
namespace {

class InputLimitsTest : public ui::test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        field = static_cast<ui::EditText*>(add(ui::ControlKind::EditText, 20));
        window->show();
        // The dialog's view of the field: the input-state kinds in order.
        stateHandler = window->installHandler(
            {std::begin(kInputStateEvents), std::end(kInputStateEvents)}, [this](ui::Event& e) {
                // Stores the four-character event kind, with a question mark added when the event
                // names a control other than the edit field.
                states.push_back(FourCC(e.type.kind).str() + (e.control == field ? "" : "?"));
                return noErr;
            });
    }
    void play() { ASSERT_TRUE(driver.run()) << driver.failure(); }

    ui::EditText* field = nullptr;
    ui::EventHandlerRef stateHandler;
    std::vector<std::string> states;
};

// A field limited to 3 characters holding "12" takes one more character, or two when
// they replace the selection.
TEST_F(InputLimitsTest, MaximumCountsWhatTheSelectionReplaces) {
    ASSERT_EQ(LimitInputLengthAndCharacters(field, 0, 3, "0123456789"), noErr);
    struct Case {
        int selStart, selEnd;
        const char* typed;
        const char* text;
        int beeps;
    };
    // The length that counts is the old one less the selection plus the new text. At the end of
    // "12", typing "34" would make 4, so only the 3 goes in and one beep follows. Over the whole
    // selection "3456" is cut to "345" in the same way.
    const Case cases[] = {
        {2, 2, "3", "123", 0},
        {2, 2, "34", "123", 1},
        {0, 2, "34", "34", 0},
        {0, 2, "3456", "345", 1},
        {1, 2, "9x", "19", 1},  // a character outside the set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Text, selection and beep count are set afresh, since the field is shared by the cases.
        field->setText("12");
        field->setSelection(c.selStart, c.selEnd);
        driver.clearRecords();
        driver.type(id(20), c.typed);
        play();
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(driver.beeps(), c.beeps);
    }
}

TEST_F(InputLimitsTest, EveryAcceptedChangeReportsTheInputState) {
    // At least 4 characters, and a maximum of 0 means no upper limit.
    ASSERT_EQ(LimitInputLengthAndCharacters(field, 4, 0, std::nullopt), noErr);
    driver.type(id(20), "abcd\b\b\b\b\b");
    play();
    // The first three characters are too few and the fourth is enough. Three deletions then leave
    // 3, 2 and 1, the fourth empties the field, and the fifth reports empty again although nothing
    // was left to delete.
    EXPECT_EQ(states, (std::vector<std::string>{"ICfw", "ICfw", "ICfw", "ICso", "ICfw", "ICfw", "ICfw", "ICno",
                                                 "ICno"}));
}

TEST_F(InputLimitsTest, MissingMinimumCountsAsOneAndRefusedInputReportsNothing) {
    ASSERT_EQ(LimitInputLengthAndCharacters(field, 0, 2, std::nullopt), noErr);
    driver.type(id(20), "x").type(id(20), "yz").clear(id(20));
    play();
    // One character is already enough with a minimum of 0. The "y" fits and reports, the "z" is
    // over the maximum of 2 and only beeps, and clearing reports empty.
    EXPECT_EQ(states, (std::vector<std::string>{"ICso", "ICso", "ICno"}));
    EXPECT_EQ(driver.beeps(), 1);
}

TEST_F(InputLimitsTest, LimitsCanBeReplacedAndTheCharacterSetRemoved) {
    ASSERT_EQ(LimitInputLengthAndCharacters(field, 0, 0, "ab"), noErr);
    driver.type(id(20), "abc");
    play();
    EXPECT_EQ(field->text(), "ab");
    // A new call replaces the earlier limits; without a character set the refused "c" and an
    // accented letter go in.
    ASSERT_EQ(LimitInputLengthAndCharacters(field, 0, 0, std::nullopt), noErr);
    driver.type(id(20), "c\xC3\xA9");
    play();
    EXPECT_EQ(field->text(), "abc\xC3\xA9");
    EXPECT_EQ(driver.beeps(), 1);
    EXPECT_EQ(states.size(), 4u);  // one report per accepted change, from one handler
}

TEST_F(InputLimitsTest, ChoosingAComboItemReportsEnough) {
    auto* combo = static_cast<ui::ComboBox*>(add(ui::ControlKind::ComboBox, 21));
    combo->appendItem("Z");
    ASSERT_EQ(LimitInputLengthAndCharacters(combo, 5, 8, std::nullopt), noErr);
    driver.chooseComboItem(id(21), 0);
    play();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], "ICso?");  // the combo box is the control parameter
    // The chosen "Z" is shorter than the minimum of 5. Choosing an item reports enough all the
    // same, while the state computed from the text is too short.
    EXPECT_EQ(InputStateOfField(*combo), kInputStateTooShort);
}

TEST_F(InputLimitsTest, OnlyTextFieldsTakeLimits) {
    EXPECT_EQ(LimitInputLengthAndCharacters(nullptr, 1, 2, std::nullopt), paramErr);
    EXPECT_EQ(LimitInputLengthAndCharacters(add(ui::ControlKind::PushButton, 22), 1, 2, std::nullopt), paramErr);
}

// Works on a control without a window. With no limits set two characters are enough, and a minimum
// of 3 makes the same text too short.
TEST(InputStateOfField, FollowsTheMinimum) {
    auto control = ui::makeControl(ui::ControlKind::EditText);
    EXPECT_EQ(InputStateOfField(*control), kInputStateEmpty);
    control->setText("ab");
    EXPECT_EQ(InputStateOfField(*control), kInputStateSufficient);
    LimitInputLengthAndCharacters(control.get(), 3, 0, std::nullopt);
    EXPECT_EQ(InputStateOfField(*control), kInputStateTooShort);
}

}  // namespace
}  // namespace ard::test
