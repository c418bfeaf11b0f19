// The spin control: little arrows holding a number, the text field that shows it, and
// optionally a slider that mirrors it and a control (a preview) redrawn on every change.
//
// The parts are tied together by properties with creator 'SPIN' on the arrows, set by the
// caller before CreateSpinControl (numbers are std::int32_t control ID numbers with the
// arrows' signature):
//   'edit'  the text field (required)
//   'decs'  implied decimals: the value 125 with 1 decimal shows as 12.5
//   'angl'  present: the text is followed by U+02DA; 'perc' present: by "%"
//   'othr'  a slider that mirrors the value and sets it when moved
//   'xdrw'  a control redrawn on every change
//   'vald'  (bool, kept here) true while the field's text is a value within the range
// The field and the slider get 'arro', the arrows' ID number.
//
// Typing accepts digits, the locale's decimal separator and "-" (Return and Enter are
// refused with a beep); every change is parsed in the locale and handed to the arrows,
// and 'vald' tells whether they kept it. When the focus moves while the field has it, the
// field is rewritten from the arrows' value.
//
// A hit on the up or down part is a press: it steps once, then the driver's timer repeats
// the step every tick (about 1/60 s) while the arrow is held. The press ends with a hit on
// the arrows without part (a front end sends it when the mouse button goes up; setting the
// value by dragging sends one too), when the bound is reached, or with DisposeSpinControl.
#pragma once
#include <cstdint>

#include "platform/core/FourCC.h"
#include "platform/core/Status.h"

namespace ard {
namespace ui {
class Control;
}

inline constexpr FourCC kSpinCreator{"SPIN"};
inline constexpr FourCC kSpinEditTag{"edit"};
inline constexpr FourCC kSpinDecimalsTag{"decs"};
inline constexpr FourCC kSpinAngleTag{"angl"};
inline constexpr FourCC kSpinPercentTag{"perc"};
inline constexpr FourCC kSpinOtherTag{"othr"};
inline constexpr FourCC kSpinRedrawTag{"xdrw"};
inline constexpr FourCC kSpinValidTag{"vald"};
inline constexpr FourCC kSpinArrowsTag{"arro"};

// Ties the arrows to their field (and slider) and installs the typing, focus, slider and
// press behaviour. paramErr without arrows, controlPropertyNotFoundErr without 'edit',
// errUnknownControl when the arrows' window has no such field. Calling it again replaces
// the earlier behaviour.
OSStatus CreateSpinControl(ui::Control* arrows);

// Gives the arrows value. When they keep it unchanged (within their range): the 'xdrw'
// control is redrawn, the field shows the value with its decimals and suffix, 'vald'
// becomes true and the slider takes the value; returns noErr. Otherwise beeps and returns
// paramErr, the field untouched (the arrows hold the clamped value). fromFocus marks the
// rewrite after a focus change; the result does not depend on it.
OSStatus SetSpinControlValue(ui::Control* arrows, std::int32_t value, bool fromFocus);

// The 'vald' flag (true when never set); false without arrows.
bool SpinControlIsInputValid(const ui::Control* arrows);

// Removes the behaviour CreateSpinControl installed and stops a running repeat; the
// controls and their properties stay. paramErr without arrows.
OSStatus DisposeSpinControl(ui::Control* arrows);

}  // namespace ard
