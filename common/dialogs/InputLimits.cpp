/*
 * Filters what is typed into edit fields and reports their fill state after each accepted change.
 * The setters write into one InputLimitState kept as a property of the field; limitStateOf makes
 * it together with its event handler on the first call, so limits can be set in any order and
 * changed later. The handler asks refuses(), lets the field take the text and then measures it
 * with stateFor, which InputStateOfField shares. Setting a limit neither checks the text already
 * there nor sends an event.
 */
#include "common/dialogs/InputLimits.h"

#include <memory>
#include <set>

#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditText.h"
#include "platform/ui/UserInput.h"
#include "platform/core/Utf8.h"

namespace ard {

namespace {

constexpr FourCC kLimitsCreator("TPDE");
constexpr FourCC kLimitsTag("ilim");

struct InputLimitState {
    int minLength = 0;  // 0: none
    int maxLength = 0;  // 0: none
    std::optional<std::set<char32_t>> allowed;
    bool noControls = false;
};
using InputLimitStateRef = std::shared_ptr<InputLimitState>;

bool isControlCharacter(char32_t c) { return c < 0x20 || c == 0x7F; }

// True for empty text too, so refuses() lets an event without text pass.
bool onlyControlCharacters(const std::string& text) {
    for (const auto& ch : utf8Characters(text))
        if (!isControlCharacter(utf8First(ch))) return false;
    return true;
}

std::set<char32_t> characterSet(const std::string& text) {
    std::set<char32_t> set;
    for (const auto& ch : utf8Characters(text)) set.insert(utf8First(ch));
    return set;
}

FourCC stateFor(std::size_t length, int minLength) {
    if (length == 0) return kInputStateEmpty;
    // A minimum of 0 counts as 1. With a minimum of 4, three characters are too short and four are
    // enough.
    if (length < std::size_t(minLength < 1 ? 1 : minLength)) return kInputStateTooShort;
    return kInputStateSufficient;
}

void sendInputState(ui::Control& field, FourCC kind) {
    ui::sendControlEvent(ui::EventType{kInputStateEventClass, kind.value}, field);
}

// Step 1 of typing: refuse what would exceed the maximum or use a character outside the
// set. Control characters (backspace, arrows) always pass.
bool refuses(const InputLimitState& s, const ui::Control& field, const ui::Event& e) {
    // Tested before the early return below, which would otherwise let a typed newline or tab
    // through.
    if (s.noControls && e.text != "\b" && e.text != "\x7F")
        for (const auto& ch : utf8Characters(e.text))
            if (IsRefusedControlCharacter(utf8First(ch))) return true;
    if (onlyControlCharacters(e.text)) return false;
    if (s.maxLength > 0) {
        std::size_t selected = std::size_t(e.selection.end > e.selection.start ? e.selection.end - e.selection.start : 0);
        std::size_t length = utf8Length(field.text()) + utf8Length(e.text);
        // With maximum 10, 8 characters in the field, 3 of them selected and 5 typed, 8 + 5 - 3 =
        // 10 is accepted. min() keeps the unsigned subtraction from wrapping.
        if (length - std::min(selected, length) > std::size_t(s.maxLength)) return true;
    }
    if (s.allowed)
        for (const auto& ch : utf8Characters(e.text)) {
            char32_t c = utf8First(ch);
            if (!isControlCharacter(c) && !s.allowed->count(c)) return true;
        }
    return false;
}

void installLimitHandler(ui::Control& field, InputLimitStateRef state) {
    ui::Control* f = &field;
    // The property owns the state; the handler holds it weakly and passes events on once it is
    // gone.
    std::weak_ptr<InputLimitState> weak = state;
    field
        .installHandler({ui::kEventTextInputUnicodeForKeyEvent, ui::kEventComboBoxListItemSelected},
                        [f, weak](ui::Event& e) -> OSStatus {
                            auto s = weak.lock();
                            if (!s || e.control != f) return eventNotHandledErr;
                            if (e.type == ui::kEventComboBoxListItemSelected) {
                                sendInputState(*f, kInputStateSufficient);
                                // Not consumed, so that the choice still reaches its other
                                // handlers.
                                return eventNotHandledErr;
                            }
                            if (refuses(*s, *f, e)) {
                                ui::Application::shared().beep();
                                // Ends the event here, so the refused text does not reach the
                                // field.
                                return noErr;
                            }
                            // The field takes the text first, because the state sent next is
                            // measured from its new content.
                            OSStatus st = e.callNext();
                            sendInputState(*f, stateFor(utf8Length(f->text()), s->minLength));
                            return st == eventNotHandledErr ? noErr : st;
                        })
        .release();
}

// The field's limit state, made and installed on first use.
InputLimitStateRef limitStateOf(ui::Control& field) {
    InputLimitStateRef state;
    if (auto* held = field.property<InputLimitStateRef>(kLimitsCreator, kLimitsTag)) state = *held;
    if (!state) {
        state = std::make_shared<InputLimitState>();
        installLimitHandler(field, state);
        field.setProperty(kLimitsCreator, kLimitsTag, state);
    }
    return state;
}

}  // namespace

bool IsRefusedControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

OSStatus RefuseControlCharacters(ui::Control* field, bool refuse) {
    if (!field || !dynamic_cast<ui::EditText*>(field)) return paramErr;
    limitStateOf(*field)->noControls = refuse;
    return noErr;
}

OSStatus LimitInputLengthAndCharacters(ui::Control* field, int minLength, int maxLength,
                                       const std::optional<std::string>& allowed) {
    if (!field || !dynamic_cast<ui::EditText*>(field)) return paramErr;
    InputLimitStateRef state = limitStateOf(*field);
    state->minLength = minLength < 1 ? 0 : minLength;
    state->maxLength = maxLength < 1 ? 0 : maxLength;
    // The set is replaced as a whole, not merged with an earlier one.
    if (allowed) state->allowed = characterSet(*allowed);
    else state->allowed.reset();
    return noErr;
}

FourCC InputStateOfField(const ui::Control& field) {
    // Only reads: a field without limits gets no state and no handler here.
    const auto* held = field.property<InputLimitStateRef>(kLimitsCreator, kLimitsTag);
    int minLength = held && *held ? (*held)->minLength : 0;
    return stateFor(utf8Length(field.text()), minLength);
}

}  // namespace ard
