// Colour well: holds an RGB colour with 16-bit components. A click opens the driver's
// colour picker; only a picked colour changes the well and sends the hit.
#pragma once
#include "platform/ui/Control.h"

namespace ard::ui {

class ColorWell : public Control {
public:
    ColorWell() : Control(ControlKind::ColorWell) {}
    RGBColor color() const { return color_; }
    void setColor(RGBColor c);
    bool track(std::int16_t& part) override;
    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    RGBColor color_;
};

}  // namespace ard::ui
