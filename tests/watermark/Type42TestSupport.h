// Shared helpers of the Type 42 converter tests: fixture and installed fonts, and a
// conversion that returns the program as a string.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "watermark/TrueTypeToType42.h"

namespace ard::test {

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Committed fixtures (made by fixtures/make_fonts.py) and the ones made at build time.
inline std::string fixturePath(const std::string& name) {
    return name == "large.ttf" ? std::string(ARD_BINARY_DIR "/tests/watermark/fixtures/") + name
                               : std::string(ARD_SOURCE_DIR "/tests/watermark/fixtures/") + name;
}

// Fonts of the packages the project installs (scripts/packages.txt).
inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
inline const char* const kNotoSignWriting = "/usr/share/fonts/truetype/noto/NotoSansSignWriting-Regular.ttf";
inline const char* const kNotoMono = "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf";  // 'post' 3.0

struct Converted {
    Type42Status status;
    std::string program;
};

inline Converted convert(const std::vector<uint8_t>& font, std::string_view name = "ArdentaTest-Regular") {
    Converted c;
    StringType42Sink sink(c.program);
    c.status = convertTTFtoPS42(font, name, sink);
    return c;
}

}  // namespace ard::test
