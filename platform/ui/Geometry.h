// Rectangles and colours of the toolkit model. Coordinates are whole pixels; a control's
// frame is relative to its parent's top-left corner, a window's content root sits at 0,0.
#pragma once
#include <cstdint>

namespace ard::ui {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    static constexpr Rect fromSize(int left, int top, int width, int height) {
        return Rect{left, top, left + width, top + height};
    }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr Rect offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    constexpr bool operator==(const Size&) const = default;
};

// 16-bit components, as the colour picker and colour wells hand them out.
struct RGBColor {
    std::uint16_t red = 0, green = 0, blue = 0;
    constexpr bool operator==(const RGBColor&) const = default;
};

}  // namespace ard::ui
