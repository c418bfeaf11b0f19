/*
 * Rewrites digits of other scripts as ASCII and, when a region is given, passes international
 * numbers to a phone-number module loaded at run time. The module is looked up once per process
 * and both public functions that use it share the result. Without it, numbers still get their
 * ASCII digits and the region list is empty. The stored region is read separately, and callers
 * hand it to NormalizeFaxNumber themselves.
 */
#include "lanfax/FaxNumberNormalizer.h"

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "common/prefs/Preferences.h"
#include "lanfax/PhoneNumberModule.h"

namespace ard {

namespace {

// Decimal digits of any script as ASCII; a full-width plus as '+'. Other characters and
// malformed bytes stay as they are.
std::string asciiDigits(std::string_view in) {
    // Most numbers are ASCII already: nothing to change.
    if (std::all_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(in);
    std::string out;
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(in.data());
    const std::int32_t length = static_cast<std::int32_t>(in.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past one character and makes c negative for malformed bytes, which are then
        // copied unchanged from start to i. The three bytes of a full-width 4 (U+FF14) become the
        // single character 4.
        U8_NEXT(s, i, length, c);
        if (c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER) out += char('0' + u_charDigitValue(c));
        else if (c == 0xFF0B) out += '+';
        else out.append(in.substr(std::size_t(start), std::size_t(i - start)));
    }
    return out;
}

// The phone-number module's entries, loaded on first use from beside the shared object
// this code is in (the bundle's Contents/Linux), else from the build's bundle; nullptr
// (said once on standard error) when it cannot be loaded.
struct PhoneNumbers {
    // Both entries are set or both are null, so a caller may test just the one it needs.
    PhoneNumberDialledEntry dialled = nullptr;
    PhoneNumberRegionsEntry regions = nullptr;
};
const PhoneNumbers& phoneNumbers() {
    static PhoneNumbers entries;
    static std::once_flag once;
    // A failed search is remembered too and is not tried again in this process.
    std::call_once(once, [] {
        std::vector<std::string> candidates;
        Dl_info self{};
        if (::dladdr(reinterpret_cast<void*>(&phoneNumbers), &self) && self.dli_fname)
            candidates.push_back((std::filesystem::path(self.dli_fname).parent_path() / kPhoneNumberModule).string());
        candidates.push_back(std::string(ARD_PHONE_NUMBER_MODULE));
        std::string why;
        for (const std::string& path : candidates) {
            // RTLD_NODELETE keeps the module mapped, so the stored function pointers stay valid
            // although the handle is not kept.
            void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            if (!module) {
                if (const char* e = ::dlerror()) why = e;
                continue;
            }
            entries.dialled = reinterpret_cast<PhoneNumberDialledEntry>(::dlsym(module, kPhoneNumberDialled));
            entries.regions = reinterpret_cast<PhoneNumberRegionsEntry>(::dlsym(module, kPhoneNumberRegions));
            if (entries.dialled && entries.regions) return;
            // Drops a half-found pair before the next candidate is tried.
            entries = {};
            why = path + " lacks its entries";
        }
        std::fprintf(stderr, "Trellan: fax numbers are not dialled from a region: %s\n", why.c_str());
    });
    return entries;
}

}  // namespace

std::string NormalizeFaxNumber(std::string_view number, std::string_view dialingFrom) {
    std::string digits = asciiDigits(number);
    const std::size_t first = digits.find_first_not_of(" \t");
    // The plus is looked for after the digit conversion, which has already turned a full-width
    // plus into an ASCII one. Leading blanks are skipped for the test only and stay in a number
    // returned here. A number starting with "(+" does not count as international.
    if (dialingFrom.empty() || first == std::string::npos || digits[first] != '+') return digits;
    const PhoneNumberDialledEntry dialledFrom = phoneNumbers().dialled;
    if (!dialledFrom) return digits;
    std::string dialled;
    dialledFrom(digits, std::string(dialingFrom), dialled);
    // An empty result means the module gave no dialled form, so the converted digits are used.
    return dialled.empty() ? digits : dialled;
}

std::vector<std::string> DialingFromRegions() {
    std::vector<std::string> regions;
    if (const PhoneNumberRegionsEntry list = phoneNumbers().regions) list(regions);
    return regions;
}

std::string StoredDialingFrom() {
    DictionaryRef prefs = CopyUserPreferences(kLANFaxPreferencesFile);
    const std::string* region = prefs ? prefs->getString(kDialingFromKey) : nullptr;
    // region points into the dictionary, so the text is copied while prefs still holds it.
    return region ? *region : std::string();
}

}  // namespace ard
