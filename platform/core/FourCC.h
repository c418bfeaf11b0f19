// Four-character codes: signatures, commands and event classes written as 'ok  '.
#pragma once
#include <cstdint>
#include <string>

namespace ard {

struct FourCC {
    std::uint32_t value = 0;

    constexpr FourCC() = default;
    constexpr explicit FourCC(std::uint32_t v) : value(v) {}
    // Built from a four-character literal: FourCC("ok  ").
    constexpr FourCC(const char (&s)[5])
        : value((std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
                (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]))) {}

    // Parses exactly four bytes; anything else gives an empty optional-like zero code.
    static bool parse(const std::string& text, FourCC& out) {
        if (text.size() != 4) return false;
        out.value = 0;
        for (char c : text) out.value = (out.value << 8) | std::uint8_t(c);
        return true;
    }

    std::string str() const {
        std::string s(4, ' ');
        for (int i = 0; i < 4; ++i) s[i] = char((value >> (24 - 8 * i)) & 0xFF);
        return s;
    }

    constexpr bool operator==(const FourCC&) const = default;
    constexpr auto operator<=>(const FourCC&) const = default;
    constexpr explicit operator bool() const { return value != 0; }
};

}  // namespace ard
