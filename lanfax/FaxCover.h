// The fax cover sheet as the dialogs preview it: a page with the sender block, the
// recipient block and the notes, each a bold heading over wrapped body text, and an
// optional cover image (a watermark record of the fax cover image store) drawn over them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Pdf.h"
#include "watermark/WatermarkData.h"
#include "watermark/WatermarkDrawing.h"
#include "watermark/WatermarkPreview.h"

namespace ard {
namespace ui {
class Control;
}
namespace graphics {
class TextLine;
struct TextStyle;
}  // namespace graphics

inline constexpr double kLetterWidth = 612, kLetterHeight = 792, kA4Width = 595, kA4Height = 842;

// The parts of a cover sheet; an absent or empty text leaves its block out.
struct FaxCoverParts {
    std::optional<std::string> fromLabel, senderText, toLabel, recipientsText, notesLabel, notes;
    const WatermarkData* image = nullptr;  // drawn at its density over the page; never stored
};

// Renders one page of pageRect's size into sink. The content is the page inset by 31
// points; the pen starts 72 points below its top.
void DrawFaxCover(graphics::DataConsumer& sink, const graphics::RectF& pageRect, const FaxCoverParts& parts);

// Draws text as lines wrapped at lineWidth from the pen (16.16 fixed point, page space,
// updated in place): for each line the pen moves down by its ascent, the line is drawn at
// rect's left edge and the pen moves down by its descent; a line whose descent would reach
// below rect is not drawn and ends the text. Every line holds at least one character.
void RenderWrappingText(cairo_t* cr, const std::string& text, const graphics::TextStyle& style,
                        const graphics::RectF& rect, std::int32_t& penX, std::int32_t& penY, double lineWidth);

// A cover sheet preview: the page rendered into the preview buffer and drawn fitted into a
// control, outlined.
class FaxCoverPreview {
public:
    // False (and an empty preview) when the page could not be written or read back.
    bool render(double pageWidth, double pageHeight, const FaxCoverParts& parts);
    void drawInto(ui::Control* control) const { preview_.drawInto(control, 1); }
    const graphics::PdfDocument* document() const { return preview_.document(); }

private:
    WatermarkPreview preview_;
};

}  // namespace ard
