/*
 * Splits icon container bytes into elements and picks out those that hold PNG data. The parser
 * copies no bytes: each element's data is a view, so the caller's buffer must outlive the
 * elements. PNG data is recognised by its signature, whatever the element's type code says.
 */
#include "platform/graphics/Icns.h"

#include <algorithm>
#include <cstring>

#include "platform/core/ByteReader.h"

namespace ard::graphics {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

}  // namespace

bool isIcns(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "icns", 4) == 0;
}

bool parseIcns(std::span<const std::uint8_t> bytes, std::vector<IcnsElement>& elements, std::string* error) {
    elements.clear();
    if (!isIcns(bytes)) return fail(error, "not an ICNS container");
    // isIcns has already ensured the 8 bytes this reads from. Bytes after the declared total are
    // ignored.
    std::uint32_t total = ByteReader(bytes).u32(4);
    if (total < 8 || total > bytes.size()) return fail(error, "container length exceeds the data");
    auto body = bytes.first(total);
    ByteReader in(body);
    std::size_t off = 8;
    while (off < body.size()) {
        if (!in.contains(off, 8)) return fail(error, "truncated element header");
        std::uint32_t type = in.u32(off);
        std::uint32_t len = in.u32(off + 4);
        // A length under 8 would make len - 8 wrap around, and 0 would never advance off.
        if (len < 8) return fail(error, "element length below its header");
        // Subtracting avoids an overflow in off + len. An element of length 20 at offset 8 gives
        // data 16 to 27 and the next header at 28.
        if (len > body.size() - off) return fail(error, "element length exceeds the container");
        elements.push_back({type, body.subspan(off + 8, len - 8)});
        off += len;
    }
    return true;
}

std::vector<IcnsElement> pngElements(const std::vector<IcnsElement>& elements) {
    std::vector<IcnsElement> pngs;
    for (const auto& e : elements)
        if (e.data.size() >= sizeof kPngSignature && std::memcmp(e.data.data(), kPngSignature, sizeof kPngSignature) == 0)
            pngs.push_back(e);
    std::stable_sort(pngs.begin(), pngs.end(), [](const auto& a, const auto& b) { return a.data.size() > b.data.size(); });
    return pngs;
}

}  // namespace ard::graphics
