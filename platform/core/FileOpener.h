// The one way to read a stored or outside file (stores, preferences, input history,
// tickets, scripts, PPDs, interface files, string tables, pictures, fonts).
//
// A file of the shared folders may be planted by another user: a FIFO would block the
// reader for ever (often while it holds a store's lock), a device or a huge sparse file
// would be read until memory runs out. So every open here
//   - uses O_NONBLOCK (opening a FIFO never waits) and O_NOFOLLOW when asked,
//   - refuses anything fstat does not show as a regular file,
//   - refuses a file above the cap of its kind, checked on fstat and again while reading
//     (a file that grows while it is read is refused as well).
//
//   auto bytes = file::readFile(path, file::FileKind::ticket, &error);   // whole file
//   file::FileHandle fd = file::openForReading(path, file::FileKind::printerDescription, &error);
//   // ... hand fd.release() to a library that reads a descriptor
//
// error.problem tells why a read failed (for the person's message), error.code is the
// errno value, error.message names the file and the reason. errno is also left set.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

namespace ard::file {

// What a file holds; each kind has its own size cap (sizeCap).
enum class FileKind {
    store,               // machine-wide data files (watermark and fax image stores)   16 MiB
    preferences,         // per-user preference files, input history                   16 MiB
    ticket,              // print-settings tickets (--ticket-in)                       16 MiB
    script,              // printdialog scripts                                         4 MiB
    picture,             // image files                                                64 MiB
    font,                // font files                                                 64 MiB
    printerDescription,  // PPD files                                                  16 MiB
    resource,            // bundle files: Info.plist, string tables, interface files,  16 MiB
                         // device profile
    systemFile,          // small system files (os-release, /proc entries)              1 MiB
};

std::size_t sizeCap(FileKind kind);
// "16 MiB" and the like, for messages.
std::string sizeCapText(FileKind kind);

enum class FileProblem {
    none,
    missing,       // ENOENT, or a folder on the way is missing
    noPermission,  // EACCES / EPERM
    symbolicLink,  // a link where links are refused (ELOOP)
    notFolder,     // ENOTDIR: a part of the path is not a folder
    notRegular,    // a FIFO, device, socket or folder
    tooLarge,      // above the kind's cap
    diskFull,      // ENOSPC / EDQUOT (when writing)
    other,         // any other error
};

// The problem an errno value stands for.
FileProblem problemOf(int code);

struct FileError {
    FileProblem problem = FileProblem::none;
    int code = 0;         // errno value
    std::string reason;   // what went wrong: "is a FIFO, not a regular file"
    std::string message;  // "PATH: " + reason
};

// An open descriptor, closed when the handle goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd, std::size_t size = 0) : fd_(fd), size_(size) {}
    FileHandle(FileHandle&& o) noexcept : fd_(o.fd_), size_(o.size_) { o.fd_ = -1; }
    FileHandle& operator=(FileHandle&& o) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    std::size_t size() const { return size_; }  // from fstat at open
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
    std::size_t size_ = 0;
};

// Opens path for reading (see the top of this file). The descriptor is blocking again
// when returned. An empty handle, with *error filled, on failure. *status, when given,
// receives what fstat said of the opened file.
FileHandle openForReading(const std::string& path, FileKind kind, FileError* error = nullptr, bool noFollow = false,
                          struct stat* status = nullptr);

// The whole file, read through openForReading; nullopt with *error on failure.
std::optional<std::string> readFile(const std::string& path, FileKind kind, FileError* error = nullptr,
                                    bool noFollow = false);

}  // namespace ard::file
