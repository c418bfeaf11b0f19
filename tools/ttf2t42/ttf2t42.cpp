// ttf2t42: converts one TrueType font file into a Type 42 PostScript font program.
//
//   ttf2t42 FONT.ttf [FONTNAME] > OUT.t42
//
// FONTNAME defaults to the font's own PostScript name. Exit status 0 on success, 1 when
// the font cannot be read or converted, 2 on a usage error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "watermark/TrueTypeToType42.h"

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

std::optional<std::vector<uint8_t>> readFile(const char* path) {
    Fd file{open(path, O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || fstat(file.fd, &st) != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(st.st_size));
    uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t n = read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

// The font's PostScript name as FreeType reads it from the 'name' table.
std::optional<std::string> postScriptName(const std::vector<uint8_t>& font) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<std::string> name;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face) == 0) {
        if (const char* psName = FT_Get_Postscript_Name(face)) name = psName;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return name;
}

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
    const auto font = readFile(argv[1]);
    if (!font) {
        std::fprintf(stderr, "ttf2t42: cannot read %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    std::optional<std::string> fontName = argc == 3 ? std::optional<std::string>(argv[2]) : postScriptName(*font);
    if (!fontName) {
        std::fprintf(stderr, "ttf2t42: %s has no PostScript name; give FONTNAME\n", argv[1]);
        return 1;
    }
    FdSink out(STDOUT_FILENO);
    const ard::Type42Status status = ard::convertTTFtoPS42(*font, *fontName, out);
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
