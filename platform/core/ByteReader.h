// Bounds-checked reads over bytes from outside (font files, icon containers, picture
// headers): big-endian, and little-endian for the formats that store so.
//
// Every access is checked with `len > size - off` (never `off + len > size`, which can
// wrap). A read outside the data returns 0 and clears a sticky `ok` flag, so a parser can
// read a run of fields and check once afterwards that none of them fell outside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ard {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    size_t size() const { return data_.size(); }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

    // True when [off, off + len) lies inside the data; does not touch `ok`.
    bool contains(size_t off, size_t len) const { return off <= data_.size() && len <= data_.size() - off; }

    uint8_t u8(size_t off) { return check(off, 1) ? data_[off] : 0; }
    uint16_t u16(size_t off) {
        if (!check(off, 2)) return 0;
        return static_cast<uint16_t>(data_[off] << 8 | data_[off + 1]);
    }
    int16_t s16(size_t off) { return static_cast<int16_t>(u16(off)); }
    uint32_t u32(size_t off) {
        if (!check(off, 4)) return 0;
        return uint32_t(data_[off]) << 24 | uint32_t(data_[off + 1]) << 16 | uint32_t(data_[off + 2]) << 8 |
               uint32_t(data_[off + 3]);
    }
    int32_t s32(size_t off) { return static_cast<int32_t>(u32(off)); }
    uint16_t le16(size_t off) {
        if (!check(off, 2)) return 0;
        return static_cast<uint16_t>(data_[off] | data_[off + 1] << 8);
    }
    uint32_t le32(size_t off) {
        if (!check(off, 4)) return 0;
        return uint32_t(data_[off]) | uint32_t(data_[off + 1]) << 8 | uint32_t(data_[off + 2]) << 16 |
               uint32_t(data_[off + 3]) << 24;
    }

    // The bytes [off, off + len) as text; empty (and not ok) when they fall outside.
    std::string_view chars(size_t off, size_t len) {
        if (!check(off, len)) return {};
        return {reinterpret_cast<const char*>(data_.data() + off), len};
    }
    // A reader over [off, off + len); an empty reader (and this one not ok) when outside.
    ByteReader sub(size_t off, size_t len) {
        if (!check(off, len)) return ByteReader({});
        return ByteReader(data_.subspan(off, len));
    }

private:
    bool check(size_t off, size_t len) {
        if (contains(off, len)) return true;
        ok_ = false;
        return false;
    }

    std::span<const uint8_t> data_;
    bool ok_ = true;
};

}  // namespace ard
