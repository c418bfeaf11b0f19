#include "accounting/AccountingValidation.h"

#include <optional>
#include <string_view>

#include "common/dialogs/Localization.h"
#include "platform/ui/Application.h"

namespace ard::accounting {

namespace {

constexpr const char* kCodesRequiredHeader = "Default Codes Required Header";
constexpr const char* kCodesRequiredMessage = "Default Codes Required Message";
constexpr const char* kPasscodeHeader = "Invalid Passcode Header";
constexpr const char* kPasscodeMessage = "Invalid Passcode Message";
constexpr const char* kNotAsciiHeader = "Accounting Codes Not ASCII Header";
constexpr const char* kNotAsciiMessage = "Accounting Codes Not ASCII Message";

// Blanks, tabs, line breaks and the no-break space at either end.
std::string_view trimmed(std::string_view text) {
    auto blankAtFront = [&] {
        if (text.empty()) return std::size_t(0);
        if (text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r') return std::size_t(1);
        return text.substr(0, 2) == "\xC2\xA0" ? std::size_t(2) : std::size_t(0);
    };
    auto blankAtBack = [&] {
        if (text.empty()) return std::size_t(0);
        char c = text.back();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return std::size_t(1);
        return text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xA0" ? std::size_t(2) : std::size_t(0);
    };
    for (std::size_t n; (n = blankAtFront()) > 0;) text.remove_prefix(n);
    for (std::size_t n; (n = blankAtBack()) > 0;) text.remove_suffix(n);
    return text;
}

// The field's text (or the record's without field); a blank text makes the field empty.
std::string readCode(AccountingContext& context, CodeField field) {
    ui::Control* control = context.codeField(field);
    std::string text = control ? control->text() : context.settings.codes[field];
    if (trimmed(text).empty()) context.states[field] = kInputStateEmpty;
    return text;
}

// Shows the limits of a refused code, then puts the keyboard into its field so that the
// person can type the code at once.
void alertLimits(const AccountingContext& context, const char* header, const char* message, CodeField field) {
    ShowAccountingAlert(context, header, message, kCodeFields[field].minLength, kCodeFields[field].maxLength);
    ui::Control* control = context.codeField(field);
    if (control && control->window() && control->isEffectivelyEnabled()) control->window()->setFocus(control);
}

}  // namespace

void ShowAccountingAlert(const AccountingContext& context, const char* headerKey, const char* messageKey, int first,
                         int second) {
    if (!context.bundle) return;
    const Bundle& bundle = *context.bundle;
    const FormatArg numbers[] = {first, second};
    ui::AlertRequest request;
    request.level = ui::AlertLevel::Caution;
    request.title = bundle.localizedString(headerKey);
    request.message = LocalizedStringWithArguments(bundle, messageKey, numbers);
    request.buttons = {bundle.localizedString("OK Command")};
    ui::Application::shared().alert(request);
}

OSStatus ValidateAccountingCodes(AccountingContext& context) {
    const std::int32_t system = context.settings.system;
    std::array<std::string, kCodeFieldCount> texts;
    for (const auto& info : kCodeFields)
        if (SystemUsesCode(system, info.field)) texts[info.field] = readCode(context, info.field);

    // An ID must hold at least its minimum; its passcode may be empty but not short.
    auto checkCode = [&](CodeField id, std::optional<CodeField> passcode) {
        bool invalid = false;
        if (context.states[id] != kInputStateSufficient) {
            alertLimits(context, kCodesRequiredHeader, kCodesRequiredMessage, id);
            invalid = true;
        }
        if (passcode && context.states[*passcode] == kInputStateTooShort) {
            alertLimits(context, kPasscodeHeader, kPasscodeMessage, *passcode);
            invalid = true;
        }
        return !invalid;
    };
    if (SystemUsesUserID(system) && !checkCode(kUserID, kUserPasscode)) return paramErr;
    if (SystemUsesAccountID(system) && !checkCode(kAccountID, std::nullopt)) return paramErr;
    if (SystemUsesBilling(system) && !checkCode(kBillingID, kBillingPasscode)) return paramErr;

    // The ticket takes ASCII only; a code it would refuse is refused here, where the
    // person can still change it.
    for (const auto& info : kCodeFields) {
        if (SystemUsesCode(system, info.field) && !AsciiCodeText(texts[info.field])) {
            ShowAccountingAlert(context, kNotAsciiHeader, kNotAsciiMessage);
            return paramErr;
        }
    }
    return noErr;
}

}  // namespace ard::accounting
