// Fuzzes convertTTFtoPS42 and the PostScript name lookup of ttf2t42 with arbitrary font
// bytes. A refused font must leave the output empty; an accepted one must give sfnts
// strings that hold exactly the font's bytes and follow the layout rules.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/watermark/Type42Structure.h"
#include "tools/ttf2t42/PostScriptName.h"
#include "watermark/TrueTypeToType42.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> font(data, size);
    std::string program;
    ard::StringType42Sink sink(program);
    const ard::Type42Status status = ard::convertTTFtoPS42(font, "FuzzFont", sink);
    if (status != ard::Type42Status::ok) {
        if (!program.empty()) std::abort();
    } else {
        const ard::test::Type42Structure s = ard::test::checkType42Structure(font, program);
        if (!s.problems.empty()) {
            std::fprintf(stderr, "layout problem: %s\n", s.problems.front().c_str());
            std::abort();
        }
        if (!program.ends_with("FontName currentdict end definefont pop\n")) std::abort();
    }
    if (auto name = ard::postScriptNameOf(font); name && name->empty()) std::abort();
    return 0;
}
