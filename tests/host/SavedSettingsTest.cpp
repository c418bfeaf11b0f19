// Settings kept between dialogs: secrets never stored, names made safe as file names,
// unreadable files kept aside, stored settings held to the printer, presets changed by name.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/LastUsed.h"
#include "host/Presets.h"
#include "host/SavedSettings.h"
#include "host/SessionSetup.h"
#include "platform/core/PropertyList.h"
#include "platform/print/TicketFile.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::host;

namespace {

const std::string kPpd = ARD_SOURCE_DIR "/examples/ppd/Ardenta7110.ppd";

// Points the preferences folder at each test's own temporary folder and reads the sample printer's
// PPD, so the tests write real files without touching the person's settings.
class SavedSettingsTest : public ard::test::TempFolder {
protected:
    // The base goes first because dir is used right after it. When the PPD can't be read, the
    // assertion leaves SetUp before the empty result is moved from, and the test body doesn't run.
    void SetUp() override {
        TempFolder::SetUp();
        ::setenv("ARD_USER_PREFERENCES_DIR", dir.c_str(), 1);
        std::string error;
        auto p = readPrinterDescription(kPpd, error);
        ASSERT_TRUE(p) << error;
        printer = std::move(*p);
    }
    // Undoes SetUp in reverse, so the variable is gone before the base class cleans up.
    void TearDown() override {
        ::unsetenv("ARD_USER_PREFERENCES_DIR");
        TempFolder::TearDown();
    }
    // The files now in the folder's subfolder, by name.
    std::vector<std::string> filesIn(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir + "/printdialog/" + sub))
            names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to make comparisons
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }
    PrinterDescription printer;
};

// A ticket with a passcode in each place one lives: inside the job-type dictionary, the
// accounting passcodes at the top, and a dictionary inside an array.
print::TicketRef ticketWithSecrets() {
    // Each secret sits beside harmless data: JobType in the same dictionary, UID among the
    // accounting items, Name in the array's entry. That lets a test tell taking out one key from
    // dropping the whole container. The four values share the prefix CANARY, so one search can
    // find any of them.
    auto t = print::Ticket::create();
    auto jobType = Dictionary::create();
    jobType->set("JobType", Value::int32(6));
    jobType->set("SecurePrintPassword", Value("CANARY1111"));
    t->setItem(kHostClient, "com.tarvo.print.JobType", Value(jobType));
    t->setItem(kHostClient, "com.tarvo.Act.UP", Value("CANARY2222"));
    t->setItem(kHostClient, "com.tarvo.Act.BP", Value("CANARY3333"));
    t->setItem(kHostClient, "com.tarvo.Act.UID", Value("Tester"));
    auto entry = Dictionary::create();
    entry->set("Name", Value("Desk"));
    entry->set("FaxPasscode", Value("CANARY4444"));
    t->setItem(kHostClient, "com.tarvo.print.Recipients", Value(Array::create({Value(entry)})));
    t->setItem(kHostClient, kCopiesKey, Value::int32(2));
    t->ppdDict()->set("PageSize", Value("A4"));
    return t;
}

}  // namespace

TEST_F(SavedSettingsTest, StoredSettingsHoldNoSecretAndEverythingElse) {
    auto t = ticketWithSecrets();
    const std::string xml = plist::toXml(storableSettings(*t));
    // Key names are searched for as well as values, so a secret that was merely blanked would
    // still fail.
    for (const char* secret : {"CANARY1111", "CANARY2222", "CANARY3333", "CANARY4444", "SecurePrintPassword", "Act.UP", "Act.BP"})
        EXPECT_EQ(xml.find(secret), std::string::npos) << secret;
    // The inner key is matched with its tags because a bare JobType would also be found in
    // com.tarvo.print.JobType.
    for (const char* kept : {"Tester", "Desk", "<key>JobType</key>", "PMCopies", "<string>A4</string>"})
        EXPECT_NE(xml.find(kept), std::string::npos) << kept;
    // The ticket itself keeps them: only the stored copy goes without.
    EXPECT_TRUE(t->contains("com.tarvo.Act.UP"));
    // The nested dictionary is the one a shallow copy would share with the ticket; removing the
    // passcode there would take it from the job about to print.
    EXPECT_TRUE(t->item("com.tarvo.print.JobType")->dictionary()->contains("SecurePrintPassword"));
}

TEST_F(SavedSettingsTest, NamesBecomeFileNamesOfTheirOwn) {
    // An empty file means the name is refused. A leading dot is escaped but later dots stay, and a
    // slash becomes %2F, so no name can climb out of its folder. Characters outside ASCII are
    // escaped byte by byte: the two UTF-8 bytes of ü give %C3%BC. The length limit applies after
    // escaping: 249 bytes pass, and with ".plist" they make 255, the usual limit for a file name;
    // 250 are refused.
    struct Case {
        std::string name;
        std::optional<std::string> file;
    } cases[] = {
        {"Ardenta7110", "Ardenta7110"},
        {"Tarvo Ardenta 7110A", "Tarvo%20Ardenta%207110A"},
        {"..", "%2E."},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
        {".hidden", "%2Ehidden"},
        {"a%20b", "a%2520b"},  // never the file of "a b"
        {"Büro", "B%C3%BCro"},
        {"", std::nullopt},
        {std::string(100, '/'), std::nullopt},  // 300 bytes as a file name
        {std::string(249, 'x'), std::string(249, 'x')},
        {std::string(250, 'x'), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(safeFileName(c.name), c.file) << c.name;
}

TEST_F(SavedSettingsTest, AnUnreadableFileIsKeptAsideWithOneLine) {
    std::filesystem::create_directories(dir + "/printdialog/last-used");
    // The first case is XML cut off midway; the second parses well but has the wrong type at the
    // top. Both must be treated as unreadable.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a property list", "<?xml version=\"1.0\"?><plist><dict><key>Items"},
        {"an array at the top", plist::toXml(Value(Array::create({Value("x")})))},
    };
    for (const auto& c : cases) {
        const std::string path = lastUsedPath("Ardenta7110");
        // The temporary stream is closed at the end of this statement, so the restore reads the
        // complete bytes.
        std::ofstream(path) << c.bytes;
        auto ticket = print::Ticket::create();
        // Seven copies is a marker: finding it afterwards shows that the failed restore left the
        // ticket alone.
        ticket->setItem(kHostClient, kCopiesKey, Value::int32(7));
        std::ostringstream err;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(restoreLastUsed("Ardenta7110", printer, *ticket, err)) << c.what;
        const std::string line = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << c.what << ": " << line;
        EXPECT_NE(line.find("Ardenta7110.plist"), std::string::npos) << line;
        // The notice goes to the process's standard error, not to the stream passed in.
        EXPECT_EQ(err.str(), "") << c.what;
        EXPECT_EQ(*ticket->item(kCopiesKey)->toInt64(), 7) << "the printer's defaults stay";
        auto files = filesIn("last-used");
        // One file means the bad one was renamed rather than copied, so the next restore won't
        // stumble over it again.
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_TRUE(files[0].rfind("Ardenta7110.plist.", 0) == 0 && files[0].size() > 8 &&
                    files[0].substr(files[0].size() - 8) == ".corrupt")
            << files[0];
        // Clears the folder so that the next case also counts exactly one file.
        std::filesystem::remove(dir + "/printdialog/last-used/" + files[0]);
    }
    // A queue that never printed has nothing to restore and nothing to keep aside.
    std::ostringstream err;
    auto ticket = print::Ticket::create();
    EXPECT_FALSE(restoreLastUsed("Elsewhere", printer, *ticket, err));
    EXPECT_TRUE(filesIn("last-used").empty());
}

TEST_F(SavedSettingsTest, LastUsedSettingsComeBackHeldToThePrinter) {
    auto printed = ticketWithSecrets();
    // These two choices must be dropped singly while the rest, such as PageSize, is still
    // restored.
    printed->ppdDict()->set("TRNoSuchOption", Value("On"));
    printed->ppdDict()->set("Duplex", Value("DuplexSideways"));
    std::string error;
    ASSERT_TRUE(rememberLastUsed("Ardenta7110", *printed, error)) << error;

    auto ticket = print::Ticket::create();
    ticket->setItem(kHostClient, "org.example.Stale", Value("from the defaults"));
    ticket->ppdDict()->set("InputSlot", Value("Tray2"));
    // Taken before the restore, so the checks below read through a reference that a holder of the
    // old dictionary would have.
    const DictionaryRef choices = ticket->ppdDict();
    std::ostringstream err;
    ASSERT_TRUE(restoreLastUsed("Ardenta7110", printer, *ticket, err));
    const std::string said = err.str();
    // The dropped choices are listed by key, Duplex first, although it was set last.
    EXPECT_NE(said.find("dropped the PPD choices the printer's PPD lacks: Duplex=DuplexSideways, TRNoSuchOption=On"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(ticket->ppdDict(), choices) << "the choice dictionary stays the same object";
    EXPECT_EQ(*choices->getString("PageSize"), "A4");
    EXPECT_FALSE(choices->contains("InputSlot")) << "the stored choices replace the defaults";
    EXPECT_FALSE(choices->contains("TRNoSuchOption"));
    EXPECT_FALSE(ticket->contains("org.example.Stale"));
    EXPECT_EQ(*ticket->item(kCopiesKey)->toInt64(), 2);
    EXPECT_FALSE(ticket->contains("com.tarvo.Act.UP"));

    // Stored settings a person could not have entered are not used at all.
    printed->setItem(kHostClient, kCopiesKey, Value::int32(0));
    // Storing accepts the zero; the range is checked only on restoring. Unlike an unknown PPD
    // choice, it refuses the whole set.
    ASSERT_TRUE(rememberLastUsed("Ardenta7110", *printed, error)) << error;
    std::ostringstream refused;
    auto other = print::Ticket::create();
    EXPECT_FALSE(restoreLastUsed("Ardenta7110", printer, *other, refused));
    EXPECT_NE(refused.str().find("PMCopies 0 is outside 1 to 9999"), std::string::npos) << refused.str();
    // Still empty, so nothing was applied before the refusal.
    EXPECT_TRUE(other->items().empty());
}

TEST_F(SavedSettingsTest, PresetsAreChangedByNameAndSharedBetweenDialogs) {
    // Both objects work on the same file, as they are made for the same printer model.
    Presets first(printer.makeAndModel), second(printer.makeAndModel);
    EXPECT_TRUE(first.names().empty());
    EXPECT_TRUE(std::filesystem::exists(dir) && !std::filesystem::exists(dir + "/printdialog"))
        << "opening a dialog writes nothing";
    std::string error;
    auto t = ticketWithSecrets();
    ASSERT_TRUE(first.save("Office", *t, error)) << error;
    // This save must build on what the file holds now, or it would lose the Office preset that the
    // first object just wrote.
    ASSERT_TRUE(second.save("Draft", *t, error)) << error;  // a second dialog open at the same time
    EXPECT_EQ(first.names(), (std::vector<std::string>{"Draft", "Office"}));
    t->setItem(kHostClient, kCopiesKey, Value::int32(4));
    ASSERT_TRUE(first.save("Office", *t, error)) << error;  // replaces
    EXPECT_EQ(second.names().size(), 2u);
    auto office = second.find("Office");
    ASSERT_TRUE(office);
    // Four copies rather than the earlier two shows the replacement, read through the object that
    // did not write it.
    EXPECT_EQ(*office->dictionary()->getDictionary("Items")->getInt64(kCopiesKey), 4);
    EXPECT_FALSE(second.find("Home"));

    EXPECT_FALSE(first.remove("Home", error));
    EXPECT_EQ(error, "there is no preset \"Home\"");
    EXPECT_FALSE(first.save("", *t, error));
    // One character over the limit, the shortest name that is too long.
    EXPECT_FALSE(first.save(std::string(kLongestPresetName + 1, 'n'), *t, error));
    ASSERT_TRUE(second.remove("Draft", error)) << error;
    EXPECT_EQ(first.names(), (std::vector<std::string>{"Office"}));

    std::ifstream in(first.path());
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("CANARY"), std::string::npos);
    // Exactly read and write for the owner, with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(first.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A preset file that cannot be read holds no presets, and is kept aside.
    std::ofstream(first.path()) << "garbage";
    ::testing::internal::CaptureStderr();
    // Merely listing the names is enough to move the bad file aside.
    EXPECT_TRUE(first.names().empty());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(".corrupt"), std::string::npos);
    ASSERT_TRUE(first.save("Again", *t, error)) << error;
    // Office is gone with the overwritten file, and saving has started a new one.
    EXPECT_EQ(second.names(), (std::vector<std::string>{"Again"}));
}
