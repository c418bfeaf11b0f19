/*
 * Tests the ticket store, the session that hands tickets out, and the saving and loading of
 * tickets as property lists. Setters and getters report status codes, with 0 for success, and
 * getters fill an output argument. Session tickets can be looked up by number, and the file tests
 * push values through a full save and load before comparing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/PropertyList.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Ticket.h"
#include "platform/print/TicketFile.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::print;
namespace fs = std::filesystem;

TEST(Ticket, TypedItemsReplaceReleaseAndKeepOutputsOnFailure) {
    Ticket t;
    EXPECT_EQ(PMTicketSetCFString(t, "c", "k", "one"), 0);
    EXPECT_EQ(PMTicketSetSInt32(t, "c", "k", 7), 0);  // replaces, whatever the type
    std::int32_t n = 0;
    EXPECT_EQ(PMTicketGetSInt32(t, "k", n), 0);
    EXPECT_EQ(n, 7);
    std::string s = "untouched";
    // A wrong type and an absent key give different codes, and neither may write to s.
    EXPECT_EQ(PMTicketGetCFString(t, "k", s), kPMValueTypeMismatch);
    EXPECT_EQ(PMTicketGetCFString(t, "absent", s), kPMKeyNotFound);
    EXPECT_EQ(s, "untouched");
    EXPECT_EQ(t.itemRecord("k")->client, "c");
    EXPECT_EQ(PMTicketReleaseItem(t, "k"), 0);
    EXPECT_EQ(PMTicketReleaseItem(t, "k"), 0);  // harmless when absent
    EXPECT_FALSE(PMTicketContainsItem(t, "k"));
}

TEST(Ticket, LockedItemsAreNotReplaced) {
    Ticket t;
    // The last argument locks the item, so the later set reports kPMLockIgnored and "a" stays.
    t.setItem("c", "k", Value("a"), true);
    EXPECT_EQ(PMTicketSetCFString(t, "c", "k", "b"), kPMLockIgnored);
    EXPECT_EQ(*t.item("k")->string(), "a");
}

TEST(Ticket, PpdDictionaryAndDictionariesAreSharedObjects) {
    Ticket t;
    // The getter returns the ticket's own dictionary, not a copy, so this entry shows up through
    // ppdDict().
    PMTicketGetPPDDict(t)->set("TRFold", Value("BiFold"));
    EXPECT_EQ(*t.ppdDict()->getString("TRFold"), "BiFold");
    auto d = Dictionary::create();
    PMTicketSetCFDictionary(t, "c", "dict", d);
    DictionaryRef out;
    ASSERT_EQ(PMTicketGetCFDictionary(t, "dict", out), 0);
    EXPECT_EQ(out, d);
}

TEST(PrintSession, TicketsAreReachedThroughReferenceNumbers) {
    PrintSession session;
    auto settings = session.printSettings();
    ASSERT_TRUE(settings);
    // The session data holds a number for the settings ticket, and ticketForReference must turn it
    // back into the same ticket.
    auto ref = session.data(kPrintSettingsTicket)->toInt32();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ticketForReference(*ref), settings);

    auto pageFormat = session.pageFormat();
    auto paper = Ticket::create();
    paper->setRect("c", kUnadjustedPaperRect, PMRect{0, 0, 792, 612});
    pageFormat->setSubTicket(kPaperInfoTicket, paper);
    TicketRef sub;
    ASSERT_EQ(PMTicketGetTicket(*pageFormat, kPaperInfoTicket, sub), 0);
    PMRect r;
    ASSERT_EQ(PMTicketGetPMRect(*sub, kUnadjustedPaperRect, r), 0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(r, (PMRect{0, 0, 792, 612}));
}

TEST(TicketFile, EveryValueSurvivesSaveAndLoad) {
    Ticket t;
    auto nested = Dictionary::create();
    nested->set("JobType", Value::int32(5));
    // 0.25 is exact in binary, so rounding plays no part; the check of single below covers the
    // stored width.
    nested->set("Ratio", Value::real32(0.25f));
    nested->set("Min", Value::int32(-2147483648));
    PMTicketSetCFDictionary(t, "com.tarvo.printingmanager", "com.tarvo.print.JobType", nested);
    // 1LL << 33 is 8589934592, too large for 32 bits, so narrowing on the way through the file
    // would be caught.
    PMTicketSetCFArray(t, "c", "list", Array::create({Value("a"), Value::int64(1LL << 33), Value(Data{1, 2})}));
    PMTicketSetCFBoolean(t, "T", "flag", true);
    t.setItem("c", "when", Value(Date{86400}));
    t.ppdDict()->set("Duplex", Value("DuplexTumble"));

    auto path = (fs::temp_directory_path() / ("ard-ticket-" + std::to_string(::getpid()) + ".plist")).string();
    std::string err;
    ASSERT_TRUE(saveTicket(t, path, &err)) << err;
    auto back = loadTicket(path, "loader", &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(ticketToPropertyList(*back), ticketToPropertyList(t));
    EXPECT_EQ(*back->ppdDict()->getString("Duplex"), "DuplexTumble");
    EXPECT_TRUE(back->item("com.tarvo.print.JobType")->dictionary()->get("Ratio")->real()->single);
    // Client identifiers are not stored.
    auto xml = plist::toXml(ticketToPropertyList(t));
    // The key com.tarvo.print.JobType does not contain this text, so a match could come only from
    // the client name.
    EXPECT_EQ(xml.find("com.tarvo.printingmanager"), std::string::npos);
}

TEST(TicketFile, WrongShapesAreRefused) {
    struct Case {
        const char* name;
        const char* body;
    } cases[] = {
        {"array-root", "<array/>"},
        {"items-not-dict", "<dict><key>Items</key><string>x</string></dict>"},
        {"choice-not-string", "<dict><key>PPDChoices</key><dict><key>Duplex</key><integer>1</integer></dict></dict>"},
    };
    ard::test::UniqueFolder folder;
    for (const auto& c : cases) {
        auto path = fs::path(folder.path()) / (std::string("ard-bad-ticket-") + c.name + ".plist");
        // The temporary stream closes at the end of this statement, so loadTicket reads a complete
        // file.
        std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\">" << c.body << "</plist>";
        std::string err;
        EXPECT_FALSE(loadTicket(path, "c", &err)) << c.name;
        EXPECT_FALSE(err.empty()) << c.name;
    }
}
