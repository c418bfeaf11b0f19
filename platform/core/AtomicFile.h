// Whole-file reads and crash-safe writes: a write goes to a temporary file in the same
// folder, is flushed to disk and then replaces the target by rename, so a reader sees
// the old file or the new one, never a torn one. Temporary files (".tmp-XXXXXX") left by
// a writer that was killed are removed by the next writer in that folder once they are a
// minute old and no writer holds them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ard::file {

struct WriteOptions {
    bool noFollowSymlinks = false;  // refuse when the target is a symbolic link
    unsigned mode = 0644;           // permissions of a newly created file
};

// A whole store or preference file through the file opener (FileOpener.h: regular files
// only, at most 16 MiB, never blocking); errno tells why it failed.
std::optional<std::string> readAll(const std::string& path, std::string* error = nullptr, bool noFollow = false);
bool writeAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     const WriteOptions& options = {});

// Renames a file that cannot be parsed to NAME.YYYYmmdd-HHMMSS[-N].corrupt (local time)
// without replacing any existing file, so that nothing a person wrote is lost when a new
// file replaces it, and says so in one line on standard error. Returns 0 or the errno
// value of the failure (with error naming the file).
int keepAside(const std::string& path, std::string* error = nullptr);

// An exclusive advisory lock (flock) on a lock file, held for the object's lifetime, for
// one read-modify-write step on a file beside it. The lock file is created with mode and
// never opened through a symbolic link.
class FileLock {
public:
    explicit FileLock(const std::string& path, unsigned mode = 0664);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace ard::file
