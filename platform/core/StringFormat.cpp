/*
 * Expands printf-style format strings from typed arguments, and separately lists which argument
 * and what kind of value each conversion of a format takes. Both public functions scan for '%',
 * treat "%%" as a literal and hand the rest to the same parser, which moves the shared index past
 * the conversion. They number arguments alike, so the listing can be matched against what
 * formatting will read. Arguments are coerced to the kind a conversion wants rather than read
 * blindly.
 */
#include "platform/core/StringFormat.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Utf8.h"

namespace ard {

namespace {

constexpr int kMaxFieldWidth = 1024;

// One conversion of a format, as read from the text after '%'.
struct Conversion {
    int position = 0;  // 1-based explicit argument, 0: the next one
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at i (at most kMaxFieldWidth).
int readNumber(std::string_view f, std::size_t& i) {
    int n = 0;
    while (i < f.size() && isDigit(f[i])) {
        // Capping at every digit keeps n * 10 + 9 far from overflow, while the loop still consumes
        // the whole number: "99999" goes 9, 99, 999, 1024, 1024.
        n = std::min(kMaxFieldWidth, n * 10 + (f[i] - '0'));
        ++i;
    }
    return n;
}

// Parses the conversion starting after '%' at i; false when the text ends inside it.
bool parseConversion(std::string_view f, std::size_t& i, Conversion& c) {
    // Leading digits are a position only when '$' follows. In "%05d" the 05 is read, no '$' is
    // found, and the index returns to the start so that 0 is taken as a flag and 5 as the width.
    std::size_t start = i;
    if (i < f.size() && isDigit(f[i])) {
        int n = readNumber(f, i);
        if (i < f.size() && f[i] == '$' && n > 0) {
            c.position = n;
            ++i;
        } else {
            i = start;
        }
    }
    while (i < f.size() && std::string_view("-+ #0'").find(f[i]) != std::string_view::npos) {
        if (f[i] != '\'') c.flags += f[i];
        ++i;
    }
    if (i < f.size() && isDigit(f[i])) c.width = readNumber(f, i);
    if (i < f.size() && f[i] == '.') {
        ++i;
        // A point without digits gives precision 0, as in printf; -1 remains the mark for no
        // precision.
        c.precision = readNumber(f, i);
    }
    while (i < f.size() && std::string_view("hlqLzjt").find(f[i]) != std::string_view::npos) ++i;
    if (i >= f.size()) return false;
    c.conversion = f[i++];
    return true;
}

std::string textOf(const FormatArg& a) {
    if (auto* s = std::get_if<std::string>(&a.value)) return *s;
    if (auto* n = std::get_if<std::int64_t>(&a.value)) return std::to_string(*n);
    char buf[64];
    // %g keeps six significant digits, so 1234567.0 shown as text becomes 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", std::get<double>(a.value));
    return buf;
}

std::int64_t integerOf(const FormatArg& a) {
    if (auto* n = std::get_if<std::int64_t>(&a.value)) return *n;
    // Casting a double beyond the 64-bit range is undefined, so large magnitudes stop at 9.2e18,
    // just inside the limit near 9.223e18.
    if (auto* x = std::get_if<double>(&a.value)) return static_cast<std::int64_t>(std::clamp(*x, -9.2e18, 9.2e18));
    // Text is not parsed for a number; it counts as 0.
    return 0;
}

double realOf(const FormatArg& a) {
    if (auto* x = std::get_if<double>(&a.value)) return *x;
    if (auto* n = std::get_if<std::int64_t>(&a.value)) return static_cast<double>(*n);
    return 0;
}

// A text padded to the width, counting characters.
std::string padded(std::string text, const Conversion& c) {
    if (c.precision >= 0 && utf8Length(text) > std::size_t(c.precision))
        text.resize(utf8Offset(text, std::size_t(c.precision)));
    std::size_t length = utf8Length(text);
    if (c.width < 0 || length >= std::size_t(c.width)) return text;
    std::string pad(std::size_t(c.width) - length, ' ');
    return c.flags.find('-') != std::string::npos ? text + pad : pad + text;
}

// A numeric conversion through snprintf with a conversion text built here, never the
// caller's text, so that the format cannot reach past its arguments.
template <class T>
std::string printed(const Conversion& c, const char* length, char conversion, T value) {
    std::string conversionText = "%" + c.flags;
    if (c.width >= 0) conversionText += std::to_string(c.width);
    if (c.precision >= 0) conversionText += "." + std::to_string(c.precision);
    conversionText += length;
    conversionText += conversion;
    int n = std::snprintf(nullptr, 0, conversionText.c_str(), value);
    // Zero length is legitimate: precision 0 with the integer value 0 prints nothing.
    if (n <= 0) return {};
    // The extra byte holds the terminating NUL that snprintf writes; the resize below drops it.
    std::string out(std::size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), conversionText.c_str(), value);
    out.resize(std::size_t(n));
    return out;
}

std::string codePointText(std::int64_t cp) {
    // Surrogates and values outside Unicode have no UTF-8 form, so they become U+FFFD.
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    std::string s;
    utf8Append(s, static_cast<char32_t>(cp));
    return s;
}

std::string convert(const Conversion& c, const FormatArg& a) {
    switch (c.conversion) {
    case '@': case 's': case 'S':
        return padded(textOf(a), c);
    case 'd': case 'i': case 'D':
        return printed(c, "ll", 'd', static_cast<long long>(integerOf(a)));
    case 'u': case 'U': case 'x': case 'X': case 'o': case 'O': {
        // U and O are mapped to their lower-case forms, whereas X stays as it is because its case
        // selects the digits' case.
        char conv = c.conversion == 'U' ? 'u' : c.conversion == 'O' ? 'o' : c.conversion;
        return printed(c, "ll", conv, static_cast<unsigned long long>(integerOf(a)));
    }
    case 'c': case 'C':
        // Precision is reset to -1 so that "%.0c" does not cut the character away.
        return padded(codePointText(integerOf(a)), Conversion{0, c.flags, c.width, -1, 's'});
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        return printed(c, "", c.conversion, realOf(a));
    default:
        return {};
    }
}

// Must group the characters as convert does; c counts as an integer because its argument is a code
// point.
FormatConversion::Kind kindOf(char conversion) {
    switch (conversion) {
    case '@': case 's': case 'S': return FormatConversion::Kind::Text;
    case 'd': case 'i': case 'D': case 'u': case 'U': case 'x': case 'X': case 'o': case 'O': case 'c': case 'C':
        return FormatConversion::Kind::Integer;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': return FormatConversion::Kind::Real;
    default: return FormatConversion::Kind::Unknown;
    }
}

}  // namespace

std::vector<FormatConversion> FormatConversions(std::string_view format) {
    std::vector<FormatConversion> out;
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i++] != '%') continue;
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        Conversion c;
        if (!parseConversion(format, i, c)) {
            // The unfinished conversion is listed as Unknown, while FormatWithArguments drops it:
            // "50%" gives "50".
            out.push_back({next, FormatConversion::Kind::Unknown});
            break;
        }
        std::size_t index = c.position > 0 ? std::size_t(c.position - 1) : next++;
        out.push_back({index, kindOf(c.conversion)});
    }
    return out;
}

std::string FormatWithArguments(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t next = 0;  // the argument a conversion without position takes
    std::size_t i = 0;
    while (i < format.size()) {
        char ch = format[i++];
        if (ch != '%') {
            out += ch;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion c;
        if (!parseConversion(format, i, c)) break;
        // An explicit position leaves the running count alone, so "%2$s %s" takes the second
        // argument, then the first.
        std::size_t index = c.position > 0 ? std::size_t(c.position - 1) : next++;
        // A conversion whose argument is absent adds nothing, and the text after it is still
        // copied.
        if (index < args.size()) out += convert(c, args[index]);
    }
    return out;
}

}  // namespace ard
