/*
 * Filters text in one pass, decoding a character at a time and copying the bytes of those it
 * keeps; the check function runs the same filter and compares.
 */
#include "jobnotes/JobNotesText.h"

#include "common/dialogs/InputLimits.h"
#include "platform/core/Utf8.h"

namespace ard::jobnotes {

std::string JobNotesSafeText(std::string_view text, bool lineBreaks, std::size_t maxCharacters) {
    std::string out;
    // UTF-8 needs at most four bytes per character, so the output never outgrows this reservation.
    out.reserve(text.size() < 4 * maxCharacters ? text.size() : 4 * maxCharacters);
    std::size_t count = 0;
    std::size_t i = 0;
    bool afterCR = false;
    while (i < text.size() && count < maxCharacters) {
        const std::size_t start = i;
        const Utf8Char decoded = utf8Decode(text, i);
        i += decoded.length;
        const char32_t c = decoded.codePoint;
        const bool wasCR = afterCR;
        afterCR = false;
        if (!decoded.wellFormed) continue;  // not UTF-8
        if (lineBreaks && (c == '\r' || c == '\n')) {
            afterCR = c == '\r';
            // CR has already put out the line feed: "a", CR, LF, "b" gives three characters, not
            // four.
            if (c == '\n' && wasCR) continue;  // the LF of a CR LF pair
            out += '\n';
            ++count;
            continue;
        }
        if (IsRefusedControlCharacter(c)) continue;
        out.append(text.data() + start, i - start);
        ++count;
    }
    return out;
}

bool IsJobNotesSafeText(std::string_view text, bool lineBreaks, std::size_t maxCharacters) {
    if (text.find('\r') != std::string_view::npos) return false;
    return JobNotesSafeText(text, lineBreaks, maxCharacters) == text;
}

}  // namespace ard::jobnotes
