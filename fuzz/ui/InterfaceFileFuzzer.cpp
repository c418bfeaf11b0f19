// Interface files from outside: parse, then build every window and look controls up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ard::ui;
    InterfaceFileRef file;
    std::string error;
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    if (InterfaceFile::parse(xml, "fuzz.xml", file, &error) != ard::noErr) return 0;
    // A window that fails to build is passed over and the remaining names are still tried. The
    // window pointer lives inside the loop, so each window is destroyed before the next one is
    // built, while file still exists.
    for (const auto& name : file->windowNames()) {
        std::unique_ptr<Window> w;
        if (file->buildWindow(name, w, &error) == ard::noErr) w->findControlPreferVisible(ControlID{ard::FourCC("TPDE"), 1});
    }
    return 0;
}
