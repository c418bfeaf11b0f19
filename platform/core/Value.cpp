/*
 * Implements reading, converting, copying and comparing typed values, and the lookups of the two
 * containers. Dictionary's typed getters go through get and then the matching Value accessor, so
 * an absent key and a value of the wrong type look the same to the caller. Copying and comparing
 * recurse through nested containers.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <limits>

namespace ard {

std::optional<bool> Value::boolean() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

ArrayRef Value::array() const {
    if (auto a = std::get_if<ArrayRef>(&v_)) return *a;
    return nullptr;
}

DictionaryRef Value::dictionary() const {
    if (auto d = std::get_if<DictionaryRef>(&v_)) return *d;
    return nullptr;
}

std::optional<std::int64_t> Value::toInt64() const {
    if (auto i = integer()) return i->value;
    if (auto r = real()) {
        double t = std::trunc(r->value);
        // The bounds are -2^63 and 2^63. The upper one is excluded because the largest int64, 2^63
        // - 1, has no exact double; a cast of a value outside the range would be undefined.
        // Infinities and NaN fail isfinite.
        if (!std::isfinite(t) || t < -9223372036854775808.0 || t >= 9223372036854775808.0) return std::nullopt;
        return static_cast<std::int64_t>(t);
    }
    return std::nullopt;
}

std::optional<std::int32_t> Value::toInt32() const {
    auto v = toInt64();
    // The range is checked after truncation, so the real 2147483647.9 still fits as 2147483647.
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<double> Value::toDouble() const {
    if (auto i = integer()) return static_cast<double>(i->value);
    if (auto r = real()) return r->value;
    return std::nullopt;
}

// Scalars, and a Value holding a null reference, reach the last line and are copied plainly. The
// recursion has no cycle check, so a container must not contain itself.
Value Value::deepCopy() const {
    if (auto a = array()) {
        auto copy = Array::create();
        for (const auto& item : *a) copy->append(item.deepCopy());
        return copy;
    }
    if (auto d = dictionary()) {
        auto copy = Dictionary::create();
        for (const auto& [k, item] : *d) copy->set(k, item.deepCopy());
        return copy;
    }
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    // With the types known to be equal, the scalar pointers dereferenced below cannot be null.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Value::Type::None: return true;
    case Value::Type::String: return *a.string() == *b.string();
    case Value::Type::Integer: return a.integer()->value == b.integer()->value;
    case Value::Type::Real: return a.real()->value == b.real()->value;
    case Value::Type::Boolean: return a.boolean() == b.boolean();
    case Value::Type::Data: return *a.data() == *b.data();
    case Value::Type::Date: return a.date()->seconds == b.date()->seconds;
    case Value::Type::Array: {
        auto x = a.array(), y = b.array();
        // Sharing one container settles the comparison without visiting its items, so even an
        // array holding a NaN equals itself.
        if (x == y) return true;
        if (x->size() != y->size()) return false;
        for (std::size_t i = 0; i < x->size(); ++i)
            if (!(x->at(i) == y->at(i))) return false;
        return true;
    }
    case Value::Type::Dictionary: {
        auto x = a.dictionary(), y = b.dictionary();
        if (x == y) return true;
        // The map comparison checks the sizes, then the pairs in key order, and comes back to this
        // operator for each value.
        return x->items() == y->items();
    }
    }
    return false;
}

void Array::insert(std::size_t i, Value v) {
    // An index past the end appends: inserting at 9 into 3 items puts the value at 3.
    if (i > items_.size()) i = items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), std::move(v));
}

void Array::remove(std::size_t i) {
    if (i < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

const Value* Dictionary::get(std::string_view key) const {
    auto it = items_.find(key);
    // The pointer leads into the map; it stays valid while other keys come and go, but not after
    // this key is removed or the dictionary cleared.
    return it == items_.end() ? nullptr : &it->second;
}

void Dictionary::remove(std::string_view key) {
    auto it = items_.find(key);
    if (it != items_.end()) items_.erase(it);
}

const std::string* Dictionary::getString(std::string_view key) const {
    auto v = get(key);
    return v ? v->string() : nullptr;
}

std::optional<std::int64_t> Dictionary::getInt64(std::string_view key) const {
    auto v = get(key);
    return v ? v->toInt64() : std::nullopt;
}

std::optional<double> Dictionary::getDouble(std::string_view key) const {
    auto v = get(key);
    return v ? v->toDouble() : std::nullopt;
}

std::optional<bool> Dictionary::getBoolean(std::string_view key) const {
    auto v = get(key);
    return v ? v->boolean() : std::nullopt;
}

DictionaryRef Dictionary::getDictionary(std::string_view key) const {
    auto v = get(key);
    return v ? v->dictionary() : nullptr;
}

ArrayRef Dictionary::getArray(std::string_view key) const {
    auto v = get(key);
    return v ? v->array() : nullptr;
}

}  // namespace ard
