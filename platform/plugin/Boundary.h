// Conversions between the opaque handles of the C boundary and the platform's objects.
#pragma once
#include <string>
#include <vector>

#include "platform/plugin/PDEInterface.h"
#include "platform/print/PrintSession.h"

namespace ard::ui {
class Control;
}

namespace ard::plugin {

// The host-owned string arrays handed to GetSummaryText.
struct StringArray {
    std::vector<std::string> items;
};

inline print::PrintSession* fromC(PMPrintSession s) { return reinterpret_cast<print::PrintSession*>(s); }
inline PMPrintSession toC(print::PrintSession* s) { return reinterpret_cast<PMPrintSession>(s); }
inline ui::Control* fromC(PDEControlRef c) { return reinterpret_cast<ui::Control*>(c); }
inline PDEControlRef toC(ui::Control* c) { return reinterpret_cast<PDEControlRef>(c); }
inline StringArray* fromC(PDEStringArrayRef a) { return reinterpret_cast<StringArray*>(a); }
inline PDEStringArrayRef toC(StringArray* a) { return reinterpret_cast<PDEStringArrayRef>(a); }

}  // namespace ard::plugin
