/*
 * Holds the current print session pointer and moves numbers, text and nested dictionaries in and
 * out of ticket dictionaries. The number setter and getter share one table that maps a number type
 * to a kind and a byte width, which decides how many bytes of the caller's untyped buffer are
 * touched. Getters that return false leave the caller's output as it was.
 */
#include "common/ticket/TicketAccess.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/Transcode.h"

namespace ard {

namespace {
// A plain pointer that is not owned here; whoever sets it must reset it before the session goes
// away.
print::PrintSession* gCurrentPrintSession = nullptr;

struct NumberInfo {
    bool real;
    int width;  // bytes
};

// These widths are fixed rather than taken from sizeof, so a buffer passed as Long must hold 8
// bytes on every platform.
NumberInfo info(NumberType t) {
    switch (t) {
    case NumberType::SInt8: case NumberType::Char: return {false, 1};
    case NumberType::SInt16: case NumberType::Short: return {false, 2};
    case NumberType::SInt32: case NumberType::Int: return {false, 4};
    case NumberType::SInt64: case NumberType::Long: return {false, 8};
    case NumberType::Float32: case NumberType::Float: return {true, 4};
    case NumberType::Float64: case NumberType::Double: return {true, 8};
    }
    return {false, 4};
}

// Keeps a narrowing read from wrapping: 300 is refused for width 1 but accepted for width 2. Width
// 8 needs no test because the value is already 64-bit.
bool inRange(std::int64_t v, int width) {
    switch (width) {
    case 1: return v >= INT8_MIN && v <= INT8_MAX;
    case 2: return v >= INT16_MIN && v <= INT16_MAX;
    case 4: return v >= INT32_MIN && v <= INT32_MAX;
    default: return true;
    }
}
}  // namespace

print::PrintSession* GetCurrentPrintSession() { return gCurrentPrintSession; }
void SetCurrentPrintSession(print::PrintSession* session) { gCurrentPrintSession = session; }

OSStatus GetTicketFromSession(const print::PrintSession* session, const std::string& key, print::TicketRef& ticket) {
    if (!session) return paramErr;
    std::optional<Value> item;
    OSStatus err = print::PMSessionGetDataFromSession(*session, key, item);
    if (err != noErr) return err;
    if (item) {
        auto ref = item->toInt32();
        // An item that is present but does not convert to a 32-bit number sets ticket to null
        // while the status is still noErr, so callers must check both.
        ticket = ref ? print::ticketForReference(*ref) : nullptr;
    }
    return noErr;
}

bool GetCFIndexFromCFDictionary(const DictionaryRef& dict, const std::string& key, long& value) {
    if (!dict) return false;
    auto v = dict->get(key);
    if (!v) return false;
    auto n = v->toInt64();
    if (!n) return false;
    value = static_cast<long>(*n);
    return true;
}

void WriteTicketValue(const DictionaryRef& dict, const std::string& key, long value) {
    if (dict) dict->set(key, Value::int64(value));
}

void CFDictionarySetNumber(const DictionaryRef& dict, const std::string& key, const void* p, NumberType type) {
    if (!dict || !p) return;
    auto i = info(type);
    if (i.real) {
        if (i.width == 4) {
            float f;
            std::memcpy(&f, p, 4);
            dict->set(key, Value::real32(f));
        } else {
            double d;
            std::memcpy(&d, p, 8);
            dict->set(key, Value::real64(d));
        }
        return;
    }
    // Copying through a signed type of the exact width keeps the sign and needs no alignment of p.
    // An SInt16 of -2 is widened to -2 and stored with width 2.
    std::int64_t v = 0;
    switch (i.width) {
    case 1: { std::int8_t x; std::memcpy(&x, p, 1); v = x; break; }
    case 2: { std::int16_t x; std::memcpy(&x, p, 2); v = x; break; }
    case 4: { std::int32_t x; std::memcpy(&x, p, 4); v = x; break; }
    default: { std::int64_t x; std::memcpy(&x, p, 8); v = x; break; }
    }
    dict->set(key, Integer{v, static_cast<std::uint8_t>(i.width)});
}

bool CFDictionaryGetNumber(const DictionaryRef& dict, const std::string& key, void* out, NumberType type) {
    if (!dict || !out) return false;
    auto v = dict->get(key);
    if (!v || !v->isNumber()) return false;
    auto i = info(type);
    if (i.real) {
        // The dereference relies on the isNumber test above. A 4-byte target may lose precision in
        // the narrowing, which is not reported.
        double d = *v->toDouble();
        if (i.width == 4) {
            float f = static_cast<float>(d);
            std::memcpy(out, &f, 4);
        } else {
            std::memcpy(out, &d, 8);
        }
        return true;
    }
    auto n = v->toInt64();
    // Checked before anything is written, so a stored 70000 read as SInt16 returns false and out
    // keeps its old content.
    if (!n || !inRange(*n, i.width)) return false;
    switch (i.width) {
    case 1: { auto x = static_cast<std::int8_t>(*n); std::memcpy(out, &x, 1); break; }
    case 2: { auto x = static_cast<std::int16_t>(*n); std::memcpy(out, &x, 2); break; }
    case 4: { auto x = static_cast<std::int32_t>(*n); std::memcpy(out, &x, 4); break; }
    default: { std::int64_t x = *n; std::memcpy(out, &x, 8); break; }
    }
    return true;
}

void CFDictionarySetCString(const DictionaryRef& dict, const std::string& key, const char* text,
                            const std::string& encoding) {
    if (!dict || !text) return;
    // UTF-8 is converted as well, which refuses bytes that are not UTF-8.
    if (auto utf8 = transcode(text, encoding.c_str(), "UTF-8")) dict->set(key, std::move(*utf8));
}

DictionaryRef CFDictionaryGetDictionaryOrCreate(const DictionaryRef& dict, const std::string& key) {
    if (!dict) return nullptr;
    // A key that is present is never overwritten, even if its value is not a dictionary; only an
    // absent key gets a new one.
    if (auto v = dict->get(key)) return v->dictionary();
    auto d = Dictionary::create();
    dict->set(key, d);
    return d;
}

}  // namespace ard
