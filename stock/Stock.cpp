#include "stock/Stock.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <optional>

namespace ard {

namespace {

const SharedString& emptyString() {
    static const SharedString empty = std::make_shared<const std::string>();
    return empty;
}

// A numeric entry is taken only when it is a number that fits the 32-bit field.
std::optional<std::int32_t> readNumber(const Dictionary& d, std::string_view key) {
    auto v = d.get(key);
    return v ? v->toInt32() : std::nullopt;
}

void readNumber(const Dictionary& d, std::string_view key, std::int32_t& field) {
    if (auto n = readNumber(d, key)) field = *n;
}

void readString(const Dictionary& d, std::string_view key, SharedString& field) {
    if (auto s = d.getString(key)) field = std::make_shared<const std::string>(*s);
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
    return type == kStockTypePreCutTab || type == kStockTypeOrdered || type == kStockTypeTabStock ||
           type == kStockTypeHeavyTabStock;
}

bool equalIgnoringCase(const SharedString& a, const SharedString& b) {
    if (a == b) return true;
    auto x = icu::UnicodeString::fromUTF8(*a);
    auto y = icu::UnicodeString::fromUTF8(*b);
    return x.caseCompare(y, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace

SharedString Stock::share(std::string_view s) {
    return s.empty() ? emptyString() : std::make_shared<const std::string>(s);
}

void Stock::assign(SharedString& field, SharedString s) {
    if (!s) s = emptyString();
    if (field != s) field = std::move(s);
}

Stock::Stock()
    : customType_(emptyString()),
      customColor_(emptyString()),
      description_(emptyString()),
      customName_(emptyString()),
      comment_(emptyString()) {}

Stock::Stock(const DictionaryRef& dict) : Stock() {
    color_ = kValueNotSet;
    if (!dict) return;
    const Dictionary& d = *dict;
    if (auto size = readNumber(d, "Size")) {
        size_ = *size;
        if (size_ == kStockSizeCustom) {
            readNumber(d, "Width", width_);
            readNumber(d, "Length", length_);
        }
    }
    readNumber(d, "Type", type_);
    readString(d, "CustomType", customType_);
    if (carriesModulus(type_)) readNumber(d, "Modulus", modulus_);
    readNumber(d, "Color", color_);
    readString(d, "CustomColor", customColor_);
    readNumber(d, "Weight", weight_);
    readNumber(d, "Punched", punched_);
    readString(d, "Description", description_);
    if (auto sides = readNumber(d, "SidesCoated")) {
        sidesCoated_ = *sides;
        readNumber(d, "kCoatingType", coatingType_);
    }
    readNumber(d, "Finish", finish_);
    readNumber(d, "kGrain", grain_);
    readString(d, "CustomName", customName_);
    if (auto only = d.getBoolean("CustomNameOnly")) customNameOnly_ = *only;
    readString(d, "CustomComment", comment_);
    readNumber(d, "Source", source_);
}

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
    if (v != kStockSizeCustom) {
        width_ = kValueNotSet;
        length_ = kValueNotSet;
    }
}

void Stock::setWidth(std::int32_t v) {
    width_ = v;
    if (isSet(v)) size_ = kStockSizeCustom;
}

void Stock::setLength(std::int32_t v) {
    length_ = v;
    if (isSet(v)) size_ = kStockSizeCustom;
}

void Stock::setType(std::int32_t v) {
    type_ = v;
    if (v == kStockTypeTransparency) color_ = kStockColorClear;
}

DictionaryRef Stock::asTicket() const {
    auto dict = Dictionary::create();
    Dictionary& d = *dict;
    if (isSet(size_)) {
        writeNumber(d, "Size", size_);
        if (size_ == kStockSizeCustom) {
            writeNumber(d, "Width", width_);
            writeNumber(d, "Length", length_);
        }
    }
    writeNumber(d, "Type", type_);
    writeStringIfNotEmpty(d, "CustomType", *customType_);
    writeNumberIfSet(d, "Modulus", modulus_);
    writeNumberIfSet(d, "Color", color_);
    writeStringIfNotEmpty(d, "CustomColor", *customColor_);
    writeNumberIfSet(d, "Weight", weight_);
    writeNumberIfSet(d, "Punched", punched_);
    writeStringIfNotEmpty(d, "Description", *description_);
    if (isSet(sidesCoated_)) {
        writeNumber(d, "SidesCoated", sidesCoated_);
        writeNumber(d, "kCoatingType", coatingType_);
    }
    writeNumberIfSet(d, "Finish", finish_);
    writeNumberIfSet(d, "kGrain", grain_);
    writeStringIfNotEmpty(d, "CustomName", *customName_);
    if (customNameOnly_) d.set("CustomNameOnly", true);
    writeStringIfNotEmpty(d, "CustomComment", *comment_);
    writeNumberIfSet(d, "Source", source_);
    return dict;
}

bool operator==(const Stock& a, const Stock& b) {
    return a.size_ == b.size_ && a.width_ == b.width_ && a.length_ == b.length_ && a.color_ == b.color_ &&
           a.type_ == b.type_ && a.modulus_ == b.modulus_ && a.weight_ == b.weight_ && a.punched_ == b.punched_ &&
           a.sidesCoated_ == b.sidesCoated_ && a.coatingType_ == b.coatingType_ && a.finish_ == b.finish_ &&
           a.grain_ == b.grain_ && a.customNameOnly_ == b.customNameOnly_ &&
           equalIgnoringCase(a.customColor_, b.customColor_) && equalIgnoringCase(a.customType_, b.customType_) &&
           equalIgnoringCase(a.description_, b.description_) && equalIgnoringCase(a.customName_, b.customName_) &&
           equalIgnoringCase(a.comment_, b.comment_) && a.source_ == b.source_;
}

}  // namespace ard
