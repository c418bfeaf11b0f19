// The dialing-string length check: for every recipient the printer dials the prefix, the
// credit-card digits and the recipient's dialing string, together at most 50 characters.
// When numbers are longer, an alert lists them to be edited or removed, and lets the
// person change the prefix and credit-card settings.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "lanfax/FaxRecipient.h"

namespace ard {
class Bundle;

inline constexpr std::size_t kMaxDialingStringLength = 50;

// The recipients of list whose dialing string plus prefixLength plus creditCardLength is
// longer than 50, in list order.
std::vector<FaxRecipient*> FindMaxCharacters(const FaxRecipientList& list, std::size_t prefixLength,
                                             std::size_t creditCardLength);

// True when no recipient is too long; then nothing is shown or changed. Otherwise runs the
// alert (window "MaxCharacters" of "LANFAX") and afterwards: each flag takes its check
// box's state; a checked box puts the field's text into its text (made when absent), an
// unchecked one empties it. Returns whether the list of long numbers was empty when last
// rebuilt; false when the alert cannot be loaded.
bool ValidateMaxCharacters(const Bundle* bundle, bool& prefixEnabled, std::size_t prefixLength,
                           std::optional<std::string>& prefixText, bool& creditCardEnabled,
                           std::size_t creditCardLength, std::optional<std::string>& creditCardText,
                           FaxRecipientList& recipients);

}  // namespace ard
