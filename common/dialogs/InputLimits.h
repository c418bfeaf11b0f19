// Text fields that refuse over-long or disallowed input and report how full they are.
//
// After every accepted change a limited field sends one input-state event of class
// 'TPDE' along its own route, with the field as the control parameter: 'ICno' when it
// is empty, 'ICfw' when it holds fewer characters than its minimum, 'ICso' otherwise
// (also when a combo-box list item is chosen). Dialogs keep the last kind per field and
// enable their OK buttons from it.
#pragma once
#include <optional>
#include <string>

#include "platform/core/FourCC.h"
#include "platform/core/Status.h"
#include "platform/ui/Event.h"

namespace ard {
namespace ui {
class Control;
}

inline constexpr FourCC kInputStateEventClass{"TPDE"};
inline constexpr FourCC kInputStateEmpty{"ICno"};
inline constexpr FourCC kInputStateTooShort{"ICfw"};
inline constexpr FourCC kInputStateSufficient{"ICso"};

inline constexpr ui::EventType kEventInputStateEmpty{kInputStateEventClass, kInputStateEmpty.value};
inline constexpr ui::EventType kEventInputStateTooShort{kInputStateEventClass, kInputStateTooShort.value};
inline constexpr ui::EventType kEventInputStateSufficient{kInputStateEventClass, kInputStateSufficient.value};

// The three input-state event types, for installing one handler for all of them.
inline constexpr ui::EventType kInputStateEvents[] = {kEventInputStateEmpty, kEventInputStateTooShort,
                                                      kEventInputStateSufficient};

// Attaches limits to an edit field or combo box (replacing earlier ones). A minimum or
// maximum below 1 means none; a missing minimum counts as 1 for the input-state events.
// allowed holds the characters that may be typed (UTF-8); none removes an earlier set.
// Typed text beyond the maximum (counting what the selection replaces) or with a
// character outside the set is refused with a beep. paramErr without a text field.
OSStatus LimitInputLengthAndCharacters(ui::Control* field, int minLength, int maxLength,
                                       const std::optional<std::string>& allowed);

// Characters that plain text never holds: C0 controls, DEL, C1 controls, U+2028 and
// U+2029 (the "no control characters" rule).
bool IsRefusedControlCharacter(char32_t c);

// Adds the "no control characters" rule to the field's limits (keeping the others): typed
// text holding such a character is refused with a beep, except the editing keys backspace
// (U+0008) and delete (U+007F) typed alone. paramErr without a text field.
OSStatus RefuseControlCharacters(ui::Control* field, bool refuse = true);

// The input-state kind the field's current text gives under its limits ('ICno', 'ICfw'
// or 'ICso'); a field without limits counts as having a minimum of 1.
FourCC InputStateOfField(const ui::Control& field);

}  // namespace ard
