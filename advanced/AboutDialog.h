// The About dialog: the printer model, the driver version and the trademark notice on the
// brand picture. 'CLOS' closes it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ard {
class Bundle;
}

namespace ard::advanced {

// Shows the dialog modally; nothing appears when its interface file or window is missing.
void RunModalAboutDialog(const Bundle& bundle);

// The model line: the make-and-model name with "Tarvo " trimmed from both ends when the
// name contains "Tarvo".
std::string AboutModelText(std::string_view makeAndModel);
// "DriverVersion short-version (bundle-version)"; empty when any of the three is missing.
std::string AboutVersionText(const Bundle& bundle);

}  // namespace ard::advanced
