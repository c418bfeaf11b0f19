/*
 * Turns the result code of a refused page-range text into a localized caution alert. A table maps
 * the code to its title and message keys, the builder fetches those strings from the bundle, and
 * for the page-number limit alone a number is put into the message. Building is separate from
 * showing, so an alert can be obtained without a dialog appearing.
 */
#include "specialpages/SpecialPagesUserNotification.h"


#include "common/dialogs/NumberFormat.h"
#include "platform/ui/Application.h"
#include "specialpages/PageRanges.h"

namespace ard {

namespace {

struct AlertKeys {
    OSStatus code;
    const char* title;
    const char* message;
};

constexpr AlertKeys kAlertKeys[] = {
    {kPageNumberLimitErr, "Page Number Limit Title", "Page Number Limit"},
    {kInvalidPageRangesErr, "Invalid Pages Title", "Invalid Page Ranges"},
    {kInvalidRangeOrderErr, "Invalid Ranges Title", "Invalid Range Order"},
    {kInvalidPageNumbersErr, "Invalid Page Numbers Title", "Invalid Page Numbers Message"},
};

// Fills the integer conversions of a localised format ("%d", "%ld", "%i", "%1$d", "%@")
// with value and "%%" with "%"; anything else is kept as written, so a translation can
// never make the formatting read arguments that are not there.
std::string fillInteger(const std::string& format, long long value) {
    const std::string number = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // Position 1 is the sole one accepted, as there is a single value: "%1$ld" steps over "1$"
        // and "l" to reach the d, while "%2$d" is copied unchanged.
        if (j + 1 < format.size() && format[j] == '1' && format[j + 1] == '$') j += 2;
        while (j < format.size() && format[j] == 'l') ++j;
        if (j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == '@')) {
            out += number;
            i = j;
        } else {
            // Just the percent sign goes out and i stays put, so later passes copy the characters
            // after it.
            out += '%';
        }
    }
    return out;
}

}  // namespace

std::optional<ui::AlertRequest> SpecialPagesAlert(OSStatus code, const Bundle* bundle) {
    if (!bundle) return std::nullopt;
    for (const AlertKeys& keys : kAlertKeys) {
        if (keys.code != code) continue;
        ui::AlertRequest request;
        request.level = ui::AlertLevel::Caution;
        request.title = bundle->localizedString(keys.title);
        request.message = bundle->localizedString(keys.message);
        if (code == kPageNumberLimitErr) request.message = fillInteger(request.message, CountDigits(kMaxPageNumber));
        // A bundle without this key still gives the alert a labelled button.
        request.buttons = {bundle->findLocalizedString("OK Command").value_or("OK")};
        return request;
    }
    return std::nullopt;
}

void SpecialPagesUserNotification(OSStatus code, const Bundle* bundle) {
    if (auto request = SpecialPagesAlert(code, bundle)) ui::Application::shared().alert(*request);
}

}  // namespace ard
