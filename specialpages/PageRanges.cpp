#include "specialpages/PageRanges.h"

#include <unicode/uchar.h>

#include <cstdint>

#include "platform/core/Utf8.h"

namespace ard {

namespace {

// Reads the text once, left to right. A pending range runs from a to b; the state says
// which parts of the current item were seen.
class PageRangeParser {
public:
    PageRangeParser(const std::string& text, bool asRanges) : text_(text), asRanges_(asRanges) {}

    OSStatus run() {
        std::size_t i = 0;
        while (i < text_.size()) {
            const char32_t c = scalarAt(text_, i);
            OSStatus err = noErr;
            if (c >= '0' && c <= '9')
                err = number(readNumber(text_, i, std::int32_t(c - '0')));
            else if (c == '-')
                err = dash();
            else if (c == ',')
                err = endItem();
            if (err != noErr) return err;
        }
        if (OSStatus err = endItem(); err != noErr) return err;
        return records_.empty() ? kInvalidPageRangesErr : noErr;
    }

    PageRanges& records() { return records_; }

private:
    enum class State { Empty, Start, Dash, StartDash };
    static constexpr char32_t kNotAScalar = 0xFFFFFFFF;

    // The character at i, i moved past it; kNotAScalar for bytes that are not well-formed.
    static char32_t scalarAt(std::string_view s, std::size_t& i) {
        const Utf8Char c = utf8Decode(s, i);
        i += c.length;
        return c.wellFormed ? c.codePoint : kNotAScalar;
    }
    static constexpr std::int32_t kOverLimit = kMaxPageNumber + 1;

    // The rest of a run of decimal digits (any script after the first); values above the
    // limit are kept as kOverLimit so that huge runs cannot overflow.
    static std::int32_t readNumber(std::string_view s, std::size_t& i, std::int32_t n) {
        while (i < s.size()) {
            std::size_t next = i;
            const char32_t c = scalarAt(s, next);
            std::int32_t digit = c != kNotAScalar ? u_charDigitValue(UChar32(c)) : -1;
            if (digit < 0) break;
            i = next;
            if (n < kOverLimit) n = n * 10 + digit;
            if (n > kOverLimit) n = kOverLimit;
        }
        return n;
    }

    OSStatus number(std::int32_t n) {
        if (n > kMaxPageNumber) return kPageNumberLimitErr;
        switch (state_) {
        case State::Empty:
            a_ = n;
            state_ = State::Start;
            return noErr;
        case State::Dash:
        case State::StartDash:
            b_ = n;
            return close();
        case State::Start: {
            // Two numbers with only ignored characters between them: two single pages.
            b_ = a_;
            if (OSStatus err = close(); err != noErr) return err;
            return number(n);
        }
        }
        return noErr;
    }

    OSStatus dash() {
        switch (state_) {
        case State::Empty: state_ = State::Dash; return noErr;
        case State::Start: state_ = State::StartDash; return noErr;
        default: return kInvalidPageRangesErr;
        }
    }

    OSStatus endItem() {
        switch (state_) {
        case State::Empty: return noErr;
        case State::Start: b_ = a_; return close();
        case State::StartDash: b_ = kMaxPageNumber; return close();
        case State::Dash: return kInvalidPageRangesErr;
        }
        return noErr;
    }

    OSStatus close() {
        if (a_ > b_) return kInvalidRangeOrderErr;
        if (asRanges_) {
            records_.push_back({a_, b_ - a_ + 1});
        } else {
            if (static_cast<std::int64_t>(records_.size()) + (b_ - a_ + 1) > kMaxPageNumber) return kPageNumberLimitErr;
            for (std::int32_t p = a_; p <= b_; ++p) records_.push_back({p, 1});
        }
        a_ = 1;
        b_ = kMaxPageNumber;
        state_ = State::Empty;
        return noErr;
    }

    const std::string& text_;
    const bool asRanges_;
    State state_ = State::Empty;
    std::int32_t a_ = 1;
    std::int32_t b_ = kMaxPageNumber;
    PageRanges records_;
};

}  // namespace

OSStatus CreatePageRangesBySeparatingString(const std::string* text, bool asRanges, std::optional<PageRanges>* out) {
    if (!text || !out) return paramErr;
    // The decoder indexes with 32 bits; no page field holds text anywhere near that long.
    if (text->size() > static_cast<std::size_t>(INT32_MAX)) {
        *out = std::nullopt;
        return kInvalidPageRangesErr;
    }
    PageRangeParser parser(*text, asRanges);
    OSStatus err = parser.run();
    if (err == noErr)
        *out = std::move(parser.records());
    else if (parser.records().empty())
        *out = std::nullopt;
    return err;
}

OSStatus CheckPagesStartAtOne(const PageRanges& ranges) {
    for (const PageRange& r : ranges)
        if (r.first < 1) return kInvalidPageNumbersErr;
    return noErr;
}

}  // namespace ard
