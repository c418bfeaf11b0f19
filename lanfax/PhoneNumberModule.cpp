// The phone-number library's part of fax-number normalising, built as a module of the
// Trellan bundle (PhoneNumbers.so beside Trellan.so) and loaded when a number is first
// normalised: the library, protobuf and abseil are a dozen shared objects that opening a
// print dialog would otherwise map and relocate every time (FaxNumberNormalizer.cpp).
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <set>
#include <string>
#include <vector>

#include "lanfax/PhoneNumberModule.h"

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

extern "C" __attribute__((visibility("default"))) void ardPhoneNumberDialled(const std::string& digits,
                                                                             const std::string& region,
                                                                             std::string& dialled) {
    dialled.clear();
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    std::set<std::string> known;
    util.GetSupportedRegions(&known);
    if (!known.count(region)) return;
    PhoneNumber parsed;
    // The library reads a bracketed trunk prefix ("+49 (0)30") as the number means it.
    if (util.Parse(digits, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR) return;
    parsed.clear_extension();
    if (!util.IsValidNumber(parsed)) return;
    util.FormatOutOfCountryCallingNumber(parsed, region, &dialled);
}

extern "C" __attribute__((visibility("default"))) void ardPhoneNumberRegions(std::vector<std::string>& regions) {
    std::set<std::string> known;
    PhoneNumberUtil::GetInstance()->GetSupportedRegions(&known);
    regions.assign(known.begin(), known.end());
}
