#include "lanfax/FaxNumberNormalizer.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <set>

#include "common/prefs/Preferences.h"

namespace ard {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// Decimal digits of any script as ASCII; a full-width plus as '+'. Other characters and
// malformed bytes stay as they are.
std::string asciiDigits(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(in.data());
    const std::int32_t length = static_cast<std::int32_t>(in.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER) out += char('0' + u_charDigitValue(c));
        else if (c == 0xFF0B) out += '+';
        else out.append(in.substr(std::size_t(start), std::size_t(i - start)));
    }
    return out;
}

}  // namespace

std::string NormalizeFaxNumber(std::string_view number, std::string_view dialingFrom) {
    std::string digits = asciiDigits(number);
    const std::size_t first = digits.find_first_not_of(" \t");
    if (dialingFrom.empty() || first == std::string::npos || digits[first] != '+') return digits;
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    const std::string region(dialingFrom);
    std::set<std::string> known;
    util.GetSupportedRegions(&known);
    if (!known.count(region)) return digits;
    PhoneNumber parsed;
    // The library reads a bracketed trunk prefix ("+49 (0)30") as the number means it.
    if (util.Parse(digits, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR) return digits;
    parsed.clear_extension();
    if (!util.IsValidNumber(parsed)) return digits;
    std::string dialled;
    util.FormatOutOfCountryCallingNumber(parsed, region, &dialled);
    return dialled.empty() ? digits : dialled;
}

std::vector<std::string> DialingFromRegions() {
    std::set<std::string> regions;
    PhoneNumberUtil::GetInstance()->GetSupportedRegions(&regions);
    return {regions.begin(), regions.end()};
}

std::string StoredDialingFrom() {
    DictionaryRef prefs = CopyUserPreferences(kLANFaxPreferencesFile);
    const std::string* region = prefs ? prefs->getString(kDialingFromKey) : nullptr;
    return region ? *region : std::string();
}

}  // namespace ard
