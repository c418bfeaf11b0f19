/*
 * Runs the PPD lookups against the sample files and edited copies of them: opening, caching, text
 * encoding, defaults, custom sizes, constraints and the step from a choice to its ticket value.
 * Where a test needs a PPD, a SessionScope names the file, PPDGetCurrent parses it on demand, and
 * the resulting ppd_file_t goes to the function being tested. That parse is process-wide state
 * which the end of the scope clears, so a test must not keep pointers into it past the scope or
 * nest one scope in another.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <tuple>

#include "PPDTestSupport.h"
#include "platform/print/SharedPPD.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ard {
namespace {

using test::PPDVariant;
using test::SamplePPD;
using test::SessionScope;

// The tests read English texts whatever the environment says.
[[maybe_unused]] const bool kEnglishUser = test::SetUserLanguage("C");

// Returns what body writes to stderr, so that messages can be compared exactly, including the case
// that there are none. gtest allows one capture at a time, so body must not start another.
std::string Stderr(const std::function<void()>& body) {
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
}

// Every shipped PPD offers every keyword of the map, and every choice of those options is
// known to the map except the unknown ones the family carries on purpose.
TEST(SamplePPDs, CoverTheKeywordMap) {
    // Lighten1 is mapped, but to -1, which every lookup reads as "not found". The cover
    // sheets' "None" names no tray (no cover); the landscape punch and staple choices are
    // what the Paper/Output panel writes for the portrait values in landscape, and reads
    // back by name.
    const std::set<std::string> unknownOnPurpose = {
        "OutputBin MailboxTray",       "MediaType Vellum",           "TRImageQuality Lighten1",
        "TRFrontCoverSheet None",      "TRBackCoverSheet None",      "StapleLocation SingleLandscape",
        "StapleLocation DualPortrait", "TRPunch 2HolePunchLandscape", "TRPunch 3HolePunchLandscape",
        "TRPunch 4HolePunchLandscape"};
    for (const char* name : test::kSamplePPDs) {
        SCOPED_TRACE(name);
        SessionScope scope(SamplePPD(name));
        ppd_file_t* ppd = PPDGetCurrent();
        ASSERT_NE(ppd, nullptr);
        EXPECT_STREQ(ppd->manufacturer, "Tarvo");
        // Collected per file and compared as a whole, so the check fails both ways: when a choice
        // drops out of the map, and when one listed as unknown gains a value.
        std::set<std::string> unknown;
        for (const auto& row : MainKeywordMap) {
            ppd_option_t* option = PPDFindOption(ppd, row.keyword);
            ASSERT_NE(option, nullptr) << row.keyword;
            for (int i = 0; i < option->num_choices; ++i)
                if (PPDTicketValueForChoice(row.keyword, option->choices[i].choice) == kPPDValueNotFound)
                    unknown.insert(std::string(row.keyword) + " " + option->choices[i].choice);
        }
        EXPECT_EQ(unknown, unknownOnPurpose);
        std::set<std::string> extensions;
        // A null spec matches any spec. ppdFindNextAttr goes on from the position that the last
        // search left in the ppd, so another attribute search inside this loop would derail it.
        for (ppd_attr_t* a = ppdFindAttr(ppd, "APDialogExtension", nullptr); a;
             a = ppdFindNextAttr(ppd, "APDialogExtension", nullptr))
            extensions.insert(a->value);
        EXPECT_EQ(extensions, (std::set<std::string>{"/Library/Printers/Tarvo/PDEs/Accounting.plugin",
                                                     "/Library/Printers/Tarvo/PDEs/Trellan.plugin"}));
    }
}

// Missing, unreadable, truncated and garbage PPDs, and sessions that lead to none.
TEST(PPDGetCurrent, GivesNoneForBadInput) {
    // Holds only while no SessionScope is alive. The scope's destructor sets the session back to
    // null, so tests that ran earlier in the process do not disturb this check.
    EXPECT_EQ(PPDGetCurrent(), nullptr) << "no session";
    std::string sample = test::ReadBytes(SamplePPD("Ardenta7110A.ppd"));
    // The truncated files are prefixes of a good sample: one ends 20 bytes from the start of
    // *JCLBegin, the other just before the *OpenUI line of TRFold. The long path has 1 + 1100 + 4
    // = 1105 characters. The garbage needs its explicit length, 8 leading bytes and the 10 of
    // *PPD-Adobe, because a plain literal would end at the \x00.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty path", ""},
        {"missing file", ::testing::TempDir() + "no-such.ppd"},
        {"path too long", "/" + std::string(1100, 'a') + ".ppd"},
        {"truncated in a quoted string",
         test::WriteTempFile("truncated.ppd", sample.substr(0, sample.find("*JCLBegin") + 20))},
        {"truncated among the options",
         test::WriteTempFile("truncated2.ppd", sample.substr(0, sample.find("*OpenUI *TRFold")))},
        {"garbage", test::WriteTempFile("garbage.ppd", std::string("\x7f" "ELF\x01\x02\x00\xff*PPD-Adobe", 18))},
        {"empty file", test::WriteTempFile("empty.ppd", "")},
    };
    if (::getuid() != 0) {  // root reads every file
        // The content is the good sample, so only the missing read permission can make the lookup
        // fail.
        std::string unreadable = test::WriteTempFile("unreadable.ppd", sample);
        ::chmod(unreadable.c_str(), 0);
        cases.emplace_back("unreadable", unreadable);
    }
    for (const auto& [what, path] : cases) {
        SessionScope scope(path);
        EXPECT_EQ(PPDGetCurrent(), nullptr) << what;
    }
}

// The cache: one parse per dialog; a failed attempt is retried; PPDCloseCurrent makes the
// next call parse the file again.
TEST(PPDGetCurrent, CachesUntilClosed) {
    // The pid keeps parallel runs apart, and the remove clears a file left by an earlier process
    // with the same pid. The first lookup has to find nothing at this path.
    std::string path = ::testing::TempDir() + "cache-" + std::to_string(::getpid()) + ".ppd";
    std::remove(path.c_str());
    SessionScope scope(path);
    EXPECT_EQ(PPDGetCurrent(), nullptr);

    // Writes the variant under another name and renames it over path, so that path goes from one
    // complete file to the next in a single step. Both names lie in TempDir, as rename cannot
    // cross file systems. A failing ASSERT leaves only the lambda, not the test.
    auto install = [&](const char* duplexDefault) {
        std::string variant = PPDVariant("Ardenta7100.ppd", {{"*DefaultDuplex:", duplexDefault}}, "cache-src.ppd");
        ASSERT_EQ(std::rename(variant.c_str(), path.c_str()), 0);
    };
    install("*DefaultDuplex: DuplexTumble");
    ppd_file_t* first = PPDGetCurrent();
    ASSERT_NE(first, nullptr) << "the failed attempt left the cache empty";
    // The same pointer, not just equal content, stands for the same parse.
    EXPECT_EQ(PPDGetCurrent(), first);

    install("*DefaultDuplex: DuplexNoTumble");
    // The file on disk already says DuplexNoTumble, so the old answer can only come from the parse
    // kept in memory.
    EXPECT_EQ(PPDCopyDefaultChoice(PPDGetCurrent(), "Duplex"), "DuplexTumble") << "not re-read while cached";
    // first points into the parse given up here and must not be used from now on.
    PPDCloseCurrent();
    EXPECT_EQ(PPDCopyDefaultChoice(PPDGetCurrent(), "Duplex"), "DuplexNoTumble") << "parsed again after closing";
}

// The manufacturer reaches the shell's check exactly as written: no trimming, no case
// folding.
TEST(PPDGetCurrent, KeepsTheManufacturerAsWritten) {
    // Each round overwrites maker.ppd under the same path. The new content is seen only because
    // the previous round's scope closed its parse before this round asks again.
    for (const char* maker : {"Tarvo", "Tarvo ", "tarvo", "TARVO"}) {
        SessionScope scope(PPDVariant("Ardenta7100.ppd", {{"*Manufacturer:", std::string("*Manufacturer: \"") + maker + "\""}},
                                      "maker.ppd"));
        ppd_file_t* ppd = PPDGetCurrent();
        ASSERT_NE(ppd, nullptr) << maker;
        EXPECT_STREQ(ppd->manufacturer, maker);
    }
}

// The PPD's encoding keyword comes back as a charset name. ISO Latin 5 is part 9 of ISO 8859,
// hence ISO-8859-9. A value without a mapping of its own (WindowsANSI), a file whose encoding line
// was deleted (the empty edit) and a null ppd all give MACINTOSH.
TEST(PPDGetEncoding, FollowsLanguageEncoding) {
    const std::pair<const char*, const char*> cases[] = {
        {"*LanguageEncoding: ISOLatin1", "ISO-8859-1"}, {"*LanguageEncoding: ISOLatin2", "ISO-8859-2"},
        {"*LanguageEncoding: ISOLatin5", "ISO-8859-9"}, {"*LanguageEncoding: JIS83-RKSJ", "SHIFT_JIS"},
        {"*LanguageEncoding: UTF-8", "UTF-8"},          {"*LanguageEncoding: UTF8", "UTF-8"},
        {"*LanguageEncoding: WindowsANSI", "MACINTOSH"}, {"", "MACINTOSH"},
    };
    for (const auto& [line, expected] : cases) {
        SessionScope scope(PPDVariant("Ardenta7100.ppd", {{"*LanguageEncoding:", line}}, "encoding.ppd"));
        ppd_file_t* ppd = PPDGetCurrent();
        ASSERT_NE(ppd, nullptr) << line;
        EXPECT_STREQ(PPDGetEncoding(ppd), expected) << line;
    }
    EXPECT_STREQ(PPDGetEncoding(nullptr), "MACINTOSH");
}

// Texts are handed out as UTF-8 whatever the file's encoding: libcups has converted them
// already, so converting them again would garble every non-ASCII text.
TEST(PPDCopyChoiceText, ReadsNonASCIITextsOnce) {
    // The byte E9 is é in ISO Latin 1 and must come out as the UTF-8 pair C3 A9. The second case
    // has no encoding line, for which PPDGetEncoding answers MACINTOSH; in that charset E9 would
    // be È, so the expected é shows that the text is not converted by that name. In the third case
    // the pair is already in the file and has to pass through unchanged.
    const std::pair<const char*, std::string> cases[] = {
        {"*LanguageEncoding: ISOLatin1", "*MediaType Vellum/V\xE9lin: \"<</MediaType (Vellum)>>setpagedevice\""},
        {"", "*MediaType Vellum/V\xE9lin: \"<</MediaType (Vellum)>>setpagedevice\""},
        {"*LanguageEncoding: UTF-8", "*MediaType Vellum/V\xC3\xA9lin: \"<</MediaType (Vellum)>>setpagedevice\""},
    };
    for (const auto& [encoding, choiceLine] : cases) {
        SessionScope scope(PPDVariant("Ardenta7100.ppd",
                                      {{"*LanguageEncoding:", encoding}, {"*MediaType Vellum/", choiceLine}},
                                      "text.ppd"));
        EXPECT_EQ(PPDCopyChoiceText(PPDGetCurrent(), "MediaType", "Vellum"), "V\xC3\xA9lin") << encoding;
    }
}

TEST(PPDAccess, ChoiceTextsAndDefaults) {
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    ppd_file_t* ppd = PPDGetCurrent();
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(PPDCopyChoiceText(ppd, "Duplex", "DuplexTumble"), "Short-Edge Binding");
    EXPECT_EQ(PPDCopyChoiceText(ppd, "JCLBanner", "True"), "On");
    // nullopt covers each way to miss: a choice the option lacks, an option the file lacks, and no
    // ppd. A caller can therefore tell a missing text from an empty one.
    EXPECT_EQ(PPDCopyChoiceText(ppd, "Duplex", "Sideways"), std::nullopt);
    EXPECT_EQ(PPDCopyChoiceText(ppd, "TRStapleMode", "None"), std::nullopt);
    EXPECT_EQ(PPDCopyChoiceText(nullptr, "Duplex", "None"), std::nullopt);

    EXPECT_EQ(PPDCopyDefaultChoice(ppd, "Duplex"), "None");
    EXPECT_EQ(PPDCopyDefaultChoice(ppd, "TRFinisher"), "SBClassBooklet");
    EXPECT_EQ(PPDCopyDefaultChoice(ppd, "TRStapleMode"), std::nullopt);
    EXPECT_EQ(PPDCopyDefaultChoice(ppd, ""), std::nullopt);

    ASSERT_NE(PPDFindGroup(ppd, "InstallableOptions"), nullptr);
    EXPECT_EQ(PPDFindGroup(ppd, "Installable Options"), nullptr) << "groups are found by name, not text";

    auto limits = PPDGetCustomSizeLimits(ppd);
    ASSERT_TRUE(limits);
    // The limits are in points, 72 to the inch: 216 x 360 is 3 x 5 inches and 936 x 1368 is 13 x
    // 19 inches. Whole numbers of this size are exact in a float, so comparing with == is sound.
    EXPECT_EQ(std::tie(limits->minWidth, limits->minHeight, limits->maxWidth, limits->maxHeight),
              std::make_tuple(216.f, 360.f, 936.f, 1368.f));
    EXPECT_EQ(limits->marginLeft, 12.f);
}

// PPDVariant matches keys at the start of a line, so *CustomPageSize does not catch the
// *ParamCustomPageSize lines and each keyword needs its own deletion. With all three gone there
// are neither limits nor a Custom choice in PageSize.
TEST(PPDAccess, NoCustomSizesWithoutCustomPageSize) {
    SessionScope scope(PPDVariant("Ardenta7100.ppd",
                                  {{"*CustomPageSize", ""}, {"*ParamCustomPageSize", ""}, {"*VariablePaperSize", ""}},
                                  "nocustom.ppd"));
    ppd_file_t* ppd = PPDGetCurrent();
    ASSERT_NE(ppd, nullptr);
    EXPECT_FALSE(PPDGetCustomSizeLimits(ppd));
    EXPECT_EQ(PPDFindChoice(ppd, "PageSize", "Custom"), nullptr);
}

TEST(PPDAccess, TicketChoices) {
    auto ticket = print::Ticket::create();
    EXPECT_EQ(PPDCopyCurrentChoice(ticket, "TRFold"), std::nullopt);
    PPDSetCurrentChoice(ticket, "TRFold", "BiFold");
    PPDSetCurrentChoice(ticket, "TRFold", "Z");
    EXPECT_EQ(PPDCopyCurrentChoice(ticket, "TRFold"), "Z") << "a later choice replaces the earlier";
    // Two writes to TRFold leave one entry, so the dictionary is keyed by the option keyword.
    EXPECT_EQ(ticket->ppdDict()->size(), 1u);

    PPDSetCurrentChoice(ticket, "", "Z");
    PPDSetCurrentChoice(ticket, "Duplex", "");
    PPDSetCurrentChoice(nullptr, "Duplex", "None");
    EXPECT_EQ(ticket->ppdDict()->size(), 1u) << "missing arguments store nothing";

    // Stored directly in the dictionary, since PPDSetCurrentChoice takes only texts. The reader
    // must turn down a value of another type instead of converting 3 to a string.
    ticket->ppdDict()->set("Jog", Value::int32(3));
    EXPECT_EQ(PPDCopyCurrentChoice(ticket, "Jog"), std::nullopt) << "only strings are choices";
    EXPECT_EQ(PPDCopyCurrentChoice(nullptr, "TRFold"), std::nullopt);
    EXPECT_EQ(PPDCopyCurrentChoice(ticket, ""), std::nullopt);
}

// The choice is looked up in the ticket first, then in the PPD's defaults, and then mapped to its
// ticket value. The result says only whether a choice was found: MailboxTray gives true with -1,
// because the choice exists but has no mapping. A caller has to check both the result and the
// value.
TEST(PPDAccess, TicketValueForChoiceOrDefault) {
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    ppd_file_t* ppd = PPDGetCurrent();
    ASSERT_NE(ppd, nullptr);
    auto ticket = print::Ticket::create();
    PPDSetCurrentChoice(ticket, "StapleLocation", "SinglePortrait");
    PPDSetCurrentChoice(ticket, "OutputBin", "MailboxTray");
    PPDSetCurrentChoice(ticket, "Jog", "EndOfSet");
    struct Case {
        print::TicketRef ticket;
        const char* keyword;
        bool found;
        std::int32_t value;
    };
    const Case cases[] = {
        {ticket, "StapleLocation", true, 5},     // the ticket's choice
        {ticket, "Duplex", true, 1},             // the PPD default None
        {nullptr, "StapleLocation", true, 1},    // no ticket: the default
        {ticket, "OutputBin", true, -1},         // a choice the map does not know
        {ticket, "TRFinisher", true, -1},        // a PPD keyword the map does not know
        {ticket, "Jog", true, 1},                // the ticket's choice over the default None
        {ticket, "TRStapleMode", false, 999},    // neither ticket nor PPD: untouched
    };
    for (const auto& c : cases) {
        // 999 differs from the values expected of a found choice and from -1, so it shows whether
        // the call wrote to value at all. It is set anew for each case, or an earlier result could
        // pass for an untouched one.
        std::int32_t value = 999;
        EXPECT_EQ(PPDGetTicketValueForChoiceOrDefault(ppd, c.ticket, c.keyword, value), c.found) << c.keyword;
        EXPECT_EQ(value, c.value) << c.keyword;
    }
    std::int32_t value = 999;
    // The ticket answers before the PPD is needed, so a null ppd does no harm here: EndOfSet still
    // maps to 1.
    EXPECT_TRUE(PPDGetTicketValueForChoiceOrDefault(nullptr, ticket, "Jog", value));
    EXPECT_EQ(value, 1);
}

TEST(PPDCollectMenuChoices, SkipsWhatTheMapDoesNotKnow) {
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    ppd_file_t* ppd = PPDGetCurrent();
    ASSERT_NE(ppd, nullptr);
    std::vector<PPDMenuChoice> entries;
    // The assignment happens inside the captured call, so the one run yields both the message and
    // the entries checked below.
    EXPECT_EQ(Stderr([&] { entries = PPDCollectMenuChoices(ppd, "OutputBin", false); }),
              "Skipped unrecognized choice in PPD: MailboxTray\n");
    std::vector<std::string> choices;
    for (const auto& e : entries) {
        choices.push_back(e.choice);
        EXPECT_EQ(e.value, PPDTicketValueForChoice("OutputBin", e.choice));
        EXPECT_EQ(e.title, PPDCopyChoiceText(ppd, "OutputBin", e.choice));
    }
    EXPECT_EQ(choices, (std::vector<std::string>{"Auto", "Top", "Side", "Stacker", "Finisher", "Booklet"}));

    // entries still holds the six output bins, so finding it empty afterwards shows that a missing
    // option returns an empty list. A null ppd does the same, but without a message.
    EXPECT_EQ(Stderr([&] { entries = PPDCollectMenuChoices(ppd, "TRStapleMode", false); }),
              "Expected PPD option not found: TRStapleMode\n");
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(Stderr([&] { entries = PPDCollectMenuChoices(nullptr, "Duplex", false); }), "");
    EXPECT_TRUE(entries.empty());
}

// With constrained, choices that conflict with the PPD's defaults are left out.
// Marking the defaults puts every default back: after this bundle marked a choice, and
// after another reader of the same parse (the host) marked its own.
TEST(PPDMarkDefaults, PutsTheDefaultsBackAfterAnyMarking) {
    SessionScope scope(SamplePPD("Ardenta7110A.ppd"));
    ppd_file_t* ppd = PPDGetCurrent();
    ASSERT_NE(ppd, nullptr);
    // Reads the mark from the libcups structure itself, so it sees whichever reader's marks are in
    // force there at the moment.
    auto markedDuplex = [&] {
        ppd_choice_t* c = ppdFindMarkedChoice(ppd, "Duplex");
        return c ? std::string(c->choice) : std::string();
    };
    PPDMarkDefaults(ppd);
    EXPECT_EQ(markedDuplex(), "None");
    PPDMarkOption(ppd, "Duplex", "DuplexTumble");
    PPDMarkDefaults(ppd);
    EXPECT_EQ(markedDuplex(), "None") << "after this bundle's own mark";

    // Opening the same path again leads to the same ppd_file_t, which the next line insists on;
    // with two separate parses the marks could not collide and the test would prove nothing. host
    // is declared after scope and so is destroyed before the scope closes the PPD.
    print::PPDMarks host(print::SharedPPD::open(SamplePPD("Ardenta7110A.ppd")));
    ASSERT_EQ(host.shared()->file(), ppd);
    ppdMarkOption(host.activate(), "Duplex", "DuplexNoTumble");
    PPDMarkDefaults(ppd);
    EXPECT_EQ(markedDuplex(), "None") << "after the other reader's mark";
    // PPDMarkDefaults has just set the shared file to None. Activating host again puts its own
    // DuplexNoTumble back in force.
    host.activate();
    EXPECT_EQ(markedDuplex(), "DuplexNoTumble") << "the other reader keeps its mark";
}

TEST(PPDCollectMenuChoices, ConstrainedLeavesOutConflicts) {
    // Collects the choices as strings of its own, because the scope ends with the lambda and
    // closes the parse they were read from.
    auto choicesOf = [](const std::string& path, const char* keyword, bool constrained) {
        SessionScope scope(path);
        std::vector<std::string> out;
        for (const auto& e : PPDCollectMenuChoices(PPDGetCurrent(), keyword, constrained)) out.push_back(e.choice);
        return out;
    };
    const std::vector<std::string> allStaples = {"None", "SinglePortrait", "DualLandscape", "MultipleStaples"};
    // The same file gives one choice or four, depending only on constrained, so the three missing
    // ones are mapped and present but conflict with the defaults.
    EXPECT_EQ(choicesOf(SamplePPD("Ardenta7100.ppd"), "StapleLocation", true), std::vector<std::string>{"None"});
    EXPECT_EQ(choicesOf(SamplePPD("Ardenta7100.ppd"), "StapleLocation", false), allStaples);
    EXPECT_EQ(choicesOf(SamplePPD("Ardenta7105A.ppd"), "StapleLocation", true),
              (std::vector<std::string>{"None", "SinglePortrait"}));
    EXPECT_EQ(choicesOf(SamplePPD("Ardenta7110A.ppd"), "StapleLocation", true), allStaples);
    EXPECT_EQ(choicesOf(SamplePPD("Ardenta7110.ppd"), "TRPunch", true),
              (std::vector<std::string>{"None", "2HolePunch", "4HolePunch"}));
    // Only the default media changes here, yet the Duplex menu shrinks to None: conflicts are
    // judged against the defaults of the other options.
    std::string transparency =
        PPDVariant("Ardenta7110A.ppd", {{"*DefaultMediaType:", "*DefaultMediaType: Transparency"}}, "transparency.ppd");
    EXPECT_EQ(choicesOf(transparency, "Duplex", true), std::vector<std::string>{"None"});
}

}  // namespace
}  // namespace ard
