// Control IDs: a four-character signature and a signed 32-bit number, written
// "TPDE:102" in interface files and scripts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/FourCC.h"

namespace ard::ui {

struct ControlID {
    FourCC signature;
    std::int32_t id = 0;

    constexpr bool operator==(const ControlID&) const = default;
    // "SIGN:number"; the signature keeps its blanks ("ok  :1").
    std::string str() const { return signature.str() + ":" + std::to_string(id); }
    // Parses "SIGN:number": exactly four bytes, a colon and a decimal number that fits
    // 32 bits (optionally negative). Anything else gives nullopt.
    static std::optional<ControlID> parse(std::string_view text);
};

}  // namespace ard::ui
