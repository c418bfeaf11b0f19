// Text measurement with Pango, in the default UI font that the front end uses too, so
// best-size computations give the sizes people see.
#pragma once
#include <string_view>

namespace ard::graphics {

// The default UI font: family "Sans", 13 pixels. The Qt front end sets the same.
inline constexpr const char* kDefaultFontFamily = "Sans";
inline constexpr int kDefaultFontPixels = 13;

struct TextExtent {
    int width = 0;   // logical width in pixels, rounded up
    int height = 0;  // logical height of all lines, rounded up
    int lines = 0;
};

// Size of UTF-8 text laid out in one paragraph per line break; fontPixels 0 means the
// default size. wrapWidth > 0 wraps at that width.
TextExtent measureText(std::string_view text, int fontPixels = 0, bool bold = false, int wrapWidth = 0);

// The width a control gives one line of text: the measured width and the 5% (and 2 pixels)
// more that the Qt front end's hinted layout can take (13 pixels over 330).
int controlTextWidth(std::string_view text, int fontPixels = 0);

}  // namespace ard::graphics
