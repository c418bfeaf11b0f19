/*
 * Checks writing and reading of vCards 3.0 and 4.0, and their import into a contact store. The
 * golden test exports a fixed book, compares it with a committed file and imports the text into an
 * empty book, so writer and reader are held to each other and to the file. The parse tests feed
 * text straight to parseVCards and look at the persons, groups and problems it returns, without
 * any store. The import tests run importVCards on a book in a temporary folder and look at what it
 * changed and reported.
 */
#include "platform/addressbook/VCard.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/platform/addressbook/BookFolder.h"

namespace ard::addressbook {
namespace {

using namespace std::string_literals;
using test::BookFolder;
using VCardImportTest = BookFolder;

// ARD_SOURCE_DIR is joined as a string literal and needs no slash at its end. The path leads into
// the source tree, so regenerating writes to the files that are committed.
const std::string kFixtures = ARD_SOURCE_DIR "/tests/platform/addressbook/fixtures/";

// The book the golden exports are made from: every kind of value a card can carry.
void fillGoldenBook(ContactStore& book) {
    Person ann;
    // The uids are fixed, because they are part of the export and generated ones would change the
    // bytes on each run.
    ann.uid = "7D4C1F2A-0000-4000-8000-000000000001";
    ann.firstName = "Ann";
    ann.lastName = "Lee-O'Neil";
    // The semicolon here and the comma in the group name "Sales, North" are separators in vCard,
    // so both have to be escaped on the way out and restored on the way in.
    ann.organization = "Sales; Region North";
    std::string fax = ann.phones.add("+49 30 1234567", kLabelWorkFax);
    ann.phones.add("0171 5550000", kLabelMobile);
    ann.phones.add("030 99", "Büro");
    // The mobile number and the custom label come after it, so the fax is primary through its
    // identifier and not through being the last one added.
    ann.phones.primaryIdentifier = fax;
    ann.emails.add("ann@example.org", kLabelWork);
    ann.properties["com.tarvo.mailbox"] = "12";
    // Multi-byte characters straddle both folds.
    ann.extraLines.push_back("X-COMMENT:" + std::string(63, 'x') + "\xE2\x82\xAC" + std::string(70, 'y') +
                             "\xF0\x9F\x93\xA0 end");
    // Extra lines are kept as raw content lines, which is why the comma in the text is already
    // escaped here.
    ann.extraLines.push_back("NOTE:Prefers faxes in the morning\\, before nine. Straße über Ölberg – "
                             "a line long enough to fold more than once, with ünïcödé at the folds.");
    Person firm;
    firm.uid = "7D4C1F2A-0000-4000-8000-000000000002";
    firm.organization = "Ardenta Print GmbH";
    // A company with no personal name at all, as opposed to ann, who has both a name and an
    // organization.
    firm.company = true;
    firm.phones.add("+49 40 5550", kLabelHomeFax);
    Group sales{"7D4C1F2A-0000-4000-8000-0000000000A1", "Sales, North", {}};
    Group empty{"7D4C1F2A-0000-4000-8000-0000000000A2", "Empty", {}};
    ASSERT_TRUE(book.addProperty("com.tarvo.mailbox", "string"));
    ASSERT_TRUE(book.addPerson(ann));
    ASSERT_TRUE(book.addPerson(firm));
    sales.members = {ann.uid, firm.uid};
    ASSERT_TRUE(book.addGroup(sales));
    ASSERT_TRUE(book.addGroup(empty));
    ASSERT_TRUE(book.save());
}

// Adds the parameter, a version and its golden file, to the fixture that provides the temporary
// folder.
class VCardGoldenTest : public BookFolder, public testing::WithParamInterface<std::pair<VCardVersion, const char*>> {};

// The export is compared byte for byte with the committed file, and importing that file
// into an empty book gives the same persons and groups back.
TEST_P(VCardGoldenTest, ExportsTheGoldenFileAndReadsItBack) {
    auto [version, file] = GetParam();
    std::string exported;
    std::vector<Person> persons;
    std::vector<Group> groups;
    {
        // The book lives in this scope alone, so it is closed before its folder is deleted further
        // down. The persons and groups are copied out for the comparison at the end.
        auto book = openBook();
        fillGoldenBook(*book);
        exported = exportVCards(*book, version);
        persons = book->persons();
        groups = book->groups();
    }
    // ARD_REGENERATE_GOLDEN=1 rewrites the committed files (on purpose only, then review them).
    if (std::getenv("ARD_REGENERATE_GOLDEN")) std::ofstream(kFixtures + file, std::ios::binary) << exported;
    EXPECT_EQ(exported, readFile(kFixtures + file));
    std::istringstream lines(exported);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 76u) << line;  // 75 octets and the CR
        const auto* p = reinterpret_cast<const uint8_t*>(line.data());
        int32_t i = 0, n = static_cast<int32_t>(line.size());
        // U8_NEXT moves i past one character and makes c negative on a malformed sequence, which
        // also ends the loop.
        UChar32 c = 0;
        while (i < n && c >= 0) U8_NEXT(p, i, n, c);
        // The X-COMMENT line tests this twice. Its first 73 octets are followed by a three-octet
        // euro sign, so a cut at exactly 75 would split it. If the sign moves to the next line,
        // that line holds 1 + 3 + 70 = 74 octets before the four-octet emoji.
        EXPECT_GE(c, 0) << "a fold split a UTF-8 sequence: " << line;
    }

    // Removes the whole folder and with it any SQLite side files, so the next open starts with an
    // empty book at the same path.
    std::filesystem::remove_all(base_ + "/ardenta");
    auto fresh = openBook();
    ImportReport report;
    std::string error;
    ASSERT_TRUE(importVCards(*fresh, exported, report, &error)) << error;
    EXPECT_TRUE(report.problems.empty());
    // The uids count in this comparison as well, so the import has to take them from the cards
    // instead of making new ones.
    EXPECT_EQ(fresh->persons(), persons);
    EXPECT_EQ(fresh->groups(), groups);
}

INSTANTIATE_TEST_SUITE_P(Versions, VCardGoldenTest,
                         testing::Values(std::pair{VCardVersion::V3, "golden-3.0.vcf"},
                                         std::pair{VCardVersion::V4, "golden-4.0.vcf"}));

TEST(VCardParse, ReadsWhatWritersWrite) {
    // Three cards in one text: a 3.0 person with CRLF line ends, a 4.0 person and a 4.0 group with
    // bare LF. The blank line in front is skipped.
    const std::string text =
        "\r\n"
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "N:Smith;Jo\\;hn;;;\r\n"
        "FN:John Smith\r\n"
        "item1.TEL;TYPE=WORK;TYPE=FAX:+1 (555) 0100\r\n"
        "TEL;TYPE=CELL,PREF:555 0199\r\n"
        "TEL:555 0000\r\n"
        "EMAIL;TYPE=INTERNET;TYPE=HOME:jo@example.org\r\n"
        "NOTE:line one\\nline two with a folded\r\n"
        "  tail\r\n"
        "X-TARVO-MAILBOX:4\r\n"
        "CATEGORIES:Friends,Ski\\, Club\r\n"
        "X-KIND:org\r\n"
        "END:VCARD\n"
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "FN:Only A Name\n"
        "TEL;VALUE=uri;TYPE=\"home,fax\";PREF=2:tel:+44-20-1\n"
        "TEL;TYPE=work;PREF=1;X-LABEL=\"Front ^'Desk^'\":tel:+44-20-2\n"
        "UID:urn:uuid:11111111-2222-3333-4444-555555555555\n"
        "END:VCARD\n"
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "KIND:group\n"
        "FN:Team\n"
        "MEMBER:urn:uuid:11111111-2222-3333-4444-555555555555\n"
        "END:VCARD\n";
    auto parsed = parseVCards(text);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->problems.empty()) << parsed->problems.front();
    ASSERT_EQ(parsed->persons.size(), 2u);
    const Person& john = parsed->persons[0].person;
    // The escaped semicolon belongs to the name and does not separate its parts. The name is taken
    // from N, although FN says "John Smith".
    EXPECT_EQ(john.firstName, std::optional<std::string>("Jo;hn"));
    EXPECT_EQ(john.lastName, std::optional<std::string>("Smith"));
    EXPECT_TRUE(john.company);
    ASSERT_EQ(john.phones.items.size(), 3u);
    // The "item1." prefix is dropped and the two TYPE parameters are taken together, so WORK and
    // FAX give the work fax label.
    EXPECT_EQ(john.phones.items[0].label, kLabelWorkFax);
    EXPECT_EQ(john.phones.items[0].value, "+1 (555) 0100");
    EXPECT_EQ(john.phones.items[1].label, kLabelMobile);
    // A number without any type gets the label for other.
    EXPECT_EQ(john.phones.items[2].label, kLabelOther);
    // In the 3.0 card PREF stands among the types and makes the second number the primary one.
    EXPECT_EQ(john.phones.primaryIdentifier, john.phones.items[1].identifier);
    EXPECT_EQ(john.emails.items.at(0).label, kLabelHome);
    EXPECT_EQ(john.properties.at("com.tarvo.mailbox"), "4");
    // Only the bare comma separates categories, so "Friends,Ski\, Club" gives two and not three.
    EXPECT_EQ(parsed->persons[0].categories, (std::vector<std::string>{"Friends", "Ski, Club"}));
    ASSERT_EQ(john.extraLines.size(), 1u);
    // Unfolding removes the line break and one space. Of the two spaces before "tail" one remains,
    // which keeps the words apart. The line is stored raw, with its \n still escaped.
    EXPECT_EQ(john.extraLines[0], "NOTE:line one\\nline two with a folded tail");
    EXPECT_FALSE(parsed->persons[0].uidGiven);
    EXPECT_FALSE(john.uid.empty());

    const Person& named = parsed->persons[1].person;
    // Without an N the whole FN goes into the first name and is not split.
    EXPECT_EQ(named.firstName, std::optional<std::string>("Only A Name"));
    // The urn:uuid: prefix stays part of the uid, and the group's MEMBER line names the person in
    // the same form.
    EXPECT_EQ(named.uid, "urn:uuid:11111111-2222-3333-4444-555555555555");
    ASSERT_EQ(named.phones.items.size(), 2u);
    // The quoted value "home,fax" counts as two types, and the tel: in front of the number is
    // taken off.
    EXPECT_EQ(named.phones.items[0].label, kLabelHomeFax);
    EXPECT_EQ(named.phones.items[0].value, "+44-20-1");
    // X-LABEL wins over TYPE=work. Inside a parameter value, ^' stands for a double quote (RFC
    // 6868).
    EXPECT_EQ(named.phones.items[1].label, "Front \"Desk\"");
    // In 4.0 the lowest PREF number ranks highest, so 1 on the second phone beats 2 on the first.
    EXPECT_EQ(named.phones.primaryIdentifier, named.phones.items[1].identifier);

    ASSERT_EQ(parsed->groups.size(), 1u);
    EXPECT_EQ(parsed->groups[0].name, "Team");
    EXPECT_EQ(parsed->groups[0].memberUids.size(), 1u);
}

// A phone whose value starts with "tel:" (the reader takes one such prefix off) comes back
// as it went out, in both versions (found by the vCard fuzz target).
TEST(VCardParse, PhonesStartingWithTheTelPrefixReadBackAsWritten) {
    for (auto version : {VCardVersion::V3, VCardVersion::V4}) {
        Person p;
        p.firstName = "Tel";
        p.phones.add("tel:", kLabelWork);
        // Written out bare, these two values would come back as an empty string and as "tel:+1
        // 555".
        p.phones.add("tel:tel:+1 555", kLabelMobile);
        auto again = parseVCards(exportVCards({p}, {}, version));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->persons.size(), 1u);
        const auto& phones = again->persons[0].person.phones.items;
        ASSERT_EQ(phones.size(), 2u);
        EXPECT_EQ(phones[0].value, "tel:");
        EXPECT_EQ(phones[1].value, "tel:tel:+1 555");
    }
}

TEST(VCardParse, UidsAreKeptUnlessMissingTooLongOrRepeated) {
    // An empty uid leaves the UID line out altogether.
    auto card = [](const std::string& uid) {
        return "BEGIN:VCARD\nVERSION:3.0\nN:X;Y;;;\n" + (uid.empty() ? "" : "UID:" + uid + "\n") + "END:VCARD\n";
    };
    // The cards are, in order, a good uid, one of 256 characters, a repeat of the first, one
    // without a uid, and one of 255 characters, the longest that is kept.
    auto parsed = parseVCards(card("keep-me") + card(std::string(256, 'u')) + card("keep-me") + card("") +
                              card(std::string(255, 'v')));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->persons.size(), 5u);
    EXPECT_EQ(parsed->persons[0].person.uid, "keep-me");
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(parsed->persons[i].uidGiven) << i;
        EXPECT_NE(parsed->persons[i].person.uid, "keep-me");
        // The generated uid is at most 36 characters long, the length of a UUID in text form.
        EXPECT_LE(parsed->persons[i].person.uid.size(), 36u);
    }
    EXPECT_EQ(parsed->persons[4].person.uid, std::string(255, 'v'));
}

// A damaged card is skipped and reported by the line it starts on; the cards around it
// are read.
TEST(VCardParse, SkipsDamagedCardsAndReportsTheirLine) {
    const std::string good = "BEGIN:VCARD\nVERSION:3.0\nN:Good;One;;;\nEND:VCARD\n";
    std::string manyProperties = "BEGIN:VCARD\nVERSION:3.0\n";
    // One more than the 10000 properties a card may have.
    for (int i = 0; i < 10001; ++i) manyProperties += "NOTE:x\n";
    manyProperties += "END:VCARD\n";
    struct Case {
        const char* what;
        // A std::string and not a plain pointer, because the NUL case contains a zero byte. The s
        // suffix on its literal keeps the text after that byte.
        std::string card;
        const char* reason;
    } cases[] = {
        {"bad UTF-8", "BEGIN:VCARD\nVERSION:3.0\nN:Bad\xC3\x28;;;;\nEND:VCARD\n", "not valid UTF-8"},
        {"NUL", "BEGIN:VCARD\nVERSION:3.0\nN:Nul\0;;;;\nEND:VCARD\n"s, "NUL"},
        {"2.1", "BEGIN:VCARD\nVERSION:2.1\nN:Old;;;;\nEND:VCARD\n", "2.1 is not supported"},
        {"no version", "BEGIN:VCARD\nN:None;;;;\nEND:VCARD\n", "no VERSION"},
        {"not a content line", "BEGIN:VCARD\nVERSION:3.0\nno colon here\nEND:VCARD\n", "not a content line"},
        {"too many properties", manyProperties, "more than 10000 properties"},
        {"unterminated", "BEGIN:VCARD\nVERSION:3.0\nN:Open;;;;\n", "not ended"},
    };
    for (const auto& c : cases) {
        auto parsed = parseVCards(good + c.card + good);
        ASSERT_TRUE(parsed) << c.what;
        ASSERT_EQ(parsed->problems.size(), 1u) << c.what;
        EXPECT_EQ(parsed->problems[0].rfind("line 5: ", 0), 0u) << c.what << ": " << parsed->problems[0];
        EXPECT_NE(parsed->problems[0].find(c.reason), std::string::npos) << c.what << ": " << parsed->problems[0];
        // An unterminated card swallows what follows up to the next BEGIN.
        EXPECT_EQ(parsed->persons.size(), 2u) << c.what;
    }
}

TEST(VCardParse, LineOverTheLimitSkipsItsCard) {
    // The x's alone are one byte over the limit for a line, and "NOTE:" comes on top.
    std::string huge = "BEGIN:VCARD\nVERSION:3.0\nNOTE:" + std::string(kMaxVCardLineBytes + 1, 'x') + "\nEND:VCARD\n";
    auto parsed = parseVCards(huge + "BEGIN:VCARD\nVERSION:3.0\nN:After;;;;\nEND:VCARD\n");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->problems.size(), 1u);
    EXPECT_NE(parsed->problems[0].find("16 MiB"), std::string::npos);
    // Reading goes on after the oversized line, so the card behind it is still found.
    ASSERT_EQ(parsed->persons.size(), 1u);
}

TEST_F(VCardImportTest, RefusesWhatIsNotAVCardAndLeavesTheBookAlone) {
    auto book = openBook();
    // The third text does contain a card, but other text stands before it, and that is enough to
    // refuse it. Blank lines in front of a card are accepted, yet blank lines alone are not a
    // vCard.
    for (const char* text : {"", "\n\n", "hello\nBEGIN:VCARD\nVERSION:3.0\nEND:VCARD\n", "\x89PNG\r\n"}) {
        ImportReport report;
        std::string error;
        EXPECT_FALSE(importVCards(*book, text, report, &error)) << text;
        EXPECT_NE(error.find("not a vCard"), std::string::npos);
    }
    EXPECT_TRUE(book->persons().empty());
    // The refused imports left nothing pending either, so a later save could not bring anything
    // in.
    EXPECT_FALSE(book->hasUnsavedChanges());
}

TEST_F(VCardImportTest, ReimportUpdatesThePersonAndMergesGroupsByName) {
    auto book = openBook();
    // Both texts use UID:ann, which is how the second import finds the person to update.
    const std::string first =
        "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nTEL;TYPE=work,fax:1\nCATEGORIES:Sales\nUID:ann\nEND:VCARD\n";
    const std::string second =
        "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Anne;;;\nTEL;TYPE=work,fax:2\nCATEGORIES:Sales,VIP\nUID:ann\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nN:Kim;Bo;;;\nCATEGORIES:Sales\nUID:bo\nEND:VCARD\n";
    ImportReport report;
    ASSERT_TRUE(importVCards(*book, first, report));
    EXPECT_EQ(report.added, 1);
    ASSERT_TRUE(importVCards(*book, second, report));
    // The report starts afresh with each import: the count is 1 for Bo and does not add up to 2
    // with the first run.
    EXPECT_EQ(report.added, 1);
    EXPECT_EQ(report.updated, 1);
    // A new store sees the result although the test never calls save(), so the import commits by
    // itself.
    auto again = openBook();
    ASSERT_EQ(again->persons().size(), 2u);
    EXPECT_EQ(again->person("ann")->firstName, std::optional<std::string>("Anne"));
    // The new card's number has taken the place of the old one at the front of the list.
    EXPECT_EQ(again->person("ann")->phones.items.at(0).value, "2");
    auto groups = again->groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Sales");
    // Ann was named in Sales by both imports and is listed once. Bo joins the existing group, and
    // no second group of that name is made.
    EXPECT_EQ(groups[0].members, (std::vector<std::string>{"ann", "bo"}));
    EXPECT_EQ(groups[1].name, "VIP");
}

}  // namespace
}  // namespace ard::addressbook
