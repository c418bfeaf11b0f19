/*
 * Wraps the toolkit's colour well in status-returning calls that create one and read or write its
 * colour. The getter and setter recognise a well by its runtime type, not by the class tag stored
 * at creation.
 */
#include "watermark/ColorSwatch.h"

#include <string>

#include "platform/ui/ColorWell.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace ard {

namespace {
constexpr FourCC kSwatchCreator{"cSwh"};
constexpr FourCC kClassTag{"clss"};

// The view class is registered once per process; every well made afterwards names it.
const std::string& registeredClass() {
    static const std::string id = kColorSwatchClassID;
    return id;
}
}  // namespace

OSStatus HIColorSwatchCreate(ui::Window* window, const ui::Rect& bounds, ui::RGBColor color, FourCC command,
                             ui::Control** outControl) {
    if (!window || !outControl) return paramErr;
    auto well = ui::makeControl(ui::ControlKind::ColorWell);
    well->setFrame(bounds);
    well->setCommand(command);
    well->setProperty(kSwatchCreator, kClassTag, registeredClass());
    // The cast is unchecked and relies on the ColorWell kind requested above.
    static_cast<ui::ColorWell&>(*well).setColor(color);
    // Ownership leaves with the move, so later code uses the returned pointer; on failure
    // outControl stays unwritten.
    ui::Control* made = ui::adoptControl(window->root(), std::move(well));
    if (!made) return paramErr;
    *outControl = made;
    return noErr;
}

OSStatus HIColorSwatchGetColor(const ui::Control* swatch, ui::RGBColor* color) {
    // Casting null yields null, so one test rejects both a missing control and another kind.
    auto* well = dynamic_cast<const ui::ColorWell*>(swatch);
    if (!well || !color) return paramErr;
    *color = well->color();
    return noErr;
}

OSStatus HIColorSwatchSetColor(ui::Control* swatch, ui::RGBColor color) {
    auto* well = dynamic_cast<ui::ColorWell*>(swatch);
    if (!well) return paramErr;
    well->setColor(color);
    well->redraw();
    return noErr;
}

}  // namespace ard
