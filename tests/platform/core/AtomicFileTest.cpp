// Leftovers of writers that were killed mid-write are cleared by the next writer.
#include <sys/file.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/AtomicFile.h"
#include "tests/support/TempFolder.h"

using namespace ard;

namespace {

class AtomicFile : public ard::test::TempFolder {
protected:
    // A file named like a temporary file, last written ageSeconds ago.
    std::string leftover(const std::string& name, int ageSeconds) const {
        std::string path = dir + "/" + name;
        std::ofstream(path) << "partial";
        struct utimbuf when {};
        when.actime = when.modtime = std::time(nullptr) - ageSeconds;
        EXPECT_EQ(::utime(path.c_str(), &when), 0);
        return path;
    }
};

}  // namespace

TEST_F(AtomicFile, TheNextWriterRemovesStaleUnheldTemporaryFilesOnly) {
    const std::string stale = leftover(".tmp-AbC123", 120);
    const std::string fresh = leftover(".tmp-Fresh1", 5);
    const std::string held = leftover(".tmp-Held01", 120);
    const std::string other = leftover(".tmp-notours", 120);  // not the writer's pattern
    const std::string target = leftover("elsewhere", 120);
    const std::string link = dir + "/.tmp-Link01";
    std::filesystem::create_symlink(target, link);
    int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);  // a writer at work

    ASSERT_TRUE(file::writeAtomically(dir + "/store.plist", "new"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const auto& kept : {fresh, held, other, target}) EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    ::close(holder);
    // The writer's own temporary file is gone too: only what it wrote and the kept files.
    auto entries = std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 6);
    EXPECT_EQ(file::readAll(dir + "/store.plist").value_or(""), "new");
}
