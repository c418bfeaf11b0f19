/*
 * Converts between page-list text and spans. parsePageList takes a number, an optional dash with
 * an optional end, and goes on after a comma; a number that is missing, 0 or over the limit fails
 * the whole list. number() also skips the blanks after the digits, so its caller can look straight
 * at the separator.
 */
#include "host/PageList.h"

namespace ard::host {

namespace {

constexpr std::int32_t kMaxPage = 999999;

// A number at text[pos] after blanks; pos moves past it and the blanks after it.
std::optional<std::int32_t> number(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    std::int32_t n = 0;
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        n = n * 10 + (text[pos] - '0');
        // Testing after each digit keeps n small: at most 999999 * 10 + 9 is computed, which fits
        // 32 bits however many digits follow.
        if (n > kMaxPage) return std::nullopt;
        ++pos;
    }
    if (pos == start) return std::nullopt;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return n;
}

}  // namespace

std::optional<std::vector<PageSpan>> parsePageList(const std::string& text) {
    std::vector<PageSpan> spans;
    std::size_t pos = 0;
    do {
        auto first = number(text, pos);
        if (!first || *first < 1) return std::nullopt;
        PageSpan span{*first, *first};
        if (pos < text.size() && text[pos] == '-') {
            ++pos;
            std::size_t before = pos;
            while (pos < text.size() && text[pos] == ' ') ++pos;
            if (pos == text.size() || text[pos] == ',') {
                span.last = 0;
            } else {
                pos = before;
                auto last = number(text, pos);
                if (!last || *last < *first) return std::nullopt;
                span.last = *last;
            }
        }
        spans.push_back(span);
    } while (pos < text.size() && text[pos++] == ',');
    if (pos != text.size() || (!text.empty() && text.back() == ',')) return std::nullopt;
    return spans;
}

std::string formatPageList(const std::vector<PageSpan>& spans) {
    std::string s;
    for (const auto& span : spans) {
        if (!s.empty()) s += ",";
        s += std::to_string(span.first);
        // The open end is tested first, because 0 also differs from the first page and would come
        // out as "10-0".
        if (span.last == 0) s += "-";
        else if (span.last != span.first) s += "-" + std::to_string(span.last);
    }
    return s;
}

}  // namespace ard::host
