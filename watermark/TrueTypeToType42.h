// TrueType to Type 42 conversion.
//
// A Type 42 font is a TrueType font wrapped in PostScript: a font dictionary whose
// /sfnts array holds the whole TrueType file as hexadecimal strings, plus an /Encoding
// (character code to glyph name) and /CharStrings (glyph name to glyph index) built
// from the font's 'post' table names. An sfnts string may end only at the start of a
// table or of a glyph, and carries at most 65534 bytes of font data followed by one
// zero pad byte (interpreters drop the last byte of each string).
//
// The watermark store keeps the resulting program under the font's PostScript name,
// so the renderer of a job can draw the watermark text with the exact font.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ard {

// Where converter output goes; tests capture it in a string, the command-line tool
// streams it to a file.
class Type42Sink {
public:
    virtual ~Type42Sink() = default;
    virtual void write(std::string_view bytes) = 0;
    // A hint of the total size about to be written, so a buffer can grow once.
    virtual void reserve(size_t totalBytes) {}
};

// Appends everything to a string.
class StringType42Sink final : public Type42Sink {
public:
    explicit StringType42Sink(std::string& out) : out_(out) {}
    void write(std::string_view bytes) override { out_.append(bytes); }
    void reserve(size_t totalBytes) override { out_.reserve(out_.size() + totalBytes); }

private:
    std::string& out_;
};

enum class Type42Status {
    ok,
    missingTable,        // no 'maxp', 'head', 'post' or 'name' table
    badMagic,            // 'head' magic number is not 0x5F0F3CF5
    glyphCountMismatch,  // version 2.0 'post' names a different number of glyphs than 'maxp'
    unsupportedName,     // 'name' table format selector is not 0
    malformed,           // a table, glyph name or offset lies outside the data, or unitsPerEm is 0
    badGlyphName,        // a 'post' glyph name that would not read back as one PostScript name
    badFontName,         // fontName empty, longer than 511 bytes, or not a single PostScript name
};

// A directory record of a font file: where one table lies. Not checked against the
// size of the data; the converter checks every table it reads.
struct FontTableRecord {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// The first directory record whose four-character tag matches, or nullopt (also when
// the directory itself does not fit in the data).
std::optional<FontTableRecord> find_table(std::string_view tag, std::span<const uint8_t> fontData);

// Writes the Type 42 program of the TrueType font fontData with /FontName fontName to
// output. Everything is checked before the first byte is written: on any status but ok
// nothing has been written. Missing tables and a bad magic number are also reported
// with a "DEBUG: Malformed TrueType file" line on standard error.
Type42Status convertTTFtoPS42(std::span<const uint8_t> fontData, std::string_view fontName, Type42Sink& output);

// The same for a font program whose encoding is given by glyph identifiers: code c shows
// glyph encoding[c] (0, or an identifier the font lacks, shows /.notdef). The encoded
// glyphs are named "gN" after their identifier N, and CharStrings lists only them, so the
// program does not depend on the font's glyph names (a subset usually has none).
Type42Status convertTTFtoPS42WithGlyphEncoding(std::span<const uint8_t> fontData, std::string_view fontName,
                                               const std::array<uint16_t, 256>& encoding, Type42Sink& output);

}  // namespace ard
