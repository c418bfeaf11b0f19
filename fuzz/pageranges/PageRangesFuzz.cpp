// Page-range text of any content: the parser must end in one of its codes, and a success
// must describe pages within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "specialpages/PageRanges.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool asRanges = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<ard::PageRanges> out;
    const ard::OSStatus code = ard::CreatePageRangesBySeparatingString(&text, asRanges, &out);
    switch (code) {
    case 0:
        if (!out || out->empty()) std::abort();
        if (!asRanges && out->size() > static_cast<std::size_t>(ard::kMaxPageNumber)) std::abort();
        for (const auto& r : *out) {
            if (r.first < 0 || r.count < 1 || r.first + r.count - 1 > ard::kMaxPageNumber) std::abort();
            if (!asRanges && r.count != 1) std::abort();
        }
        break;
    case ard::kPageNumberLimitErr:
    case ard::kInvalidPageRangesErr:
    case ard::kInvalidRangeOrderErr:
        break;
    default:
        std::abort();
    }
    return 0;
}
