/*
 * Holds the well's colour, changed by the driver's picker, by setColor or by an interface node.
 */
#include "platform/ui/ColorWell.h"

#include "platform/ui/Application.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::ColorWell, [] { return std::make_unique<ColorWell>(); });

void ColorWell::setColor(RGBColor c) {
    color_ = c;
    notify(ControlChange::Color);
}

bool ColorWell::track(std::int16_t& part) {
    // The picker works on a copy, so a cancelled choice leaves color_ as it was.
    RGBColor c = color_;
    if (!Application::shared().driver().pickColor(title(), c)) return false;
    setColor(c);
    return true;
}

bool ColorWell::configure(const InterfaceNode& node, std::string& error) {
    std::vector<std::int32_t> rgb;
    if (!readInts(node, "color", rgb, 3, error)) return false;
    if (rgb.empty()) return true;
    // Checked before the cast to 16 bits, where 65536 would wrap to 0.
    for (auto v : rgb)
        if (v < 0 || v > 65535) {
            error = "attribute color: components must lie in 0..65535";
            return false;
        }
    color_ = RGBColor{std::uint16_t(rgb[0]), std::uint16_t(rgb[1]), std::uint16_t(rgb[2])};
    return true;
}

}  // namespace ard::ui
