// The typed value model behind tickets, property lists and string tables.
//
// Scalars (string, integer, real, boolean, data, date) are plain values. Arrays and
// dictionaries are reference types: copying a Value that holds one shares the container,
// so a dictionary handed out by a ticket or stored inside another dictionary is the
// same object for every holder. deepCopy() makes an independent copy.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ard {

class Array;
class Dictionary;
using ArrayRef = std::shared_ptr<Array>;
using DictionaryRef = std::shared_ptr<Dictionary>;

// An integer remembers its width in bytes (1, 2, 4 or 8) because stored formats depend on it.
struct Integer {
    std::int64_t value = 0;
    std::uint8_t width = 4;
};

// A real remembers whether it was made from a 32-bit float.
struct Real {
    double value = 0;
    bool single = false;
};

// Seconds since 2001-01-01 00:00:00 UTC, the property-list epoch.
struct Date {
    double seconds = 0;
};

using Data = std::vector<std::uint8_t>;

class Value {
public:
    enum class Type { None, String, Integer, Real, Boolean, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Integer i) : v_(i) {}
    Value(Real r) : v_(r) {}
    Value(bool b) : v_(b) {}
    Value(Data d) : v_(std::move(d)) {}
    Value(Date d) : v_(d) {}
    Value(ArrayRef a) : v_(std::move(a)) {}
    Value(DictionaryRef d) : v_(std::move(d)) {}

    static Value int32(std::int32_t v) { return Integer{v, 4}; }
    static Value int64(std::int64_t v) { return Integer{v, 8}; }
    static Value real32(float v) { return Real{v, true}; }
    static Value real64(double v) { return Real{v, false}; }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed access; nullptr / nullopt when the value has another type.
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    const Integer* integer() const { return std::get_if<Integer>(&v_); }
    const Real* real() const { return std::get_if<Real>(&v_); }
    std::optional<bool> boolean() const;
    const Data* data() const { return std::get_if<Data>(&v_); }
    const Date* date() const { return std::get_if<Date>(&v_); }
    ArrayRef array() const;
    DictionaryRef dictionary() const;

    // Number conversions: integers exactly, reals truncated towards zero. nullopt for
    // non-numbers and for values outside the target range.
    std::optional<std::int64_t> toInt64() const;
    std::optional<std::int32_t> toInt32() const;
    std::optional<double> toDouble() const;

    // An independent copy: containers are copied recursively.
    Value deepCopy() const;

    // Deep equality. Numbers compare by value whatever their width; a real and an
    // integer are never equal (they are different types in every stored format).
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, std::string, Integer, Real, bool, Data, Date, ArrayRef, DictionaryRef> v_;
};

class Array {
public:
    Array() = default;
    explicit Array(std::vector<Value> items) : items_(std::move(items)) {}
    static ArrayRef create(std::vector<Value> items = {}) { return std::make_shared<Array>(std::move(items)); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Value& at(std::size_t i) const { return items_.at(i); }
    const Value* get(std::size_t i) const { return i < items_.size() ? &items_[i] : nullptr; }
    void append(Value v) { items_.push_back(std::move(v)); }
    void insert(std::size_t i, Value v);
    void set(std::size_t i, Value v) { items_.at(i) = std::move(v); }
    void remove(std::size_t i);
    void clear() { items_.clear(); }
    const std::vector<Value>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Value> items_;
};

class Dictionary {
public:
    Dictionary() = default;
    static DictionaryRef create() { return std::make_shared<Dictionary>(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(std::string_view key) const { return items_.find(key) != items_.end(); }
    const Value* get(std::string_view key) const;
    void set(std::string key, Value v) { items_.insert_or_assign(std::move(key), std::move(v)); }
    // Adds a key not present yet; false (and nothing changed or moved from) when it is.
    // Keys added in order, as a file's sorted keys are, go in without a search.
    bool add(std::string&& key, Value&& v) {
        const std::size_t before = items_.size();
        items_.try_emplace(items_.end(), std::move(key), std::move(v));
        return items_.size() != before;
    }
    void remove(std::string_view key);
    void clear() { items_.clear(); }

    // Typed getters; nullptr / nullopt when absent or of another type.
    const std::string* getString(std::string_view key) const;
    std::optional<std::int64_t> getInt64(std::string_view key) const;
    std::optional<double> getDouble(std::string_view key) const;
    std::optional<bool> getBoolean(std::string_view key) const;
    DictionaryRef getDictionary(std::string_view key) const;
    ArrayRef getArray(std::string_view key) const;

    // Keys in sorted order, which is also the order files are written in.
    const std::map<std::string, Value, std::less<>>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<std::string, Value, std::less<>> items_;
};

}  // namespace ard
