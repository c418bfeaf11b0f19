/*
 * Draws a text or picture watermark with cairo and keeps the growable memory buffer that documents
 * are written to and read from. Text is laid out, centred by its ink, drawn, and then recorded in
 * the record and, on request, in a store. Pictures pass through function-level caches, one for the
 * decoded file and others for resampled copies, which have no locking, so picture drawing belongs
 * on one thread. The buffer's write and read cursors share one block: create the consumer, derive
 * the reader, write, read, and restart both before the next document.
 */
#include "watermark/WatermarkDrawing.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/core/Status.h"
#include "platform/graphics/Picture.h"
#include "watermark/WatermarkStore.h"

namespace ard {

namespace {

MemoryConsumer* cursor(void* info) { return static_cast<MemoryConsumer*>(info); }

// A cursor whose storage was released fails this test, so later reads and writes through it return
// 0.
bool valid(const MemoryConsumer* c) { return c && c->storage && c->storage->bytes && c->storage->size > 0; }

// Clamps while still in 64 bits, so the narrowing cast cannot wrap a large position round to the
// other side of the page.
std::int32_t saturate32(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// (centre + offset × 72) rounded to single precision, times 65536, truncated; 0 for
// anything not finite, saturated beyond the 32-bit range.
std::int64_t fixedCentre(double centre, float offset) {
    // With centre 306 and offset 1 the sum is 306 + 72 = 378 points, and the result 378 × 65536 =
    // 24772608.
    const double off = std::isfinite(offset) ? double(offset) : 0.0;
    const float sum = float(std::isfinite(centre) ? centre + off * 72 : 0.0);
    // Finite inputs can still overflow when narrowed to float, hence this second test.
    if (!std::isfinite(sum)) return 0;
    const double fixed = std::trunc(double(sum) * 65536.0);
    // Half the 64-bit limit leaves room for the ink term that WatermarkPenOrigin adds, and is
    // still far enough out for saturate32 to pin it.
    if (fixed >= 9.2e18) return std::numeric_limits<std::int64_t>::max() / 2;
    if (fixed <= -9.2e18) return std::numeric_limits<std::int64_t>::min() / 2;
    return std::int64_t(fixed);
}

// std::clamp would let a NaN through, so it is tested first. Infinity becomes 0 here too, not 1.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Pictures are decoded once per file version: a preview re-renders on every edit.
graphics::ImageRef pictureFor(const char* path) {
    struct Cached {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        graphics::ImageRef image;
    };
    // Holds one picture; drawing another path replaces it.
    static Cached cache;
    struct stat st{};
    // A relative path, a directory or a pipe is turned away before any decoding.
    if (!path || path[0] != '/' || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // Device, inode, size and modification time to the nanosecond must all match, so a file
    // replaced or rewritten under the same path is decoded again. A failed decode leaves no image
    // and is therefore tried again on the next draw.
    if (cache.image && cache.path == path && cache.device == st.st_dev && cache.inode == st.st_ino &&
        cache.size == st.st_size && cache.modified.tv_sec == st.st_mtim.tv_sec &&
        cache.modified.tv_nsec == st.st_mtim.tv_nsec)
        return cache.image;
    auto image = graphics::loadPicture(path);
    cache = Cached{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, image};
    return image;
}

void drawText(cairo_t* cr, const graphics::RectF& page, WatermarkData& record, std::string_view storeFile) {
    if (record.fontSize <= 0) return;
    graphics::TextStyle style;
    style.postScriptName = record.fontName;
    // The same upper limit as the editor's size field.
    style.size = std::min(record.fontSize, 999);
    style.red = clamp01(record.wellColor.red);
    style.green = clamp01(record.wellColor.green);
    style.blue = clamp01(record.wellColor.blue);
    style.alpha = clamp01(record.wellColor.alpha);
    // The remainder keeps its sign: 405 becomes 45 and -450 becomes -90.
    auto line = graphics::TextLine::layout(std::string_view(record.textString), style, double(record.angle % 360));
    // Without a layout nothing is recorded, so glyphs and origin from an earlier drawing stay in
    // the record.
    if (!line) return;
    const FixedPoint pen = WatermarkPenOrigin(page, record.xOffset, record.yOffset, line->inkBounds());
    // The drawn position and the recorded one come from the same fixed-point value, so the record
    // describes exactly where the line was put.
    line->draw(cr, pen.x / 65536.0, pen.y / 65536.0);
    record.glyphs = line->glyphIDs();
    record.xPos = pen.x / 65536.0;
    record.yPos = pen.y / 65536.0;
    if (storeFile.empty()) return;
    if (record.isText) {
        saveWatermarkData(storeFile, record);
    } else {
        // Stored under its text whatever isText says (it is not stored itself).
        auto named = std::make_unique<WatermarkData>(record);
        // name() gives the file name while isText is 0. The flag is set on a copy, so the caller's
        // record keeps its own.
        named->isText = 1;
        saveWatermarkData(storeFile, *named);
    }
}

// An opaque surface carries its JPEG form, which a PDF surface embeds as it is instead of
// compressing the pixels (and Poppler decodes faster). Surfaces with any transparency stay.
void attachJpeg(cairo_surface_t* surface) {
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    if (!pixbuf) return;
    guchar* out = gdk_pixbuf_get_pixels(pixbuf);
    const int outStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        // An ARGB32 pixel is one native 32-bit word with alpha in its top byte, so the shifts
        // below work in either byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        guchar* o = out + std::ptrdiff_t(y) * outStride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = row[x];
            // One pixel that is not opaque ends the attempt. At full alpha the premultiplied
            // colours equal the plain ones, so the copy needs no division.
            if ((px >> 24) != 0xFF) {
                g_object_unref(pixbuf);
                return;
            }
            // 0xFF102030 is written as the bytes 0x10, 0x20, 0x30.
            o[3 * x] = guchar(px >> 16), o[3 * x + 1] = guchar(px >> 8), o[3 * x + 2] = guchar(px);
        }
    }
    gchar* jpeg = nullptr;
    gsize size = 0;
    // On success the buffer goes to the surface, which releases it with g_free. If encoding fails
    // the surface just stays without a JPEG form.
    if (gdk_pixbuf_save_to_buffer(pixbuf, &jpeg, &size, "jpeg", nullptr, "quality", "90", nullptr))
        cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<unsigned char*>(jpeg), size, g_free,
                                    jpeg);
    g_object_unref(pixbuf);
}

// The pixels of image inside (x, y, w, h) (pixel units, rows downwards) resampled to
// width x height, as a new surface.
cairo_surface_t* scaledSurface(const graphics::Image& image, double x, double y, double w, double h, int width,
                               int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Cairo applies the later translation first, so (x, y) moves to the origin and is then scaled.
    // With x = 100, w = 200 and width = 50, column 300 lands at (300 - 100) × 0.25 = 50.
    cairo_scale(cr, width / w, height / h);
    cairo_translate(cr, -x, -y);
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The caller owns the surface and must destroy it.
    return surface;
}

graphics::ImageRef scaledImage(const graphics::Image& image, double x, double y, double w, double h, int width,
                               int height) {
    cairo_surface_t* surface = scaledSurface(image, x, y, w, h, width, height);
    auto result = graphics::Image::fromSurface(surface);
    cairo_surface_destroy(surface);
    return result;
}

// The pixels of image inside source (pixel units, rows downwards) resampled to width x
// height, with its JPEG form when opaque. The last result is kept: a preview re-renders the
// same picture on every edit.
graphics::ImageRef resampled(const graphics::ImageRef& image, const graphics::RectF& source, int width, int height) {
    struct Cached {
        graphics::ImageRef from;
        double x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0;
        graphics::ImageRef image;
    };
    static Cached cache;
    if (cache.image && cache.from == image && cache.x == source.x && cache.y == source.y && cache.w == source.width &&
        cache.h == source.height && cache.width == width && cache.height == height)
        return cache.image;
    // From the smallest of the picture's halvings that still has the pixels asked for, so
    // that a scale change reads a few times the pixels it writes, not the whole picture.
    static std::vector<graphics::ImageRef> halvings;  // [0] the picture, [i] half of [i - 1]
    // Another picture discards the halvings of the previous one.
    if (halvings.empty() || halvings.front() != image) halvings = {image};
    std::size_t level = 0;
    // Goes one level down while the halved region still covers the target. A region of 4000 x 3000
    // for a 500 x 375 target passes 2000, 1000 and 500 and ends at level 3.
    while (source.width / std::ldexp(1.0, int(level) + 1) >= width &&
           source.height / std::ldexp(1.0, int(level) + 1) >= height) {
        // Levels are made on demand and kept for later scales.
        if (level + 1 == halvings.size()) {
            const graphics::Image& last = *halvings.back();
            auto half = scaledImage(last, 0, 0, last.width(), last.height(), last.width() / 2, last.height() / 2);
            // If a halving fails, level still names the last one that exists, which is merely
            // larger than needed.
            if (!half) break;
            halvings.push_back(std::move(half));
        }
        ++level;
    }
    const graphics::Image& from = *halvings[level];
    // Halving drops an odd pixel, so the ratio comes from the real sizes: 1001 pixels halve to
    // 500, giving 500 / 1001 and not exactly 0.5.
    const double kx = from.width() / double(image->width()), ky = from.height() / double(image->height());
    cairo_surface_t* surface = scaledSurface(from, source.x * kx, source.y * ky, source.width * kx, source.height * ky,
                                             width, height);
    // Attached once the pixels are final, because the JPEG copy would not follow later drawing.
    attachJpeg(surface);
    auto result = graphics::Image::fromSurface(surface);
    cairo_surface_destroy(surface);
    cache = Cached{image, source.x, source.y, source.width, source.height, width, height, result};
    return result;
}

// Paints image into the page-space rectangle (x, y) to (x + width, y + height).
void paintImage(cairo_t* cr, const graphics::Image& image, double x, double y, double width, double height) {
    cairo_save(cr);
    // Page space has y upwards; the bitmap's rows run downwards.
    cairo_translate(cr, x, y + height);
    // The negative factor turns the rows over: row 0 lies at y + height and the last row ends at
    // y.
    cairo_scale(cr, width / image.width(), -height / image.height());
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_paint_with_alpha(cr, graphics::globalAlpha(cr));
    cairo_restore(cr);
}

void drawPicture(cairo_t* cr, const graphics::RectF& page, const WatermarkData& record, double pixelsPerPoint) {
    if (record.scale <= 0) return;
    auto image = pictureFor(record.filePath);
    if (!image) return;
    const float scale = float(std::min(record.scale, 400));
    // At 100 percent one pixel is one point, so 600 pixels at 50 percent cover 300 points.
    const float width = float(image->width()) * scale / 100.0f;
    const float height = float(image->height()) * scale / 100.0f;
    if (!(width > 0) || !(height > 0)) return;
    // A 300 point wide picture on a 612 point page starts at 156. Larger pictures start outside
    // the page, at a negative x when the page begins at 0.
    const double x = page.midX() - width / 2.0, y = page.midY() - height / 2.0;
    // Without a density limit the whole picture is painted at full resolution, including parts
    // beyond the page.
    if (!(pixelsPerPoint > 0)) return paintImage(cr, *image, x, y, width, height);
    // The part on the page, in page space and in the picture's pixels.
    const double left = std::max(x, page.x), right = std::min(x + width, page.x + page.width);
    const double bottom = std::max(y, page.y), top = std::min(y + height, page.y + page.height);
    if (!(left < right) || !(bottom < top)) return;
    const double own = image->width() / double(width);  // the picture's pixels per point
    // Source rows count from the picture's top, so the vertical start is the part cut off above
    // the page. A picture 1000 points high on a 792 point page has y = -104, and (896 - 792) = 104
    // points are skipped, times own for pixels.
    const graphics::RectF source{(left - x) * own, (y + height - top) * own, (right - left) * own, (top - bottom) * own};
    // Capped at the picture's own density, so a preview does not enlarge pixels beforehand.
    const double density = std::min(own, pixelsPerPoint);
    // Rounding up with a floor of 1 keeps a thin strip from asking for an empty surface.
    const int w = std::max(1, int(std::ceil((right - left) * density)));
    const int h = std::max(1, int(std::ceil((top - bottom) * density)));
    // Resampling would save nothing here, so the original is painted.
    if (w >= image->width() && h >= image->height()) return paintImage(cr, *image, x, y, width, height);
    if (auto part = resampled(image, source, w, h)) paintImage(cr, *part, left, bottom, right - left, top - bottom);
}

}  // namespace

int CreateMemoryConsumer(std::uint32_t initialSize, MemoryConsumer* consumer) {
    // On either error the consumer is left as it was; it is filled in only after the allocation
    // succeeded.
    if (!consumer || initialSize == 0 || initialSize > kMemoryConsumerMaxSize) return paramErr;
    auto storage = std::make_shared<MemoryStorage>();
    storage->bytes.reset(new (std::nothrow) std::uint8_t[initialSize]);
    if (!storage->bytes) return memFullErr;
    storage->size = initialSize;
    consumer->offset = 0;
    consumer->storage = std::move(storage);
    return noErr;
}

// Shares ownership of the block, so either cursor may be released first.
MemoryConsumer MemoryProviderFor(const MemoryConsumer& consumer) { return MemoryConsumer{0, consumer.storage}; }

void MemoryConsumerRestart(MemoryConsumer* consumer, MemoryConsumer* reader) {
    if (consumer) consumer->offset = 0;
    if (reader) reader->offset = 0;
    // The block keeps its grown size for the next document. The length is reset through the
    // consumer, so passing a reader alone merely rewinds it.
    if (consumer && consumer->storage) consumer->storage->written = 0;
}

std::size_t MemoryConsumerPutBytes(void* info, const void* bytes, std::size_t count) {
    MemoryConsumer* c = cursor(info);
    if (!valid(c) || (!bytes && count > 0)) return 0;
    MemoryStorage& s = *c->storage;
    // Keeps the subtraction in room from wrapping below zero.
    if (c->offset >= s.size) return 0;
    auto room = [&](std::uint64_t size) { return size - c->offset - 1; };
    // With 32768 bytes and offset 32000 the room is 767, so 768 more bytes double the block to
    // 65536.
    if (room(s.size) < count) {
        std::uint64_t newSize = std::uint64_t(s.size) * 2;
        while (count > room(newSize) && newSize <= kMemoryConsumerMaxSize) newSize *= 2;
        // The size is computed in 64 bits, so doubling cannot wrap before this test. On refusal
        // the bytes already written stay valid.
        if (newSize > kMemoryConsumerMaxSize) return 0;
        std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[newSize]);
        if (!grown) return 0;
        // Bytes beyond the offset belong to no document and are not copied.
        std::memcpy(grown.get(), s.bytes.get(), c->offset);
        s.bytes = std::move(grown);
        // The reader sees the new block through the shared storage, but a raw pointer taken into
        // the old one is now dangling.
        s.size = std::uint32_t(newSize);
    }
    if (count) std::memcpy(s.bytes.get() + c->offset, bytes, count);
    c->offset += std::uint32_t(count);
    s.written = c->offset;
    return count;
}

void MemoryConsumerReleaseInfo(void* info) {
    if (MemoryConsumer* c = cursor(info)) {
        // Gives up this cursor's share; the block lives on while the other cursor holds it.
        c->storage.reset();
        c->offset = 0;
    }
}

std::size_t MemoryProviderGetBytes(void* info, void* buffer, std::size_t count) {
    MemoryConsumer* r = cursor(info);
    if (!valid(r) || !buffer) return 0;
    const std::uint32_t written = std::min(r->storage->written, r->storage->size);
    if (r->offset >= written) return 0;
    // A short read marks the end: with 100 bytes written and the cursor at 90, a request for 64
    // returns 10.
    const std::size_t n = std::min<std::size_t>(count, written - r->offset);
    std::memcpy(buffer, r->storage->bytes.get() + r->offset, n);
    r->offset += std::uint32_t(n);
    return n;
}

std::int64_t MemoryProviderSkipBytes(void* info, std::int64_t count) {
    MemoryConsumer* r = cursor(info);
    // A negative count returns 0, so going back takes a rewind.
    if (!valid(r) || count <= 0) return 0;
    const std::uint32_t written = std::min(r->storage->written, r->storage->size);
    const std::int64_t left = r->offset >= written ? 0 : std::int64_t(written - r->offset);
    const std::int64_t n = std::min(count, left);
    r->offset += std::uint32_t(n);
    return n;
}

void MemoryProviderRewind(void* info) {
    if (MemoryConsumer* r = cursor(info)) r->offset = 0;
}

void MemoryProviderReleaseInfo(void* info) { MemoryConsumerReleaseInfo(info); }

FixedPoint WatermarkPenOrigin(const graphics::RectF& page, float xOffset, float yOffset,
                              const graphics::InkBounds& ink) {
    // Half the sum is the ink's centre relative to the pen. Subtracting it from the page centre
    // puts the ink, not the pen, in the middle: left 2 and right 301 give 151, so a centre of 306
    // puts the pen at 155.
    const std::int64_t halfX = (std::int64_t(ink.left) + ink.right) / 2;  // truncates towards zero
    const std::int64_t halfY = (std::int64_t(ink.top) + ink.bottom) / 2;
    return FixedPoint{saturate32(fixedCentre(page.midX(), xOffset) - halfX * 65536),
                      saturate32(fixedCentre(page.midY(), yOffset) + halfY * 65536)};
}

void DrawWatermark(cairo_t* context, const graphics::RectF& pageRect, WatermarkData& record,
                   std::string_view storeFile, double picturePixelsPerPoint) {
    if (!context) return;
    // The text decides, whatever isText says: a record holding both a text and a file name draws
    // the text. The picture branch leaves the record unchanged.
    if (record.textString[0])
        drawText(context, pageRect, record, storeFile);
    else if (record.filename[0])
        drawPicture(context, pageRect, record, picturePixelsPerPoint);
}

}  // namespace ard
