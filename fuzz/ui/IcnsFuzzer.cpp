// Image data from outside: ICNS containers and anything gdk-pixbuf reads.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Icns.h"
#include "platform/graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::vector<ard::graphics::IcnsElement> elements;
    if (ard::graphics::parseIcns(bytes, elements)) ard::graphics::pngElements(elements);
    ard::graphics::decodeImage(bytes);
    return 0;
}
