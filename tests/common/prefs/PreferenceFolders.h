// Test fixture: fresh per-user and machine-wide preference folders in a temporary
// directory, selected through the documented environment variables.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace ard::test {

// Both preference folders lie under one temporary directory, so tests never touch the real ones
// and a single removal clears everything.
class PreferenceFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ard-prefs-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the string holds the real directory
        // name afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base_ = tmpl;
        userDir_ = base_ + "/user/prefs";
        rootDir_ = base_ + "/root";
        // The machine-wide root is created but the user folder is not, which lets tests check that
        // the first write creates it.
        std::filesystem::create_directories(rootDir_);
        ::setenv("ARD_USER_PREFERENCES_DIR", userDir_.c_str(), 1);
        ::setenv("ARD_APPLICATION_SUPPORT_DIR", rootDir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ARD_USER_PREFERENCES_DIR");
        ::unsetenv("ARD_APPLICATION_SUPPORT_DIR");
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot disturb the
        // test's result.
        std::filesystem::remove_all(base_, ec);
    }

    std::string userFile(const std::string& name) const { return userDir_ + "/" + name; }
    std::string sharedFolder() const { return rootDir_ + "/Tarvo"; }
    std::string sharedFile(const std::string& name) const { return sharedFolder() + "/" + name; }

    static void writeBytes(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(file::writeAtomically(path, bytes));
    }
    // An unreadable file gives a marker text, which makes a comparison fail with a clear message.
    static std::string readBytes(const std::string& path) { return file::readAll(path).value_or("<missing>"); }

    // Files in folder whose names end with suffix.
    static std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& suffix) {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // The length is compared first because the subtraction would wrap around for a name
            // shorter than the suffix.
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(entry.path().string());
        }
        return out;
    }

    std::string base_, userDir_, rootDir_;
};

}  // namespace ard::test
