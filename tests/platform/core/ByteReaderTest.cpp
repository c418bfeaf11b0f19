// The bounds-checked big-endian reader: values, the sticky ok flag, and offsets that
// would wrap an unchecked sum.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/ByteReader.h"

namespace ard {
namespace {

// Six bytes, so 5 is the last readable offset and 6 the first one outside. The high bits in the
// last two let the signed read come out negative.
const std::vector<std::uint8_t> kBytes = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE};

TEST(ByteReader, ReadsBigEndianInsideTheData) {
    ByteReader r(kBytes);
    EXPECT_EQ(r.u8(5), 0xFE);
    EXPECT_EQ(r.u16(0), 0x1234);
    // The bytes FF FE make 0xFFFE, 65534 unsigned, which as a signed 16-bit number is 65534 -
    // 65536 = -2.
    EXPECT_EQ(r.s16(4), -2);
    EXPECT_EQ(r.u32(0), 0x12345678u);
    EXPECT_EQ(r.u32(2), 0x5678FFFEu);
    EXPECT_EQ(r.le16(0), 0x3412);
    EXPECT_EQ(r.le32(2), 0xFEFF7856u);
    EXPECT_EQ(r.chars(1, 2), std::string_view("\x34\x56", 2));
    EXPECT_TRUE(r.ok());
}

TEST(ByteReader, AReadOutsideGivesZeroAndStaysFailed) {
    // The largest offset there is: kHuge + 2 wraps round to 1, which a plain "offset + length <=
    // size" check would accept.
    constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer. Each widens its result to 32
        // bits, so one expectation of 0 serves numbers and sizes alike.
        std::uint32_t (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"u32 past the end", [](ByteReader& r) { return r.u32(3); }},
        {"u16 at the size", [](ByteReader& r) { return std::uint32_t(r.u16(6)); }},
        {"le32 past the end", [](ByteReader& r) { return r.le32(3); }},
        {"le16 at a wrapping offset", [](ByteReader& r) { return std::uint32_t(r.le16(kHuge)); }},
        {"u8 at a wrapping offset", [](ByteReader& r) { return std::uint32_t(r.u8(kHuge)); }},
        {"u32 at a wrapping offset", [](ByteReader& r) { return r.u32(kHuge - 1); }},
        {"chars of a wrapping length", [](ByteReader& r) { return std::uint32_t(r.chars(2, kHuge).size()); }},
        {"sub past the end", [](ByteReader& r) { return std::uint32_t(r.sub(4, 3).size()); }},
    };
    for (const auto& c : cases) {
        // A fresh reader for each case, because a failure sticks and would carry over into the
        // next one.
        ByteReader r(kBytes);
        EXPECT_EQ(c.read(r), 0u) << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.u16(0), 0x1234) << c.what;  // later reads inside still read,
        EXPECT_FALSE(r.ok()) << c.what;         // and the failure stays
    }
}

TEST(ByteReader, SubReadsItsOwnWindow) {
    ByteReader r(kBytes);
    ByteReader sub = r.sub(2, 4);
    EXPECT_EQ(sub.size(), 4u);
    EXPECT_EQ(sub.u16(0), 0x5678);
    EXPECT_TRUE(sub.contains(0, 4));
    // Offset 1 plus 4 bytes ends at 5, one past the window's size of 4.
    EXPECT_FALSE(sub.contains(1, 4));
    EXPECT_EQ(sub.u16(3), 0);
    EXPECT_FALSE(sub.ok());
    EXPECT_TRUE(r.ok());  // the parent's flag is its own
}

}  // namespace
}  // namespace ard
