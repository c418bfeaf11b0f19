/*
 * Opens the path, judges the opened descriptor and closes it again, turning each failure into a
 * message that starts with the path.
 */
#include "host/DocumentCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ard::host {

// O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
bool checkDocument(const std::string& path, std::string& error) {
    // Opened first and then looked at, so that the answer is about the file that opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Copied at once, because building the message could change errno.
        int e = errno;
        error = path + ": " + (e == ENOENT ? std::string("no such document") : "cannot read the document (" + std::string(std::strerror(e)) + ")");
        return false;
    }
    struct stat st {};
    bool statted = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!statted) {
        error = path + ": cannot read the document";
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path + ": is a folder, not a document";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": is not a regular file";
        return false;
    }
    return true;
}

}  // namespace ard::host
