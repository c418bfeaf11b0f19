// Fax numbers taken from the address book into recipients. Digits of other scripts
// (full-width, Arabic-Indic, Devanagari, ...) become ASCII digits. With a "Dialing From"
// region chosen, an international number ("+49 30 1234567") that the phone-number library
// validates becomes the form dialled from that region: the national form inside it
// ("030 1234567"), the region's international prefix outside it ("011 49 30 1234567");
// a "(0)" after the country code is left out and an extension dropped. Any other number
// stays as it was.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ard {

// dialingFrom: a two-letter region code, or empty for "Not Set" (digits only).
std::string NormalizeFaxNumber(std::string_view number, std::string_view dialingFrom);

// The region codes the library knows, sorted.
std::vector<std::string> DialingFromRegions();

// The per-user file and key of the chosen region (absent: "Not Set").
inline constexpr const char* kLANFaxPreferencesFile = "com.tarvo.print.lanfax.plist";
inline constexpr const char* kDialingFromKey = "DialingFrom";
// The region stored there, or empty.
std::string StoredDialingFrom();

}  // namespace ard
