// The print dialog's page list of any content: parsing ends without a crash, and a list
// that parses is written back in a form that parses to the same pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/PageList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto spans = ard::host::parsePageList(text);
    if (!spans) return 0;
    if (spans->empty()) std::abort();
    for (const auto& s : *spans)
        if (s.first < 1 || (s.last != 0 && s.last < s.first)) std::abort();
    auto again = ard::host::parsePageList(ard::host::formatPageList(*spans));
    if (!again || *again != *spans) std::abort();
    return 0;
}
