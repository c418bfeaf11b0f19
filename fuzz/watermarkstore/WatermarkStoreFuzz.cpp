// Watermark store files of any content (the store is shared by every user of the
// machine): every dictionary in it is read into a record, which must never crash or
// read past the stored glyph data, and a record written and read again writes the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/PropertyList.h"
#include "watermark/WatermarkData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The store is written as XML. Binary property lists are left to the property-list
    // reader's own checks: libplist asserts on a binary dictionary key holding NUL.
    if (bytes.substr(0, 6) == "bplist") return 0;
    auto parsed = ard::plist::parse(bytes);
    if (!parsed || !parsed.value->isDictionary()) return 0;
    for (const auto& [name, value] : *parsed.value->dictionary()) {
        auto dict = value.dictionary();
        if (!dict) continue;
        ard::WatermarkData record;
        ard::WatermarkDataFromDictionary(*dict, record);
        if (const ard::Value* glyphs = dict->get("glyphs"); glyphs && glyphs->isData())
            if (std::size_t(record.glyphCount()) * 2 > glyphs->data()->size()) std::abort();
        // Compared in their written form, where a NaN equals itself.
        auto written = ard::WatermarkDataToDictionary(record);
        ard::WatermarkData again;
        ard::WatermarkDataFromDictionary(*written, again);
        if (ard::plist::toXml(ard::Value(ard::WatermarkDataToDictionary(again))) != ard::plist::toXml(ard::Value(written)))
            std::abort();
    }
    return 0;
}
