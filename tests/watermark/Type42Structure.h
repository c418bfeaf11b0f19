// An independent reading of the /sfnts array of a converted Type 42 program, checked
// against the TrueType file it was made from. Used by the tests and the fuzzer.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ard::test {

struct Type42Structure {
    std::vector<std::string> problems;  // empty when the program is sound
    size_t strings = 0;                 // number of sfnts strings
    size_t mendedCuts = 0;              // strings cut at 65534 bytes for want of a break point
};

// Checks that the sfnts strings hold exactly the font's bytes, each string is at most
// 65535 bytes with its zero pad byte and has an odd length, each string is as long as
// the break points allow (ending at a table start, a glyph start whose loca offset is a
// multiple of 4, or cut at 65534 bytes where no break point lies within reach), and the
// hexadecimal lines break after each byte at file offset p of string k with
// (p + 2k) % 30 == 29.
Type42Structure checkType42Structure(std::span<const uint8_t> font, std::string_view program);

}  // namespace ard::test
