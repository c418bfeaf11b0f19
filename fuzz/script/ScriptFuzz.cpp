// Scripts for printdialog are outside input: any text must parse or be refused with a
// line and column inside the text, and every step must describe itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    ard::host::script::ParseError error;
    auto steps = ard::host::script::parse(source, error);
    if (!steps) {
        if (error.line < 1 || std::size_t(error.line) > size + 1 || error.column < 1 || std::size_t(error.column) > size + 1)
            std::abort();
        return 0;
    }
    for (const auto& step : *steps) (void)ard::host::script::describe(step);
    return 0;
}
