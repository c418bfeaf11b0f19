// The safe form of Job Notes texts: what may reach the driver's banner and job-control
// commands.
#include <gtest/gtest.h>

#include "jobnotes/JobNotesText.h"

namespace ard::jobnotes {
namespace {

TEST(JobNotesSafeText, DropsControlsAndBrokenBytesAndKeepsLineFeedsOnlyInMessages) {
    struct Case {
        std::string in;
        bool lineBreaks;
        std::size_t limit;
        std::string out;
    };
    // With line breaks allowed, "\r\n", a lone "\r" and "\n" each become one line feed; otherwise
    // they vanish and the text closes up to "abcd". The limit counts characters of the result:
    // "\r\n\r\n" would give two line feeds, and a limit of 1 keeps one.
    const Case cases[] = {
        {"\x1b%-12345X@PJL JOB", false, 255, "%-12345X@PJL JOB"},
        {"a\r\nb\rc\nd", true, 255, "a\nb\nc\nd"},
        {"a\r\nb\rc\nd", false, 255, "abcd"},
        {std::string("x\0y", 3), true, 255, "xy"},
        {"page\ffeed\ttab\x7f" "del", true, 255, "pagefeedtabdel"},
        {"c1\xc2\x85next\xe2\x80\xa8line\xe2\x80\xa9para", true, 255, "c1nextlinepara"},
        {"bad\xff\xfe utf\xc3", true, 255, "bad utf"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", false, 3, "\xc3\xa9t\xc3\xa9"},  // cut in characters, not bytes
        {"(quote) \"back\\slash\" 100%", false, 255, "(quote) \"back\\slash\" 100%"},
        {"\r\n\r\n", true, 1, "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JobNotesSafeText(c.in, c.lineBreaks, c.limit), c.out) << c.in;
        // Each expected text must also pass the check with the same settings, so the two functions
        // have to agree.
        EXPECT_TRUE(IsJobNotesSafeText(c.out, c.lineBreaks, c.limit)) << c.out;
    }
    EXPECT_FALSE(IsJobNotesSafeText("a\rb", true, 255));
    // The letter takes one byte, so here size() equals the number of characters.
    EXPECT_EQ(JobNotesSafeText(std::string(10000, 'w'), true, kMessageLimit).size(), kMessageLimit);
}

}  // namespace
}  // namespace ard::jobnotes
