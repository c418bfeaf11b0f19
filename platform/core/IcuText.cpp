#include "platform/core/IcuText.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cmath>

namespace ard::icutext {

icu::UnicodeString empty() { return icu::UnicodeString::fromUTF8(icu::StringPiece()); }

std::string toUtf8(const icu::UnicodeString& s) {
    const char16_t* units = s.getBuffer();
    if (!units || s.isEmpty()) return {};
    // Three bytes at most per UTF-16 unit.
    std::string out(std::size_t(s.length()) * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), int32_t(out.size()), &length, units, s.length(), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(std::size_t(length));
    return out;
}

std::optional<double> parseWhole(const icu::NumberFormat& format, const icu::UnicodeString& text) {
    if (text.isEmpty()) return std::nullopt;
    // ICU's C functions take its C++ formats as their handles. A parse that fails reports
    // U_PARSE_ERROR; one that succeeds leaves the position after the last character used.
    int32_t position = 0;
    UErrorCode status = U_ZERO_ERROR;
    const double value = unum_parseDouble(reinterpret_cast<const UNumberFormat*>(&format), text.getBuffer(),
                                          text.length(), &position, &status);
    if (U_FAILURE(status) || position != text.length() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace ard::icutext
