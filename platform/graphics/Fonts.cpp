/*
 * Finds installed fonts through fontconfig, lists them for display, and extracts or subsets their
 * data with HarfBuzz. A PostScript name is resolved to a FontFace, a file path plus a face index,
 * and the byte functions reopen that file whenever they are called. Search results and collation
 * keys are kept in function-local statics for the life of the process, while font data is not
 * cached. Library objects sit in owning handles, and failures come back as nullopt, an empty
 * handle or false.
 */
#include "platform/graphics/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>
#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <tuple>

#include "platform/core/CDeleter.h"
#include "platform/core/FileOpener.h"

namespace ard::graphics {

namespace {

using Pattern = CHandle<FcPattern, FcPatternDestroy>;
using FontSet = CHandle<FcFontSet, FcFontSetDestroy>;
using ObjectSet = CHandle<FcObjectSet, FcObjectSetDestroy>;
using Blob = CHandle<hb_blob_t, hb_blob_destroy>;
using Face = CHandle<hb_face_t, hb_face_destroy>;

FcConfig* config() {
    // Fontconfig is initialised once, on the first call. FcConfigGetCurrent hands out no reference
    // of its own, so the pointer is not put in an owning handle.
    static FcConfig* c = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    return c;
}

std::string stringOf(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    // The string found belongs to the pattern; returning a std::string copies it, so the result
    // may outlive the pattern.
    return FcPatternGetString(p, object, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

std::optional<FontFace> faceOf(FcPattern* p) {
    FontFace face;
    face.path = stringOf(p, FC_FILE);
    if (face.path.empty()) return std::nullopt;
    // These defaults stand when the pattern lacks the property, since a failed get leaves its
    // output alone.
    int index = 0, weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    face.index = index & 0xFFFF;  // the upper bits name a variable font's instance
    face.postScriptName = stringOf(p, FC_POSTSCRIPT_NAME);
    face.family = stringOf(p, FC_FAMILY);
    face.style = stringOf(p, FC_STYLE);
    face.displayName = stringOf(p, FC_FULLNAME);
    if (face.displayName.empty()) face.displayName = face.style.empty() ? face.family : face.family + " " + face.style;
    // Weights between regular and bold, such as semibold, do not count as bold.
    face.bold = weight >= FC_WEIGHT_BOLD;
    return face;
}

// Fontconfig's best match for a pattern (its substitutions and defaults applied).
std::optional<FontFace> bestMatch(FcPattern* pattern) {
    // Both substitutions must run before FcFontMatch, and they modify the caller's pattern.
    FcConfigSubstitute(config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config(), pattern, &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    return faceOf(match.get());
}

// A font file's bytes through the file opener (a regular file of at most 64 MiB, never
// waited on), as a blob that owns them; empty when the file cannot be read.
Blob fontFileBlob(const std::string& path) {
    auto bytes = file::readFile(path, file::FileKind::font);
    if (!bytes) return nullptr;
    // The string moves to the heap so that its bytes stay put for as long as any reference to the
    // blob lives. The callback deletes it with the last reference, and HarfBuzz also calls it when
    // creating the blob fails.
    auto* owned = new std::string(std::move(*bytes));
    return Blob(hb_blob_create_or_fail(owned->data(), unsigned(owned->size()), HB_MEMORY_MODE_READONLY, owned,
                                       [](void* p) { delete static_cast<std::string*>(p); }));
}

bool hasTable(hb_face_t* face, const char* tag) {
    // A missing table comes back as an empty blob rather than null, so the length decides.
    Blob table(hb_face_reference_table(face, hb_tag_from_string(tag, 4)));
    return hb_blob_get_length(table.get()) > 0;
}

Face openFace(const FontFace& face) {
    Blob blob = fontFileBlob(face.path);
    if (!blob) return nullptr;
    if (face.index < 0 || unsigned(face.index) >= hb_face_count(blob.get())) return nullptr;
    // HarfBuzz answers unusable data with an empty face instead of null, which is why the glyph
    // count is tested too. The face keeps its own reference to the blob, so the local handle may
    // go.
    Face f(hb_face_create(blob.get(), unsigned(face.index)));
    if (!f || hb_face_get_glyph_count(f.get()) == 0) return nullptr;
    return f;
}

std::vector<std::uint8_t> bytesOf(hb_blob_t* blob) {
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    return data ? std::vector<std::uint8_t>(data, data + length) : std::vector<std::uint8_t>{};
}

}  // namespace

// Misses are cached as nullopt as well, so a name that was not found once stays not found until
// the process ends, even if the font is installed meanwhile.
std::optional<FontFace> findFontByPostScriptName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    static std::map<std::string, std::optional<FontFace>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string key(name);
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(key.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_FULLNAME,
                                       FC_WEIGHT, nullptr));
    FontSet fonts(FcFontList(config(), pattern.get(), objects.get()));
    std::optional<FontFace> found;
    // Fontconfig compares names without regard to case, so the exact spelling is checked again
    // here. The first face that passes wins.
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i)
        if (auto face = faceOf(fonts->fonts[i]); face && face->postScriptName == name) found = face;
    cache.emplace(std::move(key), found);
    return found;
}

// Guesses a family from a PostScript name by cutting at the first hyphen and dropping one vendor
// suffix. "TimesNewRomanPS-BoldMT" becomes "TimesNewRomanPS", then "TimesNewRoman". "PSMT" must be
// tried before "MT", or "TimesNewRomanPSMT" would keep its "PS". A name that is nothing but a
// suffix is left whole.
std::string familyForPostScriptName(std::string_view name) {
    std::string_view family = name.substr(0, name.find('-'));
    for (std::string_view suffix : {"PSMT", "MT", "PS"})
        if (family.size() > suffix.size() && family.ends_with(suffix)) {
            family.remove_suffix(suffix.size());
            break;
        }
    return std::string(family);
}

std::optional<FontFace> resolveFont(std::string_view postScriptName, bool bold) {
    // An exact hit is returned whatever bold says; the flag only steers the fallback match.
    if (auto exact = findFontByPostScriptName(postScriptName)) return exact;
    const std::string family = familyForPostScriptName(postScriptName);
    std::string_view style = postScriptName.find('-') == std::string_view::npos
                                 ? std::string_view{}
                                 : postScriptName.substr(postScriptName.find('-') + 1);
    // Only a style that begins with "Bold" counts, so "SemiBold" does not, while the slant words
    // may stand anywhere, as in "BoldItalicMT".
    const bool wantBold = bold || style.starts_with("Bold");
    const bool wantItalic = style.find("Italic") != std::string_view::npos || style.find("Oblique") != std::string_view::npos;
    static std::map<std::tuple<std::string, bool, bool>, std::optional<FontFace>> cache;
    // Names that reduce to the same family and style share one match: "Arial-BoldMT" and
    // "Arial-Bold" both give Arial, bold, not italic.
    auto key = std::make_tuple(family, wantBold, wantItalic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Pattern pattern(FcPatternCreate());
    // With no family, as for an empty name, fontconfig's defaults choose the font.
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (wantBold) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    if (wantItalic) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    auto face = bestMatch(pattern.get());
    cache.emplace(key, face);
    return face;
}

std::vector<FontListEntry> listFonts() {
    Pattern pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSet objects(FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FULLNAME, nullptr));
    FontSet fonts(FcFontList(config(), pattern.get(), objects.get()));
    std::vector<FontListEntry> list;
    std::unordered_set<std::string> seen;
    if (fonts) {
        list.reserve(std::size_t(fonts->nfont));
        seen.reserve(std::size_t(fonts->nfont));
    }
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* p = fonts->fonts[i];
        std::string ps = stringOf(p, FC_POSTSCRIPT_NAME);
        // A PostScript name identifies a font to the callers, so faces without one are skipped and
        // only the first face with a given name is listed.
        if (ps.empty() || !seen.insert(ps).second) continue;
        std::string display = stringOf(p, FC_FULLNAME);
        if (display.empty()) display = ps;
        list.push_back({std::move(display), std::move(ps)});
    }
    return list;
}

std::vector<FontListEntry> listFontsByDisplayName() {
    auto fonts = listFonts();
    // Sort keys of the default locale's numeric-aware collator, kept per name: making the
    // collator and the keys costs more than listing the fonts, and a dialog opened again
    // lists the same names.
    static std::string keysLocale;
    static std::unique_ptr<icu::Collator> collator;
    static std::unordered_map<std::string, std::string> keyOf;
    const icu::Locale& locale = icu::Locale::getDefault();
    // Sort keys are comparable only within one collator, so a changed default locale replaces the
    // collator and discards all the keys.
    if (!collator || keysLocale != locale.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(locale, status));
        if (collator) collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        // A null collator makes this call return the fonts unsorted, and the next call tries to
        // create it again.
        if (U_FAILURE(status)) collator.reset();
        keysLocale = locale.getName();
        keyOf.clear();
    }
    if (!collator) return fonts;
    // Pointers to the keys stay valid while names are added, because an unordered_map does not
    // move its elements when it rehashes.
    std::vector<std::pair<const std::string*, std::size_t>> keys;
    keys.reserve(fonts.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        auto [it, added] = keyOf.try_emplace(fonts[i].displayName);
        if (added) {
            icu::UnicodeString name = icu::UnicodeString::fromUTF8(fonts[i].displayName);
            // The first call, with no buffer, only returns the size needed, including the key's
            // closing zero byte; the second fills the string.
            it->second.assign(std::size_t(collator->getSortKey(name, nullptr, 0)), '\0');
            collator->getSortKey(name, reinterpret_cast<std::uint8_t*>(it->second.data()), int32_t(it->second.size()));
        }
        keys.emplace_back(&it->second, i);
    }
    // std::string compares its characters as unsigned bytes, the order sort keys are made for, so
    // "Font 2" comes before "Font 10". Equal names keep the order of listFonts.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<FontListEntry> sorted;
    sorted.reserve(fonts.size());
    for (const auto& [key, i] : keys) sorted.push_back(std::move(fonts[i]));
    return sorted;
}

std::optional<std::vector<std::uint8_t>> fontFaceBytes(const FontFace& face) {
    Blob blob = fontFileBlob(face.path);
    if (!blob) return std::nullopt;
    const unsigned count = hb_face_count(blob.get());
    if (face.index < 0 || unsigned(face.index) >= count) return std::nullopt;
    if (count == 1) {
        auto bytes = bytesOf(blob.get());
        // A single font file is itself the face; anything else (a collection header) is rebuilt.
        if (bytes.size() >= 4 && std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "ttcf") return bytes;
    }
    Face source(hb_face_create(blob.get(), unsigned(face.index)));
    Face builder(hb_face_builder_create());
    hb_tag_t tags[64];
    unsigned offset = 0, n = 0, added = 0;
    // n goes in as the room in tags and comes out as the number written, so a short page is the
    // last one. A face with 70 tables takes two rounds, 64 and then 6; one with exactly 64 takes a
    // second, empty round.
    do {
        n = 64;
        hb_face_get_table_tags(source.get(), offset, &n, tags);
        for (unsigned i = 0; i < n; ++i) {
            Blob table(hb_face_reference_table(source.get(), tags[i]));
            if (hb_face_builder_add_table(builder.get(), tags[i], table.get())) ++added;
        }
        offset += n;
    } while (n == 64);
    if (added == 0) return std::nullopt;
    Blob rebuilt(hb_face_reference_blob(builder.get()));
    auto bytes = bytesOf(rebuilt.get());
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

bool canMakeType42Subset(const FontFace& face) {
    Face f = openFace(face);
    // These tables carry TrueType outlines, their offsets and the font header; a font whose
    // outlines are in a CFF table fails the test.
    return f && hasTable(f.get(), "glyf") && hasTable(f.get(), "loca") && hasTable(f.get(), "head");
}

namespace {
std::optional<std::vector<std::uint8_t>> subsetOf(hb_face_t* f, std::span<const std::uint16_t> glyphs) {
    if (!f || hb_face_get_glyph_count(f) == 0 || !hasTable(f, "glyf")) return std::nullopt;
    CHandle<hb_subset_input_t, hb_subset_input_destroy> input(hb_subset_input_create_or_fail());
    if (!input) return std::nullopt;
    hb_set_t* set = hb_subset_input_glyph_set(input.get());
    const unsigned glyphCount = hb_face_get_glyph_count(f);
    // Glyph 0, the missing-glyph shape, is kept even when the list is empty. Identifiers the face
    // does not have are dropped instead of failing the whole subset.
    hb_set_add(set, 0);
    for (std::uint16_t g : glyphs)
        if (g < glyphCount) hb_set_add(set, g);
    // Identifiers stay as the layout gave them; the program's encoding refers to them.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    Face subset(hb_subset_or_fail(f, input.get()));
    if (!subset) return std::nullopt;
    Blob blob(hb_face_reference_blob(subset.get()));
    auto bytes = bytesOf(blob.get());
    if (bytes.empty()) return std::nullopt;
    return bytes;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> trueTypeSubset(const FontFace& face, std::span<const std::uint16_t> glyphs) {
    Face f = openFace(face);
    // openFace may have returned an empty handle; subsetOf checks for null first, so that case
    // becomes nullopt.
    return subsetOf(f.get(), glyphs);
}

std::optional<std::vector<std::uint8_t>> trueTypeSubsetOfBytes(std::span<const std::uint8_t> font, unsigned index,
                                                               std::span<const std::uint16_t> glyphs) {
    // HarfBuzz takes blob lengths as unsigned int, so a larger size would be cut by the cast
    // below.
    if (font.empty() || font.size() > std::size_t(UINT32_MAX)) return std::nullopt;
    // The blob borrows the caller's bytes without copying them. That holds because the subset is
    // copied into its own vector before this function returns.
    Blob blob(hb_blob_create(reinterpret_cast<const char*>(font.data()), unsigned(font.size()), HB_MEMORY_MODE_READONLY,
                             nullptr, nullptr));
    if (index >= hb_face_count(blob.get())) return std::nullopt;
    Face f(hb_face_create(blob.get(), index));
    return subsetOf(f.get(), glyphs);
}

bool fontSubsetsAvailable() {
    // The variable is read on each call, and only the exact value "1" turns subsets off; unset,
    // empty or "true" leaves them on.
    const char* v = std::getenv("ARD_NO_FONT_SUBSETS");
    return !(v && std::string_view(v) == "1");
}

}  // namespace ard::graphics
