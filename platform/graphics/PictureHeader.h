// The dimensions a picture file declares, read from its header before any decoder sees
// it. Decoders size their buffers from these fields (a GIF's logical screen, a PNG's IHDR,
// a JPEG's frame header), often before they could refuse the picture, so a 30-byte file
// can ask for gigabytes; checking the declared sizes first refuses it without allocating.
//
// Formats: PNG (IHDR), GIF (logical screen and every image descriptor), JPEG (SOFn), BMP
// (info header), TIFF (ImageWidth and ImageLength of every IFD). ICNS containers hold PNG
// elements, which are checked as PNG files.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace ard::graphics {

enum class PictureFormat { unknown, png, gif, jpeg, bmp, tiff };

// The format from the file's signature.
PictureFormat pictureFormat(std::span<const std::uint8_t> bytes);
// The gdk-pixbuf loader name of a format; nullptr for unknown.
const char* loaderName(PictureFormat format);

// Pictures larger than this are refused before their pixels are allocated.
inline constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

// True when every size the header declares is non-zero and at most maxPixels in area
// (for an animation, also the frames together); else false with *error naming what is
// wrong. A header too damaged to read is refused as well: the decoder would fail on it.
bool checkPictureHeader(std::span<const std::uint8_t> bytes, PictureFormat format, std::string* error,
                        long long maxPixels = kMaxPicturePixels);

}  // namespace ard::graphics
