// Scripted runs and the address book: a run without ARD_USER_DATA_DIR works on a book of
// its own that goes with it, so it neither sees nor changes the person's contacts; with
// the variable set the run uses and keeps the book there.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/PrintDialogProgram.h"
#include "platform/addressbook/ContactStore.h"
#include "tests/support/TempFolder.h"

using namespace ard;
using namespace ard::host;

namespace {

const std::string kPpd = ARD_SOURCE_DIR "/examples/ppd/Ardenta7110A.ppd";
const std::string kContacts = ARD_SOURCE_DIR "/tests/host/fixtures/fax-contacts.vcf";

class ScriptAddressBook : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"ARD_USER_DATA_DIR", "XDG_DATA_HOME", "HOME"})
            if (const char* before = std::getenv(v)) saved_.emplace_back(v, before);
        ::unsetenv("ARD_USER_DATA_DIR");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", home.path().c_str(), 1);
    }
    void TearDown() override {
        for (const char* v : {"ARD_USER_DATA_DIR", "XDG_DATA_HOME", "HOME"}) ::unsetenv(v);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        addressbook::ContactStore::resetShared();
    }
    // Runs a script (ended by cancel); the exit status, and what went to standard error.
    int run(const std::string& lines, std::string& err) {
        const std::string script = home.path() + "/script.txt";
        std::ofstream(script) << lines << "cancel\n";
        std::ostringstream out, errors;
        int status = runPrintDialog({"printdialog", "--ppd", kPpd, "--plugins", ARD_BUNDLE_DIR, "--front-end", "none",
                                     "--script", script},
                                    out, errors, nullptr);
        err = errors.str();
        return status;
    }

    ard::test::UniqueFolder home;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace

TEST_F(ScriptAddressBook, ARunWithoutADataFolderHasABookOfItsOwn) {
    std::string err;
    ASSERT_EQ(run("addressbook import \"" + kContacts + "\"\nexpect addressbook person \"Ann Lee\" present\n", err), 1) << err;
    EXPECT_EQ(std::getenv("ARD_USER_DATA_DIR"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/.local/share/ardenta")) << "the person's own book was touched";
    // The next run starts from an empty book again.
    EXPECT_EQ(run("expect addressbook person \"Ann Lee\" absent\n", err), 1) << err;
    EXPECT_EQ(run("expect addressbook person \"Ann Lee\" present\n", err), 2);
    EXPECT_NE(err.find("found nobody so named"), std::string::npos) << err;
}

TEST_F(ScriptAddressBook, ARunWithADataFolderUsesAndKeepsItsBook) {
    const std::string data = home.path() + "/data";
    ::setenv("ARD_USER_DATA_DIR", data.c_str(), 1);
    std::string err;
    ASSERT_EQ(run("addressbook import \"" + kContacts + "\"\naddressbook me \"Bo Kim\"\n", err), 1) << err;
    addressbook::ContactStore::resetShared();
    auto book = addressbook::ContactStore::open(data + "/ardenta/AddressBook.sqlite");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->persons().size(), 4u);
    EXPECT_EQ(book->meUid(), std::optional<std::string>("bo-kim-2"));
    book.reset();
    // A field's values never reach standard error, only how many there are.
    EXPECT_EQ(run("expect addressbook person \"Ann Lee\" phone \"0170 555\"\n"
                  "expect addressbook person \"Ann Lee\" fax \"0170 555\"\n",
                  err),
              2);
    EXPECT_NE(err.find("found 1 other value"), std::string::npos) << err;
    EXPECT_EQ(err.find("030 1234567"), std::string::npos) << err;
}
