/*
 * Turns the passcode rules into user-visible behaviour: it makes passcodes, compares two entries,
 * shows the notices and decides whether OK may go through. AcceptPasscodePair ties these together,
 * and both notices pass through ShowNotice, which fills a localized message and raises a caution
 * alert. No state is kept between calls; a generated passcode lives on in the two fields it is
 * written to.
 */
#include "paperoutput/PasscodeNotices.h"

#include <cstdlib>

#include "common/dialogs/Localization.h"
#include "platform/print/JobTypePasscode.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

namespace ard {
namespace {

// Without a bundle there are no texts to show, so the notice is skipped silently;
// AcceptPasscodePair still returns its usual result.
void ShowNotice(const Bundle* bundle, const char* header, const char* message, std::span<const FormatArg> args,
                bool secret) {
    if (!bundle) return;
    ui::AlertRequest request;
    request.level = ui::AlertLevel::Caution;
    request.title = bundle->localizedString(header);
    request.message = LocalizedStringWithArguments(*bundle, message, args);
    request.buttons = {bundle->localizedString("OK Command")};
    request.secret = secret;
    ui::Application::shared().alert(request);
}

}  // namespace

// The random part runs from 0 to 8999, so the sum never has a leading zero or a fifth digit: 0
// gives "1000", 8999 gives "9999".
std::string GeneratePasscode() { return std::to_string(1000 + arc4random_uniform(9000)); }

bool PasscodesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds the ASCII letters A to Z and leaves other bytes as they are, independent of the
        // locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    // Two empty texts reach this point and match, which is why AcceptPasscodePair tests for an
    // empty passcode itself.
    return true;
}

void ShowPasscodeGeneratedNotice(const Bundle* bundle, std::size_t maxDigits, const std::string& passcode) {
    // The order of the arguments is the order in which the localized message receives them.
    const FormatArg args[] = {FormatArg(kPasscodeMinDigits), FormatArg(maxDigits), FormatArg(passcode)};
    ShowNotice(bundle, "Passcode Required Header", "Passcode Required Message", args, true);
}

void ShowInvalidPasscodeNotice(const Bundle* bundle, std::size_t maxDigits) {
    const FormatArg args[] = {FormatArg(kPasscodeMinDigits), FormatArg(maxDigits)};
    ShowNotice(bundle, "Invalid Secure Print Passcode Header", "Invalid Secure Print Passcode Message", args, false);
}

bool AcceptPasscodePair(const Bundle* bundle, ui::Control* passcodeField, ui::Control* confirmationField,
                        std::size_t maxDigits) {
    // A missing field reads as empty text, so with both controls missing a passcode is still
    // generated and shown.
    const std::string passcode = passcodeField ? passcodeField->text() : std::string();
    const std::string confirmation = confirmationField ? confirmationField->text() : std::string();
    if (passcode.empty() && confirmation.empty()) {
        const std::string generated = GeneratePasscode();
        if (passcodeField) passcodeField->setText(generated);
        if (confirmationField) confirmationField->setText(generated);
        ShowPasscodeGeneratedNotice(bundle, maxDigits, generated);
        return true;
    }
    // One empty and one filled field fail here on the length test and lead to the notice.
    if (!passcode.empty() && PasscodesMatch(passcode, confirmation)) return true;
    ShowInvalidPasscodeNotice(bundle, maxDigits);
    return false;
}

}  // namespace ard
