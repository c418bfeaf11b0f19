// The watermark record: a line of text (font, size, colour, angle) or a picture file,
// with the pen origin and glyph identifiers of the text as it was last drawn.
//
// The texts are fixed-size NUL-terminated UTF-8 fields, as in the stored format's
// origin; setWatermarkText refuses a text that does not fit. A record with all fields
// zero and no glyph array is "no watermark".
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace ard {

struct WatermarkColor {
    float red = 0, green = 0, blue = 0, alpha = 0;
    friend bool operator==(const WatermarkColor&, const WatermarkColor&) = default;
};

struct WatermarkData {
    char textString[512] = {};  // text of a text watermark; empty for a picture
    char filename[512] = {};    // last path component of a picture watermark
    char filePath[8192] = {};   // full path of the picture file
    char fontName[512] = {};    // PostScript name of the text's font
    float xOffset = 0, yOffset = 0;  // inches from the page centre, x right, y up
    WatermarkColor fontColor;        // second copy of the colour, not used for drawing
    WatermarkColor wellColor;        // the colour the text is drawn in
    std::int32_t angle = 0;          // degrees counter-clockwise
    std::int32_t density = 0;        // opacity of text in percent
    std::int32_t scale = 0;          // picture size in percent of its pixel size
    std::int32_t units = 0;          // offsets shown in 0 inches, 1 millimetres
    std::int32_t fontSize = 0;       // points
    std::int32_t isText = 0;         // 1 text, 0 picture; not stored
    double paperHeight = 0, paperWidth = 0;  // points, set before the editor runs; not stored
    double xPos = 0, yPos = 0;               // pen origin of the last drawing, points from lower left
    // Glyph identifiers of the laid-out text in drawing order; none when never drawn.
    std::optional<std::vector<std::uint16_t>> glyphs;

    std::int32_t glyphCount() const { return glyphs ? std::int32_t(glyphs->size()) : 0; }
    // Back to "no watermark", releasing the glyph array.
    void clear() { *this = WatermarkData{}; }
    // The name the store and the menus know it by: the text when isText, else the file name.
    std::string name() const { return isText ? textString : filename; }

    friend bool operator==(const WatermarkData&, const WatermarkData&) = default;
};

// Copies text into a fixed field when it fits with its terminating NUL; the field is
// left unchanged and false returned otherwise.
template <std::size_t N>
bool setWatermarkText(char (&field)[N], std::string_view text) {
    if (text.size() >= N || text.find('\0') != std::string_view::npos) return false;
    std::memcpy(field, text.data(), text.size());
    std::memset(field + text.size(), 0, N - text.size());
    return true;
}

// The store form of a record: texts as strings, offsets and colours as 32-bit reals, pen
// origin as 64-bit reals, whole numbers as 32-bit integers, and, only when the record has
// a glyph array, "glyphCount" and "glyphs" (two bytes per glyph, least significant first).
DictionaryRef WatermarkDataToDictionary(const WatermarkData& record);

// Copies every key present in dict into record; absent keys, values of the wrong type and
// texts that do not fit leave their fields unchanged. "glyphs" replaces the glyph array
// (at most "glyphCount" entries, and never more than the data holds).
void WatermarkDataFromDictionary(const Dictionary& dict, WatermarkData& record);

}  // namespace ard
