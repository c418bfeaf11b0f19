/*
 * Implements the stock record and its conversion from and to a ticket dictionary. Reading gathers
 * the known entries in one pass and fills the fields directly, while writing leaves out most
 * values that are not set. Assignment runs through the setters and may change related fields;
 * takeValues and copy construction do not. Empty text is held as a null pointer throughout, and
 * text() turns it back into an empty string for readers.
 */
#include "stock/Stock.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace ard {

namespace {

const std::string& emptyString() {
    // A static object, because text() returns a reference that must outlive the call.
    static const std::string empty;
    return empty;
}

bool isSet(std::int32_t v) { return v != kValueNotSet; }

void writeNumber(Dictionary& d, const char* key, std::int32_t v) { d.set(key, Value::int64(v)); }

void writeNumberIfSet(Dictionary& d, const char* key, std::int32_t v) {
    if (isSet(v)) writeNumber(d, key, v);
}

void writeStringIfNotEmpty(Dictionary& d, const char* key, const std::string& s) {
    if (!s.empty()) d.set(key, s);
}

// Types that carry a tab or sequence count.
bool carriesModulus(std::int32_t type) {
    // The reading constructor takes a modulus for these types only; a full-cut tab (5) is not
    // among them.
    return type == kStockTypePreCutTab || type == kStockTypeOrdered || type == kStockTypeTabStock ||
           type == kStockTypeHeavyTabStock;
}

bool equalIgnoringCase(const SharedString& a, const SharedString& b) {
    // Same object, or both null, needs no Unicode work. Otherwise null counts as empty text and
    // full case folding applies, so "Straße" equals "STRASSE".
    if (a == b) return true;
    auto x = icu::UnicodeString::fromUTF8(a ? *a : emptyString());
    auto y = icu::UnicodeString::fromUTF8(b ? *b : emptyString());
    return x.caseCompare(y, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace

SharedString Stock::share(std::string_view s) {
    return s.empty() ? nullptr : std::make_shared<const std::string>(s);
}

void Stock::assign(SharedString& field, SharedString s) {
    // Keeps the rule that an empty field holds no object. The comparison after it is of pointers,
    // not text: an equal string in another object still replaces the old one.
    if (s && s->empty()) s = nullptr;
    if (field != s) field = std::move(s);
}

const std::string& Stock::text(const SharedString& s) { return s ? *s : emptyString(); }

Stock::Stock() = default;

namespace {

// The keys of a stock dictionary, in the dictionary's own (sorted) order: one walk over
// its entries finds each entry's field by halving this table, instead of a search of the
// dictionary for every key a stock can hold.
enum StockKey : std::uint8_t {
    // Each enumerator is the index of its name in kStockKeys, so a new key must go into the same
    // position in both lists.
    kColorKey, kCustomColorKey, kCustomCommentKey, kCustomNameKey, kCustomNameOnlyKey, kCustomTypeKey,
    kDescriptionKey, kFinishKey, kLengthKey, kModulusKey, kPunchedKey, kSidesCoatedKey, kSizeKey, kSourceKey,
    kTypeKey, kWeightKey, kWidthKey, kCoatingTypeKey, kGrainKey, kStockKeyCount
};
constexpr std::string_view kStockKeys[kStockKeyCount] = {
    "Color", "CustomColor", "CustomComment", "CustomName", "CustomNameOnly", "CustomType", "Description", "Finish",
    "Length", "Modulus", "Punched", "SidesCoated", "Size", "Source", "Type", "Weight", "Width", "kCoatingType", "kGrain",
};
// The binary search needs this order. Comparison is by character code, so the names starting with
// a small k come after "Width". The check covers the names only, not their match with the enum.
static_assert(std::is_sorted(std::begin(kStockKeys), std::end(kStockKeys)));

// The dictionary's value of every stock key (null when absent).
std::array<const Value*, kStockKeyCount> stockEntries(const Dictionary& d) {
    // Holds pointers to the dictionary's values rather than copies, so the result is good only
    // while the dictionary exists unchanged.
    std::array<const Value*, kStockKeyCount> at{};
    for (const auto& [key, value] : d) {
        const auto* k = std::lower_bound(std::begin(kStockKeys), std::end(kStockKeys), std::string_view(key));
        // lower_bound gives the first name not less than the key, which for an unknown key is a
        // neighbour or the end. "Media" lands on "Modulus" and is dropped by this comparison.
        if (k != std::end(kStockKeys) && *k == key) at[std::size_t(k - std::begin(kStockKeys))] = &value;
    }
    return at;
}

}  // namespace

Stock::Stock(const DictionaryRef& dict) : Stock() {
    // Replaces the White of the default constructor, so that a dictionary without a colour reads
    // as not set. coatingType keeps its default of 1.
    color_ = kValueNotSet;
    if (!dict) return;
    const auto at = stockEntries(*dict);
    // A numeric entry is taken only when it is a number that fits the 32-bit field.
    auto number = [&at](StockKey k) { return at[k] ? at[k]->toInt32() : std::nullopt; };
    auto readNumber = [&number](StockKey k, std::int32_t& field) {
        if (auto n = number(k)) field = *n;
    };
    auto readString = [&at](StockKey k, SharedString& field) {
        if (const std::string* s = at[k] ? at[k]->string() : nullptr) field = share(*s);
    };
    if (auto size = number(kSizeKey)) {
        size_ = *size;
        // Width and length count only with the custom size; beside any other size they are ignored
        // and stay not set.
        if (size_ == kStockSizeCustom) {
            readNumber(kWidthKey, width_);
            readNumber(kLengthKey, length_);
        }
    }
    readNumber(kTypeKey, type_);
    readString(kCustomTypeKey, customType_);
    // Tests the type just read, so it must come after that line. With no type entry the modulus is
    // not read either.
    if (carriesModulus(type_)) readNumber(kModulusKey, modulus_);
    readNumber(kColorKey, color_);
    readString(kCustomColorKey, customColor_);
    readNumber(kWeightKey, weight_);
    readNumber(kPunchedKey, punched_);
    readString(kDescriptionKey, description_);
    if (auto sides = number(kSidesCoatedKey)) {
        sidesCoated_ = *sides;
        // Read only along with SidesCoated; without that entry the coating type stays 1.
        readNumber(kCoatingTypeKey, coatingType_);
    }
    readNumber(kFinishKey, finish_);
    readNumber(kGrainKey, grain_);
    readString(kCustomNameKey, customName_);
    if (auto only = at[kCustomNameOnlyKey] ? at[kCustomNameOnlyKey]->boolean() : std::nullopt) customNameOnly_ = *only;
    readString(kCustomCommentKey, comment_);
    readNumber(kSourceKey, source_);
}

// Lists every field by hand, so a new field must be added here as well as in operator=, operator==
// and the two dictionary conversions.
void Stock::takeValues(const Stock& o) {
    if (this == &o) return;
    size_ = o.size_;
    width_ = o.width_;
    length_ = o.length_;
    type_ = o.type_;
    customType_ = o.customType_;
    color_ = o.color_;
    customColor_ = o.customColor_;
    modulus_ = o.modulus_;
    punched_ = o.punched_;
    weight_ = o.weight_;
    description_ = o.description_;
    sidesCoated_ = o.sidesCoated_;
    coatingType_ = o.coatingType_;
    finish_ = o.finish_;
    grain_ = o.grain_;
    customName_ = o.customName_;
    customNameOnly_ = o.customNameOnly_;
    comment_ = o.comment_;
    source_ = o.source_;
}

// The result can differ from the source: a Transparency stock read from a dictionary without a
// colour has color not set, but the stock assigned from it becomes Clear (6).
Stock& Stock::operator=(const Stock& o) {
    if (this == &o) return *this;
    // The order is part of the behaviour: setType after setColor makes a Transparency
    // stock Clear, setWidth/setLength after setSize make a stock with a width custom.
    setSize(o.size_);
    setWidth(o.width_);
    setLength(o.length_);
    setColor(o.color_);
    setCustomColor(o.customColor_);
    setType(o.type_);
    setCustomType(o.customType_);
    setModulus(o.modulus_);
    setWeight(o.weight_);
    setPunched(o.punched_);
    setDescription(o.description_);
    setSidesCoated(o.sidesCoated_);
    setCoatingType(o.coatingType_);
    setFinish(o.finish_);
    setGrain(o.grain_);
    setCustomName(o.customName_);
    setCustomNameOnly(o.customNameOnly_);
    setComment(o.comment_);
    setSource(o.source_);
    return *this;
}

void Stock::setSize(std::int32_t v) {
    size_ = v;
    // Setting the custom size keeps the present width and length. Any other size drops them, so a
    // size set after setWidth undoes it.
    if (v != kStockSizeCustom) {
        width_ = kValueNotSet;
        length_ = kValueNotSet;
    }
}

void Stock::setWidth(std::int32_t v) {
    width_ = v;
    // Works one way only: clearing the width leaves the size at custom.
    if (isSet(v)) size_ = kStockSizeCustom;
}

void Stock::setLength(std::int32_t v) {
    length_ = v;
    if (isSet(v)) size_ = kStockSizeCustom;
}

void Stock::setType(std::int32_t v) {
    type_ = v;
    // Leaving Transparency later does not bring the old colour back, and a setColor call after
    // this one overrides Clear.
    if (v == kStockTypeTransparency) color_ = kStockColorClear;
}

DictionaryRef Stock::asTicket() const {
    auto dict = Dictionary::create();
    Dictionary& d = *dict;
    if (isSet(size_)) {
        writeNumber(d, "Size", size_);
        if (size_ == kStockSizeCustom) {
            // Both are written for a custom size even when not set. The marker fits 32 bits, so it
            // reads back as not set.
            writeNumber(d, "Width", width_);
            writeNumber(d, "Length", length_);
        }
    }
    // Written without a test, so the dictionary has a Type entry even when the type is not set.
    writeNumber(d, "Type", type_);
    writeStringIfNotEmpty(d, "CustomType", customType());
    writeNumberIfSet(d, "Modulus", modulus_);
    writeNumberIfSet(d, "Color", color_);
    writeStringIfNotEmpty(d, "CustomColor", customColor());
    writeNumberIfSet(d, "Weight", weight_);
    writeNumberIfSet(d, "Punched", punched_);
    writeStringIfNotEmpty(d, "Description", description());
    if (isSet(sidesCoated_)) {
        writeNumber(d, "SidesCoated", sidesCoated_);
        // Written only with SidesCoated, matching the constructor, which ignores it otherwise.
        writeNumber(d, "kCoatingType", coatingType_);
    }
    writeNumberIfSet(d, "Finish", finish_);
    writeNumberIfSet(d, "kGrain", grain_);
    writeStringIfNotEmpty(d, "CustomName", customName());
    // A missing entry reads back as false, so only true needs writing.
    if (customNameOnly_) d.set("CustomNameOnly", true);
    writeStringIfNotEmpty(d, "CustomComment", comment());
    writeNumberIfSet(d, "Source", source_);
    return dict;
}

bool operator==(const Stock& a, const Stock& b) {
    // A value that is not set equals only another that is not set. The numbers come before the
    // strings, so a difference there ends the comparison before any case folding.
    return a.size_ == b.size_ && a.width_ == b.width_ && a.length_ == b.length_ && a.color_ == b.color_ &&
           a.type_ == b.type_ && a.modulus_ == b.modulus_ && a.weight_ == b.weight_ && a.punched_ == b.punched_ &&
           a.sidesCoated_ == b.sidesCoated_ && a.coatingType_ == b.coatingType_ && a.finish_ == b.finish_ &&
           a.grain_ == b.grain_ && a.customNameOnly_ == b.customNameOnly_ &&
           equalIgnoringCase(a.customColor_, b.customColor_) && equalIgnoringCase(a.customType_, b.customType_) &&
           equalIgnoringCase(a.description_, b.description_) && equalIgnoringCase(a.customName_, b.customName_) &&
           equalIgnoringCase(a.comment_, b.comment_) && a.source_ == b.source_;
}

}  // namespace ard
