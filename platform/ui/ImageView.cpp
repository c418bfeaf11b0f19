/*
 * Implements a control that holds an image and its name, draws the image centred in its frame and
 * records the name as drawn.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/ControlKinds.h"
#include "platform/ui/InterfaceNode.h"

namespace ard::ui {

static const bool registered = registerControlKind(ControlKind::ImageView, [] { return std::make_unique<ImageView>(); });

void ImageView::setImage(graphics::ImageRef image, std::string name) {
    image_ = std::move(image);
    imageName_ = std::move(name);
    notify(ControlChange::Image);
    redraw();
}

void ImageView::drawContent(cairo_t* cr) {
    // Without an image nothing is recorded as drawn, even when configure has already set a name.
    if (!image_) return;
    graphics::drawImageCentred(cr, *image_, frame().width(), frame().height());
    recordDrawnImage(imageName_);
}

bool ImageView::configure(const InterfaceNode& node, std::string& error) {
    readText(node, "image", imageName_);  // the owner loads the picture by this name
    return true;
}

}  // namespace ard::ui
