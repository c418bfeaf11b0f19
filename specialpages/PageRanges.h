// Page numbers typed as text ("3, 7-9, 12-") turned into page ranges, with the result
// codes the dialogs show alerts for.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace ard {

inline constexpr std::int32_t kMaxPageNumber = 99999;  // also the end of an open range

// Result codes of page-range parsing (0 success, -50 missing argument).
inline constexpr OSStatus kPageNumberLimitErr = 1000;    // a number above kMaxPageNumber
inline constexpr OSStatus kInvalidPageRangesErr = 1001;  // syntax error, or no page at all
inline constexpr OSStatus kInvalidRangeOrderErr = 1002;  // a range whose start is after its end
inline constexpr OSStatus kInvalidPageNumbersErr = 1003; // a page below 1 where pages start at 1

struct PageRange {
    std::int32_t first = 0;
    std::int32_t count = 0;
    friend bool operator==(const PageRange&, const PageRange&) = default;
};

using PageRanges = std::vector<PageRange>;

// Parses UTF-8 text: items separated by commas, each a page "5", a range "5-7", an open
// range "5-" (to 99999) or "-5" (from 1); characters other than digits, "-" and "," are
// ignored. With asRanges each item gives one record {first, count}; otherwise every page
// gives its own record {page, 1}, at most kMaxPageNumber records in all (more fail with
// 1000). Page 0 is accepted. On success stores the records in out and returns 0. On
// failure returns the code and leaves out untouched, except that out is emptied
// (nullopt) when no record had been made yet. -50 when text or out is missing.
OSStatus CreatePageRangesBySeparatingString(const std::string* text, bool asRanges, std::optional<PageRanges>* out);

// The exceptions' rule: 1003 when a record starts below page 1, else 0.
OSStatus CheckPagesStartAtOne(const PageRanges& ranges);

}  // namespace ard
