// Texts filled in from a format in the style of the string tables: %@ and %s take a text,
// %d, %i, %u, %x, %X, %o and %c an integer, %f, %e, %g a real number, %% is a percent
// sign, and "%2$@" picks an argument by position. Flags, width and precision work as in
// printf.
#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ard {

// One format argument: a text, an integer or a real number.
struct FormatArg {
    std::variant<std::string, std::int64_t, double> value;

    FormatArg(const char* s) : value(std::string(s ? s : "")) {}
    FormatArg(std::string s) : value(std::move(s)) {}
    FormatArg(std::string_view s) : value(std::string(s)) {}
    template <std::integral T>
    FormatArg(T n) : value(static_cast<std::int64_t>(n)) {}
    template <std::floating_point T>
    FormatArg(T x) : value(static_cast<double>(x)) {}
};

// format filled with args. A conversion without an argument yields nothing; an argument
// of another type is converted (a number for %@ shows as its decimal text, a text for %d
// as 0). Widths and precisions above 1024 are cut to 1024.
std::string FormatWithArguments(std::string_view format, std::span<const FormatArg> args);

// What one conversion of a format takes: its argument (0-based) and the kind of value.
struct FormatConversion {
    enum class Kind : char { Text = '@', Integer = 'd', Real = 'f', Unknown = '?' };
    std::size_t argument = 0;
    Kind kind = Kind::Unknown;
    bool operator==(const FormatConversion&) const = default;
    auto operator<=>(const FormatConversion&) const = default;
};

// The conversions of format in their order, read as FormatWithArguments reads them; a
// conversion it would not fill (an unknown letter, a '%' at the end) is Unknown. A text
// that stands in for another (a translation) must ask for the same arguments.
std::vector<FormatConversion> FormatConversions(std::string_view format);

template <class... Args>
std::string StringWithFormat(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    return FormatWithArguments(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace ard
