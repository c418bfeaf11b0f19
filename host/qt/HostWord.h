// The print dialog's texts for the Qt front end, which sees no printdialog-core: the host
// opened its bundle (org.ardenta.printdialog) before any window, and bundles are known
// process-wide, so the front end looks its texts up there; key itself when none.
#pragma once
#include <string>

#include "platform/core/Bundle.h"

namespace ard::host::qt {

inline std::string hostWord(const std::string& english) {
    if (auto bundle = Bundle::findByIdentifier("org.ardenta.printdialog"))
        if (auto text = bundle->findLocalizedString(english)) return *text;
    return english;
}

}  // namespace ard::host::qt
