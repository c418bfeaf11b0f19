// ttf2t42: converts one TrueType font file into a Type 42 PostScript font program.
//
//   ttf2t42 FONT.ttf [FONTNAME] > OUT.t42
//
// FONTNAME defaults to the font's own PostScript name (name ID 6 of its 'name' table). Exit status 0 on success, 1 when
// the font cannot be read or converted, 2 on a usage error.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tools/ttf2t42/PostScriptName.h"
#include "watermark/TrueTypeToType42.h"

namespace {

// The bytes of the font file. A regular file is mapped (no copy, no zero-filled
// pages); should it shrink while mapped, the tool ends on SIGBUS and its exit status
// says so. Anything else (a pipe) is read.
class FontFile {
public:
    ~FontFile() {
        if (mapped_) munmap(mapped_, size_);
        if (fd_ >= 0) close(fd_);
    }
    bool open(const char* path) {
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
        if (S_ISREG(st.st_mode) && st.st_size > 0) {
            size_ = size_t(st.st_size);
            void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
            if (p != MAP_FAILED) {
                mapped_ = p;
                return true;
            }
        }
        return readAll();
    }
    std::span<const uint8_t> bytes() const {
        return mapped_ ? std::span<const uint8_t>(static_cast<const uint8_t*>(mapped_), size_) : std::span(read_);
    }

private:
    bool readAll() {
        uint8_t chunk[1 << 16];
        for (;;) {
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            read_.insert(read_.end(), chunk, chunk + n);
        }
    }
    int fd_ = -1;
    void* mapped_ = nullptr;
    size_t size_ = 0;
    std::vector<uint8_t> read_;
};

// Writes straight to a file descriptor; remembers the first failure.
class FdSink final : public ard::Type42Sink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override {
        while (!bytes.empty() && error_ == 0) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error_ = errno;
            else bytes.remove_prefix(size_t(n));
        }
    }
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

const char* describe(ard::Type42Status status) {
    switch (status) {
    case ard::Type42Status::ok: return "converted";
    case ard::Type42Status::missingTable: return "a table the program needs is missing";
    case ard::Type42Status::badMagic: return "the 'head' table is damaged";
    case ard::Type42Status::glyphCountMismatch: return "the 'post' and 'maxp' glyph counts differ";
    case ard::Type42Status::unsupportedName: return "the 'name' table has an unsupported format";
    case ard::Type42Status::malformed: return "the font is damaged (data outside the file)";
    case ard::Type42Status::badGlyphName: return "a glyph name is not a valid PostScript name";
    case ard::Type42Status::badFontName: return "the font name is not a valid PostScript name";
    }
    return "unknown failure";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf [FONTNAME] > OUT.t42\n", argv[0]);
        return 2;
    }
    FontFile font;
    if (!font.open(argv[1])) {
        std::fprintf(stderr, "ttf2t42: cannot read %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const std::optional<std::string> fontName =
        argc == 3 ? std::optional<std::string>(argv[2]) : ard::postScriptNameOf(font.bytes());
    if (!fontName) {
        std::fprintf(stderr, "ttf2t42: %s has no PostScript name; give FONTNAME\n", argv[1]);
        return 1;
    }
    FdSink out(STDOUT_FILENO);
    const ard::Type42Status status = ard::convertTTFtoPS42(font.bytes(), *fontName, out);
    if (status != ard::Type42Status::ok) {
        std::fprintf(stderr, "ttf2t42: %s: %s\n", argv[1], describe(status));
        return 1;
    }
    if (out.error() != 0) {
        std::fprintf(stderr, "ttf2t42: writing the program failed: %s\n", std::strerror(out.error()));
        return 1;
    }
    return 0;
}
