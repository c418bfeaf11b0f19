/*
 * Turns encoded picture bytes into shared, reference-counted Cairo surfaces and paints them
 * centred. A file is read whole, then decoded like bytes in memory; an icon container is first
 * split, and its PNG elements are tried in turn until one decodes. Both routes end in the same
 * gdk-pixbuf step, which checks the header, runs a loader, converts the pixels to premultiplied
 * ARGB32 and wraps the surface. Failure gives a null image, with the reason in the optional error
 * string.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/CDeleter.h"
#include "platform/core/FileOpener.h"
#include "platform/graphics/Icns.h"
#include "platform/graphics/PictureHeader.h"

namespace ard::graphics {

namespace {

// Copies a pixbuf into a premultiplied ARGB32 surface.
cairo_surface_t* surfaceFromPixbuf(GdkPixbuf* pb) {
    int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
    int channels = gdk_pixbuf_get_n_channels(pb);
    bool alpha = gdk_pixbuf_get_has_alpha(pb);
    // The copy loop below reads one byte per channel and p[3] when there is alpha, so other
    // layouts are refused here.
    if (w <= 0 || h <= 0 || gdk_pixbuf_get_bits_per_sample(pb) != 8 || channels < (alpha ? 4 : 3)) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface rather than null on failure, and that object is released
        // like any other.
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly, and a mark_dirty afterwards
    // so that it notices the change.
    cairo_surface_flush(s);
    const guchar* src = gdk_pixbuf_read_pixels(pb);
    int srcStride = gdk_pixbuf_get_rowstride(pb);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int dstStride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, since either side may pad them; the size_t cast keeps the
        // product out of int range.
        const guchar* p = src + std::size_t(y) * srcStride;
        auto* q = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * dstStride);
        for (int x = 0; x < w; ++x, p += channels) {
            std::uint32_t a = alpha ? p[3] : 255;
            // Premultiplies with truncation: a red of 200 at alpha 128 becomes 200 * 128 / 255 =
            // 100. No component can exceed its alpha, as ARGB32 requires.
            std::uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            q[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

ImageRef decodeWithPixbuf(std::span<const std::uint8_t> bytes, std::string* error) {
    // Decoders size their buffers from the header before they could refuse it, so the
    // declared sizes are checked first, and only formats whose header is checked are
    // decoded. The loader is chosen by the signature: guessing costs more than decoding
    // the small pictures the panels draw.
    const PictureFormat format = pictureFormat(bytes);
    if (!checkPictureHeader(bytes, format, error)) return nullptr;
    GdkPixbufLoader* typed = gdk_pixbuf_loader_new_with_type(loaderName(format), nullptr);
    if (!typed) {
        if (error) *error = std::string("no decoder for ") + loaderName(format) + " pictures";
        return nullptr;
    }
    CHandle<GdkPixbufLoader, g_object_unref> loader(typed);
    // A loader also announces the size before it allocates the pixels; an oversized
    // picture is shrunk to nothing there and refused afterwards.
    bool tooLarge = false;
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* l, gint w, gint h, gpointer flag) {
                         // Widening before the multiplication keeps a huge announced width and
                         // height from overflowing int.
                         if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPicturePixels) {
                             *static_cast<bool*>(flag) = true;
                             gdk_pixbuf_loader_set_size(l, 1, 1);
                         }
                     }),
                     &tooLarge);
    GError* err = nullptr;
    // err is handed to close() only if the write succeeded, because a GError that is already set
    // must not be filled a second time.
    bool ok = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &err);
    // close() must run even after a failed write, or the loader warns when finalised.
    ok = gdk_pixbuf_loader_close(loader.get(), ok ? &err : nullptr) && ok;
    // Tested before ok, since a picture shrunk to 1 x 1 may well decode without an error.
    if (tooLarge) {
        if (err) g_error_free(err);
        if (error) *error = "picture larger than " + std::to_string(kMaxPicturePixels) + " pixels";
        return nullptr;
    }
    if (!ok) {
        if (error) *error = err ? err->message : "image data not recognised";
        if (err) g_error_free(err);
        return nullptr;
    }
    // The pixbuf belongs to the loader, so its pixels are copied while loader is still in scope.
    GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!pb) {
        if (error) *error = "no image in the data";
        return nullptr;
    }
    cairo_surface_t* s = surfaceFromPixbuf(pb);
    if (!s) {
        if (error) *error = "unsupported pixel layout";
        return nullptr;
    }
    auto img = Image::fromSurface(s);
    // The Image holds its own reference by now; this drops the one from creation.
    cairo_surface_destroy(s);
    return img;
}

}  // namespace

// Takes a reference of its own, which the destructor gives back, so the caller keeps and must
// release its own.
Image::Image(cairo_surface_t* s)
    : surface_(cairo_surface_reference(s)), width_(cairo_image_surface_get_width(s)), height_(cairo_image_surface_get_height(s)) {}

Image::~Image() { cairo_surface_destroy(surface_); }

ImageRef Image::fromSurface(cairo_surface_t* surface) {
    // The type is tested first because the format query is meaningful for image surfaces alone.
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    return ImageRef(new Image(surface));
}

ImageRef decodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "empty data";
        return nullptr;
    }
    if (isIcns(bytes)) {
        std::vector<IcnsElement> elements;
        if (!parseIcns(bytes, elements, error)) return nullptr;
        // Larger data is tried first, and a damaged element merely moves the search on to the
        // next. If none decodes, the general message below replaces the last element's own.
        for (const auto& e : pngElements(elements))
            if (auto img = decodeWithPixbuf(e.data, error)) return img;
        if (error) *error = "no decodable PNG element in the ICNS container";
        return nullptr;
    }
    return decodeWithPixbuf(bytes, error);
}

ImageRef loadImageFile(const std::string& path, std::string* error) {
    file::FileError openError;
    auto bytes = file::readFile(path, file::FileKind::picture, &openError);
    if (!bytes) {
        if (error) *error = openError.message;
        return nullptr;
    }
    // Decoding can succeed after an earlier icon element left a message, so the text is collected
    // here and passed on only when there is no image.
    std::string why;
    auto img = decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), &why);
    if (!img && error) *error = path + ": " + why;
    return img;
}

void drawImageCentred(cairo_t* cr, const Image& image, int width, int height) {
    if (!cr) return;
    // A picture 20 wide in an area 15 wide gives -5 / 2 = -2, so larger pictures start outside the
    // area and overhang on both sides.
    int dx = (width - image.width()) / 2;  // integer division truncates towards zero
    int dy = (height - image.height()) / 2;
    cairo_save(cr);
    cairo_set_source_surface(cr, image.surface(), dx, dy);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace ard::graphics
