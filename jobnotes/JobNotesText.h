// The safe form of Job Notes texts. The notes come from anyone (typing, a ticket handed
// in, the history file, the system's user name) and the printer driver's filter puts
// them into job-control and banner-page commands, so what this panel writes holds only
// plain text: no control characters (C0, DEL, C1, the Unicode line and paragraph
// separators), line feeds in the messages only, valid UTF-8, at most the field's length
// in characters. Consumers still escape quotes, parentheses, backslashes and "%"
// (docs/ticket-items.md).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ard::jobnotes {

// Longest texts, in characters.
inline constexpr std::size_t kNameLimit = 255;
inline constexpr std::size_t kMessageLimit = 1000;
inline constexpr std::size_t kAdditionalInfoLimit = 255;

// text in the safe form: bytes that are not UTF-8 and control characters dropped; with
// lineBreaks, CR LF and a lone CR become LF and LF is kept; then cut after maxCharacters.
std::string JobNotesSafeText(std::string_view text, bool lineBreaks, std::size_t maxCharacters);

// Whether text is already in the safe form (what JobNotesSafeText leaves unchanged).
bool IsJobNotesSafeText(std::string_view text, bool lineBreaks, std::size_t maxCharacters);

}  // namespace ard::jobnotes
