// What the job-type setup dialogs and the print-time check tell a person about passcodes.
// A generated passcode is shown once, in a notice marked secret, so that script logs and
// failure messages name the notice by its title only.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ard {
class Bundle;
namespace ui {
class Control;
}

// A new passcode of four digits, 1000 to 9999, from the system's random source.
std::string GeneratePasscode();

// Passcode and confirmation compared as text, ignoring case.
bool PasscodesMatch(std::string_view passcode, std::string_view confirmation);

// "Passcode Required Header" / "Passcode Required Message" filled with 1, maxDigits and
// the generated passcode (a secret notice).
void ShowPasscodeGeneratedNotice(const Bundle* bundle, std::size_t maxDigits, const std::string& passcode);

// "Invalid Secure Print Passcode Header" / "Invalid Secure Print Passcode Message" filled
// with 1 and maxDigits, at caution level.
void ShowInvalidPasscodeNotice(const Bundle* bundle, std::size_t maxDigits);

// OK over a passcode field and its confirmation: both empty, a generated passcode fills
// both and is shown (true); equal and not empty (PasscodesMatch), true; otherwise the
// invalid-passcode notice (false, the fields keep what was typed).
bool AcceptPasscodePair(const Bundle* bundle, ui::Control* passcode, ui::Control* confirmation,
                        std::size_t maxDigits);

}  // namespace ard
