/*
 * Turns a bare file name into a path in the per-user folder or the machine-wide "Tarvo" folder,
 * then reads, replaces or updates the property list there. Per-user writes meet in replaceUserFile
 * and report through reportUserWrite; the machine-wide update returns a SharedFileResult built by
 * failure. Both update functions follow the same order: lock, read, let the callback change the
 * dictionary, keep an unparsable old file aside, write. Error codes travel in errno between
 * several of these steps, so a call placed between a failure and the read of errno can change the
 * reported cause.
 */
#include "common/prefs/Preferences.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/core/AtomicFile.h"
#include "platform/core/PropertyList.h"

namespace ard {

namespace {

constexpr unsigned kSharedFolderMode = 02775;  // setgid: files inherit the folder's group
constexpr unsigned kSharedFileMode = 0664;

std::string environment(const char* name) {
    // getenv returns null for an unset variable; mapping that to "" makes unset and empty the same
    // for callers.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A bare file name; anything that could leave the folder is refused.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The root dictionary of a property-list document, or nullptr (with the parser's message)
// when it does not parse or its root is not a dictionary.
DictionaryRef parseDictionary(std::string_view bytes, const std::string& path, std::string* error) {
    auto result = plist::parse(bytes, path);
    if (!result) {
        if (error) *error = result.error;
        return nullptr;
    }
    if (!result.value->isDictionary()) {
        if (error) *error = path + ": the top level is not a dictionary";
        return nullptr;
    }
    return result.value->dictionary();
}

// Creates folder and its missing parents with mode (per-user folder).
bool makeFolders(const std::string& folder, unsigned mode) {
    // Starting at 1 skips the leading slash. "/home/a/.config" is made as "/home", "/home/a", then
    // the whole path when pos reaches the size. EEXIST is expected for the parents.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    // mkdir also gives EEXIST when a plain file has the name, so the final path is checked;
    // ENOTDIR is set because userPath builds its message from errno.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
    return S_ISDIR(st.st_mode);
}

using file::FileLock;
using file::keepAside;

SharedFileResult failure(int error, std::string path, std::string message,
                         std::optional<file::FileProblem> problem = std::nullopt) {
    // A result with error 0 converts to true, so a failure that arrives with no code is given EIO.
    error = error ? error : EIO;
    return SharedFileResult{error, false, std::move(message), problem ? *problem : file::problemOf(error),
                            std::move(path)};
}

}  // namespace

std::optional<std::string> UserPreferencesFolder() {
    if (auto dir = environment("ARD_USER_PREFERENCES_DIR"); !dir.empty()) return dir;
    // A relative XDG_CONFIG_HOME is passed over and HOME is tried next; the override above is
    // taken as it stands.
    if (auto dir = environment("XDG_CONFIG_HOME"); !dir.empty() && dir[0] == '/') return dir;
    if (auto home = environment("HOME"); !home.empty()) return home + "/.config";
    return std::nullopt;
}

std::string ApplicationSupportRoot() {
    auto root = environment("ARD_APPLICATION_SUPPORT_DIR");
    return root.empty() ? "/var/lib" : root;
}

DictionaryRef CopyUserPreferences(const std::string& fileName) {
    auto folder = UserPreferencesFolder();
    if (!folder || !isPlainFileName(fileName)) return nullptr;
    std::string path = *folder + "/" + fileName;
    // A missing file and one that does not parse both fall through to the new empty dictionary.
    if (auto bytes = file::readAll(path))
        if (auto dict = parseDictionary(*bytes, path, nullptr)) return dict;
    return Dictionary::create();
}

namespace {

// The per-user path of fileName (creating the folder), or 0 and the reason.
int userPath(const std::string& fileName, std::string& path, std::string& message) {
    auto folder = UserPreferencesFolder();
    if (!folder) {
        message = "no preferences folder: neither XDG_CONFIG_HOME nor HOME is set";
        return ENOENT;
    }
    if (!isPlainFileName(fileName)) {
        message = "not a file name: \"" + fileName + "\"";
        return EINVAL;
    }
    if (!makeFolders(*folder, 0700)) {
        int error = errno;
        message = "cannot create the preferences folder " + *folder + ": " + std::strerror(error);
        return error;
    }
    path = *folder + "/" + fileName;
    return 0;
}

// Turns an errno-style code into the public bool: 0 is silent success, anything else prints the
// reason and the number.
bool reportUserWrite(int error, const std::string& message) {
    if (!error) return true;
    std::fprintf(stderr, "WriteUserPreferences(): %s\n", message.c_str());
    std::fprintf(stderr, "WriteUserPreferences() failed (%d)\n", error);
    return false;
}

// Keeps an unparsable file aside, then writes plist over it; 0 or the errno value.
int replaceUserFile(const std::string& path, const std::string* old, const Value& plist, std::string& message) {
    // An empty old file has nothing worth keeping and is simply replaced. If keeping the old file
    // aside fails, nothing is written, so its contents are not lost.
    if (old && !old->empty() && !parseDictionary(*old, path, nullptr))
        if (int error = keepAside(path, &message)) return error;
    if (!file::writeAtomically(path, plist::toXml(plist), &message)) return errno;
    return 0;
}

}  // namespace

bool WriteUserPreferences(const std::string& fileName, const Value& plist) {
    std::string path, message;
    int error = userPath(fileName, path, message);
    if (!error) {
        auto old = file::readAll(path);
        error = replaceUserFile(path, old ? &*old : nullptr, plist, message);
    }
    return reportUserWrite(error, message);
}

bool UpdateUserPreferences(const std::string& fileName, const std::function<bool(const DictionaryRef& root)>& modify) {
    std::string path, message;
    int error = userPath(fileName, path, message);
    if (error) return reportUserWrite(error, message);
    // For "x.plist" the lock is ".x.plist.lock" in the same folder. It is a separate file because
    // the write replaces the data file by rename, and a lock on the replaced file would not hold
    // back a process opening the new one.
    std::string lockPath = path.substr(0, path.rfind('/') + 1) + "." + fileName + ".lock";
    FileLock lock(lockPath, 0600);
    if (!lock.locked()) return reportUserWrite(errno, lockPath + ": cannot lock: " + std::strerror(errno));
    // The read must come after the lock; otherwise another process could write in between and its
    // entries would be overwritten.
    auto old = file::readAll(path);
    DictionaryRef root = old ? parseDictionary(*old, path, nullptr) : nullptr;
    if (!root) root = Dictionary::create();
    // Declining to write counts as success and leaves the file as it was, even one that does not
    // parse.
    if (!modify(root)) return true;
    return reportUserWrite(replaceUserFile(path, old ? &*old : nullptr, Value(root), message), message);
}

std::optional<std::string> CopyPreferenceFileURL(const std::string& fileName) {
    if (!isPlainFileName(fileName)) return std::nullopt;
    std::string root = ApplicationSupportRoot();
    struct stat st {};
    // The root itself may be a symbolic link, since stat follows it, and it is not created here.
    // Only "Tarvo" below it is examined with lstat.
    if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    std::string folder = root + "/Tarvo";
    if (::lstat(folder.c_str(), &st) != 0) {
        // EEXIST means another process made the folder after the lstat above, which is as good as
        // making it here.
        if (errno != ENOENT || (::mkdir(folder.c_str(), kSharedFolderMode) != 0 && errno != EEXIST)) {
            std::fprintf(stderr, "CopyPreferenceFileURL(): cannot create the folder %s: %s\n", folder.c_str(),
                         std::strerror(errno));
            return std::nullopt;
        }
        // mkdir applies the umask; the folder must end up group-writable and not world-writable.
        ::chmod(folder.c_str(), kSharedFolderMode);
        // uid_t(-1) leaves the owner unchanged; without the group on this system the folder keeps
        // the group it has.
        if (const group* g = ::getgrnam(kSharedFolderGroup)) ::chown(folder.c_str(), uid_t(-1), g->gr_gid);
        // The first lstat failed and did not describe the folder, so st is filled again for the
        // type check below.
        if (::lstat(folder.c_str(), &st) != 0) return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "CopyPreferenceFileURL(): %s is not a folder; refusing to use it\n", folder.c_str());
        // Set after the printing, which may itself change errno; UpdateXMLData picks its message
        // by this value.
        errno = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
        return std::nullopt;
    }
    return folder + "/" + fileName;
}

std::optional<Value> CopyXMLData(const std::string& fileName) {
    auto path = CopyPreferenceFileURL(fileName);
    if (!path) return std::nullopt;
    std::string error;
    auto bytes = file::readAll(*path, &error, /*noFollow=*/true);
    if (!bytes) {
        // A missing file is an ordinary case and gives nullopt without a message.
        if (errno != ENOENT) std::fprintf(stderr, "CopyXMLData(): %s\n", error.c_str());
        return std::nullopt;
    }
    auto result = plist::parse(*bytes, *path);
    if (!result) {
        std::fprintf(stderr, "CopyXMLData()::CFPropertyListCreateFromXMLData() error: %s\n", result.error.c_str());
        return std::nullopt;
    }
    return std::move(result.value);
}

SharedFileResult UpdateXMLData(const std::string& fileName,
                               const std::function<bool(const DictionaryRef& root, bool readable)>& modify) {
    // CopyPreferenceFileURL can return nullopt without setting errno, for example for a refused
    // name or a root that is not a folder. Presetting ENOENT keeps a stale code such as ELOOP from
    // choosing the wrong message below.
    errno = ENOENT;
    auto path = CopyPreferenceFileURL(fileName);
    if (!path) {
        int code = errno;
        std::string folder = ApplicationSupportRoot() + "/Tarvo";
        if (code == ELOOP) return failure(code, folder, folder + ": is a symbolic link, which is refused here");
        if (code == ENOTDIR) return failure(code, folder, folder + ": is not a folder");
        return failure(code, ApplicationSupportRoot(), "no machine-wide folder for " + fileName + " in " + ApplicationSupportRoot());
    }
    std::string lockPath = path->substr(0, path->rfind('/') + 1) + "." + fileName + ".lock";
    FileLock lock(lockPath);
    if (!lock.locked()) return failure(errno, lockPath, lockPath + ": cannot lock: " + std::strerror(errno));

    std::string error;
    file::FileError readError;
    DictionaryRef root;
    bool corrupt = false;
    if (auto bytes = file::readFile(*path, file::FileKind::store, &readError, /*noFollow=*/true)) {
        root = parseDictionary(*bytes, *path, &error);
        // A file of zero bytes gives no root but is not corrupt: modify sees readable as false,
        // and no copy is kept aside.
        corrupt = !root && !bytes->empty();
        if (corrupt)
            std::fprintf(stderr, "CopyXMLData()::CFPropertyListCreateFromXMLData() error: %s\n", error.c_str());
    } else if (readError.problem != file::FileProblem::missing) {
        // A symbolic link, a FIFO or a file this user cannot read: never replace what we cannot see.
        return failure(readError.code, *path, readError.message, readError.problem);
    }
    // Must be taken before the next line, which makes root non-null in every case.
    bool readable = root != nullptr;
    if (!root) root = Dictionary::create();
    // The default result has error 0 and written false, which tells a declined change from a
    // completed one.
    if (!modify(root, readable)) return {};
    // Done only once modify has asked for a write, so a declined change leaves the unparsable file
    // under its own name.
    if (corrupt)
        if (int code = keepAside(*path, &error)) return failure(code, *path, error);
    file::WriteOptions options;
    options.noFollowSymlinks = true;
    options.mode = kSharedFileMode;
    if (!file::writeAtomically(*path, plist::toXml(Value(root)), &error, options)) return failure(errno, *path, error);
    return SharedFileResult{0, true, {}};
}

}  // namespace ard
