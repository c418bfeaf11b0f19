// Font bytes and a glyph list (as a store's record carries) through HarfBuzz's subsetter
// and the Type 42 writer with a glyph encoding: either fails cleanly or yields a program
// that starts as a Type 42 font and names the given font.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/Fonts.h"
#include "watermark/TrueTypeToType42.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First byte: how many glyph identifiers (2 bytes each) follow; the rest is the font.
    if (size < 1) return 0;
    const std::size_t count = std::min<std::size_t>(data[0], (size - 1) / 2);
    std::vector<std::uint16_t> glyphs;
    for (std::size_t i = 0; i < count; ++i) glyphs.push_back(std::uint16_t(data[1 + 2 * i] | data[2 + 2 * i] << 8));
    std::span<const std::uint8_t> font(data + 1 + 2 * count, size - 1 - 2 * count);
    auto subset = ard::graphics::trueTypeSubsetOfBytes(font, 0, glyphs);
    if (!subset) return 0;
    std::array<std::uint16_t, 256> encoding{};
    for (std::size_t i = 0; i < glyphs.size() && i < 256; ++i) encoding[i] = glyphs[i];
    std::string program;
    ard::StringType42Sink sink(program);
    if (ard::convertTTFtoPS42WithGlyphEncoding(*subset, "TR-Fuzz-00000000-TR", encoding, sink) == ard::Type42Status::ok &&
        (program.rfind("%!PS-TrueTypeFont", 0) != 0 || program.find("/FontName /TR-Fuzz-00000000-TR def") == std::string::npos))
        std::abort();
    return 0;
}
