// Reads a <menu> element of an interface file: <item title= command= value= enabled=
// checked=/> with an optional nested <menu> as submenu, and <separator/>.
#pragma once
#include <string>

#include "platform/ui/InterfaceNode.h"
#include "platform/ui/Menu.h"

namespace ard::ui {

// The node's first <menu> child; a control without one gets none (out untouched).
// False with error (which names the line) on a malformed menu.
bool readMenuChild(const InterfaceNode& node, MenuRef& out, std::string& error);

}  // namespace ard::ui
