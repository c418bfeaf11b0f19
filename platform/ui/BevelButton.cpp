/*
 * Keeps the bevel button's menu value and picture, and reads both from an interface node. A
 * picture set as a file stays a path until image() is called.
 */
#include "platform/ui/BevelButton.h"

#include "platform/ui/ControlKinds.h"
#include "platform/ui/MenuLoader.h"

namespace ard::ui {

static const bool registered =
    registerControlKind(ControlKind::BevelButton, [] { return std::make_unique<BevelButton>(); });

void BevelButton::setMenuValue(int item) {
    menuValue_ = item;
    notify(ControlChange::Value);
}

const graphics::ImageRef& BevelButton::image() const {
    // The path is cleared whatever the load returns, so a file that fails to load is not tried
    // again at each call.
    if (!imagePath_.empty()) {
        image_ = graphics::loadImageFile(imagePath_);
        imagePath_.clear();
    }
    return image_;
}

void BevelButton::setImage(graphics::ImageRef image, std::string name) {
    image_ = std::move(image);
    imagePath_.clear();
    imageName_ = std::move(name);
    notify(ControlChange::Image);
}

void BevelButton::setImageFile(std::string path, std::string name) {
    image_ = nullptr;
    imagePath_ = std::move(path);
    imageName_ = std::move(name);
    notify(ControlChange::Image);
}

bool BevelButton::configure(const InterfaceNode& node, std::string& error) {
    MenuRef m;
    if (!readMenuChild(node, m, error)) return false;
    if (m) setMenu(m);
    std::int32_t mv = 0;
    if (!readInt(node, "menuValue", mv, error)) return false;
    // Stored directly, so no value change is reported while the control is being configured.
    menuValue_ = mv;
    readText(node, "image", imageName_);  // the name only; the owner loads the picture
    return true;
}

}  // namespace ard::ui
