// One line of text laid out for drawing: the text is split into bidirectional runs (ICU),
// each run into script runs, and each is shaped with HarfBuzz in the font resolved for the
// style (Fonts.h); the line's glyphs are then in visual order, left to right. The line
// may be rotated about its pen origin; ink bounds are measured on the rotated outlines
// (FreeType), so they fit the drawn ink whatever the angle.
//
// Coordinates: the pen origin is the start of the baseline; page space has y upwards.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Fonts.h"

typedef struct _cairo cairo_t;

namespace ard::graphics {

struct TextStyle {
    std::string postScriptName;
    double size = 12;  // points
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool bold = false;
};

// Whole-point rectangle relative to the pen origin with y downwards, as a text engine
// measures an image: top is above the baseline when negative.
struct InkBounds {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool empty() const { return left >= right || top >= bottom; }
    friend bool operator==(const InkBounds&, const InkBounds&) = default;
};

struct PlacedGlyph {
    std::uint32_t id = 0;
    double x = 0, y = 0;  // from the pen origin along the unrotated baseline, y upwards, points
};

class TextLine {
public:
    // nullopt when the style's size is not positive or no font exists. The text may be
    // empty (no glyphs).
    static std::optional<TextLine> layout(std::u16string_view text, const TextStyle& style, double angleDegrees = 0);
    static std::optional<TextLine> layout(std::string_view utf8, const TextStyle& style, double angleDegrees = 0);

    const FontFace& face() const { return face_; }
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    // Glyph identifiers in visual order (the font's own numbering).
    std::vector<std::uint16_t> glyphIDs() const;
    double advance() const { return advance_; }   // unrotated width of the line
    double ascent() const { return ascent_; }     // above the baseline, positive
    double descent() const { return descent_; }   // below the baseline, positive
    // Ink of the rotated line relative to the pen origin, rounded outwards to whole points.
    InkBounds inkBounds() const;
    // Draws the line with its pen origin at (x, y) of cr's page space (y upwards), in the
    // style's colour times the context's global alpha.
    void draw(cairo_t* cr, double x, double y) const;

private:
    TextLine() = default;
    FontFace face_;
    TextStyle style_;
    bool syntheticBold_ = false;
    double angle_ = 0;  // degrees counter-clockwise
    double advance_ = 0, ascent_ = 0, descent_ = 0;
    std::vector<PlacedGlyph> glyphs_;
};

struct BrokenLine {
    std::string text;  // UTF-8
    double width = 0, ascent = 0, descent = 0;
};

// Breaks text into lines no wider than width at the line-break opportunities of its
// script; a word wider than width is broken between characters. Hard line breaks end a
// line. Every line carries the font's ascent and descent.
std::vector<BrokenLine> breakTextIntoLines(std::string_view utf8, const TextStyle& style, double width);

}  // namespace ard::graphics
