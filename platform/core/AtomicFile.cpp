/*
 * Reads files whole, replaces them in one step, moves damaged ones aside and holds lock files. A
 * write clears old temporary files out of the target's folder, fills a new one there, flushes it
 * and renames it over the target, which stays untouched until then. An flock on the temporary file
 * tells cleaning writers that it is in use. Neither readAll nor writeAtomically takes a FileLock,
 * so a caller that reads, changes and writes back must hold one around both.
 */
#include "platform/core/AtomicFile.h"

#include "platform/core/FileOpener.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <vector>

namespace ard::file {

namespace {
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so call it before any cleanup such as close or unlink, which may overwrite the
// value.
void fail(std::string* error, const std::string& path, const char* what) {
    if (error) *error = path + ": " + what + ": " + std::strerror(errno);
}

constexpr char kTempPrefix[] = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;  // mkostemp's XXXXXX
constexpr time_t kStaleAfterSeconds = 60;

// sizeof counts the closing NUL, so the prefix length is sizeof minus 1, here 5. ".tmp-aB3x9Z"
// passes, while ".tmp-abc" fails on its length.
bool isTempName(const char* name) {
    if (std::strncmp(name, kTempPrefix, sizeof kTempPrefix - 1) != 0) return false;
    const char* suffix = name + sizeof kTempPrefix - 1;
    if (std::strlen(suffix) != kTempSuffixLength) return false;
    for (const char* c = suffix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// A writer killed mid-write leaves its temporary file behind. Each writer holds a lock on
// its own temporary file while it writes, so one that is older than a minute and that no
// lock holds is a leftover: it is removed (regular files only, never through a link).
void removeStaleTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (dirent* entry = ::readdir(dir)) {
        if (!isTempName(entry->d_name)) continue;
        int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {}, again {};
        // A file aged exactly 60 seconds is still kept. The second look by name guards against the
        // entry being renamed or replaced since openat: the name is removed only while it still
        // leads to the same inode and device.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleAfterSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(::dirfd(dir), entry->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino &&
            again.st_dev == st.st_dev)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
}  // namespace

std::optional<std::string> readAll(const std::string& path, std::string* error, bool noFollow) {
    FileError why;
    auto bytes = readFile(path, FileKind::store, &why, noFollow);
    if (!bytes && error) *error = why.message;
    return bytes;
}

bool writeAtomically(const std::string& path, std::string_view bytes, std::string* error, const WriteOptions& options) {
    struct stat st {};
    if (options.noFollowSymlinks && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        fail(error, path, "refusing to write through a symbolic link");
        return false;
    }
    removeStaleTempFiles(folderOf(path));
    // The temporary file must be in the target's folder, because rename cannot cross file systems.
    std::string tmpl = folderOf(path) + "/" + kTempPrefix + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(error, path, "cannot create a temporary file");
        return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);  // tells other writers this file is in use
    ::fchmod(fd, options.mode);
    std::size_t done = 0;
    // write may take fewer bytes than asked: of 10 bytes, a return of 4 leaves 6 to send from
    // offset 4. Empty input skips the loop and gives an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(error, path, "cannot write");
            ::close(fd);
            ::unlink(name.data());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete contents.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        fail(error, path, "cannot flush");
        ::unlink(name.data());
        return false;
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        fail(error, path, "cannot replace");
        ::unlink(name.data());
        return false;
    }
    return true;
}

int keepAside(const std::string& path, std::string* error) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The first try has no number, later ones run from -1 to -99. Only a name already taken
    // (EEXIST) leads to the next try.
    for (int n = 0; n < 100; ++n) {
        std::string aside = path + "." + stamp + (n ? "-" + std::to_string(n) : "") + ".corrupt";
        int rc = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        // link also fails with EEXIST when the name is taken, so this path keeps the no-replace
        // rule and the same retry.
        if (rc != 0 && errno == EINVAL) {  // file system without RENAME_NOREPLACE
            rc = ::link(path.c_str(), aside.c_str());
            if (rc == 0) ::unlink(path.c_str());
        }
        if (rc == 0) {
            std::fprintf(stderr, "Kept the unreadable file %s aside as %s\n", path.c_str(), aside.c_str());
            return 0;
        }
        if (errno != EEXIST) break;
    }
    int code = errno;
    if (error) *error = path + ": cannot keep the unreadable file aside: " + std::strerror(code);
    return code;
}

FileLock::FileLock(const std::string& path, unsigned mode) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0) return;
    ::fchmod(fd_, mode);  // undo the umask; fails harmlessly on another's file
    // Waits until the holder lets go, and starts again after a signal. Any other failure leaves
    // fd_ at -1, so callers must check locked() before relying on the lock.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace ard::file
