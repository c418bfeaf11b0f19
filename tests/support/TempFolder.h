// A fresh folder of the test's own under the temporary folder, removed afterwards, so that
// suites running side by side never share a name (UniqueFolder for any test, TempFolder
// as a fixture that also makes the hostile files the readers must refuse).
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ard::test {

// A folder of its own under the temporary folder, removed with the object.
class UniqueFolder {
public:
    UniqueFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ard-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
        EXPECT_FALSE(path_.empty()) << "cannot create a temporary folder";
    }
    ~UniqueFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    UniqueFolder(const UniqueFolder&) = delete;
    UniqueFolder& operator=(const UniqueFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<UniqueFolder>();
        dir = folder_->path();
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { folder_.reset(); }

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

private:
    std::unique_ptr<UniqueFolder> folder_;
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
