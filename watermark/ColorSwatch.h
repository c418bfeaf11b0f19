// The editor's colour well ('cSwh'): one RGB colour with 16-bit components, drawn by the
// front end as a button filled with it. A click opens the colour picker, and a dropped
// colour (6 bytes: 16-bit red, green, blue) is taken likewise; either sets the colour and
// sends the well's command. It is the toolkit's colour well under the view class
// "com.tarvo.colorswatch", registered once per process.
#pragma once
#include "platform/core/FourCC.h"
#include "platform/core/Status.h"
#include "platform/ui/Geometry.h"

namespace ard {

namespace ui {
class Control;
class Window;
}  // namespace ui

inline constexpr FourCC kColorSwatchKind{"cSwh"};
inline constexpr const char* kColorSwatchClassID = "com.tarvo.colorswatch";

// Creates the well in window's root at bounds (window coordinates) with colour and command.
OSStatus HIColorSwatchCreate(ui::Window* window, const ui::Rect& bounds, ui::RGBColor color, FourCC command,
                             ui::Control** outControl);
OSStatus HIColorSwatchGetColor(const ui::Control* swatch, ui::RGBColor* color);
OSStatus HIColorSwatchSetColor(ui::Control* swatch, ui::RGBColor color);

}  // namespace ard
