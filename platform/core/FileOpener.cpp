/*
 * Opens and reads files under a size cap set by their kind. readFile goes through openForReading,
 * which checks the opened descriptor and returns it in a FileHandle, and then counts the bytes
 * against the same cap as they arrive. Failures pass through fail, which fills the caller's
 * FileError and sets errno to match. Ownership of a descriptor moves with its FileHandle, whose
 * destructor closes it unless release() was called.
 */
#include "platform/core/FileOpener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ard::file {

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

struct KindCap {
    FileKind kind;
    std::size_t bytes;
};
// Keep these to whole MiB: sizeCapText divides by kMiB and would round anything else down.
constexpr KindCap kCaps[] = {
    {FileKind::store, 16 * kMiB},   {FileKind::preferences, 16 * kMiB},        {FileKind::ticket, 16 * kMiB},
    {FileKind::script, 4 * kMiB},   {FileKind::picture, 64 * kMiB},            {FileKind::font, 64 * kMiB},
    {FileKind::printerDescription, 16 * kMiB}, {FileKind::resource, 16 * kMiB}, {FileKind::systemFile, 1 * kMiB},
};

const char* typeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// errno is set last, so building the strings cannot disturb it.
void fail(FileError* error, FileProblem problem, int code, const std::string& path, std::string reason) {
    if (error) *error = FileError{problem, code, reason, path + ": " + reason};
    errno = code;
}

// Takes errno as it stands, so nothing that may change it can come between the failed call and
// this one.
void failErrno(FileError* error, const std::string& path, const char* what, bool noFollow) {
    int code = errno;
    // O_NOFOLLOW reports a link as ELOOP; say so plainly.
    if (code == ELOOP && noFollow) return fail(error, FileProblem::symbolicLink, code, path, "is a symbolic link, which is refused here");
    fail(error, problemOf(code), code, path, what + std::string(std::strerror(code)));
}

}  // namespace

FileProblem problemOf(int code) {
    switch (code) {
    case ENOENT: return FileProblem::missing;
    case EACCES:
    case EPERM:
    case EROFS: return FileProblem::noPermission;
    case ELOOP: return FileProblem::symbolicLink;
    case ENOTDIR: return FileProblem::notFolder;
    case EFBIG: return FileProblem::tooLarge;
    case ENOSPC:
    case EDQUOT: return FileProblem::diskFull;
    default: return FileProblem::other;
    }
}

std::size_t sizeCap(FileKind kind) {
    for (const auto& row : kCaps)
        if (row.kind == kind) return row.bytes;
    return 16 * kMiB;
}

std::string sizeCapText(FileKind kind) { return std::to_string(sizeCap(kind) / kMiB) + " MiB"; }

// The old descriptor is closed before the new one is taken, and o is emptied so that only one
// handle closes it. Without the self check, moving a handle onto itself would close its descriptor
// and lose it.
FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        size_ = o.size_;
        o.fd_ = -1;
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle openForReading(const std::string& path, FileKind kind, FileError* error, bool noFollow, struct stat* status) {
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0);
    FileHandle fd(::open(path.c_str(), flags));
    if (!fd) {
        failErrno(error, path, "", noFollow);
        return {};
    }
    struct stat st {};
    // fstat asks about the open descriptor, not the path, so the file checked is the file read
    // later, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) {
        failErrno(error, path, "cannot read: ", noFollow);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        fail(error, FileProblem::notRegular, EINVAL, path, std::string("is ") + typeName(st.st_mode) + ", not a regular file");
        return {};
    }
    const std::size_t cap = sizeCap(kind);
    if (st.st_size < 0 || std::size_t(st.st_size) > cap) {
        fail(error, FileProblem::tooLarge, EFBIG, path, "is larger than " + sizeCapText(kind));
        return {};
    }
    // Regular files ignore O_NONBLOCK, but libraries handed the descriptor expect a plain one.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (status) *status = st;
    // release() empties fd before its destructor runs; otherwise the descriptor would be closed on
    // return.
    return FileHandle(fd.release(), std::size_t(st.st_size));
}

std::optional<std::string> readFile(const std::string& path, FileKind kind, FileError* error, bool noFollow) {
    FileHandle fd = openForReading(path, kind, error, noFollow);
    if (!fd) return std::nullopt;
    const std::size_t cap = sizeCap(kind);
    std::string out;
    // The size is only a hint: /proc entries report 0 and a file may grow, so the loop reads until
    // end of file.
    out.reserve(fd.size());
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            failErrno(error, path, "cannot read: ", noFollow);
            return std::nullopt;
        }
        if (n == 0) break;
        // out never exceeds cap, so the subtraction cannot wrap. With a cap of 1 MiB, 16 full
        // reads of 65536 bytes fill it exactly; one more byte is refused, since 1 > 0.
        if (std::size_t(n) > cap - out.size()) {
            fail(error, FileProblem::tooLarge, EFBIG, path, "is larger than " + sizeCapText(kind));
            return std::nullopt;
        }
        out.append(buf, std::size_t(n));
    }
    if (error) *error = {};
    return out;
}

}  // namespace ard::file
