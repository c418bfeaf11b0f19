/*
 * Turns the text of a host script into a list of steps and turns steps back into short
 * descriptions; the steps are not carried out here. parse cuts the source into lines, and
 * parseLine reads each one through its own LineScanner, looks the verb up in kVerbs and lets that
 * row's function fill a Step. The scanner is the shared state of a line: it holds the read
 * position and the first error, so the parsing functions may read on after a failure and leave the
 * verdict to parseLine. The first bad line ends the parse, with its line and column in the
 * ParseError. The describe functions work on finished steps only and do not need the scanner.
 */
#include "host/Script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace ard::host::script {

namespace {

// A bare word as a ticket value: true, false, an integer or a real.
std::optional<TicketValue> wordValue(const std::string& w) {
    // The two truth words are taken before any number is tried, and only in lower case; True ends
    // up with no value at all.
    if (w == "true" || w == "false") return TicketValue(w == "true");
    std::int64_t i = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), i);
    // An integer must use up the whole word. 12 becomes an integer, while 12.5 stops at the point
    // and goes on to the real below. So does a number too large for 64 bits, which then becomes a
    // real, and +5, because from_chars takes no plus sign.
    if (!w.empty() && ec == std::errc() && p == w.data() + w.size()) return TicketValue(i);
    char* stop = nullptr;
    // strtod needs a terminated string, which the std::string supplies. For an empty word stop
    // stays null, so the next test has to ask for a non-empty word first.
    double d = w.empty() ? 0 : std::strtod(w.c_str(), &stop);
    if (!w.empty() && stop == w.c_str() + w.size()) return TicketValue(d);
    return std::nullopt;
}

// "YYYY-MM-DD HH:MM:SS" as a wall-clock count (days since 1904-01-01 × 86400 + seconds
// since midnight), the form of "DelayedPrintTime"; nothing for a date or time no calendar
// names.
std::optional<std::int64_t> wallClockValue(const std::string& text) {
    // Parsed field by field, then checked as a whole: sscanf sees only digits and separators, and
    // the calendar test comes afterwards.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char tail = 0;
    // The %c at the end is there to catch trailing text. A clean time fills six fields; one more
    // character after the seconds fills tail too, makes the count 7 and rejects the text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail) != 6) return std::nullopt;
    using namespace std::chrono;
    // Building the date checks nothing; ok() in the next test does. It turns away 2023-02-29, for
    // example, since 2023 is no leap year.
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // The lower bound of 1904 keeps the day count from going below zero. The tests for negative
    // numbers are needed because %2d also reads a sign.
    if (y < 1904 || y > 9999 || !date.ok() || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0)
        return std::nullopt;
    // Going through sys_days lets the calendar handle month lengths and leap years. 1904-01-02
    // 00:00:10 gives 1 day, so the result is 1 * 86400 + 10 = 86410.
    const std::int64_t days = (sys_days{date} - sys_days{year{1904} / January / 1}).count();
    return days * 86400 + h * 3600 + mi * 60 + sec;
}

// A time of day "HH:MM" or "HH:MM:SS" as seconds since midnight.
std::optional<std::int64_t> timeOfDayValue(const std::string& w) {
    // s keeps its 0 when the text has no seconds, so the range test below holds for the short form
    // as well.
    int h = 0, m = 0, s = 0;
    char tail = 0;
    const int n = std::sscanf(w.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail);
    // The length is tested along with the field count, because sscanf alone would also take 9:30
    // or a dangling colon as in 09:30: with two fields read.
    const bool shortForm = n == 2 && w.size() == 5;
    if (!(shortForm || (n == 3 && w.size() == 8)) || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return std::nullopt;
    // 09:30 gives 9 * 3600 + 30 * 60 = 34200.
    return std::int64_t(h) * 3600 + m * 60 + (shortForm ? 0 : s);
}

// A scanner over one line. Every read checks the remaining length first; the first
// failure is sticky and carries the column where it happened.
class LineScanner {
public:
    // The scanner keeps a view of the line and does not copy it, so the script text must outlive
    // the scanner. What the reading methods return are copies.
    LineScanner(std::string_view line, int number) : s_(line), line_(number) {}

    bool ok() const { return !failed_; }
    const ParseError& error() const { return error_; }
    // Columns count from 1 and positions from 0. Callers that want to report an earlier place save
    // column() - 1 and hand it to failAt, which adds the 1 again.
    int column() const { return int(pos_) + 1; }

    void fail(const std::string& message) { failAt(pos_, message); }
    // Only the first failure is recorded. Later ones are mostly consequences of it, so callers can
    // make several reads in a row and test ok() once without losing the real cause.
    void failAt(std::size_t pos, const std::string& message) {
        if (failed_) return;
        failed_ = true;
        error_ = {line_, int(pos) + 1, message};
    }

    // The carriage return counts as white space, so lines that end in CR LF parse like those that
    // end in LF.
    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r')) ++pos_;
    }
    // True at the end of the line or at a comment.
    bool atEnd() {
        // Moves past the white space as a side effect; parseLine uses this to get the column of
        // the verb right after the call.
        skipSpace();
        return pos_ >= s_.size() || s_[pos_] == '#';
    }
    // The subtraction is unsigned and holds only because pos_ never passes the end of the line.
    // The length test must come first for the same reason.
    bool startsWith(std::string_view prefix) const { return s_.size() - pos_ >= prefix.size() && s_.substr(pos_, prefix.size()) == prefix; }
    // The null character stands for the end of the line, so callers can compare the result without
    // a length test of their own.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    void skip(std::size_t n) { pos_ = std::min(s_.size(), pos_ + n); }

    // A bare word: up to white space or a comment.
    std::string word(const char* what) {
        // A # ends the word even in its middle: a#b reads as a, and the rest is a comment. Text
        // that contains # or a space has to be quoted.
        skipSpace();
        std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != ' ' && s_[pos_] != '\t' && s_[pos_] != '\r' && s_[pos_] != '#') ++pos_;
        // Nothing read is a failure, as at the end of the line or in front of a comment. The
        // caller then gets an empty string together with a failed scanner.
        if (start == pos_) fail(std::string("expected ") + what);
        return std::string(s_.substr(start, pos_ - start));
    }

    // "..." with \" \\ \n \t escapes.
    std::string quoted() {
        // White space and # are ordinary characters between the quotes; only an unescaped quote
        // ends the text.
        skipSpace();
        if (peek() != '"') {
            fail("expected a quoted text");
            return {};
        }
        // The place of the opening quote is kept, so that a text left open is reported where it
        // begins and not at the end of the line.
        std::size_t start = pos_++;
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c == '\\') {
                // A backslash as the last character of the line leaves the loop with pos_ at the
                // end, which the test below reports as an unclosed text.
                if (pos_ >= s_.size()) break;
                char e = s_[pos_++];
                switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case '"': case '\\': out += e; break;
                // Both the backslash and the letter have been consumed, so pos_ - 2 is the column
                // of the backslash.
                default: failAt(pos_ - 2, std::string("unknown escape \\") + e); return {};
                }
            } else {
                out += c;
            }
        }
        if (pos_ >= s_.size()) {
            failAt(start, "text not closed by \"");
            return {};
        }
        // Steps over the closing quote, so the next read begins after the text.
        ++pos_;
        return out;
    }

    // A quoted text or a bare word (file names, keywords, paths).
    std::string wordOrQuoted(const char* what) {
        // The caller cannot tell afterwards whether quotes were used: cancel and "cancel" give the
        // same string.
        skipSpace();
        return peek() == '"' ? quoted() : word(what);
    }

    // Reads either "..." or key:"...", and isKey records which it was. Only a key can carry
    // arguments in parentheses, and the opening parenthesis must follow the closing quote without
    // a space.
    Text text() {
        skipSpace();
        Text t;
        if (startsWith("key:")) {
            pos_ += 4;
            t.isKey = true;
            if (peek() != '"') {
                fail("expected a quoted key after key:");
                return t;
            }
            t.text = quoted();
            if (peek() == '(') formatArguments(t);
            return t;
        }
        if (peek() != '"') {
            fail("expected a quoted text or key:\"...\"");
            return t;
        }
        t.text = quoted();
        return t;
    }

    // Reads a whole decimal number with an optional sign. Returns 0 on failure, which looks like a
    // valid number, so callers must look at ok() before they trust it.
    std::int64_t integer(const char* what) {
        skipSpace();
        std::size_t start = pos_;
        if (peek() == '-' || peek() == '+') ++pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        std::int64_t v = 0;
        std::string_view digits = s_.substr(start, pos_ - start);
        // from_chars accepts a minus but no plus, so the plus is removed here. A lone plus leaves
        // nothing and fails as empty in the next test.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // boundary() makes 12ab an error instead of the number 12 followed by stray text, while
        // 12,13 still reads as 12 with the comma left for the caller. A number beyond 64 bits
        // fails through ec.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || !boundary()) {
            failAt(start, std::string("expected ") + what);
            return 0;
        }
        return v;
    }

    // Takes a whole word, so unlike integer() it does not stop at a comma. Infinity and NaN are
    // refused, as they would make later comparisons with a tolerance meaningless.
    double real(const char* what) {
        skipSpace();
        std::size_t start = pos_;
        std::string w = word(what);
        if (!ok()) return 0;
        char* stop = nullptr;
        double d = std::strtod(w.c_str(), &stop);
        if (w.empty() || stop != w.c_str() + w.size() || !std::isfinite(d)) failAt(start, std::string("expected ") + what);
        return d;
    }

    // 'ok  ' or a bare four-character word.
    FourCC code() {
        skipSpace();
        std::size_t start = pos_;
        std::string raw;
        if (peek() == '\'') {
            // Six bytes are needed: two quotes with four characters between them. The length is
            // tested before pos_ + 5 is read. The quotes are what lets a code end in spaces.
            if (s_.size() - pos_ < 6 || s_[pos_ + 5] != '\'') {
                fail("expected a four-character code in single quotes");
                return {};
            }
            raw = std::string(s_.substr(pos_ + 1, 4));
            pos_ += 6;
        } else {
            raw = word("a four-character code");
        }
        FourCC c;
        // A bare word of another length, such as abc, is caught here; the error points at its
        // first character.
        if (ok() && !FourCC::parse(raw, c)) failAt(start, "a four-character code has exactly four characters: " + raw);
        return c;
    }

    // Names a control by title, by item text or by signature and number, as in abcd:12. The
    // prefixes title: and item: have to be tried first, because otherwise their first four letters
    // would be taken for a signature.
    ControlRef control() {
        skipSpace();
        ControlRef c;
        if (startsWith("title:") || startsWith("item:")) {
            c.by = startsWith("title:") ? ControlRef::By::Title : ControlRef::By::Item;
            // Six and five are the lengths of title: and item:, which leaves the scanner at the
            // text.
            pos_ += c.by == ControlRef::By::Title ? 6 : 5;
            c.text = text();
            return c;
        }
        std::size_t start = pos_;
        c.signature = controlSignature();
        if (!ok()) return c;
        if (peek() != ':') {
            failAt(start, "expected a control: SIGN:number, title:\"...\" or item:\"...\"");
            return c;
        }
        ++pos_;
        // integer() works in 64 bits, so a number that does not fit 32 bits can be refused by the
        // next line instead of being cut off silently.
        std::int64_t n = integer("a control number after the colon");
        if (ok() && (n < INT32_MIN || n > INT32_MAX)) failAt(start, "control number out of range");
        c.id = std::int32_t(n);
        return c;
    }

    // Reads at least one number. A comma must follow its number directly, but a space after it is
    // fine: 1, 2 gives two rows, while in 1 ,2 the list ends after 1 and the rest is left over for
    // parseLine to reject.
    std::vector<std::uint32_t> rows() {
        std::vector<std::uint32_t> out;
        do {
            if (!out.empty()) ++pos_;  // the comma
            std::size_t start = pos_;
            std::int64_t n = integer("a row number");
            // Rows run from 1 to 4294967295, so the cast to 32 bits below loses nothing when the
            // scanner is still good.
            if (ok() && (n < 1 || n > UINT32_MAX)) failAt(start, "row numbers start at 1");
            out.push_back(std::uint32_t(n));
        } while (ok() && peek() == ',');
        return out;
    }

private:
    // The characters that may follow an integer. The comma is what lets rows() go on to its next
    // number.
    bool boundary() const {
        char c = peek();
        return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '#' || c == ',' || c == ')';
    }

    // Four bytes before the colon, or a quoted signature 'ok  '.
    FourCC controlSignature() {
        // Does not look for the colon; control() does that, and reports a missing one at the start
        // of the signature.
        FourCC sig;
        std::string raw;
        if (peek() == '\'') {
            if (s_.size() - pos_ < 6 || s_[pos_ + 5] != '\'') {
                fail("expected a quoted four-character signature");
                return sig;
            }
            raw = std::string(s_.substr(pos_ + 1, 4));
            pos_ += 6;
        } else {
            if (s_.size() - pos_ < 4) {
                fail("expected a control: SIGN:number, title:\"...\" or item:\"...\"");
                return sig;
            }
            // Exactly four bytes are taken, whatever they are. With abcd:12 the scanner then
            // stands on the colon; a shorter signature would swallow the colon and fail in
            // control().
            raw = std::string(s_.substr(pos_, 4));
            pos_ += 4;
        }
        FourCC::parse(raw, sig);
        return sig;
    }

    // (1,32) or ("a", 2.5): integers, reals and quoted strings.
    void formatArguments(Text& t) {
        // Set before any argument is read, so an empty pair of parentheses still marks the text as
        // a format, with no arguments.
        t.isFormat = true;
        ++pos_;
        skipSpace();
        if (peek() == ')') {
            ++pos_;
            return;
        }
        // Goes round again only after a comma. A comma with nothing behind it, as in (1,), yields
        // an empty word, which is no value and so fails.
        while (ok()) {
            skipSpace();
            if (peek() == '"') {
                t.arguments.emplace_back(quoted());
            } else {
                std::size_t start = pos_;
                while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != ')' && s_[pos_] != ' ') ++pos_;
                std::string w(s_.substr(start, pos_ - start));
                auto v = wordValue(w);
                // wordValue also knows true and false, but a Bool is not an argument type, so
                // those words fall through to the error.
                if (v && std::holds_alternative<std::int64_t>(*v)) t.arguments.emplace_back(std::get<std::int64_t>(*v));
                else if (v && std::holds_alternative<double>(*v)) t.arguments.emplace_back(std::get<double>(*v));
                else return failAt(start, "format arguments are integers, reals or quoted texts");
            }
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ')') {
                ++pos_;
                return;
            }
            return fail("expected , or ) in the format arguments");
        }
    }

    std::string_view s_;
    // Index of the next unread character. It may equal the length of the line but never exceed it,
    // which startsWith and the length tests depend on.
    std::size_t pos_ = 0;
    int line_;
    bool failed_ = false;
    ParseError error_;
};

// Maps a word after a control to an expectation that needs no further argument.
struct StateWord {
    std::string_view word;
    Expect expect;
};
constexpr StateWord kStates[] = {
    {"enabled", Expect::Enabled}, {"disabled", Expect::Disabled}, {"visible", Expect::Visible},
    {"hidden", Expect::Hidden},   {"exists", Expect::Exists},     {"absent", Expect::Absent},
    {"password", Expect::Password}, {"plain", Expect::Plain}, {"focused", Expect::Focused},
};

// R G B as three 16-bit components.
void parseColour(LineScanner& in, Step& step) {
    // The components go into step.rows in the order red, green, blue, so what rows means depends
    // on the step's op and expect. The loop ends at the first failure and may leave fewer than
    // three, but parseLine then discards the step.
    for (int i = 0; i < 3 && in.ok(); ++i) {
        std::size_t at = std::size_t(in.column() - 1);
        std::int64_t c = in.integer("a colour component (0 to 65535)");
        if (in.ok() && (c < 0 || c > 65535)) in.failAt(at, "a colour component lies in 0..65535");
        step.rows.push_back(std::uint32_t(c));
    }
}

// "within T" after the numbers of an ink expectation.
void parseWithin(LineScanner& in, Step& step) {
    // The tolerance is appended last in step.reals: index 4 after the four edges of ink-box, index
    // 3 after the three components of ink-colour.
    std::size_t at = std::size_t(in.column() - 1);
    if (in.ok() && in.word("within") != "within") in.failAt(at, "expected within TOLERANCE");
    if (in.ok()) step.reals.push_back(in.real("a tolerance"));
}

// <0A1B>: hexadecimal data.
std::optional<std::vector<std::uint8_t>> hexData(const std::string& w) {
    // The two brackets add 2 to the length, so an even length means whole pairs of digits. <>
    // passes and gives empty data.
    if (w.size() < 2 || w.front() != '<' || w.back() != '>' || w.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(w.data() + i, w.data() + i + 2, v, 16);
        // Both characters must be hexadecimal digits: with 1G from_chars stops after the 1, and
        // the comparison of p catches it.
        if (ec != std::errc() || p != w.data() + i + 2) return std::nullopt;
        out.push_back(std::uint8_t(v));
    }
    return out;
}

// Reads the file, the path in it and then what is expected there. The forms are kept apart by the
// field they set: value, presence, data, or hasLength with number.
void parseStore(LineScanner& in, Step& step) {
    step.expect = Expect::Store;
    step.storeFile = in.wordOrQuoted("a store file name");
    step.word = in.wordOrQuoted("a path in the store");
    in.skipSpace();
    // Quoted text is settled before the keywords, so "present" in quotes is a string to compare
    // with and the bare word present is a test for existence.
    if (in.peek() == '"') {
        step.value = in.quoted();
        return;
    }
    std::size_t at = std::size_t(in.column() - 1);
    std::string w = in.word("a value, present, absent or length N");
    if (!in.ok()) return;
    if (w == "present" || w == "absent") {
        step.presence = w == "present";
    } else if (w == "length") {
        step.hasLength = true;
        step.number = in.integer("a length");
    } else if (auto d = hexData(w)) {
        // Brackets mark data, so <12> is one byte, 0x12, while 12 without them is the integer from
        // the branch below.
        step.data = std::move(d);
    } else if (auto v = wordValue(w)) {
        step.value = *v;
    } else {
        in.failAt(at, "expected an integer, a real, a quoted string, true, false, <hex data>, present, absent or length N");
    }
}

// The fields of a person that expect addressbook person can name.
constexpr std::string_view kPersonFields[] = {"first", "last", "organization", "email", "mailbox", "fax", "phone"};

// addressbook person TEXT present|absent|FIELD VALUE, addressbook group TEXT members N.
void parseAddressBookExpect(LineScanner& in, Step& step) {
    in.skipSpace();
    std::size_t at = std::size_t(in.column() - 1);
    std::string what = in.word("person or group");
    if (!in.ok()) return;
    if (what == "group") {
        step.expect = Expect::AddressBookGroup;
        step.text = in.text();
        in.skipSpace();
        // Taken after the white space, so that a wrong word is reported at its own column.
        std::size_t membersAt = std::size_t(in.column() - 1);
        if (in.ok() && in.word("members") != "members") return in.failAt(membersAt, "expected members N");
        if (in.ok()) step.number = in.integer("a number of members");
        return;
    }
    if (what != "person") return in.failAt(at, "expected person or group after addressbook");
    step.expect = Expect::AddressBookPerson;
    step.text = in.text();
    if (!in.ok()) return;
    in.skipSpace();
    at = std::size_t(in.column() - 1);
    std::string w = in.word("present, absent or a field");
    if (!in.ok()) return;
    if (w == "present" || w == "absent") {
        step.presence = w == "present";
        return;
    }
    if (std::find(std::begin(kPersonFields), std::end(kPersonFields), w) == std::end(kPersonFields))
        return in.failAt(at, "expected present, absent or a field: first, last, organization, email, mailbox, fax, phone");
    step.word = w;
    // step.text already holds the person, so the expected content of the field travels in message,
    // with hasMessage set to show that a field was asked for.
    step.hasMessage = true;
    step.message = in.text();
}

// Tries the leading keywords first and treats whatever remains as a control followed by a
// property. Each branch only fills the step; text left over on the line is caught by parseLine.
void parseExpect(LineScanner& in, Step& step) {
    in.skipSpace();
    if (in.startsWith("window ") || in.startsWith("window\t")) {
        in.word("window");
        in.skipSpace();
        if (in.startsWith("name ") || in.startsWith("name\t")) {
            in.word("name");
            step.expect = Expect::WindowName;
            step.word = in.wordOrQuoted("a window name");
        } else {
            step.expect = Expect::WindowTitle;
            step.text = in.text();
        }
        return;
    }
    // The keyword must be followed by a space or a tab. That keeps printer from matching printers
    // and conflict from matching conflicts, whatever the order of the tests, and lets help:3 be
    // read as a control with the signature help.
    auto keywordIs = [&](std::string_view w) {
        return in.startsWith(w) && (in.startsWith(std::string(w) + " ") || in.startsWith(std::string(w) + "\t"));
    };
    if (keywordIs("beeps")) {
        in.word("beeps");
        step.expect = Expect::Beeps;
        step.number = in.integer("a number of beeps");
        return;
    }
    if (keywordIs("help")) {
        in.word("help");
        step.expect = Expect::Help;
        step.word = in.wordOrQuoted("start or a help page");
        return;
    }
    if (keywordIs("opened")) {
        in.word("opened");
        step.expect = Expect::Opened;
        step.word = in.wordOrQuoted("an address");
        return;
    }
    if (keywordIs("ticket")) {
        in.word("ticket");
        step.expect = Expect::Ticket;
        step.word = in.wordOrQuoted("an item key");
        in.skipSpace();
        // As in parseStore, quotes make the text a string value, even if it spells a number or a
        // keyword.
        if (in.peek() == '"') {
            step.value = in.quoted();
            return;
        }
        std::size_t at = std::size_t(in.column() - 1);
        if (in.startsWith("local:\"")) {
            // Six characters are local:, so the scanner lands on the quote that quoted() needs.
            in.skip(6);
            std::string text = in.quoted();
            if (!in.ok()) return;
            // The local time is stored as a plain integer value: local:"1904-01-02 00:00:00" and
            // 86400 give the same step.
            if (auto v = wallClockValue(text)) step.value = *v;
            else in.failAt(at, "expected local:\"YYYY-MM-DD HH:MM:SS\" with a date from 1904 to 9999");
            return;
        }
        std::string w = in.word("a value, present or absent");
        if (!in.ok()) return;
        // The text after matches goes into value like any quoted string; only the pattern flag
        // tells the two apart.
        if (w == "matches") {
            step.value = in.quoted();
            step.pattern = true;
            return;
        }
        if (w == "present" || w == "absent") {
            step.presence = w == "present";
        } else if (auto v = wordValue(w)) {
            step.value = *v;
        } else {
            in.failAt(at, "expected an integer, a real, a quoted string, true, false, present or absent");
        }
        return;
    }
    if (keywordIs("addressbook")) {
        in.word("addressbook");
        parseAddressBookExpect(in, step);
        return;
    }
    if (keywordIs("presets")) {
        in.word("presets");
        step.expect = Expect::Presets;
        step.number = in.integer("a number of presets");
        return;
    }
    if (keywordIs("pages")) {
        in.word("pages");
        step.expect = Expect::Pages;
        step.number = in.integer("a number of pages");
        return;
    }
    if (keywordIs("preview")) {
        in.word("preview");
        in.skipSpace();
        std::size_t at = std::size_t(in.column() - 1);
        // A word other than drew is an error at once, as no other form follows preview.
        if (in.word("drew") != "drew") return in.failAt(at, "expected preview drew PAGE");
        in.skipSpace();
        at = std::size_t(in.column() - 1);
        step.expect = Expect::PreviewDrew;
        step.number = in.integer("a page number");
        if (in.ok() && step.number < 1) in.failAt(at, "pages are numbered from 1");
        return;
    }
    if (keywordIs("store")) {
        in.word("store");
        parseStore(in, step);
        return;
    }
    if (keywordIs("conflicts")) {
        in.word("conflicts");
        step.expect = Expect::Conflicts;
        step.number = in.integer("a number of conflicts");
        return;
    }
    if (keywordIs("conflict")) {
        in.word("conflict");
        step.expect = Expect::Conflict;
        step.text = in.text();
        return;
    }
    if (keywordIs("printers")) {
        in.word("printers");
        step.expect = Expect::Printers;
        step.number = in.integer("a number of printers");
        return;
    }
    if (keywordIs("printer")) {
        in.word("printer");
        step.expect = Expect::Printer;
        step.word = in.wordOrQuoted("a printer name");
        return;
    }
    if (keywordIs("ppd")) {
        in.word("ppd");
        step.expect = Expect::Ppd;
        step.word = in.wordOrQuoted("a PPD keyword");
        std::string choice = in.wordOrQuoted("a choice or absent");
        // With absent, choice is left unset and presence is false; for a real choice presence is
        // not touched.
        if (choice == "absent") step.presence = false;
        else step.choice = choice;
        return;
    }
    // From here on the line must begin with a control. control() would take nearly any four
    // characters as a signature, so the keywords above have to be tested before it.
    step.control = in.control();
    if (!in.ok()) return;
    std::size_t at = std::size_t(in.column() - 1);
    in.skipSpace();
    at = std::size_t(in.column() - 1);
    std::string what = in.word("what to expect of the control");
    if (!in.ok()) return;
    // The words without arguments are looked up first and end the line; the chain below handles
    // those that read more.
    for (const auto& s : kStates)
        if (s.word == what) {
            step.expect = s.expect;
            return;
        }
    if (what == "value") {
        step.expect = Expect::Value;
        step.number = in.integer("a value");
    } else if (what == "item-value") {
        step.expect = Expect::ItemValue;
        step.number = in.integer("an item value");
    } else if (what == "items") {
        step.expect = Expect::Items;
        step.number = in.integer("a number of items");
    } else if (what == "text") {
        step.expect = Expect::Text;
        step.text = in.text();
    } else if (what == "title") {
        step.expect = Expect::Title;
        step.text = in.text();
    } else if (what == "drew") {
        step.expect = Expect::Drew;
        step.word = in.wordOrQuoted("an image name, nothing or rect");
        // rect replaces the expectation with its own kind and puts width and height in step.rows;
        // images stays empty.
        if (in.ok() && step.word == "rect") {
            // The last rectangle drawn: width and height.
            step.expect = Expect::DrewRect;
            std::int64_t width = in.integer("a width");
            std::int64_t height = in.ok() ? in.integer("a height") : 0;
            // Negative sizes become 0 here, since a direct cast to unsigned would turn them into
            // huge numbers.
            step.rows = {std::uint32_t(width < 0 ? 0 : width), std::uint32_t(height < 0 ? 0 : height)};
            return;
        }
        // word keeps the first name and images holds all of them: drew a b gives word a and images
        // a, b. After nothing the list stays empty, and any further word is left for parseLine to
        // refuse.
        if (in.ok() && step.word != "nothing") step.images.push_back(step.word);
        while (in.ok() && step.word != "nothing" && !in.atEnd()) step.images.push_back(in.wordOrQuoted("an image name"));
    } else if (what == "menu") {
        step.expect = Expect::Menu;
        in.skipSpace();
        // The title after under goes into message, as titles is reserved for the list that
        // follows.
        if (in.startsWith("under ") || in.startsWith("under\t")) {
            in.word("under");
            step.hasMessage = true;
            step.message = in.text();
        }
        do {
            // The loop condition has already seen the comma, so one character can be skipped
            // unseen. Spaces are allowed on both sides of it here, unlike in rows().
            if (!step.titles.empty()) in.skip(1);  // the comma
            in.skipSpace();
            if (in.peek() == '-') {
                in.skip(1);
                // A bare - becomes an entry without text, which keeps it distinct from a title
                // that is itself "-". For example \"A\",-,\"B\" gives three entries with the
                // middle one empty.
                step.titles.emplace_back(std::nullopt);
            } else {
                step.titles.emplace_back(in.text());
            }
            in.skipSpace();
        } while (in.ok() && in.peek() == ',');
    } else if (what == "item") {
        step.expect = Expect::Item;
        step.text = in.text();
        if (!in.ok()) return;
        in.skipSpace();
        std::size_t stateAt = std::size_t(in.column() - 1);
        step.word = in.word("enabled, disabled, checked or unchecked");
        if (in.ok() && step.word != "enabled" && step.word != "disabled" && step.word != "checked" &&
            step.word != "unchecked")
            in.failAt(stateAt, "expected enabled, disabled, checked or unchecked");
    } else if (what == "colour") {
        step.expect = Expect::Colour;
        parseColour(in, step);
    } else if (what == "page") {
        step.expect = Expect::Page;
        step.reals.push_back(in.real("a page width in points"));
        if (in.ok()) step.reals.push_back(in.real("a page height in points"));
    } else if (what == "ink") {
        step.expect = Expect::Ink;
        std::size_t inkAt = std::size_t(in.column() - 1);
        std::string w = in.word("none or some");
        if (in.ok() && w != "none" && w != "some") in.failAt(inkAt, "expected none or some");
        step.presence = w == "some";
    } else if (what == "ink-box") {
        step.expect = Expect::InkBox;
        for (const char* n : {"x0", "y0", "x1", "y1"})
            if (in.ok()) step.reals.push_back(in.real(n));
        parseWithin(in, step);
    } else if (what == "ink-colour") {
        step.expect = Expect::InkColour;
        for (const char* n : {"red (0 to 255)", "green (0 to 255)", "blue (0 to 255)"})
            if (in.ok()) step.reals.push_back(in.real(n));
        parseWithin(in, step);
    } else if (what == "cell") {
        step.expect = Expect::Cell;
        step.number = in.integer("a row");
        std::string property = in.ok() ? in.wordOrQuoted("a column property") : "";
        // The property is kept as a string in word, but it must have the length of a
        // four-character code; the error points at the word cell.
        if (in.ok() && property.size() != 4) in.failAt(at, "a column property has four characters");
        step.word = property;
        if (in.ok()) step.text = in.text();
    } else if (what == "row") {
        step.expect = Expect::Row;
        step.number = in.integer("a row position");
        if (in.ok() && step.number < 1) in.failAt(at, "row positions start at 1");
        if (in.ok()) step.code = in.code();
        if (in.ok()) step.text = in.text();
    } else if (what == "preview-text") {
        step.expect = Expect::PageText;
        in.skipSpace();
        std::size_t hasAt = std::size_t(in.column() - 1);
        std::string w = in.word("has or lacks");
        if (in.ok() && w != "has" && w != "lacks") in.failAt(hasAt, "expected has or lacks");
        step.presence = w == "has";
        if (in.ok()) step.text = in.text();
    } else if (what == "selected") {
        step.expect = Expect::Selected;
        in.skipSpace();
        // none leaves step.rows empty. rows() cannot produce an empty list, so the two cases do
        // not mix.
        if (in.startsWith("none")) in.word("none");
        else step.rows = in.rows();
    } else {
        in.failAt(at, "unknown expectation \"" + what + "\"");
    }
}

// Reads the alert's text, an optional message and then the answer, which is required and must come
// last.
void parseAlert(LineScanner& in, Step& step) {
    step.text = in.text();
    if (!in.ok()) return;
    in.skipSpace();
    if (in.startsWith("message")) {
        in.word("message");
        step.hasMessage = true;
        step.message = in.text();
        if (!in.ok()) return;
    }
    in.skipSpace();
    std::size_t at = std::size_t(in.column() - 1);
    if (in.word("answer") != "answer") return in.failAt(at, "expected answer BUTTON|default|cancel");
    in.skipSpace();
    // A quote or key: marks a button title, so a button called \"cancel\" can be named in quotes
    // while the bare word cancel picks Answer::Cancel.
    if (in.peek() == '"' || in.startsWith("key:")) {
        step.answer = Answer::Button;
        step.button = in.text();
        return;
    }
    at = std::size_t(in.column() - 1);
    std::string w = in.word("a button, default or cancel");
    if (w == "default") step.answer = Answer::Default;
    else if (w == "cancel") step.answer = Answer::Cancel;
    else if (in.ok()) in.failAt(at, "expected a quoted button title, default or cancel");
}

// Sets the op itself, unlike most of the other verbs, because the word after the control decides
// which of four ops it is.
void parseChoose(LineScanner& in, Step& step) {
    step.control = in.control();
    if (!in.ok()) return;
    in.skipSpace();
    std::size_t at = std::size_t(in.column() - 1);
    std::string how = in.word("value, command, title or item");
    if (!in.ok()) return;
    if (how == "value") {
        step.op = Op::ChooseValue;
        std::int64_t n = in.integer("an item value");
        // number is wider than 32 bits, so a value too large is refused here rather than passed
        // on.
        if (in.ok() && (n < INT32_MIN || n > INT32_MAX)) in.failAt(at, "item value out of range");
        step.number = n;
    } else if (how == "command") {
        step.op = Op::ChooseCommand;
        step.code = in.code();
        in.skipSpace();
        if (in.ok() && in.startsWith("value")) {
            std::size_t valueAt = std::size_t(in.column() - 1);
            in.word("value");
            std::int64_t n = in.integer("an item value");
            if (in.ok() && (n < INT32_MIN || n > INT32_MAX)) in.failAt(valueAt, "item value out of range");
            step.number = n;
            // Tells a given value of 0 apart from no value at all; describe also looks at this
            // flag before it prints the number.
            step.withValue = true;
        }
    } else if (how == "title") {
        step.op = Op::ChooseTitle;
        step.text = in.text();
    } else if (how == "item") {
        step.op = Op::ChooseItem;
        step.number = in.integer("an item number");
        if (in.ok() && step.number < 1) in.failAt(at, "items are numbered from 1");
    } else {
        in.failAt(at, "expected value, command, title or item after the control");
    }
}

// A control, then a 32-bit number.
void parseSet(LineScanner& in, Step& step) {
    step.control = in.control();
    if (!in.ok()) return;
    in.skipSpace();
    // Saved before the word is read, so each error below points at the start of the value.
    const std::size_t at = std::size_t(in.column() - 1);
    std::string w = in.word("a value");
    if (!in.ok()) return;
    if (w.find(':') != std::string::npos) {  // a time field's time of day
        // A time is stored as seconds in the same field as a plain number: 14:05 gives 14 * 3600 +
        // 5 * 60 = 50700.
        if (auto seconds = timeOfDayValue(w)) step.number = *seconds;
        else in.failAt(at, "expected a time HH:MM or HH:MM:SS");
        return;
    }
    std::int64_t n = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    // The whole word must be a number, so 12px is refused. from_chars takes a minus but no plus
    // sign.
    if (ec != std::errc() || p != w.data() + w.size()) return in.failAt(at, "expected a value");
    if (n < INT32_MIN || n > INT32_MAX) in.failAt(at, "value out of range");
    step.number = n;
}

// "at N[,N...]" after the control: shown positions instead of row IDs.
bool parsePositions(LineScanner& in, Step& step) {
    // Returns false with only white space consumed when there is no at, so the caller can still
    // read row IDs from the same place. It returns true even if the numbers after at are bad; the
    // scanner then carries the error.
    in.skipSpace();
    if (!(in.startsWith("at ") || in.startsWith("at\t"))) return false;
    in.word("at");
    step.atPositions = true;
    in.skipSpace();
    step.rows = in.rows();
    return true;
}

void parseDoubleClick(LineScanner& in, Step& step) {
    step.control = in.control();
    if (!in.ok()) return;
    if (parsePositions(in, step)) {
        // rows() accepts a list, so at 2,3 has to be refused here.
        if (in.ok() && step.rows.size() != 1) in.fail("a double click is on one row");
        return;
    }
    std::int64_t row = in.integer("a row number");
    // Checked in 64 bits before the cast below narrows the number to 32.
    if (in.ok() && (row < 0 || row > UINT32_MAX)) in.fail("row out of range");
    step.rows = {std::uint32_t(row)};
}

// The actions of a script line: the verb and what reads the rest of the line into the
// step (setting its op). One row per verb, looked up by search.
struct Verb {
    std::string_view verb;
    // A plain function pointer, so the lambdas in the table must not capture anything; all they
    // need comes in as arguments.
    void (*parse)(LineScanner& in, Step& step);
};
// Verbs are compared as whole words, so print and printer do not clash and the order of the rows
// does not matter. A new op needs a row here and a case in describe(const Step&).
constexpr Verb kVerbs[] = {
    {"print", [](LineScanner&, Step& step) { step.op = Op::Print; }},
    {"cancel", [](LineScanner&, Step& step) { step.op = Op::Cancel; }},
    {"sync", [](LineScanner&, Step& step) { step.op = Op::Sync; }},
    {"pane", [](LineScanner& in, Step& step) { step.op = Op::Pane; step.text = in.text(); }},
    {"click", [](LineScanner& in, Step& step) { step.op = Op::Click; step.control = in.control(); }},
    {"choose", parseChoose},
    {"type", [](LineScanner& in, Step& step) {
         step.op = Op::Type;
         step.control = in.control();
         if (in.ok()) step.text = in.text();
     }},
    {"clear", [](LineScanner& in, Step& step) { step.op = Op::Clear; step.control = in.control(); }},
    {"set", [](LineScanner& in, Step& step) { step.op = Op::Set; parseSet(in, step); }},
    {"select", [](LineScanner& in, Step& step) {
         step.op = Op::Select;
         step.control = in.control();
         // Row IDs are read only if no at was found; otherwise parsePositions has filled rows
         // already and set atPositions.
         if (in.ok() && !parsePositions(in, step)) step.rows = in.rows();
     }},
    {"sort", [](LineScanner& in, Step& step) {
         step.op = Op::Sort;
         step.control = in.control();
         if (in.ok()) step.code = in.code();
         in.skipSpace();
         if (in.ok() && in.startsWith("descending")) {
             in.word("descending");
             step.descending = true;
         }
     }},
    {"clock", [](LineScanner& in, Step& step) {
         step.op = Op::Clock;
         in.skipSpace();
         std::size_t at = std::size_t(in.column() - 1);
         step.word = in.quoted();
         // The time is only checked here. The computed count is dropped and the step keeps the
         // text in word.
         if (in.ok() && !wallClockValue(step.word)) in.failAt(at, "expected \"YYYY-MM-DD HH:MM:SS\" with a date from 1904 to 9999");
     }},
    {"addressbook", [](LineScanner& in, Step& step) {
         in.skipSpace();
         std::size_t at = std::size_t(in.column() - 1);
         std::string what = in.word("import or me");
         if (!in.ok()) return;
         if (what == "import") {
             step.op = Op::AddressBookImport;
             step.word = in.wordOrQuoted("a vCard file");
         } else if (what == "me") {
             step.op = Op::AddressBookMe;
             step.text = in.text();
         } else {
             in.failAt(at, "expected import FILE or me TEXT after addressbook");
         }
     }},
    {"doubleclick", [](LineScanner& in, Step& step) { step.op = Op::DoubleClick; parseDoubleClick(in, step); }},
    {"command", [](LineScanner& in, Step& step) { step.op = Op::Command; step.code = in.code(); }},
    {"save-ticket", [](LineScanner& in, Step& step) { step.op = Op::SaveTicket; step.word = in.wordOrQuoted("a file name"); }},
    {"screenshot", [](LineScanner& in, Step& step) { step.op = Op::Screenshot; step.word = in.wordOrQuoted("a file name"); }},
    {"controls", [](LineScanner&, Step& step) { step.op = Op::Controls; }},
    {"alert", [](LineScanner& in, Step& step) { step.op = Op::Alert; parseAlert(in, step); }},
    {"expect", [](LineScanner& in, Step& step) { step.op = Op::Expect; parseExpect(in, step); }},
    {"answer-file", [](LineScanner& in, Step& step) {
         step.op = Op::AnswerFile;
         step.word = in.wordOrQuoted("a path or cancel");
         // presence is false for cancel and true for a path, but word is filled in both cases, so
         // presence is the field to ask.
         step.presence = step.word != "cancel";
     }},
    {"answer-colour", [](LineScanner& in, Step& step) {
         step.op = Op::AnswerColour;
         in.skipSpace();
         if (in.startsWith("cancel")) {
             in.word("cancel");
             // No components are read, so rows stays empty; with a colour it is presence that
             // stays untouched.
             step.presence = false;
         } else {
             parseColour(in, step);
         }
     }},
    {"preset", [](LineScanner& in, Step& step) {
         step.op = Op::Preset;
         in.skipSpace();
         std::size_t at = std::size_t(in.column() - 1);
         step.word = in.word("save, apply or delete");
         if (in.ok() && step.word != "save" && step.word != "apply" && step.word != "delete")
             return in.failAt(at, "expected save, apply or delete");
         // word already holds save, apply or delete, so the name goes into text.text and isKey is
         // not set.
         step.text.text = in.wordOrQuoted("a preset name");
     }},
    {"drop-colour", [](LineScanner& in, Step& step) {
         step.op = Op::DropColour;
         step.control = in.control();
         // Three components follow the control, in the same form and the same field as for
         // answer-colour.
         if (in.ok()) parseColour(in, step);
     }},
    {"fix", [](LineScanner&, Step& step) { step.op = Op::Fix; }},
    {"printer", [](LineScanner& in, Step& step) { step.op = Op::Printer; step.word = in.wordOrQuoted("a printer name"); }},
};

// Has three outcomes: a step, nothing with empty set for a blank or comment line, and nothing with
// error filled in. The caller must look at empty first, because the last two return the same
// value.
std::optional<Step> parseLine(std::string_view line, int number, ParseError& error, bool& empty) {
    LineScanner in(line, number);
    empty = in.atEnd();
    if (empty) return std::nullopt;
    Step step;
    step.line = number;
    // atEnd() has just skipped the white space, so this is the column of the verb.
    step.column = in.column();
    std::string verb = in.word("an action");
    auto known = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&verb](const Verb& v) { return v.verb == verb; });
    if (known != std::end(kVerbs)) known->parse(in, step);
    else if (in.ok()) in.failAt(std::size_t(step.column - 1), "unknown action \"" + verb + "\"");
    // The one check for leftover text, on which all the verb functions rely: print now fails here,
    // at the column of now. A comment after the action is allowed.
    if (in.ok() && !in.atEnd()) in.fail("unexpected text after the action");
    if (!in.ok()) {
        error = in.error();
        return std::nullopt;
    }
    return step;
}

std::string argumentText(const Text::Argument& a) {
    if (auto* i = std::get_if<std::int64_t>(&a)) return std::to_string(*i);
    // to_string prints a real with six decimals, so 2.5 comes out as 2.500000.
    if (auto* d = std::get_if<double>(&a)) return std::to_string(*d);
    return "\"" + std::get<std::string>(a) + "\"";
}

}  // namespace

std::string ParseError::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Returns all steps or none: the first error discards those already read. An empty source gives an
// empty list, which is a success. error is written only on failure.
std::optional<std::vector<Step>> parse(std::string_view source, ParseError& error) {
    std::vector<Step> steps;
    int number = 0;
    while (!source.empty()) {
        // Blank lines and comments are counted as well, so the numbers match what an editor shows.
        ++number;
        std::size_t end = source.find('\n');
        // Without a newline end is npos, and substr takes the rest as the last line. A newline at
        // the very end of the source does not produce an extra line.
        std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        bool empty = false;
        auto step = parseLine(line, number, error, empty);
        // Must stand before the test of step, since an empty line also returns nothing and would
        // otherwise end the parse without an error text.
        if (empty) continue;
        if (!step) return std::nullopt;
        steps.push_back(std::move(*step));
    }
    return steps;
}

// The text is shown as it is, without putting escapes back, so this is meant for reading. A key
// with two arguments appears as key:\"k\"(1,2).
std::string describe(const Text& t) {
    if (!t.isKey) return "\"" + t.text + "\"";
    std::string s = "key:\"" + t.text + "\"";
    if (t.isFormat) {
        s += "(";
        for (std::size_t i = 0; i < t.arguments.size(); ++i) s += (i ? "," : "") + argumentText(t.arguments[i]);
        s += ")";
    }
    return s;
}

std::string describe(const ControlRef& c) {
    switch (c.by) {
    case ControlRef::By::Title: return "title:" + describe(c.text);
    case ControlRef::By::Item: return "item:" + describe(c.text);
    // Leaves the switch for the shared return below, which prints the form the script uses, such
    // as abcd:12.
    case ControlRef::By::ID: break;
    }
    return c.signature.str() + ":" + std::to_string(c.id);
}

// Gives a short line, not the full step: select leaves out its rows, alert its answer and expect
// everything after the verb. Do not expect to parse the result back into the same step.
std::string describe(const Step& s) {
    switch (s.op) {
    case Op::Pane: return "pane " + describe(s.text);
    case Op::Click: return "click " + describe(s.control);
    case Op::ChooseValue: return "choose " + describe(s.control) + " value " + std::to_string(s.number);
    case Op::ChooseCommand:
        return "choose " + describe(s.control) + " command '" + s.code.str() + "'" +
               (s.withValue ? " value " + std::to_string(s.number) : "");
    case Op::ChooseTitle: return "choose " + describe(s.control) + " title " + describe(s.text);
    case Op::ChooseItem: return "choose " + describe(s.control) + " item " + std::to_string(s.number);
    case Op::Type: return "type " + describe(s.control);  // the text may be a passcode
    case Op::Clear: return "clear " + describe(s.control);
    // A time of day was turned into seconds while parsing, so set with 14:05 shows 50700.
    case Op::Set: return "set " + describe(s.control) + " " + std::to_string(s.number);
    case Op::Select: return "select " + describe(s.control);
    case Op::DoubleClick: return "doubleclick " + describe(s.control);
    case Op::Command: return "command '" + s.code.str() + "'";
    case Op::Print: return "print";
    case Op::Cancel: return "cancel";
    case Op::Sync: return "sync";
    case Op::SaveTicket: return "save-ticket " + s.word;
    case Op::Screenshot: return "screenshot " + s.word;
    case Op::Controls: return "controls";
    case Op::Alert: return "alert " + describe(s.text);
    case Op::Expect: return "expect";
    case Op::AnswerFile: return "answer-file " + s.word;
    case Op::AnswerColour: return "answer-colour";
    case Op::DropColour: return "drop-colour " + describe(s.control);
    case Op::Sort: return "sort " + describe(s.control) + " '" + s.code.str() + "'" + (s.descending ? " descending" : "");
    case Op::Clock: return "clock \"" + s.word + "\"";
    case Op::AddressBookImport: return "addressbook import " + s.word;
    case Op::AddressBookMe: return "addressbook me " + describe(s.text);
    case Op::Fix: return "fix";
    case Op::Printer: return "printer " + s.word;
    case Op::Preset: return "preset " + s.word + " \"" + s.text.text + "\"";
    }
    // Reached only if op holds a value without a case above.
    return "step";
}

}  // namespace ard::host::script
