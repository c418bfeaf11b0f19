#include "platform/core/AtomicFile.h"

#include "platform/core/FileOpener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ard::file {

namespace {
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void fail(std::string* error, const std::string& path, const char* what) {
    if (error) *error = path + ": " + what + ": " + std::strerror(errno);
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
    std::string tmpl = folderOf(path) + "/.tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(error, path, "cannot create a temporary file");
        return false;
    }
    ::fchmod(fd, options.mode);
    std::size_t done = 0;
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

}  // namespace ard::file
