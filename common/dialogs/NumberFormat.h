// Numbers as text for the user: digit counts and locale-aware decimal formatting.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ard {

// Number of decimal digits of |n|; 1 for 0.
int CountDigits(std::int64_t n);

// value / 10^decimals in the user's locale's decimal style with at least decimals
// fraction digits (1234 with 2 decimals: "12.34" in English); the quotient is computed in
// single precision. With 0 decimals the integer itself. nullopt when the locale's
// formatter cannot be had or decimals is negative.
std::optional<std::string> CreateLocalizedCFStringFromNumberWithDecimals(std::int64_t value, int decimals);

}  // namespace ard
