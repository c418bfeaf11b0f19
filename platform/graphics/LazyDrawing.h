// The drawing libraries are loaded on first use (LazyDrawing.cpp).
#pragma once
#include <string>
#include <vector>

namespace ard::graphics {

// The SONAMEs of the drawing libraries loaded so far, in the order they are listed; empty
// in a build that links them with the platform layer.
std::vector<std::string> loadedDrawingLibraries();

}  // namespace ard::graphics
