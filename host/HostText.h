// The print dialog's own texts (pane titles, buttons, labels, alerts, the Summary's
// lines) in the person's language. They come from the host's string table,
// printdialog.bundle/Contents/Resources/<lang>.lproj/Localizable.strings, through the same
// bundle lookup the extensions use; the key of a text is its English form, so a missing
// table or key leaves the English text.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/StringFormat.h"

namespace ard::host {

// The text for key in the person's language, else key itself.
std::string hostText(std::string_view key);

// That text used as a format and filled with args ("Printer: %@").
template <class... Args>
std::string hostFormat(std::string_view key, const Args&... args) {
    return StringWithFormat(hostText(key), args...);
}

// The Alt letter of a control whose title is the text of key: the table's text for
// "KEY (Alt)", else fallback. Kept beside the title, because a letter must be in it.
char hostAltLetter(std::string_view key, char fallback);

// The host's bundle folder (printdialog.bundle): beside the program, else the installed
// one, else the build's; empty when none has an Info.plist.
std::string hostBundlePath();

}  // namespace ard::host
