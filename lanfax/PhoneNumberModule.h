// The entries of the phone-number module (PhoneNumbers.so, PhoneNumberModule.cpp), looked
// up with dlsym by FaxNumberNormalizer.cpp. Both sides are C++ built with the same
// compiler and standard library; the names are unmangled so that dlsym finds them.
#pragma once
#include <string>
#include <vector>

inline constexpr const char* kPhoneNumberModule = "PhoneNumbers.so";

// dialled: digits (an international number, '+' first) as dialled from region, or empty
// when the region is unknown or the number does not parse or is not valid.
using PhoneNumberDialledEntry = void (*)(const std::string& digits, const std::string& region, std::string& dialled);
inline constexpr const char* kPhoneNumberDialled = "ardPhoneNumberDialled";
// regions: the region codes the library knows, sorted.
using PhoneNumberRegionsEntry = void (*)(std::vector<std::string>& regions);
inline constexpr const char* kPhoneNumberRegions = "ardPhoneNumberRegions";
