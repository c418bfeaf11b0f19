/*
 * Turns a WatermarkData record into a keyed dictionary and back. One template pairs each stored
 * field with its key, and a writing or reading visitor is run over it, so both directions agree on
 * names and types. The optional glyph array is handled apart from that list. Reading changes the
 * record in place, so whatever the dictionary lacks keeps the value it had before the call.
 */
#include "watermark/WatermarkData.h"

namespace ard {

namespace {

// Every stored field with its key, in one place for writing and reading alike. Record is
// WatermarkData or const WatermarkData; the visitor gets text(key, field),
// real32(key, float), real64(key, double) and int32(key, int32).
template <class Record, class Visitor>
void visitStoredFields(Record& r, Visitor&& v) {
    v.text("textString", r.textString);
    v.text("filename", r.filename);
    v.text("filePath", r.filePath);
    v.text("fontName", r.fontName);
    v.real32("xOffset", r.xOffset);
    v.real32("yOffset", r.yOffset);
    v.real32("fontColorRed", r.fontColor.red);
    v.real32("fontColorGreen", r.fontColor.green);
    v.real32("fontColorBlue", r.fontColor.blue);
    v.real32("fontColorAlpha", r.fontColor.alpha);
    v.real32("wellColorRed", r.wellColor.red);
    v.real32("wellColorGreen", r.wellColor.green);
    v.real32("wellColorBlue", r.wellColor.blue);
    v.real32("wellColorAlpha", r.wellColor.alpha);
    v.int32("angle", r.angle);
    v.int32("density", r.density);
    v.int32("scale", r.scale);
    v.int32("units", r.units);
    v.int32("fontSize", r.fontSize);
    v.real64("xPos", r.xPos);
    v.real64("yPos", r.yPos);
}

struct Writer {
    Dictionary& dict;
    // strnlen stops at the array's end, so a field filled without a NUL yields N characters and no
    // read beyond them.
    template <std::size_t N>
    void text(const char* key, const char (&field)[N]) { dict.set(key, Value(std::string(field, strnlen(field, N)))); }
    void real32(const char* key, float f) { dict.set(key, Value::real32(f)); }
    void real64(const char* key, double d) { dict.set(key, Value::real64(d)); }
    void int32(const char* key, std::int32_t i) { dict.set(key, Value::int32(i)); }
};

struct Reader {
    const Dictionary& dict;
    template <std::size_t N>
    void text(const char* key, char (&field)[N]) {
        // A refused text is skipped silently: for a 512-byte field 511 bytes fit and 512 do not.
        if (const std::string* s = dict.getString(key)) setWatermarkText(field, *s);
    }
    void real32(const char* key, float& f) {
        if (auto d = dict.getDouble(key)) f = float(*d);
    }
    void real64(const char* key, double& d) {
        if (auto v = dict.getDouble(key)) d = *v;
    }
    void int32(const char* key, std::int32_t& i) {
        if (const Value* v = dict.get(key))
            if (auto n = v->toInt32()) i = *n;
    }
};

constexpr const char* kGlyphCountKey = "glyphCount";
constexpr const char* kGlyphsKey = "glyphs";

}  // namespace

DictionaryRef WatermarkDataToDictionary(const WatermarkData& record) {
    auto dict = Dictionary::create();
    visitStoredFields(record, Writer{*dict});
    // An empty glyph array still writes both keys, with count 0, which keeps it distinct from no
    // array.
    if (record.glyphs) {
        Data bytes;
        bytes.reserve(record.glyphs->size() * 2);
        for (std::uint16_t g : *record.glyphs) {
            bytes.push_back(std::uint8_t(g & 0xff));
            bytes.push_back(std::uint8_t(g >> 8));
        }
        dict->set(kGlyphCountKey, Value::int32(record.glyphCount()));
        dict->set(kGlyphsKey, Value(std::move(bytes)));
    }
    return dict;
}

void WatermarkDataFromDictionary(const Dictionary& dict, WatermarkData& record) {
    visitStoredFields(record, Reader{dict});

    const Value* glyphs = dict.get(kGlyphsKey);
    // Returns with the record's earlier glyph array in place.
    if (!glyphs || !glyphs->isData()) return;
    const Data& bytes = *glyphs->data();
    // An odd last byte is dropped: 5 bytes give 2 glyphs.
    std::size_t count = bytes.size() / 2;
    // The stored count can shorten the array but not lengthen it. With 6 bytes, a count of 2 gives
    // 2 glyphs, while 5 or -1 gives 3.
    if (const Value* stored = dict.get(kGlyphCountKey))
        if (auto n = stored->toInt32(); n && *n >= 0 && std::size_t(*n) < count) count = std::size_t(*n);
    std::vector<std::uint16_t> ids(count);
    // Low byte first, as written: 0x34, 0x12 becomes 0x1234.
    for (std::size_t i = 0; i < count; ++i) ids[i] = std::uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    record.glyphs = std::move(ids);
}

}  // namespace ard
