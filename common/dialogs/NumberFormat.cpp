/*
 * Turns integers into text for display: a digit count by repeated division, and a fixed-point
 * decimal that ICU renders in the default locale.
 */
#include "common/dialogs/NumberFormat.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

#include "platform/core/IcuText.h"

namespace ard {

int CountDigits(std::int64_t n) {
    // Work on the negative side so that the smallest value has no overflow.
    if (n > 0) n = -n;
    int digits = 1;
    // Division truncates toward zero, so -123 goes to -12 and then -1, leaving digits at 3.
    while (n <= -10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

std::optional<std::string> CreateLocalizedCFStringFromNumberWithDecimals(std::int64_t value, int decimals) {
    if (decimals < 0) return std::nullopt;
    if (decimals == 0) return std::to_string(value);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format) return std::nullopt;
    // Equal minimum and maximum keep trailing zeros: 1250 with 2 decimals gives 12.50 in English.
    format->setMinimumFractionDigits(decimals);
    format->setMaximumFractionDigits(decimals);
    const float quotient = static_cast<float>(value) / std::pow(10.0f, static_cast<float>(decimals));
    icu::UnicodeString text = icutext::empty();
    format->format(static_cast<double>(quotient), text);
    return icutext::toUtf8(text);
}

}  // namespace ard
