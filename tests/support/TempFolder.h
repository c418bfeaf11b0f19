// Test fixture: a fresh folder of the test's own under the temporary folder, removed
// afterwards, so that suites running side by side never share a name. Also makes the
// hostile files the readers must refuse.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ard::test {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ard-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A sparse file of the given size: costs no disk, but reading it would cost memory.
    std::string sparse(const std::string& name, off_t size) const {
        std::string path = dir + "/" + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    }
    std::string makeFifo(const std::string& name) const {
        std::string path = dir + "/" + name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
        return path;
    }

    std::string dir;
};

// Waits for forked children, each of which must exit with status 0.
template <class Pids>
void expectChildrenSucceed(const Pids& pids) {
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace ard::test
