// Formats of the string tables come from translated resources: any text must fill
// without reading past its arguments or growing without bound.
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
    return 0;
}
