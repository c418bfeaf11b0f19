// One parse of a PPD per process: shared while held, parsed again when the file changes,
// and each reader's marks kept apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/print/SharedPPD.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace ard::print;

namespace {

const std::string kSample = std::string(ARD_SOURCE_DIR) + "/examples/ppd/Ardenta7110A-UTF8.ppd";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the sample that a test may rewrite in place.
class PPDCopy {
public:
    PPDCopy() : path_(std::filesystem::temp_directory_path() / ("shared-ppd-" + std::to_string(::getpid()) + ".ppd")) {
        write(readAll(kSample));
    }
    ~PPDCopy() { std::filesystem::remove(path_); }
    void write(const std::string& text) const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << text; }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::string marked(ppd_file_t* ppd, const char* option) {
    ppd_choice_t* c = ppdFindMarkedChoice(ppd, option);
    return c ? c->choice : "<none>";
}

}  // namespace

TEST(SharedPPD, HoldersShareOneParseAndTheLastReleaseFreesIt) {
    const std::size_t before = SharedPPD::parseCount();
    SharedPPDRef host = SharedPPD::open(kSample);
    ASSERT_TRUE(host);
    SharedPPDRef extension = SharedPPD::open(kSample);
    EXPECT_EQ(extension, host);
    EXPECT_EQ(SharedPPD::parseCount(), before + 1);
    host.reset();
    extension.reset();
    SharedPPDRef again = SharedPPD::open(kSample);
    ASSERT_TRUE(again);
    EXPECT_EQ(SharedPPD::parseCount(), before + 2);
    EXPECT_FALSE(SharedPPD::open(kSample + ".missing"));
}

TEST(SharedPPD, AFileRewrittenOnDiskIsParsedAgainWhileOldHoldersKeepTheirs) {
    PPDCopy copy;
    SharedPPDRef first = SharedPPD::open(copy.path());
    ASSERT_TRUE(first);
    std::string text = readAll(copy.path());
    const std::string from = "*ModelName: \"Tarvo Ardenta 7110A\"";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "*ModelName: \"Tarvo Ardenta 7110A Rewritten\"");
    copy.write(text);

    SharedPPDRef second = SharedPPD::open(copy.path());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_STREQ(second->file()->modelname, "Tarvo Ardenta 7110A Rewritten");
    EXPECT_STREQ(first->file()->modelname, "Tarvo Ardenta 7110A");
    EXPECT_EQ(SharedPPD::open(copy.path()), second);
}

// Two readers of one parse: what one marks the other does not see, page sizes included,
// and a new reader starts without marks as a fresh parse would.
TEST(SharedPPD, EachReaderSeesOnlyItsOwnMarks) {
    SharedPPDRef shared = SharedPPD::open(kSample);
    ASSERT_TRUE(shared);
    PPDMarks host(shared), extension(shared);

    ppd_file_t* ppd = host.activate();
    ppdMarkDefaults(ppd);
    ppdMarkOption(ppd, "PageSize", "A4");
    ppdMarkOption(ppd, "Duplex", "DuplexNoTumble");
    ASSERT_EQ(marked(ppd, "Duplex"), "DuplexNoTumble");

    ASSERT_EQ(extension.activate(), ppd);
    EXPECT_EQ(marked(ppd, "Duplex"), "<none>");
    EXPECT_EQ(ppdPageSize(ppd, nullptr), nullptr);
    ppdMarkDefaults(ppd);
    EXPECT_EQ(marked(ppd, "Duplex"), "None");
    ASSERT_TRUE(ppdPageSize(ppd, nullptr));
    EXPECT_STREQ(ppdPageSize(ppd, nullptr)->name, "Letter");

    host.activate();
    EXPECT_EQ(marked(ppd, "Duplex"), "DuplexNoTumble");
    ASSERT_TRUE(ppdPageSize(ppd, nullptr));
    EXPECT_STREQ(ppdPageSize(ppd, nullptr)->name, "A4");
    EXPECT_EQ(ppdConflicts(ppd), 0);

    extension.activate();
    EXPECT_EQ(marked(ppd, "Duplex"), "None");
    EXPECT_STREQ(ppdPageSize(ppd, nullptr)->name, "Letter");

    // A reader that goes away while active leaves nothing behind for the next one.
    extension.reset();
    PPDMarks later(shared);
    later.activate();
    EXPECT_EQ(marked(ppd, "Duplex"), "<none>");
    host.activate();
    EXPECT_EQ(marked(ppd, "Duplex"), "DuplexNoTumble");
}
