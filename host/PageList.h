// A page list in CUPS's page-ranges syntax: ranges separated by commas, each a page
// ("7"), a span ("1-3") or an open end ("10-"), pages counted from 1.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ard::host {

struct PageSpan {
    std::int32_t first = 1, last = 0;  // last 0: to the end of the document
    bool operator==(const PageSpan&) const = default;
};

// The spans of text, blanks allowed around numbers; nullopt when text is empty, holds
// anything else, a page 0, a page over 999999, or a span that runs backwards.
std::optional<std::vector<PageSpan>> parsePageList(const std::string& text);
// The list written back in its shortest form ("1-3,7,10-").
std::string formatPageList(const std::vector<PageSpan>& spans);

}  // namespace ard::host
