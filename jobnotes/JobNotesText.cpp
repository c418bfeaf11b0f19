#include "jobnotes/JobNotesText.h"

#include <unicode/utf8.h>

#include "common/dialogs/InputLimits.h"

namespace ard::jobnotes {

std::string JobNotesSafeText(std::string_view text, bool lineBreaks, std::size_t maxCharacters) {
    std::string out;
    out.reserve(text.size() < 4 * maxCharacters ? text.size() : 4 * maxCharacters);
    std::size_t count = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int32_t length = text.size() > std::size_t(INT32_MAX) ? INT32_MAX : std::int32_t(text.size());
    std::int32_t i = 0;
    bool afterCR = false;
    while (i < length && count < maxCharacters) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool wasCR = afterCR;
        afterCR = false;
        if (c < 0) continue;  // not UTF-8
        if (lineBreaks && (c == '\r' || c == '\n')) {
            afterCR = c == '\r';
            if (c == '\n' && wasCR) continue;  // the LF of a CR LF pair
            out += '\n';
            ++count;
            continue;
        }
        if (IsRefusedControlCharacter(char32_t(c))) continue;
        out.append(text.data() + start, std::size_t(i - start));
        ++count;
    }
    return out;
}

bool IsJobNotesSafeText(std::string_view text, bool lineBreaks, std::size_t maxCharacters) {
    if (text.find('\r') != std::string_view::npos) return false;
    return JobNotesSafeText(text, lineBreaks, maxCharacters) == text;
}

}  // namespace ard::jobnotes
