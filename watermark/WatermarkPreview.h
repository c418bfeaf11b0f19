// A watermark preview: renders one page with a watermark into an in-memory PDF document
// (the MemoryConsumer buffer) and draws page 1 of it fitted into a control. The panel,
// the watermark editor and the fax cover sheet each keep one.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/graphics/Pdf.h"
#include "watermark/WatermarkDrawing.h"

namespace ard {

namespace ui {
class Control;
}

// Pictures in a preview page are drawn at no more than this many pixels per point (36 dpi):
// the panel's preview shows a Letter page at 0.31 pixels per point, 0.62 at density 2.
inline constexpr double kPreviewPixelsPerPoint = 0.5;

class WatermarkPreview {
public:
    WatermarkPreview();
    WatermarkPreview(const WatermarkPreview&) = delete;
    WatermarkPreview& operator=(const WatermarkPreview&) = delete;

    // Renders a white page of pageWidth x pageHeight points with the watermark drawn at
    // alpha (text: density / 100; pictures: 1). The buffer restarts at 0 for every
    // rendering. False, and an empty preview, when the page has no positive size or the
    // document could not be written or read back.
    bool render(double pageWidth, double pageHeight, WatermarkData& record, double alpha,
                std::string_view storeFile = {});
    // Any one-page document written into the buffer by write (false when it failed), read
    // back for drawing; the fax cover sheet renders through this.
    bool renderDocument(const std::function<bool(graphics::DataConsumer&)>& write);
    // The last rendering's document, or nullptr.
    const graphics::PdfDocument* document() const { return document_.get(); }
    // Erases control and draws page 1 fitted into its whole area with the page's edge
    // stroked (outlineWidth page units, 0 for none); records the document on the control.
    void drawInto(ui::Control* control, double outlineWidth) const;

private:
    MemoryConsumer consumer_;
    MemoryConsumer reader_;
    std::unique_ptr<graphics::DataConsumer> sink_;
    std::unique_ptr<graphics::DataProvider> source_;
    std::unique_ptr<graphics::PdfDocument> document_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

// Global alpha of a record's drawing: density / 100 (clamped) for text, 1 for pictures.
double WatermarkAlpha(const WatermarkData& record);

}  // namespace ard
