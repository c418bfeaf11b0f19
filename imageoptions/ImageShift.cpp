/*
 * Converts image shift options to a ticket dictionary and back. Shifts in the options are in
 * tenths of an inch or whole millimetres, as the inches flag says; the dictionary holds them in
 * tenths of a millimetre under a FullPrecision flag. Reading also accepts a dictionary without
 * that flag and takes its shifts as already in the options' unit.
 */
#include "imageoptions/ImageShift.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ard {

namespace {

constexpr double kTenthsMillimetrePerTenthInch = 25.4;

std::int64_t toTenthsMillimetre(std::int32_t v, bool inches) {
    // 10 tenths of an inch become 254, and 3 become 76.2, stored as 76. The result is 64-bit
    // because a large 32-bit shift can outgrow 32 bits here.
    if (inches) return std::llround(v * kTenthsMillimetrePerTenthInch);
    return std::int64_t{v} * 10;
}

std::optional<std::int32_t> fitInt32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// A shift entry: missing, not a number or out of range reads as 0.
std::int32_t readShift(const Dictionary* d, const char* key, bool fullPrecision, bool inches) {
    const Value* v = d ? d->get(key) : nullptr;
    auto n = v ? v->toInt64() : std::nullopt;
    if (!n) return 0;
    std::int64_t shift = *n;
    // Rounding undoes the loss from writing: 76 / 25.4 is about 2.99 and gives 3 again. Metric
    // shifts were written times 10, so 30 gives 3.
    if (fullPrecision) shift = inches ? std::llround(shift / kTenthsMillimetrePerTenthInch) : shift / 10;
    return fitInt32(shift).value_or(0);
}

}  // namespace

void ImageShiftInitialize(const Bundle*, ImageShiftContext*, _IS_Options* options) {
    if (options) *options = _IS_Options{.valid = true};
}

DictionaryRef ImageShiftCreateTicketFromOptions(const _IS_Options* options, JobContext) {
    // Options not marked valid, or with no option chosen, yield no dictionary.
    if (!options || !options->valid || options->option == kValueNotSet) return nullptr;
    auto dict = Dictionary::create();
    dict->set("Option", Value::int64(options->option));
    dict->set("Inches", Value::int64(options->inches ? 1 : 0));
    dict->set("FullPrecision", true);
    dict->set("X1", Value::int64(toTenthsMillimetre(options->X1, options->inches)));
    dict->set("Y1", Value::int64(toTenthsMillimetre(options->Y1, options->inches)));
    dict->set("X2", Value::int64(toTenthsMillimetre(options->X2, options->inches)));
    dict->set("Y2", Value::int64(toTenthsMillimetre(options->Y2, options->inches)));
    return dict;
}

void ImageShiftSetOptionsFromTicket(_IS_Options* options, const DictionaryRef& dict) {
    if (!options) return;
    const Dictionary* d = dict.get();
    auto number = [d](const char* key) -> std::optional<std::int64_t> {
        const Value* v = d ? d->get(key) : nullptr;
        return v ? v->toInt64() : std::nullopt;
    };
    auto option = number("Option");
    options->option = option ? fitInt32(*option).value_or(kValueNotSet) : kValueNotSet;
    auto inches = number("Inches");
    // Must be settled before the shifts, whose unit depends on it; a missing entry means inches.
    options->inches = inches ? *inches != 0 : true;
    const bool fullPrecision = d && d->getBoolean("FullPrecision").value_or(false);
    options->X1 = readShift(d, "X1", fullPrecision, options->inches);
    options->Y1 = readShift(d, "Y1", fullPrecision, options->inches);
    options->X2 = readShift(d, "X2", fullPrecision, options->inches);
    options->Y2 = readShift(d, "Y2", fullPrecision, options->inches);
    // Set even for a null dictionary, which gives no option, inches and zero shifts.
    options->valid = true;
}

}  // namespace ard
