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

void BevelButton::setImage(graphics::ImageRef image, std::string name) {
    image_ = std::move(image);
    imageName_ = std::move(name);
    notify(ControlChange::Image);
}

bool BevelButton::configure(const InterfaceNode& node, std::string& error) {
    MenuRef m;
    if (!readMenuChild(node, m, error)) return false;
    if (m) setMenu(m);
    std::int32_t mv = 0;
    if (!readInt(node, "menuValue", mv, error)) return false;
    menuValue_ = mv;
    readText(node, "image", imageName_);  // the name only; the owner loads the picture
    return true;
}

}  // namespace ard::ui
