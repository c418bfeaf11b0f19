// Formats of the string tables come from translated resources: any text must fill
// without reading past its arguments or growing without bound, and reading its
// conversions (to compare a translation with its English text) must hold up too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/dialogs/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view format(reinterpret_cast<const char*>(data), size);
    const ard::FormatArg args[] = {ard::FormatArg("text"), ard::FormatArg(-42), ard::FormatArg(2.5)};
    std::string out = ard::FormatWithArguments(format, args);
    // Every conversion yields at most its width bound plus the longest argument text.
    if (out.size() > size * (1024 + 64) + 64) std::abort();
    // Each conversion the comparison of a translation sees starts at a '%' of its own, and
    // names an argument a position in the text can name.
    const auto conversions = ard::FormatConversions(format);
    std::size_t percents = 0;
    for (char c : format) percents += c == '%';
    if (conversions.size() > percents) std::abort();
    for (const auto& c : conversions)
        if (c.argument > 1024 + percents) std::abort();
    return 0;
}
