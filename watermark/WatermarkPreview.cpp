/*
 * Renders a watermarked page as a PDF into a memory buffer, reads it back as a document and paints
 * that into a control. The constructor ties a writing and a reading end to one buffer; render and
 * other page writers go through renderDocument, and drawInto shows whatever the last rendering
 * left.
 */
#include "watermark/WatermarkPreview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Control.h"

namespace ard {

WatermarkPreview::WatermarkPreview() {
    if (CreateMemoryConsumer(32768, &consumer_) != 0) return;
    reader_ = MemoryProviderFor(consumer_);
    sink_ = std::make_unique<graphics::DataConsumer>(&consumer_, kMemoryConsumerCallbacks);
    source_ = std::make_unique<graphics::DataProvider>(&reader_, kMemoryProviderCallbacks);
}

bool WatermarkPreview::render(double pageWidth, double pageHeight, WatermarkData& record, double alpha,
                              std::string_view storeFile) {
    // Written as a negated comparison so that NaN is refused too; isfinite refuses infinity.
    // Dropping the old document keeps drawInto from showing a previous page.
    if (!(pageWidth > 0) || !(pageHeight > 0) || !std::isfinite(pageWidth) || !std::isfinite(pageHeight)) {
        document_.reset();
        bytes_.reset();
        return false;
    }
    return renderDocument([&](graphics::DataConsumer& sink) {
        graphics::PdfContext pdf(sink);
        cairo_t* cr = pdf.beginPage(pageWidth, pageHeight);
        if (!cr) return false;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        graphics::setGlobalAlpha(cr, alpha);
        DrawWatermark(cr, graphics::RectF{0, 0, pageWidth, pageHeight}, record, storeFile, kPreviewPixelsPerPoint);
        return pdf.finish();
    });
}

bool WatermarkPreview::renderDocument(const std::function<bool(graphics::DataConsumer&)>& write) {
    document_.reset();
    bytes_.reset();
    if (!sink_) return false;
    // Both ends restart before writing, so that readAll returns the new document and not what
    // followed an earlier one.
    MemoryConsumerRestart(&consumer_, &reader_);
    if (!write(*sink_)) return false;
    auto bytes = source_->readAll();
    // Copied before the next line moves bytes away; drawInto hands this copy to the control.
    bytes_ = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    document_ = graphics::PdfDocument::create(std::move(bytes));
    if (!document_) bytes_.reset();
    return document_ != nullptr;
}

void WatermarkPreview::drawInto(ui::Control* control, double outlineWidth) const {
    if (!control) return;
    // Erased before the document is checked, so a failed rendering leaves a blank control.
    control->eraseDrawing();
    cairo_t* cr = control->drawingContext();
    if (!cr || !document_) return;
    const auto frame = control->frame();
    graphics::drawPageFitted(cr, *document_, graphics::RectF{0, 0, double(frame.width()), double(frame.height())},
                             outlineWidth);
    control->recordDrawnDocument(bytes_);
}

double WatermarkAlpha(const WatermarkData& record) {
    if (!record.isText) return 1.0;
    // Density 25 gives 0.25; 140 is clamped to 100 and gives 1.0.
    return std::clamp(record.density, 0, 100) / 100.0;
}

}  // namespace ard
