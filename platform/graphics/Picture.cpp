/*
 * Turns picture files or bytes into images, decoding JPEG 2000 here and passing other formats to
 * decodeImage. loadPicture checks the path, reads the file into memory and calls decodePicture,
 * which picks the decoder from the leading bytes, not the file name. The JPEG 2000 path feeds
 * OpenJPEG through stream callbacks that share one read position, then writes the samples into a
 * Cairo surface. Failure is a null image, with the reason in the caller's string if one is given.
 */
#include "platform/graphics/Picture.h"

#include <cairo.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstring>

#include "platform/core/CDeleter.h"
#include "platform/core/FileOpener.h"

namespace ard::graphics {

namespace {

constexpr std::uint8_t kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kJ2kSignature[] = {0xFF, 0x4F, 0xFF, 0x51};
// Pictures larger than this are refused before their pixels are allocated.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

OPJ_SIZE_T readStream(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    const std::size_t left = s->bytes.size() - s->at;
    // OpenJPEG takes -1 as the end of the stream. A short read before that is normal: with 10
    // bytes left and 64 asked for, 10 are copied.
    if (left == 0) return OPJ_SIZE_T(-1);
    const std::size_t n = std::min<std::size_t>(count, left);
    std::memcpy(buffer, s->bytes.data() + s->at, n);
    s->at += n;
    return n;
}
OPJ_OFF_T skipStream(OPJ_OFF_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    if (count < 0) return -1;
    const std::size_t n = std::min<std::size_t>(std::size_t(count), s->bytes.size() - s->at);
    s->at += n;
    return OPJ_OFF_T(n);
}
OPJ_BOOL seekStream(OPJ_OFF_T to, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    // Seeking to exactly the size is allowed, and the next read reports the end. Keeping the
    // position within the size stops the subtractions in the other callbacks from wrapping.
    if (to < 0 || std::size_t(to) > s->bytes.size()) return OPJ_FALSE;
    s->at = std::size_t(to);
    return OPJ_TRUE;
}

// 8-bit value of a component sample, whatever its precision and sign.
std::uint8_t sample8(const opj_image_comp_t& c, std::size_t i) {
    long long v = c.data[i];
    // Signed samples are moved up to start at zero before scaling: a signed 12-bit 2047 becomes
    // 4095, and 4095 >> 4 is 255. Precision 0 would make this shift negative, so the caller has to
    // refuse it first.
    if (c.sgnd) v += 1LL << (c.prec - 1);
    if (c.prec > 8) v >>= (c.prec - 8);
    else if (c.prec < 8) v <<= (8 - c.prec);
    return std::uint8_t(std::clamp(v, 0LL, 255LL));
}

ImageRef decodeJpeg2000(std::span<const std::uint8_t> bytes, std::string* error) {
    const bool jp2 = bytes.size() >= sizeof kJp2Signature && std::equal(std::begin(kJp2Signature), std::end(kJp2Signature), bytes.begin());
    CHandle<opj_codec_t, opj_destroy_codec> codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    opj_set_info_handler(codec.get(), [](const char*, void*) {}, nullptr);
    opj_set_warning_handler(codec.get(), [](const char*, void*) {}, nullptr);
    opj_set_error_handler(codec.get(), [](const char*, void*) {}, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params)) {
        if (error) *error = "JPEG 2000 decoder not available";
        return nullptr;
    }
    MemoryStream memory{bytes};
    CHandle<opj_stream_t, opj_stream_destroy> stream(opj_stream_default_create(OPJ_TRUE));
    // The stream keeps a pointer to memory, which is declared first so that it is destroyed last.
    // The null free function leaves it alone.
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    opj_stream_set_user_data_length(stream.get(), bytes.size());
    opj_stream_set_read_function(stream.get(), readStream);
    opj_stream_set_skip_function(stream.get(), skipStream);
    opj_stream_set_seek_function(stream.get(), seekStream);
    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw)) {
        if (raw) opj_image_destroy(raw);
        if (error) *error = "damaged JPEG 2000 header";
        return nullptr;
    }
    CHandle<opj_image_t, opj_image_destroy> image(raw);
    const long long w = (long long)image->x1 - image->x0, h = (long long)image->y1 - image->y0;
    // Tested before opj_decode allocates the samples. The subtraction is done in 64 bits, so
    // reversed extents come out negative: x0 = 20 and x1 = 10 give -10, which is refused.
    if (w <= 0 || h <= 0 || w * h > kMaxPixels || image->numcomps == 0) {
        if (error) *error = "JPEG 2000 picture of no size or too large";
        return nullptr;
    }
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get())) {
        if (error) *error = "JPEG 2000 data cannot be decoded";
        return nullptr;
    }
    // Every component used must cover the whole picture at full resolution.
    const unsigned used = image->numcomps >= 3 ? std::min(image->numcomps, 4u) : std::min(image->numcomps, 2u);
    // Two components are grey and alpha, four are colour and alpha; further ones are ignored. The
    // pixel loop reads each component at the same index, so a 320 x 240 chroma plane in a 640 x
    // 480 picture is refused here.
    for (unsigned c = 0; c < used; ++c) {
        const auto& comp = image->comps[c];
        if (!comp.data || comp.w != unsigned(w) || comp.h != unsigned(h) || comp.prec == 0 || comp.prec > 31) {
            if (error) *error = "JPEG 2000 components of unsupported layout";
            return nullptr;
        }
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        if (error) *error = "out of memory";
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool colour = used >= 3;
    const bool hasAlpha = used == 4 || used == 2;
    for (long long y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + y * stride);
        for (long long x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y * w + x);
            std::uint32_t r = sample8(image->comps[0], i);
            std::uint32_t g = colour ? sample8(image->comps[1], i) : r;
            std::uint32_t b = colour ? sample8(image->comps[2], i) : r;
            std::uint32_t a = hasAlpha ? sample8(image->comps[used - 1], i) : 255;
            // Cairo's ARGB32 wants colour premultiplied by alpha: red 200 at alpha 128 is stored
            // as 200 * 128 / 255 = 100.
            row[x] = (a << 24) | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(s);
    auto result = Image::fromSurface(s);
    cairo_surface_destroy(s);
    return result;
}

}  // namespace

const std::vector<std::string>& pictureFileTypes() {
    static const std::vector<std::string> types{"jpg", "jpeg", "jp2", "j2k", "jpx", "jpf", "tif", "tiff",
                                                "gif", "png", "bmp", "icns"};
    return types;
}

bool isJpeg2000(std::span<const std::uint8_t> bytes) {
    auto starts = [&](std::span<const std::uint8_t> sig) {
        return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
    };
    return starts(kJp2Signature) || starts(kJ2kSignature);
}

ImageRef decodePicture(std::span<const std::uint8_t> bytes, std::string* error) {
    if (isJpeg2000(bytes)) return decodeJpeg2000(bytes, error);
    return decodeImage(bytes, error);
}

ImageRef loadPicture(std::string_view path, std::string* error) {
    auto fail = [&](const char* why) -> ImageRef {
        if (error) *error = std::string(path) + ": " + why;
        return nullptr;
    };
    // The empty test has to come before front(). A zero byte inside the path is refused because a
    // C string would end there and name a different file.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
        return fail("not an absolute path");
    file::FileError failure;
    auto contents = file::readFile(std::string(path), file::FileKind::picture, &failure);
    if (!contents) return fail(failure.reason.c_str());
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(contents->data()), contents->size());
    // Kept apart from error so that fail can put the path in front of the reason.
    std::string why;
    auto image = decodePicture(bytes, &why);
    if (!image) return fail(why.c_str());
    return image;
}

}  // namespace ard::graphics
