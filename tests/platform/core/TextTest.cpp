// UTF-8 reading and writing, transcoding between encodings, and ICU strings and numbers.
#include <gtest/gtest.h>

#include <string>

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <memory>
#include <optional>

#include "platform/core/IcuText.h"
#include "platform/core/Transcode.h"
#include "platform/core/Utf8.h"

namespace ard {
namespace {

TEST(Utf8, ValidAcceptsShortestFormsOnly) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Gr\xc3\xbc\xc3\x9f" "e", true},
        {"\xf0\x9f\x96\xa8", true},          // U+1F5A8, four bytes
        {"\xc1\x81", false},                 // overlong 'A'
        {"\xe0\x80\xaf", false},             // overlong '/'
        {"\xed\xa0\x80", false},             // a surrogate
        {"\xf4\x90\x80\x80", false},         // past U+10FFFF
        {"\xe2\x82", false},                 // cut short
        {"\xff", false},
        {"a\x80" "b", false},                // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(utf8Valid(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, MalformedBytesCountAsOneCharacterEach) {
    EXPECT_EQ(utf8Length("a\xc3\xbc\xe2\x82\xac"), 3u);
    EXPECT_EQ(utf8Length("\xe2\x82" "b"), 3u);  // two stray bytes, then b
    EXPECT_EQ(utf8Offset("a\xc3\xbc" "b", 2), 3u);
    EXPECT_EQ(utf8Offset("ab", 9), 2u);
    EXPECT_EQ(utf8First("\x80z"), U'\uFFFD');
    EXPECT_EQ(utf8First("\xe2\x82\xac"), U'\u20AC');
    EXPECT_EQ(utf8Characters("a\xc3\xbc\xff").size(), 3u);
}

TEST(Utf8, AppendWritesEveryLengthAndReplacesNonScalars) {
    std::string out;
    for (char32_t c : {U'A', U'\u00FC', U'\u20AC', U'\U0001F5A8'}) utf8Append(out, c);
    EXPECT_EQ(out, "A\xc3\xbc\xe2\x82\xac\xf0\x9f\x96\xa8");
    std::string bad;
    utf8Append(bad, 0xD800);
    utf8Append(bad, 0x110000);
    EXPECT_EQ(bad, "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(Transcode, ConvertsChecksAndClosesTheShiftState) {
    EXPECT_EQ(transcode("Gr\xfc\xdf" "e", "ISO-8859-1", "UTF-8"), "Gr\xc3\xbc\xc3\x9f" "e");
    EXPECT_EQ(transcode("\xc3\xbc", "UTF-8", "ISO-8859-1"), "\xfc");
    EXPECT_EQ(transcode("", "UTF-8", "UTF-8"), "");
    EXPECT_FALSE(transcode("\xff\xfe", "UTF-8", "UTF-8"));       // the same name still checks
    EXPECT_FALSE(transcode("\xe2\x82", "UTF-8", "UTF-16LE"));    // an incomplete last character
    EXPECT_FALSE(transcode("\xe2\x82\xac", "UTF-8", "ISO-8859-1"));  // the target has no euro
    EXPECT_FALSE(transcode("a", "NO-SUCH-ENCODING", "UTF-8"));
    // A stateful target ends in its initial state: the escape back to ASCII is written.
    EXPECT_EQ(transcode("\xe6\x97\xa5", "UTF-8", "ISO-2022-JP"), "\x1b$BF|\x1b(B");
}

// ICU's UTF-16 to UTF-8 as toUTF8String gives it: an unpaired surrogate becomes U+FFFD.
TEST(IcuText, Utf8OfIcuStrings) {
    struct Case {
        std::u16string units;
        const char* utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Gr\u00fc\u00dfe", "Gr\xc3\xbc\xc3\x9f" "e"},
        {u"\U0001F5A8", "\xf0\x9f\x96\xa8"},
        {std::u16string(1, char16_t(0xD83D)), "\xef\xbf\xbd"},
        {std::u16string{u'a', char16_t(0xDC00), u'b'}, "a\xef\xbf\xbd" "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icutext::toUtf8(icu::UnicodeString(c.units.data(), int32_t(c.units.size()))), c.utf8) << c.utf8;
}

// A number is the whole text or nothing: what is left over, an empty text or no digits
// at all give none.
TEST(IcuText, ParseWholeTakesAllOfTheTextOrNothing) {
    struct Case {
        const char* locale;
        const char* text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"de_DE", "1,5", 1.5},       {"de_DE", "1.234,5", 1234.5}, {"en_US", "1,234.5", 1234.5},
        {"en_US", "-7", -7.0},       {"de_DE", "1,5x", std::nullopt}, {"en_US", "12 ", std::nullopt},
        {"en_US", "", std::nullopt}, {"en_US", "abc", std::nullopt},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale(c.locale), status));
        ASSERT_TRUE(U_SUCCESS(status) && format);
        EXPECT_EQ(icutext::parseWhole(*format, icu::UnicodeString::fromUTF8(c.text)), c.number)
            << c.locale << " \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace ard
