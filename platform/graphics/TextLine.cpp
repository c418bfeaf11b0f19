/*
 * Lays out single lines of text as positioned glyphs, measures their ink, draws them with Cairo
 * and breaks longer text to a width. layout resolves and loads a font, splits the text into runs
 * of one direction and script, and shapes each run with HarfBuzz. Glyph positions are kept
 * unrotated with y upwards; inkBounds and draw apply the angle themselves and fetch the font again
 * from the process-wide cache. breakTextIntoLines measures its candidate lines by calling layout.
 */
#include "platform/graphics/TextLine.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_SYNTHESIS_H
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/core/FileOpener.h"
#include "platform/core/IcuText.h"
#include "platform/graphics/Pdf.h"

namespace ard::graphics {

namespace {

// A face opened once per process from the font file's bytes, read through the file
// opener (a regular file of at most 64 MiB, never waited on): FreeType for outlines,
// HarfBuzz for shaping (at the face's design units), Cairo for drawing (FreeType faces
// of its own over the same bytes, so its size state is never disturbed by measuring).
struct LoadedFont {
    std::shared_ptr<const std::string> file;  // shared by the faces of one collection
    // Null marks a font that could not be loaded; loadFont tests this field on a cache hit.
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    unsigned upem = 1000;
    double ascender = 0, descender = 0;  // design units, descender negative
    cairo_font_face_t* cairo = nullptr;
    cairo_font_face_t* cairoBold = nullptr;  // synthetic bold
};

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// FreeType reads from the caller's bytes without copying them, so font.file has to live as long as
// the face. The cache entry holds it for the whole process.
FT_Face memoryFace(const LoadedFont& font, int index) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(font.file->data()), FT_Long(font.file->size()),
                           index, &face) != 0)
        return nullptr;
    return face;
}

cairo_font_face_t* cairoFaceFor(const LoadedFont& font, int index, bool bold) {
    FT_Face face = memoryFace(font, index);
    if (!face) return nullptr;
    cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    // The synthesis flag belongs to the Cairo face. Each call opens its own FreeType face, so
    // setting bold here leaves the regular Cairo face unchanged.
    if (bold) cairo_ft_font_face_set_synthesize(f, CAIRO_FT_SYNTHESIZE_BOLD);
    return f;
}

const LoadedFont* loadFont(const FontFace& face) {
    // For the whole process and never destroyed: its faces must not outlive FreeType's
    // library at exit, and it stays reachable, so leak checkers do not count it.
    static auto& cache = *new std::map<std::pair<std::string, int>, LoadedFont>;
    auto key = std::make_pair(face.path, face.index);
    if (auto it = cache.find(key); it != cache.end()) return it->second.ft ? &it->second : nullptr;
    // The entry is made before anything can fail, so a bad font is remembered and later calls
    // return null without trying again. Map nodes do not move on insertion, which keeps the
    // returned pointers valid.
    LoadedFont& font = cache[key];
    static auto& files = *new std::map<std::string, std::shared_ptr<const std::string>>;
    // Keyed by path alone, while the cache above is keyed by path and index: faces 0 and 1 of one
    // collection get two entries over a single copy of the bytes.
    auto& bytes = files[face.path];
    if (!bytes)
        if (auto read = file::readFile(face.path, file::FileKind::font))
            bytes = std::make_shared<const std::string>(std::move(*read));
    if (!library() || !bytes) return nullptr;
    font.file = bytes;
    font.ft = memoryFace(font, face.index);
    if (!font.ft) return nullptr;
    // Bitmap-only fonts have no outlines to measure, and a zero units_per_EM would be a divisor in
    // layout.
    if (!FT_IS_SCALABLE(font.ft) || font.ft->units_per_EM == 0) {
        FT_Done_Face(font.ft);
        font.ft = nullptr;
        return nullptr;
    }
    font.upem = font.ft->units_per_EM;
    // HarfBuzz's own font functions, in design units: shaping never depends on hinting.
    hb_blob_t* blob = hb_blob_create(font.file->data(), unsigned(font.file->size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, unsigned(face.index));
    hb_blob_destroy(blob);
    font.hb = hb_font_create(hbFace);
    // The HarfBuzz font holds a reference to the face, and the face to the blob, so dropping the
    // local references leaves font.hb as their owner.
    hb_face_destroy(hbFace);
    // With the scale equal to the em, shaping results come back in design units, and layout turns
    // them into text size with one factor.
    hb_font_set_scale(font.hb, int(font.upem), int(font.upem));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font.hb, &extents);
    font.ascender = extents.ascender;
    font.descender = extents.descender;
    font.cairo = cairoFaceFor(font, face.index, false);
    font.cairoBold = cairoFaceFor(font, face.index, true);
    if (!font.cairo || !font.cairoBold) {
        FT_Done_Face(font.ft);
        font.ft = nullptr;
        return nullptr;
    }
    return &font;
}

// Positions count UTF-16 units from the start of the whole text, because layout passes the whole
// text to HarfBuzz along with the range.
struct Run {
    int32_t start, length;
    bool rtl;
    hb_script_t script;
};

hb_script_t hbScript(UScriptCode code) {
    // ICU's short names are four-letter ISO 15924 codes such as "Latn", which HarfBuzz accepts as
    // script tags.
    return hb_script_from_string(uscript_getShortName(code), -1);
}

// Bidirectional runs in visual order, each split into script runs (common and inherited
// characters join the run they follow), themselves in visual order.
std::vector<Run> visualRuns(std::u16string_view text) {
    std::vector<Run> runs;
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    // The paragraph direction comes from the first strong character, and is left to right when
    // there is none.
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), UBIDI_DEFAULT_LTR,
                  nullptr, &status);
    const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        int32_t start = 0, length = 0;
        const bool rtl = ubidi_getVisualRun(bidi, i, &start, &length) == UBIDI_RTL;
        std::vector<Run> pieces;
        UScriptCode current = USCRIPT_COMMON;
        int32_t pieceStart = start;
        for (int32_t at = start; at < start + length;) {
            UChar32 c;
            int32_t next = at;
            U16_NEXT(text.data(), next, start + length, c);
            UErrorCode e = U_ZERO_ERROR;
            UScriptCode sc = uscript_getScript(c, &e);
            if (sc != USCRIPT_COMMON && sc != USCRIPT_INHERITED && sc != current) {
                // Leading common characters join the first real script, since nothing is cut while
                // current is still common. For "(ab) " followed by three Cyrillic letters, the
                // first Cyrillic letter at 5 closes a Latin piece of 0 to 5, and the rest becomes
                // the second piece.
                if (current != USCRIPT_COMMON && at > pieceStart) {
                    pieces.push_back({pieceStart, at - pieceStart, rtl, hbScript(current)});
                    pieceStart = at;
                }
                current = sc;
            }
            at = next;
        }
        pieces.push_back({pieceStart, start + length - pieceStart, rtl, current == USCRIPT_COMMON
                                                                             ? HB_SCRIPT_COMMON
                                                                             : hbScript(current)});
        // The pieces were collected in logical order; in a right-to-left run the first of them
        // stands rightmost.
        if (rtl) std::reverse(pieces.begin(), pieces.end());
        runs.insert(runs.end(), pieces.begin(), pieces.end());
    }
    ubidi_close(bidi);
    // If ICU fails, the text is still shaped, as one left-to-right run. Empty text yields no runs.
    if (runs.empty() && !text.empty()) runs.push_back({0, int32_t(text.size()), false, HB_SCRIPT_COMMON});
    return runs;
}

std::u16string utf16(std::string_view utf8) {
    // Ill-formed UTF-8 becomes U+FFFD here instead of failing.
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length()));
}

}  // namespace

std::optional<TextLine> TextLine::layout(std::string_view utf8, const TextStyle& style, double angleDegrees) {
    return layout(std::u16string_view(utf16(utf8)), style, angleDegrees);
}

std::optional<TextLine> TextLine::layout(std::u16string_view text, const TextStyle& style, double angleDegrees) {
    // Written as a negated comparison so that a NaN size is refused too.
    if (!(style.size > 0) || !std::isfinite(style.size) || !std::isfinite(angleDegrees)) return std::nullopt;
    auto face = resolveFont(style.postScriptName, style.bold);
    if (!face) return std::nullopt;
    const LoadedFont* font = loadFont(*face);
    if (!font) return std::nullopt;

    TextLine line;
    line.face_ = *face;
    line.style_ = style;
    line.syntheticBold_ = style.bold && !face->bold;
    line.angle_ = angleDegrees;
    // Design units to text size: at size 12 and 1000 units per em, an advance of 500 becomes 6,
    // and a descender of -250 becomes a descent of 3.
    const double k = style.size / font->upem;
    line.ascent_ = font->ascender * k;
    line.descent_ = -font->descender * k;

    hb_buffer_t* buffer = hb_buffer_create();
    double pen = 0;
    for (const Run& run : visualRuns(text)) {
        // Clearing also resets direction and script, so both are set again for each run.
        hb_buffer_clear_contents(buffer);
        // HarfBuzz gets the whole text with the run as a range, so it can see the neighbouring
        // characters, which matters for joining scripts such as Arabic.
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()),
                            unsigned(run.start), run.length);
        hb_buffer_set_direction(buffer, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.script);
        // Fills in only what is still unset, here the language, taken from the process locale.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font->hb, buffer, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
        for (unsigned i = 0; i < n; ++i) {
            line.glyphs_.push_back({info[i].codepoint, pen + pos[i].x_offset * k, pos[i].y_offset * k});
            pen += pos[i].x_advance * k;
        }
    }
    hb_buffer_destroy(buffer);
    line.advance_ = pen;
    return line;
}

std::vector<std::uint16_t> TextLine::glyphIDs() const {
    std::vector<std::uint16_t> ids;
    ids.reserve(glyphs_.size());
    for (const auto& g : glyphs_) ids.push_back(std::uint16_t(g.id));
    return ids;
}

InkBounds TextLine::inkBounds() const {
    const LoadedFont* font = loadFont(face_);
    if (!font || glyphs_.empty()) return {};
    FT_Face ft = font->ft;
    // Sizes are in 1/64 units, and at 72 dpi a point is one pixel, so size 12 is passed as 768.
    // The face is shared by all sizes of the font, so the size has to be set on each call.
    if (FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(style_.size * 64)), 72, 72) != 0) return {};
    const double rad = angle_ * std::numbers::pi / 180;
    FT_Matrix rotation{FT_Fixed(std::lround(std::cos(rad) * 65536)), FT_Fixed(std::lround(-std::sin(rad) * 65536)),
                       FT_Fixed(std::lround(std::sin(rad) * 65536)), FT_Fixed(std::lround(std::cos(rad) * 65536))};
    bool any = false;
    FT_BBox total{0, 0, 0, 0};
    for (const auto& g : glyphs_) {
        if (FT_Load_Glyph(ft, g.id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT) != 0) continue;
        // Spaces have no outline and are skipped, so they do not widen the box.
        if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE || ft->glyph->outline.n_points == 0) continue;
        if (syntheticBold_) FT_GlyphSlot_Embolden(ft->glyph);
        FT_Outline* outline = &ft->glyph->outline;
        // Moved to its place before rotating, so that the line turns as a whole about its origin
        // and not each glyph about its own.
        FT_Outline_Translate(outline, FT_Pos(std::llround(g.x * 64)), FT_Pos(std::llround(g.y * 64)));
        FT_Outline_Transform(outline, &rotation);
        FT_BBox box;
        if (FT_Outline_Get_BBox(outline, &box) != 0) continue;
        // The first box replaces the zero one, since merging with zeros would always pull the
        // origin into the result.
        if (!any) {
            total = box;
            any = true;
        } else {
            total.xMin = std::min(total.xMin, box.xMin);
            total.yMin = std::min(total.yMin, box.yMin);
            total.xMax = std::max(total.xMax, box.xMax);
            total.yMax = std::max(total.yMax, box.yMax);
        }
    }
    if (!any) return {};
    InkBounds ink;
    // Rounds outwards to whole pixels and turns y downwards: a yMax of 650 is 10.16 above the
    // baseline and gives a top of -11.
    ink.left = int(std::floor(total.xMin / 64.0));
    ink.right = int(std::ceil(total.xMax / 64.0));
    ink.top = int(std::floor(-total.yMax / 64.0));
    ink.bottom = int(std::ceil(-total.yMin / 64.0));
    return ink;
}

void TextLine::draw(cairo_t* cr, double x, double y) const {
    const LoadedFont* font = loadFont(face_);
    if (!cr || !font || glyphs_.empty()) return;
    std::vector<cairo_glyph_t> cg;
    cg.reserve(glyphs_.size());
    // Cairo's glyph positions have y downwards, so the stored upward offset is negated; the flip
    // below then sets it upright.
    for (const auto& g : glyphs_) cg.push_back({g.id, g.x, -g.y});
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle_ * std::numbers::pi / 180);
    cairo_scale(cr, 1, -1);  // glyph space has y downwards
    cairo_set_font_face(cr, syntheticBold_ ? font->cairoBold : font->cairo);
    cairo_set_font_size(cr, style_.size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off as in inkBounds, so the drawn shapes match the measured ones, and layout's
    // unrounded positions are kept.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgba(cr, style_.red, style_.green, style_.blue, style_.alpha * globalAlpha(cr));
    cairo_show_glyphs(cr, cg.data(), int(cg.size()));
    cairo_restore(cr);
}

std::vector<BrokenLine> breakTextIntoLines(std::string_view utf8, const TextStyle& style, double width) {
    std::vector<BrokenLine> lines;
    const std::u16string text = utf16(utf8);
    // Each candidate is shaped afresh, because kerning and ligatures keep widths from simply
    // adding up. If layout fails the width counts as 0.
    auto measure = [&](int32_t from, int32_t to) {
        while (to > from && (text[size_t(to - 1)] == u' ' || text[size_t(to - 1)] == u'\n' ||
                             text[size_t(to - 1)] == u'\r'))
            --to;
        auto l = TextLine::layout(std::u16string_view(text).substr(size_t(from), size_t(to - from)), style);
        return l ? l->advance() : 0.0;
    };
    // Laying out empty text shapes nothing but still gives the font's ascent and descent.
    auto metrics = TextLine::layout(std::u16string_view(), style);
    const double ascent = metrics ? metrics->ascent() : 0, descent = metrics ? metrics->descent() : 0;
    auto emit = [&](int32_t from, int32_t to) {
        // Trailing spaces and the hard break do not count towards the line.
        int32_t end = to;
        while (end > from && (text[size_t(end - 1)] == u' ' || text[size_t(end - 1)] == u'\n' ||
                              text[size_t(end - 1)] == u'\r'))
            --end;
        // This constructor aliases text without copying it, so the piece is valid only while text
        // lives.
        icu::UnicodeString piece(false, reinterpret_cast<const UChar*>(text.data()) + from, end - from);
        lines.push_back({icutext::toUtf8(piece), measure(from, end), ascent, descent});
    };

    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString whole(false, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createLineInstance(icu::Locale::getDefault(), status));
    std::unique_ptr<icu::BreakIterator> chars(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getDefault(), status));
    // Both iterators share one status, so this test covers them before either is used.
    if (U_FAILURE(status) || text.empty()) return lines;
    words->setText(whole);
    chars->setText(whole);
    struct Break {
        int32_t at;
        bool hard;
    };
    std::vector<Break> breaks;
    for (int32_t b = words->next(); b != icu::BreakIterator::DONE; b = words->next())
        breaks.push_back({b, words->getRuleStatus() >= UBRK_LINE_HARD && words->getRuleStatus() < UBRK_LINE_HARD_LIMIT});
    std::vector<int32_t> boundaries;
    // Character boundaries keep a base letter and its combining marks together when a long word is
    // split.
    for (int32_t c = chars->next(); c != icu::BreakIterator::DONE; c = chars->next()) boundaries.push_back(c);

    // lastFit is the last break known to fit on the line begun at lineStart; when they are equal,
    // nothing has been placed yet.
    int32_t lineStart = 0, lastFit = 0;
    for (const Break& brk : breaks) {
        const int32_t b = brk.at;
        // With a width of 10 and characters 1 wide, "hello brave world" breaks at 6, 12 and 17.
        // "hello brave" measures 11, so 0 to 6 is emitted and the line restarts at 6.
        if (measure(lineStart, b) > width && lastFit > lineStart) {
            emit(lineStart, lastFit);
            lineStart = lastFit;
        }
        if (measure(lineStart, b) > width) {
            // A word wider than the line: break it between characters.
            int32_t from = lineStart, previous = lineStart;
            for (int32_t c : boundaries) {
                if (c <= lineStart) continue;
                if (c > b) break;
                // previous > from gives every line at least one character, however narrow the
                // width. At width 3, "abcdefgh" emits "abc" and "def", and "gh" stays open for the
                // words that follow.
                if (measure(from, c) > width && previous > from) {
                    emit(from, previous);
                    from = previous;
                }
                previous = c;
            }
            lineStart = from;
        }
        lastFit = b;
        // A newline ends the line even when it is empty: "a\n\nb" gives "a", an empty line and
        // "b".
        if (brk.hard) {
            emit(lineStart, b);
            lineStart = lastFit = b;
        }
    }
    // Emits the open last line. Text ending in a newline leaves nothing here, so no empty line is
    // added after it.
    if (lineStart < int32_t(text.size())) emit(lineStart, int32_t(text.size()));
    return lines;
}

}  // namespace ard::graphics
