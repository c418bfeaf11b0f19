/*
 * Draws a cover page as PDF through cairo: a white ground, then the sender, recipient and notes
 * blocks from the top down, then the cover image over them. The blocks share one pen, passed by
 * reference, so each starts where the last one ended. Page y grows upwards, so moving down the
 * page means subtracting.
 */
#include "lanfax/FaxCover.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextLine.h"
#include "platform/ui/Control.h"

namespace ard {

namespace {

constexpr double kContentInset = 31;
constexpr double kPenStartBelowTop = 72;
constexpr double kBlockGap = 12;
constexpr double kFixedOne = 65536.0;

// Body and heading styles: 12 points in the default font, nearly black (255 of 65535).
const graphics::TextStyle& bodyStyle() {
    static const graphics::TextStyle style{"", 12, 255 / 65535.0, 255 / 65535.0, 255 / 65535.0, 1, false};
    return style;
}
const graphics::TextStyle& headingStyle() {
    static const graphics::TextStyle style{"", 12, 255 / 65535.0, 255 / 65535.0, 255 / 65535.0, 1, true};
    return style;
}

bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

// Clamps after scaling, so a coordinate beyond about 32767 points saturates instead of overflowing
// the 32-bit result.
std::int32_t toFixed(double v) {
    v = std::clamp(v * kFixedOne, -2147483648.0, 2147483647.0);
    return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

void RenderWrappingText(cairo_t* cr, const std::string& text, const graphics::TextStyle& style,
                        const graphics::RectF& rect, std::int32_t& penX, std::int32_t& penY, double lineWidth) {
    // The negated test also turns away a NaN width, and a page narrower than the two insets gives
    // a negative one.
    if (!cr || text.empty() || !(lineWidth > 0)) return;
    for (const auto& line : graphics::breakTextIntoLines(text, style, lineWidth)) {
        penX = toFixed(rect.x);
        double y = penY / kFixedOne - line.ascent;
        // The pen moves below rect although the line is not drawn, so later blocks sharing the pen
        // find no room either and draw nothing.
        if (y - line.descent < rect.y) {
            penY = toFixed(y - line.descent);
            return;
        }
        // A line that cannot be laid out is left blank but still takes up its height.
        if (auto laid = graphics::TextLine::layout(line.text, style)) laid->draw(cr, rect.x, y);
        penY = toFixed(y - line.descent);
    }
}

void DrawFaxCover(graphics::DataConsumer& sink, const graphics::RectF& pageRect, const FaxCoverParts& parts) {
    graphics::PdfContext pdf(sink);
    cairo_t* cr = pdf.beginPage(pageRect.width, pageRect.height);
    if (!cr) return;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const graphics::RectF content{kContentInset, kContentInset, pageRect.width - 2 * kContentInset,
                                  pageRect.height - 2 * kContentInset};
    std::int32_t penX = toFixed(content.x);
    // On a 612 by 792 page the content is 550 by 730 points from (31, 31), so the pen starts at 31
    // + 730 - 72 = 689.
    std::int32_t penY = toFixed(content.y + content.height - kPenStartBelowTop);
    // Dereferences text unchecked, so callers test it with present first; a missing heading is
    // simply left out.
    auto block = [&](const std::optional<std::string>& heading, const std::optional<std::string>& text) {
        if (present(heading)) RenderWrappingText(cr, *heading, headingStyle(), content, penX, penY, content.width);
        RenderWrappingText(cr, *text, bodyStyle(), content, penX, penY, content.width);
    };
    if (present(parts.senderText)) {
        block(parts.fromLabel, parts.senderText);
        penY = toFixed(penY / kFixedOne - kBlockGap);
    }
    if (present(parts.recipientsText)) {
        block(parts.toLabel, parts.recipientsText);
        penY = toFixed(penY / kFixedOne - kBlockGap);
    }
    if (present(parts.notes)) block(parts.notesLabel, parts.notes);
    if (parts.image) {
        // A copy: drawing fills the record's glyphs, and the caller's record stays as it is.
        WatermarkData image = *parts.image;
        // One layer at the image's density, so overlapping parts do not add up.
        cairo_push_group(cr);
        // The image is placed against the whole page, not the inset content.
        DrawWatermark(cr, graphics::RectF{0, 0, pageRect.width, pageRect.height}, image);
        cairo_pop_group_to_source(cr);
        // At density 50 the finished group is painted at alpha 0.5, so two overlapping opaque
        // parts also show at 0.5.
        cairo_paint_with_alpha(cr, std::clamp(image.density, 0, 100) / 100.0);
    }
    pdf.finish();
}

bool FaxCoverPreview::render(double pageWidth, double pageHeight, const FaxCoverParts& parts) {
    return preview_.renderDocument([&](graphics::DataConsumer& sink) {
        DrawFaxCover(sink, graphics::RectF{0, 0, pageWidth, pageHeight}, parts);
        return true;
    });
}

}  // namespace ard
