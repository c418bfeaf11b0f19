/*
 * Types into text controls through the user input helpers and checks which events handlers get, in
 * what order, and what text is left. Typing goes one character at a time: a handler that returns
 * noErr without passing the event on keeps the character out, while eventNotHandledErr lets the
 * control insert it and announce the change in a second event. The fixture adds an edit field to
 * the base window. The helpers act on controls directly, with no queued script, and the attached
 * driver serves to count beeps.
 */
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditText.h"
#include "platform/ui/ScrollingTextView.h"
#include "platform/ui/UserInput.h"
#include "platform/core/Utf8.h"

namespace ard::ui::test {
namespace {

class TextInputTest : public ModelTest {
protected:
    void SetUp() override {
        // Must come first, because add() puts the field into the window that this call creates.
        ModelTest::SetUp();
        field = static_cast<EditText*>(add(ControlKind::EditText, 402, nullptr, Rect::fromSize(0, 0, 120, 20)));
    }
    // A limiter in the style of the panels: refuse what would exceed max characters.
    EventHandlerRef limitTo(std::size_t max) {
        // The limit is captured by value, since the handler runs long after this function has
        // returned. The caller keeps the returned reference for the length of its test.
        return field->installHandler({kEventTextInputUnicodeForKeyEvent}, [this, max](Event& e) {
            // The length the field would have after the insertion, in characters and not bytes.
            // With "12" and the caret at the end, typing "3" gives 2 + 1 - 0 = 3; with both
            // characters selected, typing "7" gives 2 + 1 - 2 = 1.
            std::size_t len = utf8Length(field->text()) + utf8Length(e.text) - std::size_t(e.selection.end - e.selection.start);
            // Characters below 0x20, such as backspace, pass whatever the length, so a full field
            // can still be edited down.
            if (utf8First(e.text) >= 0x20 && len > max) {
                Application::shared().beep();
                return noErr;  // refused: not inserted
            }
            return eventNotHandledErr;
        });
    }
    EditText* field = nullptr;
};

TEST_F(TextInputTest, RefusedInputIsDroppedAndAcceptedInputReplacesTheSelection) {
    auto limit = limitTo(3);
    struct Case {
        TextSelection selection;
        std::string typed;
        std::string expected;
        int beeps;
    };
    // With a limit of 3, the string "34" arrives as two events: "3" makes the length 3 and fits,
    // "4" would make it 4 and is dropped with one beep.
    const Case cases[] = {
        {{2, 2}, "3", "123", 0},     // one more fits
        {{2, 2}, "34", "123", 1},    // the second is refused
        {{0, 2}, "78", "78", 0},     // the selection makes room
        {{1, 1}, "9", "192", 0},     // inserted at the caret
        {{0, 2}, "\b", "", 0},       // backspace removes the selection
    };
    for (const auto& c : cases) {
        field->setText("12");
        field->setSelection(c.selection.start, c.selection.end);
        // Beeps add up in the driver's records, so they are cleared for each case to count from
        // zero.
        driver.clearRecords();
        typeText(*field, c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
        EXPECT_EQ(driver.beeps(), c.beeps) << c.typed;
    }
}

TEST_F(TextInputTest, HandlersSeeTheTypedCharacterAndTheSelectionAndCanActAfterInsertion) {
    field->setText("abc");
    field->setSelection(1, 3);
    std::vector<std::string> log;
    auto h = field->installHandler({kEventTextInputUnicodeForKeyEvent, kEventTextDidChange}, [&](Event& e) {
        if (e.type == kEventTextDidChange) {
            log.push_back("changed " + field->text());
            return noErr;
        }
        log.push_back("typed " + e.text + " sel " + std::to_string(e.selection.start) + "-" + std::to_string(e.selection.end));
        // The insertion and its change event both happen inside this call, which is why "changed"
        // is logged between "typed" and "after".
        e.callNext();  // let the field take it, then look at the result
        log.push_back("after " + field->text());
        return noErr;
    });
    typeText(*field, "Xé");
    // "X" replaces "bc" and leaves the caret at 2, so "é" arrives with the empty selection 2-2. It
    // is one event although it takes two bytes in UTF-8.
    EXPECT_EQ(log, (std::vector<std::string>{"typed X sel 1-3", "changed aX", "after aX", "typed é sel 2-2", "changed aXé",
                                             "after aXé"}));
    EXPECT_EQ(window->focus(), field);  // typing moved the focus there first
}

TEST_F(TextInputTest, BackspaceAtTheStartAndControlCharactersChangeNothing) {
    field->setText("ab");
    field->setSelection(0, 0);
    int changes = 0;
    auto h = field->installHandler({kEventTextDidChange}, [&](Event&) { ++changes; return noErr; });
    typeText(*field, "\b\r\t");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changes, 0);
    clearText(*field);
    EXPECT_EQ(field->text(), "");
    // Two characters went, but the clearing is announced as a single change.
    EXPECT_EQ(changes, 1);
}

TEST_F(TextInputTest, ReadOnlyViewsAndHiddenFieldsTakeNoTyping) {
    Control* summary = add(ControlKind::ScrollingTextView, 106);
    summary->setText("Paper: A4");
    typeText(*summary, "x");
    EXPECT_EQ(summary->text(), "Paper: A4");

    field->setVisible(false);
    // A hidden field reports an error to the caller, whereas for the read-only view above only the
    // unchanged text is checked.
    EXPECT_EQ(typeText(*field, "x"), errControlHiddenOrDisabled);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, ComboItemFillsTheFieldThenAnnouncesTheChoice) {
    auto* combo = static_cast<ComboBox*>(add(ControlKind::ComboBox, 500));
    combo->appendItem("Alpha");
    combo->appendItem("Beta");
    std::vector<std::string> log;
    auto h = combo->installHandler({kEventTextDidChange, kEventComboBoxListItemSelected}, [&](Event& e) {
        log.push_back((e.type == kEventTextDidChange ? "changed " : "chosen ") + combo->text());
        return noErr;
    });
    EXPECT_EQ(chooseComboItem(*combo, 1), noErr);
    // Items count from 0, so 1 is "Beta" and 2 is one past the end. The refused choice sends no
    // event, and the log holds only the two entries of the first.
    EXPECT_EQ(chooseComboItem(*combo, 2), paramErr);
    EXPECT_EQ(log, (std::vector<std::string>{"changed Beta", "chosen Beta"}));
}

// Clearing a search field is its cancel button: no typed deletion a handler could refuse,
// the cancel heard before the change, and nothing to hear when it was empty.
TEST_F(TextInputTest, ClearingASearchFieldIsItsCancelButton) {
    auto* search = add(ControlKind::SearchField, 600, nullptr, Rect::fromSize(0, 40, 120, 20));
    std::vector<std::string> log;
    auto h = search->installHandler({kEventTextInputUnicodeForKeyEvent, kEventTextDidChange, kEventSearchFieldCancelClicked},
                                    [&](Event& e) {
                                        if (e.type == kEventTextInputUnicodeForKeyEvent) {
                                            log.push_back("typed");
                                            // If clearText worked by typing backspaces, this would
                                            // stop it: "al" would stay and "typed" would appear in
                                            // the log.
                                            return e.text == "\b" ? noErr : eventNotHandledErr;  // refuses deleting
                                        }
                                        log.push_back((e.type == kEventTextDidChange ? "changed '" : "cancel '") + search->text() + "'");
                                        return noErr;
                                    });
    typeText(*search, "al");
    // Drops the entries that typing "al" produced, so that only the clearing is compared.
    log.clear();
    EXPECT_EQ(clearText(*search), noErr);
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(window->focus(), search);
    // The text is already empty when the cancel is heard; only the announcement of the change
    // comes after it.
    EXPECT_EQ(log, (std::vector<std::string>{"cancel ''", "changed ''"}));
    log.clear();
    // On an empty field the click still succeeds and is still heard, but no change follows.
    EXPECT_EQ(cancelSearch(*search), noErr);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel ''"}));
    EXPECT_EQ(cancelSearch(*field), paramErr);  // only a search field has a cancel button
}

}  // namespace
}  // namespace ard::ui::test
