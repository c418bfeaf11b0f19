// The registry that maps each control kind to its class. A kind's file registers itself:
//   static const bool registered = registerControlKind(ControlKind::Slider,
//       [] { return std::make_unique<Slider>(); });
// Kinds without a class of their own are plain Controls.
#pragma once
#include <functional>
#include <memory>

#include "platform/ui/Control.h"

namespace ard::ui {

using ControlFactory = std::function<std::unique_ptr<Control>()>;
bool registerControlKind(ControlKind kind, ControlFactory factory);

}  // namespace ard::ui
