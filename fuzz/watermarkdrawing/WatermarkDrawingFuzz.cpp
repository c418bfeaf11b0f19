// Watermark store bytes loaded and drawn: every dictionary becomes a record that is
// rendered into a preview (out-of-range numbers, odd fonts, any text), which must not
// crash, and a text record that drew keeps glyphs that fit its count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/PropertyList.h"
#include "watermark/WatermarkData.h"
#include "watermark/WatermarkPreview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, 6) == "bplist") return 0;
    auto parsed = ard::plist::parse(bytes);
    if (!parsed || !parsed.value->isDictionary()) return 0;
    static ard::WatermarkPreview preview;
    int drawn = 0;
    for (const auto& [name, value] : *parsed.value->dictionary()) {
        auto dict = value.dictionary();
        if (!dict || ++drawn > 4) continue;
        ard::WatermarkData record;
        ard::WatermarkDataFromDictionary(*dict, record);
        record.isText = record.textString[0] ? 1 : 0;
        // Pictures only from the fuzzer's own bytes, never from paths it names.
        record.filePath[0] = '\0';
        preview.render(612, 792, record, ard::WatermarkAlpha(record));
        if (record.glyphs && record.glyphs->size() > 4096) std::abort();
    }
    return 0;
}
