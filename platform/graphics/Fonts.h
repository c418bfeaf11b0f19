// Fonts of the system, found through fontconfig.
//
// One resolution serves drawing, glyph identifiers, the font dialog and the font program
// of a watermark, so what is previewed is what is printed: the font whose PostScript name
// is exactly the one asked for; else the family the name stands for ("ArialMT" names
// "Arial", which fontconfig may map onto a metric-compatible family); else fontconfig's
// default font. Characters the chosen font lacks are not taken from other fonts.
//
// A face is one font of a file; a collection (.ttc) holds several, told apart by index.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ard::graphics {

struct FontFace {
    std::string path;            // the font file
    int index = 0;               // the face within a collection, else 0
    std::string postScriptName;  // the face's own PostScript name
    std::string family;
    std::string style;
    std::string displayName;     // the full name people see ("DejaVu Sans Bold")
    bool bold = false;           // weight bold or heavier
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// The face whose PostScript name is exactly name, or nullopt.
std::optional<FontFace> findFontByPostScriptName(std::string_view name);

// The family a PostScript name stands for: the part before the first '-', without a
// trailing "MT", "PSMT" or "PS" ("ArialMT" and "Arial-BoldMT" give "Arial").
std::string familyForPostScriptName(std::string_view name);

// The face to use for name (see above). nullopt only when the system has no font at all.
// bold asks for a bold face of the resolved family when the resolution was not exact.
std::optional<FontFace> resolveFont(std::string_view postScriptName, bool bold = false);

struct FontListEntry {
    std::string displayName;
    std::string postScriptName;
};
// Every scalable face of the system, one entry per PostScript name, in fontconfig's order.
std::vector<FontListEntry> listFonts();
// The same sorted by display name as people read them: ICU's collation of the default
// locale with numbers compared by value ("Font 9" before "Font 10").
std::vector<FontListEntry> listFontsByDisplayName();

// The bytes of one face as a standalone font file (a face of a collection is rebuilt
// from its tables); nullopt when the file cannot be read or is not a font.
std::optional<std::vector<std::uint8_t>> fontFaceBytes(const FontFace& face);

// True when the face has TrueType outlines ('glyf' and 'loca'), the only outlines a Type
// 42 program can carry; CFF-outline fonts cannot be subset to Type 42.
bool canMakeType42Subset(const FontFace& face);

// A TrueType font holding glyph 0 and the given glyphs with their identifiers unchanged
// (other glyphs empty), made by HarfBuzz's subsetter; nullopt for a face without TrueType
// outlines or when subsetting fails.
std::optional<std::vector<std::uint8_t>> trueTypeSubset(const FontFace& face, std::span<const std::uint16_t> glyphs);
// The same for face index of font bytes (a font file's contents, or a collection's).
std::optional<std::vector<std::uint8_t>> trueTypeSubsetOfBytes(std::span<const std::uint8_t> font, unsigned index,
                                                               std::span<const std::uint16_t> glyphs);

// Set ARD_NO_FONT_SUBSETS=1 to make callers use whole fonts instead of subsets.
bool fontSubsetsAvailable();

}  // namespace ard::graphics
