// Pictures named by path, as a person's watermark or cover image: the formats gdk-pixbuf
// reads (JPEG, PNG, GIF, TIFF, BMP, ICNS) and JPEG 2000 (OpenJPEG). PICT is not offered.
//
// The path comes from a shared file, so only an absolute path is taken, and it is read
// through the file opener (regular files only, never blocking, the picture size cap).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Image.h"

namespace ard::graphics {

// File name extensions of the pictures the choose-file dialog offers.
const std::vector<std::string>& pictureFileTypes();

// The decoded picture, or nullptr (error says why) for a path that is not absolute, not
// a regular file, too large, unreadable or not decodable.
ImageRef loadPicture(std::string_view path, std::string* error = nullptr);

// Decodes picture bytes of any offered format, JPEG 2000 included.
ImageRef decodePicture(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// True for a JPEG 2000 file (JP2 box signature) or raw codestream.
bool isJpeg2000(std::span<const std::uint8_t> bytes);

}  // namespace ard::graphics
