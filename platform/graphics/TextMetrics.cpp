/*
 * Lays text out in a temporary Pango layout and converts its logical extents from Pango units to
 * whole pixels. Each call builds its own context, layout and font description; only the font map
 * is shared, and it stays for the life of the process. The control width is the unwrapped
 * measurement plus some slack.
 */
#include "platform/graphics/TextMetrics.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/CDeleter.h"

namespace ard::graphics {

TextExtent measureText(std::string_view text, int fontPixels, bool bold, int wrapWidth) {
    // A font map of its own keeps measurement independent of any display.
    static PangoFontMap* fontMap = pango_cairo_font_map_new();
    CHandle<PangoContext, g_object_unref> ctx(pango_font_map_create_context(fontMap));
    CHandle<PangoLayout, g_object_unref> layout(pango_layout_new(ctx.get()));
    CHandle<PangoFontDescription, pango_font_description_free> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), kDefaultFontFamily);
    // An absolute size is in device units, so no resolution setting scales it: 13 pixels become 13
    // * 1024 units. Zero or a negative size selects the default.
    pango_font_description_set_absolute_size(font.get(), (fontPixels > 0 ? fontPixels : kDefaultFontPixels) * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout.get(), font.get());
    if (wrapWidth > 0) {
        pango_layout_set_width(layout.get(), wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    // Pango wants valid UTF-8; invalid bytes are replaced rather than refused.
    std::string valid(text);
    if (!g_utf8_validate(valid.data(), gssize(valid.size()), nullptr)) {
        gchar* fixed = g_utf8_make_valid(valid.data(), gssize(valid.size()));
        valid = fixed;
        g_free(fixed);
    }
    pango_layout_set_text(layout.get(), valid.data(), int(valid.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    TextExtent e;
    // Rounding up keeps a partial last pixel: 1025 units give 2.
    e.width = int(std::ceil(double(logical.width) / PANGO_SCALE));
    e.height = int(std::ceil(double(logical.height) / PANGO_SCALE));
    e.lines = pango_layout_get_line_count(layout.get());
    return e;
}

int controlTextWidth(std::string_view text, int fontPixels) {
    const int w = measureText(text, fontPixels).width;
    // Adding 99 before dividing rounds the 5% up: 330 gives 330 + 17 + 2 = 349.
    return w + (w * 5 + 99) / 100 + 2;
}

}  // namespace ard::graphics
