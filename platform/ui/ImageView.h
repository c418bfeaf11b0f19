// Image view: shows one image centred in its area; the image's name is recorded as
// drawn each time the view draws.
#pragma once
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ard::ui {

class ImageView : public Control {
public:
    ImageView() : Control(ControlKind::ImageView) {}
    const graphics::ImageRef& image() const { return image_; }
    const std::string& imageName() const { return imageName_; }
    void setImage(graphics::ImageRef image, std::string name);

    bool drawsItself() const override { return bool(image_); }
    void drawContent(cairo_t* cr) override;
    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    graphics::ImageRef image_;
    std::string imageName_;
};

}  // namespace ard::ui
