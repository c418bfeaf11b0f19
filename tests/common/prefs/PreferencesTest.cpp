/*
 * Exercises the two preference stores against real files: the per-user folder with its whole-file
 * reads and writes, and the shared folder with its read-modify-write updates. The location test
 * sets the environment itself, while the others run in temporary folders from the fixture. Most of
 * them plant a file, link or broken content, call the library, and then inspect the disk, the
 * returned result and the captured error output. The recurring rules are that reading changes
 * nothing, that replaced content which cannot be parsed is kept aside, and that a refused update
 * leaves what it found in place.
 */
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/prefs/Preferences.h"
#include "platform/core/PropertyList.h"
#include "tests/common/prefs/PreferenceFolders.h"

using namespace ard;
using ard::test::PreferenceFolders;

namespace {

// Builds the dictionary that the user history file holds: one key with an array of strings in the
// given order.
Value historyWith(std::vector<std::string> names) {
    auto arr = Array::create();
    for (auto& n : names) arr->append(Value(std::move(n)));
    auto root = Dictionary::create();
    root->set("savedJobNames", Value(arr));
    return Value(root);
}

// A null variable is unset rather than set to an empty string. No folder at all is expected when
// none of the three is available.
struct EnvCase {
    const char* own;   // ARD_USER_PREFERENCES_DIR
    const char* xdg;   // XDG_CONFIG_HOME
    const char* home;  // HOME
    std::optional<std::string> folder;
};

}  // namespace

// This test has no fixture to restore the environment, so it saves the three variables and puts
// them back itself.
TEST(PreferenceLocations, UserFolderFollowsTheEnvironment) {
    const EnvCase cases[] = {
        {"/own/prefs", "/xdg", "/home/u", "/own/prefs"},
        {nullptr, "/xdg", "/home/u", "/xdg"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.config"},  // relative XDG paths are ignored
        {nullptr, nullptr, "/home/u", "/home/u/.config"},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    const char* saved[3];
    const char* names[3] = {"ARD_USER_PREFERENCES_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        // The text is copied because a later setenv may invalidate the pointer from getenv.
        // Afterwards the pointer just tells whether the variable was set.
        if (saved[i]) keep[i] = saved[i];
    }
    for (const auto& c : cases) {
        const char* values[3] = {c.own, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(UserPreferencesFolder(), c.folder) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
        if (!c.folder) {
            // Null means there is no folder to look in. A missing file in a known folder gives an
            // empty dictionary instead.
            EXPECT_EQ(CopyUserPreferences(kInputHistoryFile), nullptr);
        }
    }
    for (int i = 0; i < 3; ++i) saved[i] ? ::setenv(names[i], keep[i].c_str(), 1) : ::unsetenv(names[i]);

    ::unsetenv("ARD_APPLICATION_SUPPORT_DIR");
    // With the variable unset the root falls back to the system folder, and setting it takes
    // effect on the next call.
    EXPECT_EQ(ApplicationSupportRoot(), "/var/lib");
    ::setenv("ARD_APPLICATION_SUPPORT_DIR", "/srv/support", 1);
    EXPECT_EQ(ApplicationSupportRoot(), "/srv/support");
    ::unsetenv("ARD_APPLICATION_SUPPORT_DIR");
}

using UserPreferences = PreferenceFolders;

TEST_F(UserPreferences, MissingFileReadsEmptyAndFirstWriteCreatesFolderAndFile) {
    auto empty = CopyUserPreferences(kInputHistoryFile);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(std::filesystem::exists(userDir_));  // reading creates nothing

    Value history = historyWith({"Report", "Ünïcode"});
    ASSERT_TRUE(WriteUserPreferences(kInputHistoryFile, history));
    auto back = CopyUserPreferences(kInputHistoryFile);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Value(back), history);
    // Mutable result: the caller may change it and write it back.
    back->getArray("savedJobNames")->insert(0, Value("New"));
    ASSERT_TRUE(WriteUserPreferences(kInputHistoryFile, Value(back)));
    // Two names were stored and one was inserted at the front, so three come back.
    EXPECT_EQ(CopyUserPreferences(kInputHistoryFile)->getArray("savedJobNames")->size(), 3u);
    EXPECT_TRUE(filesEndingWith(userDir_, ".corrupt").empty());
}

TEST_F(UserPreferences, UnparsableFileIsKeptAsideBeforeItIsReplaced) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The second case is a well-formed property list whose root is an array, so parsing alone is
    // not enough to accept a file.
    const Case cases[] = {
        {"torn XML", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>savedJobNames</key><array><str"},
        {"not a dictionary", plist::toXml(Value(Array::create({Value("a")})))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the folder removes the file kept aside by the previous case, which would
        // otherwise make the count below two.
        std::filesystem::remove_all(userDir_);
        writeBytes(userFile(kInputHistoryFile), c.bytes);
        auto read = CopyUserPreferences(kInputHistoryFile);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->empty());
        EXPECT_EQ(readBytes(userFile(kInputHistoryFile)), c.bytes);  // reading never changes it

        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(WriteUserPreferences(kInputHistoryFile, historyWith({"A"})));
        std::string err = ::testing::internal::GetCapturedStderr();
        auto aside = filesEndingWith(userDir_, ".corrupt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), c.bytes);
        // The message must name the file kept aside, so that its old content can be found again.
        EXPECT_NE(err.find(aside[0]), std::string::npos) << err;
        EXPECT_EQ(Value(CopyUserPreferences(kInputHistoryFile)), historyWith({"A"}));
    }
}

TEST_F(UserPreferences, FolderThatCannotBeCreatedFailsWithTheStandardErrorLine) {
    // A plain file in the middle of the path makes creating the folder fail with ENOTDIR whoever
    // runs the test, whereas missing permissions would not stop root.
    writeBytes(base_ + "/plainfile", "x");
    ::setenv("ARD_USER_PREFERENCES_DIR", (base_ + "/plainfile/prefs").c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteUserPreferences(kInputHistoryFile, historyWith({"A"})));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot create the preferences folder " + base_ + "/plainfile/prefs"), std::string::npos) << err;
    EXPECT_NE(err.find("WriteUserPreferences() failed (" + std::to_string(ENOTDIR) + ")\n"), std::string::npos) << err;
    auto read = CopyUserPreferences(kInputHistoryFile);
    // The folder is known though it cannot exist, so reading gives an empty dictionary and not
    // null.
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->empty());
}

// A writer killed at a random moment leaves the old or the new file, never a torn one.
TEST_F(UserPreferences, KilledWriterLeavesAParsableFile) {
    // The many entries make each write long, which gives the kill a fair chance of landing inside
    // one.
    constexpr int kEntries = 20000;
    // Every name carries its generation and its index, as in "job 3/17", so a mixture of two
    // writes can be recognized.
    auto generation = [&](int g) {
        std::vector<std::string> names;
        for (int k = 0; k < kEntries; ++k) names.push_back("job " + std::to_string(g) + "/" + std::to_string(k));
        return historyWith(std::move(names));
    };
    // A complete file exists before the first child starts, so there is something valid to find
    // even if the child is killed before finishing a write.
    ASSERT_TRUE(WriteUserPreferences(kInputHistoryFile, generation(0)));
    for (int round = 0; round < 6; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The loop has no end; the child stops when the signal kills it.
            for (int g = 1;; ++g) WriteUserPreferences(kInputHistoryFile, generation(g));
        }
        // The delay grows from 20 to 205 milliseconds over the six rounds, so the kills fall at
        // different points of the writer's work.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Confirms that the child was ended by the signal and did not crash out with an exit
        // status of its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        // The file is parsed directly because CopyUserPreferences turns an unparsable file into an
        // empty dictionary and would hide the parser's error.
        auto parsed = plist::readFile(userFile(kInputHistoryFile));
        ASSERT_TRUE(parsed) << parsed.error;
        auto names = parsed.value->dictionary()->getArray("savedJobNames");
        ASSERT_NE(names, nullptr);
        ASSERT_EQ(names->size(), std::size_t(kEntries));
        // Every entry belongs to the same generation.
        std::string first = *names->at(0).string();
        // "job 3/0" is cut to "job 3", so the last entry must read "job 3/19999". A file joined
        // from two generations would fail here.
        std::string g = first.substr(0, first.find('/'));
        EXPECT_EQ(names->at(kEntries - 1), Value(g + "/" + std::to_string(kEntries - 1)));
    }
}

using SharedFolder = PreferenceFolders;

TEST_F(SharedFolder, FolderIsCreatedGroupWritableAndNotWorldWritable) {
    EXPECT_FALSE(std::filesystem::exists(sharedFolder()));
    // Asking for the path is enough to create the shared folder; the file itself is not needed.
    auto path = CopyPreferenceFileURL("com.tarvo.printing.watermarks.plist");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, sharedFile("com.tarvo.printing.watermarks.plist"));
    struct stat st {};
    // lstat does not follow links, so the folder itself has to be a directory and not a link to
    // one.
    ASSERT_EQ(::lstat(sharedFolder().c_str(), &st), 0);
    ASSERT_TRUE(S_ISDIR(st.st_mode));
    // The mask keeps the permission and special bits and drops the file type. In 02775 the leading
    // 2 is the set-group-ID bit, which on Linux gives new files the folder's group; the rest
    // grants writing to owner and group but not to others.
    EXPECT_EQ(st.st_mode & 07777, 02775u);
    const group* g = ::getgrnam(kSharedFolderGroup);
    // Handing a folder to an arbitrary group takes root, so ownership is checked only then, and
    // only where the group exists.
    if (g && ::geteuid() == 0) {
        EXPECT_EQ(st.st_gid, g->gr_gid);
    }

    // A file written into it is group-writable too and no lock or temporary file is left
    // where a reader would look for the store.
    ASSERT_TRUE(UpdateXMLData("f.plist", [](const DictionaryRef& root, bool) {
        root->set("k", Value("v"));
        return true;
    }));
    ASSERT_EQ(::lstat(sharedFile("f.plist").c_str(), &st), 0);
    // 0664 lets other members of the group update a store that one of them created.
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_TRUE(filesEndingWith(sharedFolder(), ".corrupt").empty());
}

TEST_F(SharedFolder, UnusableLocationsGiveNone) {
    ::setenv("ARD_APPLICATION_SUPPORT_DIR", (base_ + "/absent").c_str(), 1);
    // An absent root is not created. The path, the read and the update all report failure instead.
    EXPECT_FALSE(CopyPreferenceFileURL("f.plist"));
    EXPECT_FALSE(CopyXMLData("f.plist"));
    EXPECT_FALSE(UpdateXMLData("f.plist", [](const DictionaryRef&, bool) { return true; }));

    // "Tarvo" planted as a symbolic link to a folder elsewhere is not used.
    ::setenv("ARD_APPLICATION_SUPPORT_DIR", rootDir_.c_str(), 1);
    std::filesystem::create_directories(base_ + "/elsewhere");
    std::filesystem::create_directory_symlink(base_ + "/elsewhere", sharedFolder());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CopyPreferenceFileURL("f.plist"));
    auto result = UpdateXMLData("f.plist", [](const DictionaryRef&, bool) { return true; });
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result);
    // The failure result alone would not show whether something was written through the link
    // first; the empty folder does.
    EXPECT_TRUE(std::filesystem::is_empty(base_ + "/elsewhere"));
    EXPECT_FALSE(CopyPreferenceFileURL("../escape.plist"));
}

TEST_F(SharedFolder, CopyXMLDataReadsMissingBrokenAndLinkedFiles) {
    // This call creates the shared folder that the files below are placed in, but not the file, so
    // the read that follows finds nothing.
    ASSERT_TRUE(CopyPreferenceFileURL("f.plist"));
    EXPECT_FALSE(CopyXMLData("f.plist"));

    writeBytes(sharedFile("f.plist"), "<plist><dict><key>a</key>");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CopyXMLData("f.plist"));
    std::string err = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // output begins with the expected text.
    EXPECT_EQ(err.rfind("CopyXMLData()::CFPropertyListCreateFromXMLData() error: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');

    // The link's target is a valid property list, so the refusal below must come from the link and
    // not from the content.
    writeBytes(base_ + "/target.plist", plist::toXml(historyWith({"x"})));
    std::filesystem::remove(sharedFile("f.plist"));
    std::filesystem::create_symlink(base_ + "/target.plist", sharedFile("f.plist"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CopyXMLData("f.plist"));
    ::testing::internal::GetCapturedStderr();

    // The link goes first. The same content in a regular file is then accepted, which completes
    // the comparison.
    std::filesystem::remove(sharedFile("f.plist"));
    writeBytes(sharedFile("f.plist"), plist::toXml(historyWith({"x"})));
    auto value = CopyXMLData("f.plist");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, historyWith({"x"}));
}

TEST_F(SharedFolder, UpdateRefusesLinksKeepsCorruptFilesAsideAndSkipsWhenAsked) {
    ASSERT_TRUE(CopyPreferenceFileURL("f.plist"));
    auto setKey = [](const DictionaryRef& root, bool) {
        root->set("k", Value("v"));
        return true;
    };

    // Nothing is created when modify declines.
    bool sawReadable = true;
    // For a missing file the callback receives an empty dictionary and false for readable.
    // Returning false declines the write.
    auto skipped = UpdateXMLData("f.plist", [&](const DictionaryRef& root, bool readable) {
        sawReadable = readable;
        EXPECT_TRUE(root->empty());
        return false;
    });
    // Declining counts as success, so callers must look at the written flag to learn whether the
    // file changed.
    EXPECT_TRUE(skipped);
    EXPECT_FALSE(skipped.written);
    EXPECT_FALSE(sawReadable);
    EXPECT_FALSE(std::filesystem::exists(sharedFile("f.plist")));

    // A symbolic link in place of the file: neither it nor its target is touched.
    std::string target = base_ + "/victim";
    writeBytes(target, "precious");
    std::filesystem::create_symlink(target, sharedFile("f.plist"));
    auto refused = UpdateXMLData("f.plist", setKey);
    EXPECT_FALSE(refused);
    // ELOOP is the POSIX error tied to symbolic links, which lets a caller tell this refusal from
    // other failures.
    EXPECT_EQ(refused.error, ELOOP);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(sharedFile("f.plist")));
    EXPECT_EQ(readBytes(target), "precious");
    // Removing the link leaves its target in place and frees the name for the regular file that
    // follows.
    std::filesystem::remove(sharedFile("f.plist"));

    // An unparsable store is handed over as unreadable and kept aside when replaced.
    writeBytes(sharedFile("f.plist"), "garbage that is no plist");
    ::testing::internal::CaptureStderr();
    auto replaced = UpdateXMLData("f.plist", [&](const DictionaryRef& root, bool readable) {
        sawReadable = readable;
        return setKey(root, readable);
    });
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(replaced.written);
    EXPECT_FALSE(sawReadable);
    auto aside = filesEndingWith(sharedFolder(), ".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), "garbage that is no plist");
    // The replacement started from an empty dictionary, so the new key is present and the old
    // bytes survive only in the file kept aside.
    auto value = CopyXMLData("f.plist");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value->dictionary()->getString("k"), "v");
}

// A FIFO or a huge sparse file planted as the store makes every saver fail at once with
// the reason, instead of blocking under the lock or reading until memory runs out; the
// planted file is left alone.
TEST_F(SharedFolder, PlantedFifoAndHugeStoresAreRefusedAtOnce) {
    ASSERT_TRUE(CopyPreferenceFileURL("f.plist"));
    const std::string path = sharedFile("f.plist");
    auto setKey = [](const DictionaryRef& root, bool) {
        root->set("k", Value("v"));
        return true;
    };
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each case can bring
        // its own way of creating the file.
        void (*plant)(const std::string& path);
        const char* reason;
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
        {"20 GB sparse file",
         [](const std::string& p) {
             std::ofstream{p}.close();
             // The file is extended without writing data, so it has a size of 20 times 2^30 bytes
             // but takes up hardly any disk space. The unsigned long long literal keeps the shift
             // from overflowing an int.
             std::filesystem::resize_file(p, 20ull << 30);
         },
         "is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous round planted. In the first round there is nothing to remove,
        // which is not an error for this function.
        std::filesystem::remove(path);
        c.plant(path);
        ::testing::internal::CaptureStderr();
        // Opening a FIFO for reading normally waits for a writer, and none exists here, so a
        // blocking open would hang the test at this line.
        EXPECT_FALSE(CopyXMLData("f.plist"));
        auto result = UpdateXMLData("f.plist", setKey);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(result);
        EXPECT_NE(result.message.find(path + ": " + c.reason), std::string::npos) << result.message;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // Such files are refused, not treated as corrupt content, so nothing may be moved aside.
        EXPECT_TRUE(filesEndingWith(sharedFolder(), ".corrupt").empty());
    }
    std::filesystem::remove(path);
    // Once the planted file is gone an update succeeds at once, which shows that the refusals left
    // no lock held.
    EXPECT_TRUE(UpdateXMLData("f.plist", setKey));
}
