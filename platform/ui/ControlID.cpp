/*
 * Parses control IDs such as "TPDE:102", giving a result only once signature and number are both
 * accepted.
 */
#include "platform/ui/ControlID.h"

#include <charconv>

namespace ard::ui {

std::optional<ControlID> ControlID::parse(std::string_view text) {
    if (text.size() < 6 || text[4] != ':') return std::nullopt;
    ControlID id;
    if (!FourCC::parse(std::string(text.substr(0, 4)), id.signature)) return std::nullopt;
    std::string_view number = text.substr(5);
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), id.id);
    // Leftover characters, as in "TPDE:10x", leave p short of the end.
    if (ec != std::errc() || p != number.data() + number.size()) return std::nullopt;
    return id;
}

}  // namespace ard::ui
