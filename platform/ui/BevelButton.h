// Bevel button: shows a title or an image and may carry a menu. With a menu, choosing an
// item first sends the item's command; only when no handler stops that command does the
// button take the item as its menu value and send its hit, so a handler that refuses a
// choice keeps the previous selection.
#pragma once
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ard::ui {

class BevelButton : public Control {
public:
    BevelButton() : Control(ControlKind::BevelButton) {}

    // The 1-based item of the menu last chosen (0 when none).
    int menuValue() const { return menuValue_; }
    void setMenuValue(int item);
    // Content image and the name it was loaded from. An image set as a file is decoded
    // when first asked for (when a front end draws the button), not when it is set.
    const graphics::ImageRef& image() const;
    const std::string& imageName() const { return imageName_; }
    void setImage(graphics::ImageRef image, std::string name);
    void setImageFile(std::string path, std::string name);

    bool configure(const InterfaceNode& node, std::string& error) override;

private:
    int menuValue_ = 0;
    mutable graphics::ImageRef image_;
    mutable std::string imagePath_;  // not decoded yet
    std::string imageName_;
};

}  // namespace ard::ui
