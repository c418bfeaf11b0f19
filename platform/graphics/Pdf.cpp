/*
 * Writes PDF pages through Cairo into a callback sink, and reads a PDF back through Poppler to
 * draw, fit or measure its first page. When writing, each page is begun, drawn on and ended, and
 * finishing flushes the rest; a sink that takes too few bytes turns into a Cairo surface error,
 * which finishing reports. When reading, the whole source is gathered into memory first and the
 * document keeps those bytes while Poppler uses them. Page space has y upwards while Poppler draws
 * y downwards, so the drawing code flips the axis where the two meet.
 */
#include "platform/graphics/Pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler.h>

#include <cmath>

namespace ard::graphics {

namespace {
// Cairo identifies user data by the address of the key, so the contents of this object do not
// matter.
cairo_user_data_key_t kGlobalAlphaKey;

cairo_status_t writeToConsumer(void* closure, const unsigned char* data, unsigned int length) {
    auto* consumer = static_cast<DataConsumer*>(closure);
    return consumer->put(data, length) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}
}  // namespace

std::vector<std::uint8_t> DataProvider::readAll() {
    std::vector<std::uint8_t> bytes;
    if (!callbacks_.getBytes) return bytes;
    // Starting over each time lets one provider be read repeatedly.
    if (callbacks_.rewind) callbacks_.rewind(info_);
    std::uint8_t chunk[16384];
    for (;;) {
        std::size_t n = callbacks_.getBytes(info_, chunk, sizeof chunk);
        // A count above the chunk size would make the insert read past the buffer, so it ends the
        // reading just as 0 does; what was gathered before is still returned.
        if (n == 0 || n > sizeof chunk) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

// The value hangs on the context as user data and is freed with it. It is not part of the graphics
// state, so cairo_save and cairo_restore leave it alone.
void setGlobalAlpha(cairo_t* cr, double alpha) {
    if (!cr) return;
    if (!std::isfinite(alpha)) alpha = 1;
    auto* stored = static_cast<double*>(cairo_get_user_data(cr, &kGlobalAlphaKey));
    if (!stored) {
        stored = new double(1);
        if (cairo_set_user_data(cr, &kGlobalAlphaKey, stored, [](void* p) { delete static_cast<double*>(p); }) !=
            CAIRO_STATUS_SUCCESS) {
            // When attaching fails Cairo has not taken ownership, so the value is freed here and
            // the context keeps the default of 1.
            delete stored;
            return;
        }
    }
    *stored = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
}

double globalAlpha(cairo_t* cr) {
    auto* stored = cr ? static_cast<double*>(cairo_get_user_data(cr, &kGlobalAlphaKey)) : nullptr;
    return stored ? *stored : 1.0;
}

PdfContext::PdfContext(DataConsumer& consumer) : consumer_(consumer) {}

PdfContext::~PdfContext() { finish(); }

cairo_t* PdfContext::beginPage(double width, double height) {
    // Writing !(width > 0) instead of width <= 0 also rejects NaN, for which every comparison is
    // false.
    if (failed_ || finished_ || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return nullptr;
    // A page still open is ended implicitly, which makes the context returned for it invalid.
    if (cr_) endPage();
    if (!surface_) {
        surface_ = cairo_pdf_surface_create_for_stream(writeToConsumer, &consumer_, width, height);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            failed_ = true;
            return nullptr;
        }
    } else {
        // Cairo wants a new page size set before anything is drawn on that page, hence after
        // endPage and before cairo_create.
        cairo_pdf_surface_set_size(surface_, width, height);
    }
    cr_ = cairo_create(surface_);
    // Page space: origin at the lower left, y upwards.
    cairo_translate(cr_, 0, height);
    // With the translation this maps y to height - y: on a page 800 high, y = 0 lands on the
    // bottom edge at 800 and y = 800 on the top at 0.
    cairo_scale(cr_, 1, -1);
    return cr_;
}

void PdfContext::endPage() {
    if (!cr_) return;
    cairo_show_page(cr_);
    cairo_destroy(cr_);
    cr_ = nullptr;
}

bool PdfContext::finish() {
    // Repeated calls return the first result, so the destructor can call this after an explicit
    // finish.
    if (finished_) return !failed_;
    endPage();
    finished_ = true;
    if (surface_) {
        // Finishing writes out the remaining data, so the status is read after it to catch a sink
        // that refuses those last bytes.
        cairo_surface_finish(surface_);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) failed_ = true;
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    } else {
        failed_ = true;  // no page, no document
    }
    return !failed_;
}

PdfDocument::~PdfDocument() {
    // Both objects go in the destructor's body, before the member bytes_ that they read from is
    // destroyed.
    if (page_) g_object_unref(page_);
    if (document_) g_object_unref(document_);
}

std::unique_ptr<PdfDocument> PdfDocument::create(std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::unique_ptr<PdfDocument> doc(new PdfDocument);
    // The bytes must reach their final owner before their address is given to GBytes, which does
    // not copy them. From here on bytes_ must not be changed.
    doc->bytes_ = std::move(bytes);
    // The document reads the bytes in place; they live as long as it does.
    GBytes* data = g_bytes_new_static(doc->bytes_.data(), doc->bytes_.size());
    GError* error = nullptr;
    doc->document_ = poppler_document_new_from_bytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (error) g_error_free(error);
    if (!doc->document_ || poppler_document_get_n_pages(doc->document_) < 1) return nullptr;
    doc->page_ = poppler_document_get_page(doc->document_, 0);
    if (!doc->page_) return nullptr;
    poppler_page_get_size(doc->page_, &doc->width_, &doc->height_);
    if (!(doc->width_ > 0) || !(doc->height_ > 0)) return nullptr;
    return doc;
}

std::string PdfDocument::pageText() const {
    if (!page_) return {};
    char* text = poppler_page_get_text(page_);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

void PdfDocument::drawPage(cairo_t* cr) const {
    if (!cr) return;
    cairo_save(cr);
    // Undoes the upward y axis of page space, since Poppler renders from the top left downwards.
    cairo_translate(cr, 0, height_);
    cairo_scale(cr, 1, -1);
    poppler_page_render(page_, cr);
    cairo_restore(cr);
}

std::optional<FitTransform> fitAndCentre(double width, double height, const RectF& target) {
    if (!(width > 0) || !(height > 0) || !(target.width > 0) || !(target.height > 0)) return std::nullopt;
    FitTransform t;
    // The smaller ratio makes both sides fit. A 600 x 800 page in a 300 x 300 target gets min(0.5,
    // 0.375) = 0.375, so it is 225 x 300 with dx = 37.5 and dy = 0.
    t.scale = std::min(target.width / width, target.height / height);
    t.dx = (target.width - width * t.scale) / 2;
    t.dy = (target.height - height * t.scale) / 2;
    // Extreme sizes can still push the quotient to infinity or down to zero, which would be no
    // usable scale.
    if (!std::isfinite(t.scale) || !(t.scale > 0)) return std::nullopt;
    return t;
}

bool drawPageFitted(cairo_t* cr, const PdfDocument& doc, const RectF& target, double outlineWidth) {
    auto fit = fitAndCentre(doc.pageWidth(), doc.pageHeight(), target);
    if (!cr || !fit) return false;
    cairo_save(cr);
    cairo_translate(cr, target.x + fit->dx, target.y + fit->dy);
    cairo_scale(cr, fit->scale, fit->scale);
    cairo_rectangle(cr, 0, 0, doc.pageWidth(), doc.pageHeight());
    cairo_clip(cr);
    // The control's space is y downwards like Poppler's page space.
    poppler_page_render(doc.page_, cr);
    // The stroke is centred on the page's edge and the clip cuts off its outer half, so a width of
    // 2 shows as 1 page unit inside the edge.
    if (outlineWidth > 0) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_set_line_width(cr, outlineWidth);
        cairo_rectangle(cr, 0, 0, doc.pageWidth(), doc.pageHeight());
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return true;
}

PageInk measurePageInk(const PdfDocument& doc) {
    PageInk ink;
    const int w = int(std::ceil(doc.pageWidth())), h = int(std::ceil(doc.pageHeight()));
    // Multiplying as double avoids int overflow; a page above 64 Mi pixels is reported as having
    // no ink.
    if (w <= 0 || h <= 0 || double(w) * h > 64.0 * 1024 * 1024) return ink;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    doc.drawPage(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // An inverted box, so that the first inked pixel sets all four limits.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    double r = 0, g = 0, b = 0;
    long long n = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The top byte of an RGB24 pixel is unused and must not affect the comparison with
            // white.
            const std::uint32_t p = row[x] & 0xFFFFFF;
            if (p == 0xFFFFFF) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
            ++n;
        }
    }
    cairo_surface_destroy(s);
    if (n == 0) return ink;
    ink.any = true;
    // The upper limits are exclusive, and rows counted from the top become heights from the
    // bottom: with h = 100, inked rows 10 to 19 give y0 = 80 and y1 = 90.
    ink.x0 = minX, ink.x1 = maxX + 1;
    ink.y0 = h - (maxY + 1), ink.y1 = h - minY;
    ink.red = r / n / 255, ink.green = g / n / 255, ink.blue = b / n / 255;
    return ink;
}

}  // namespace ard::graphics
