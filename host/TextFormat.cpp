/*
 * Expands a printf-like format from a vector of typed arguments. formatText scans the directives,
 * picks the argument for each and hands it to render, which goes by the type the argument really
 * has, so a mismatch between format and argument never reads a wrong type as it would with C
 * varargs.
 */
#include "host/TextFormat.h"

#include <cstdio>

namespace ard::host {

namespace {

std::string render(const FormatArgument& a, char conversion, const std::string& spec) {
    char buffer[128];
    if (conversion == '@' || conversion == 's') {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        if (auto* i = std::get_if<std::int64_t>(&a)) return std::to_string(*i);
        std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(a));
        return buffer;
    }
    if (conversion == 'f' || conversion == 'g' || conversion == 'e') {
        double d = 0;
        if (auto* r = std::get_if<double>(&a)) d = *r;
        else if (auto* i = std::get_if<std::int64_t>(&a)) d = double(*i);
        std::string f = "%" + spec + conversion;
        std::snprintf(buffer, sizeof buffer, f.c_str(), d);
        return buffer;
    }
    long long v = 0;
    // A real under an integer conversion loses its fraction (2.9 gives 2), and a text is returned
    // as it stands.
    if (auto* i = std::get_if<std::int64_t>(&a)) v = *i;
    else if (auto* r = std::get_if<double>(&a)) v = static_cast<long long>(*r);
    else return std::get<std::string>(a);
    // The length letters of the format were skipped by formatText; "ll" is put in their place
    // because v is a long long, whatever the format said.
    std::string f = "%" + spec + (conversion == 'u' ? "llu" : "lld");
    std::snprintf(buffer, sizeof buffer, f.c_str(), v);
    return buffer;
}

}  // namespace

std::string formatText(const std::string& format, const std::vector<FormatArgument>& arguments) {
    std::string out;
    std::size_t next = 0;  // the next sequential argument
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            continue;
        }
        // Optional position "n$".
        std::size_t j = i, position = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') position = position * 10 + std::size_t(format[j++] - '0');
        // Digits are a position only when '$' follows. In "%2$s" i moves past the '$' and position
        // is 2; in "%05d" i stays put, and the same digits are read again below as spec "05".
        bool positional = j < format.size() && format[j] == '$' && j > i;
        if (positional) i = j + 1;
        // Flags, width and precision, kept for numbers.
        std::string spec;
        while (i < format.size() && std::string_view("-+ 0#.123456789").find(format[i]) != std::string_view::npos)
            spec += format[i++];
        while (i < format.size() && (format[i] == 'l' || format[i] == 'h' || format[i] == 'q' || format[i] == 'z')) ++i;
        // An unknown conversion, or a format that ends inside a directive, is copied from its '%'
        // on and uses up no argument.
        if (i >= format.size() || std::string_view("diu@sfge").find(format[i]) == std::string_view::npos) {
            out.append(format, start, i - start + (i < format.size() ? 1 : 0));
            continue;
        }
        // Positions count from 1 and do not move next: in "%2$s %s" the second directive still
        // takes the first argument.
        std::size_t index = positional ? position - 1 : next++;
        // Position 0 names no argument; an index past the end sends it to the branch that leaves
        // the directive as written.
        if (positional && position == 0) index = arguments.size();
        if (index >= arguments.size()) {
            out.append(format, start, i - start + 1);
            continue;
        }
        out += render(arguments[index], format[i], spec);
    }
    return out;
}

}  // namespace ard::host
