// PDF documents written to and read from caller-owned bytes.
//
// A DataConsumer is a byte sink given as callbacks (put bytes, release); a PdfContext
// writes one document into it with Cairo. A DataProvider is a byte source (get, skip,
// rewind, release); PdfDocument reads a document from it with Poppler, to draw page 1
// into a preview. The consumer and provider call their release callbacks once, when
// they go away, not when a document ends, so one buffer serves many renderings.
//
// Drawing contexts of this file use page space: origin at the lower left of the page,
// y upwards, units of points.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>


typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace ard::graphics {

// A rectangle in points: x, y its lower left (page space) or upper left (control space).
struct RectF {
    double x = 0, y = 0, width = 0, height = 0;
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
};

struct DataConsumerCallbacks {
    // Appends count bytes; returns count, or less when the sink is full (the document fails).
    std::size_t (*putBytes)(void* info, const void* buffer, std::size_t count);
    void (*releaseInfo)(void* info);
};

struct DataProviderCallbacks {
    // Copies up to count bytes from the cursor and advances it; returns the number copied.
    std::size_t (*getBytes)(void* info, void* buffer, std::size_t count);
    // Advances the cursor; returns how far it went.
    std::int64_t (*skipForward)(void* info, std::int64_t count);
    void (*rewind)(void* info);
    void (*releaseInfo)(void* info);
};

class DataConsumer {
public:
    DataConsumer(void* info, const DataConsumerCallbacks& callbacks) : info_(info), callbacks_(callbacks) {}
    ~DataConsumer() { if (callbacks_.releaseInfo) callbacks_.releaseInfo(info_); }
    DataConsumer(const DataConsumer&) = delete;
    DataConsumer& operator=(const DataConsumer&) = delete;
    std::size_t put(const void* bytes, std::size_t count) {
        return callbacks_.putBytes ? callbacks_.putBytes(info_, bytes, count) : 0;
    }

private:
    void* info_;
    DataConsumerCallbacks callbacks_;
};

class DataProvider {
public:
    DataProvider(void* info, const DataProviderCallbacks& callbacks) : info_(info), callbacks_(callbacks) {}
    ~DataProvider() { if (callbacks_.releaseInfo) callbacks_.releaseInfo(info_); }
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;
    // Everything from the start of the source.
    std::vector<std::uint8_t> readAll();

private:
    void* info_;
    DataProviderCallbacks callbacks_;
};

// Global alpha of a context: every drawing of this layer (text lines, pictures) is
// multiplied by it, as a page description's global alpha would be. Default 1.
void setGlobalAlpha(cairo_t* cr, double alpha);
double globalAlpha(cairo_t* cr);

// One PDF document written into a consumer, one page at a time.
class PdfContext {
public:
    explicit PdfContext(DataConsumer& consumer);
    ~PdfContext();  // completes the document
    PdfContext(const PdfContext&) = delete;
    PdfContext& operator=(const PdfContext&) = delete;

    // Starts a page of the given media box size; the context's space is page space.
    // nullptr when the document has failed (the sink refused bytes).
    cairo_t* beginPage(double width, double height);
    void endPage();
    // Completes the document; false when any write failed.
    bool finish();

private:
    DataConsumer& consumer_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool failed_ = false;
    bool finished_ = false;
    bool firstPage_ = true;
};

class PdfDocument;
bool drawPageFitted(cairo_t* cr, const PdfDocument& doc, const RectF& target, double outlineWidth);

// A PDF document read from bytes.
class PdfDocument {
public:
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // nullptr when the bytes are no readable PDF document with at least one page.
    static std::unique_ptr<PdfDocument> create(std::vector<std::uint8_t> bytes);
    static std::unique_ptr<PdfDocument> create(DataProvider& provider) { return create(provider.readAll()); }

    // Page 1's media box size in points.
    double pageWidth() const { return width_; }
    double pageHeight() const { return height_; }
    // The text of page 1 as Poppler reads it (lines in reading order).
    std::string pageText() const;
    // Draws page 1 with its media box (0, 0, width, height in page space, y upwards)
    // mapped onto the rectangle of cr's space.
    void drawPage(cairo_t* cr) const;

private:
    friend bool drawPageFitted(cairo_t*, const PdfDocument&, const RectF&, double);
    PdfDocument() = default;
    std::vector<std::uint8_t> bytes_;
    PopplerDocument* document_ = nullptr;
    PopplerPage* page_ = nullptr;
    double width_ = 0, height_ = 0;
};

// The uniform scale and offsets that fit a width x height box into target, centred:
// target.x + dx + scale * x maps the box's x; the same for y.
struct FitTransform {
    double scale = 0, dx = 0, dy = 0;
};
std::optional<FitTransform> fitAndCentre(double width, double height, const RectF& target);

// Draws page 1 of doc fitted into target of cr (y downwards, as in a control's drawing),
// clipped to the page, and when outlineWidth > 0 strokes the page's edge in black with
// that width in page units. False when nothing could be drawn (no page, empty target).
bool drawPageFitted(cairo_t* cr, const PdfDocument& doc, const RectF& target, double outlineWidth);

// What page 1 shows when rendered at 72 dpi on white: the box of the pixels that are not
// white (page points, y upwards) and their mean colour (components 0 to 1).
struct PageInk {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double red = 1, green = 1, blue = 1;
};
PageInk measurePageInk(const PdfDocument& doc);

}  // namespace ard::graphics
