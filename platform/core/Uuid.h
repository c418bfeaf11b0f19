// UUIDs as 16 bytes, parsed and printed with libuuid; compared as UUIDs, not as text.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ard {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // Accepts the canonical 36-character form in either letter case.
    static std::optional<Uuid> parse(std::string_view text);
    std::string str() const;  // upper case, canonical form

    bool operator==(const Uuid&) const = default;
    auto operator<=>(const Uuid&) const = default;
};

}  // namespace ard
