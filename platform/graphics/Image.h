// Decoded images for drawing into controls. Files are decoded with gdk-pixbuf (PNG,
// JPEG, GIF, TIFF, BMP, QuickTime image); ICNS icon containers are read here and their
// PNG elements decoded. An Image is immutable and shared.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ard::graphics {

class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // A premultiplied ARGB32 Cairo image surface.
    cairo_surface_t* surface() const { return surface_; }

    // Takes a reference to an ARGB32 image surface; nullptr when it is not one.
    static std::shared_ptr<const Image> fromSurface(cairo_surface_t* surface);

private:
    explicit Image(cairo_surface_t* s);
    cairo_surface_t* surface_;
    int width_, height_;
};
using ImageRef = std::shared_ptr<const Image>;

// The first image in bytes (any format gdk-pixbuf reads, or ICNS); nullptr when the data
// cannot be decoded. error, when given, says why.
ImageRef decodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The same from a file.
ImageRef loadImageFile(const std::string& path, std::string* error = nullptr);

// Draws image at its natural size centred in a width x height area at 0,0; the offsets
// are half the differences, truncated towards zero.
void drawImageCentred(cairo_t* cr, const Image& image, int width, int height);

}  // namespace ard::graphics
