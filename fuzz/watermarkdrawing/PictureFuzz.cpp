// Picture bytes of any content, as a shared watermark or cover image may hold: decoding
// (JPEG 2000 included) fails cleanly or yields a picture of the size it claims.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = ard::graphics::decodePicture(std::span<const std::uint8_t>(data, size));
    if (image && (image->width() != cairo_image_surface_get_width(image->surface()) ||
                  image->height() != cairo_image_surface_get_height(image->surface())))
        std::abort();
    return 0;
}
