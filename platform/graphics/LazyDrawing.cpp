// The drawing libraries (Cairo, Pango, gdk-pixbuf, Poppler, HarfBuzz, FreeType,
// fontconfig, OpenJPEG) and ICU are loaded on first use rather than with the platform
// layer: a print dialog opened without a display, or only to print its help, draws
// nothing, formats no number and sorts no names, and mapping and relocating these
// libraries is most of what starting it would cost.
//
// The platform layer is linked against generated stubs instead of the libraries (see
// make_lazy_drawing.py): one exported function per function the libraries export, so the
// platform layer, the plug-ins and the Qt front end call them as usual. A stub jumps
// through its slot; the first call lands here, loads the library that owns the function,
// looks the function up and puts it in the slot, so that later calls go straight to it.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "platform/graphics/LazyDrawing.h"

#ifndef ARD_DRAWING_LINKED

namespace ard::graphics::lazy {
extern const std::size_t kFunctionCount;
extern const std::size_t kLibraryCount;
extern const char* const kLibraries[];
extern const char* const kFunctions[];
extern const unsigned short kOwners[];
}  // namespace ard::graphics::lazy

extern "C" void* ardLazySlots[];

namespace {

// Loading a library runs its constructors, which may call a stub again: recursive.
std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}
void* gHandles[64] = {};

[[noreturn]] void fail(const char* what, const char* name) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "printdialog: the library loaded on first use cannot %s %s: %s\n", what, name, why ? why : "not found");
    std::abort();
}

}  // namespace

extern "C" __attribute__((visibility("hidden"))) void* ardLazyResolve(std::size_t index) {
    using namespace ard::graphics::lazy;
    std::lock_guard guard(lock());
    const unsigned owner = kOwners[index];
    if (owner >= std::size(gHandles)) fail("be loaded:", kLibraries[owner]);
    if (!gHandles[owner]) {
        gHandles[owner] = ::dlopen(kLibraries[owner], RTLD_NOW | RTLD_LOCAL);
        if (!gHandles[owner]) fail("be loaded:", kLibraries[owner]);
    }
    void* function = ::dlsym(gHandles[owner], kFunctions[index]);
    if (!function) fail("provide", kFunctions[index]);
    __atomic_store_n(&ardLazySlots[index], function, __ATOMIC_RELEASE);
    return function;
}

namespace ard::graphics {

std::vector<std::string> loadedDrawingLibraries() {
    std::lock_guard guard(lock());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lazy::kLibraryCount && i < std::size(gHandles); ++i)
        if (gHandles[i]) out.emplace_back(lazy::kLibraries[i]);
    return out;
}

}  // namespace ard::graphics

#else  // the drawing libraries are linked with the platform layer

std::vector<std::string> ard::graphics::loadedDrawingLibraries() { return {}; }

#endif
