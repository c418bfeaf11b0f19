#include "platform/graphics/PictureHeader.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "platform/core/ByteReader.h"

namespace ard::graphics {

namespace {

struct Check {
    long long maxPixels;
    std::string* error;

    bool fail(const std::string& why) const {
        if (error) *error = why;
        return false;
    }
    // One declared size: both sides non-zero and the area within the limit.
    bool size(long long w, long long h, const char* what) const {
        if (w <= 0 || h <= 0) return fail(std::string(what) + " declares an empty picture");
        if (w > maxPixels / h)
            return fail(std::string(what) + " declares " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels: picture larger than " + std::to_string(maxPixels) + " pixels");
        return true;
    }
};

bool checkPng(ByteReader r, const Check& c) {
    // The signature, then IHDR first: length 13, width and height as big-endian 32 bits.
    if (r.u32(8) != 13 || r.u32(12) != 0x49484452u || !r.ok()) return c.fail("PNG without an IHDR chunk first");
    std::uint32_t w = r.u32(16), h = r.u32(20);
    if (!r.ok()) return c.fail("truncated PNG header");
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return c.fail("PNG header declares an invalid size");
    return c.size(w, h, "PNG header");
}

// GIF: the logical screen, then blocks up to the trailer; every image descriptor is
// checked (its area and where it reaches), and the frames together must fit the limit.
bool checkGif(ByteReader r, const Check& c) {
    if (!r.contains(0, 13)) return c.fail("truncated GIF header");
    if (!c.size(r.le16(6), r.le16(8), "GIF logical screen")) return false;
    auto tableSize = [](std::uint32_t flags) { return flags & 0x80 ? 3u * (1u << ((flags & 7) + 1)) : 0u; };
    std::size_t at = 13 + tableSize(r.u8(10));
    auto skipSubBlocks = [&] {
        while (r.contains(at, 1)) {
            std::uint32_t len = r.u8(at++);
            if (len == 0) return true;
            at += len;
        }
        return false;
    };
    long long frames = 0;
    while (r.contains(at, 1)) {
        std::uint32_t block = r.u8(at++);
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks()) break;
        } else if (block == 0x2C) {  // image descriptor
            if (!r.contains(at, 9)) break;
            long long left = r.le16(at), top = r.le16(at + 2), w = r.le16(at + 4), h = r.le16(at + 6);
            std::uint32_t flags = r.u8(at + 8);
            if (!c.size(w, h, "GIF image descriptor") || !c.size(left + w, top + h, "GIF image placement"))
                return false;
            frames += w * h;
            if (frames > c.maxPixels) return c.fail("GIF frames together larger than " + std::to_string(c.maxPixels) + " pixels");
            at += 9 + tableSize(flags) + 1;  // the local table and the LZW code size
            if (!skipSubBlocks()) break;
        } else {
            break;  // damaged: the decoder stops here as well
        }
    }
    return true;
}

bool isStartOfFrame(std::uint32_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: the segments before the first scan; the frame header (SOFn) gives the size.
bool checkJpeg(ByteReader r, const Check& c) {
    std::size_t at = 2;
    while (r.contains(at, 2)) {
        if (r.u8(at) != 0xFF) return c.fail("damaged JPEG segment");
        std::uint32_t marker = r.u8(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) break;  // end of image, start of scan
        std::uint32_t len = r.u16(at);
        if (!r.ok() || len < 2) return c.fail("damaged JPEG segment");
        if (isStartOfFrame(marker)) {
            std::uint32_t h = r.u16(at + 3), w = r.u16(at + 5);
            if (!r.ok()) return c.fail("truncated JPEG frame header");
            return c.size(w, h, "JPEG frame header");
        }
        at += len;
    }
    return c.fail("JPEG without a frame header before its first scan");
}

// BMP: only the header sizes the format defines, pixels starting inside the data, and the
// info header's width and height (a negative height is a top-down picture).
bool checkBmp(ByteReader r, const Check& c) {
    if (!r.contains(0, 26)) return c.fail("damaged BMP header");
    const std::uint32_t pixels = r.le32(10), header = r.le32(14);
    const bool knownHeader = header == 12 || header == 16 || header == 40 || header == 52 || header == 56 ||
                             header == 64 || header == 108 || header == 124;
    if (!knownHeader || !r.contains(14, header) || pixels > r.size()) return c.fail("damaged BMP header");
    // The decoder sizes the palette from the colours-used count before reading it: at most
    // 256 entries of 4 bytes, all inside the data.
    if (header >= 40) {
        const std::uint32_t colours = r.le32(46);
        if (colours > 256) return c.fail("BMP header declares " + std::to_string(colours) + " palette colours");
        if (14 + std::size_t(header) + 4 * std::size_t(colours) > r.size()) return c.fail("damaged BMP header");
    }
    long long w, h;
    if (header == 12) {
        w = r.le16(18);
        h = r.le16(20);
    } else {
        w = std::int32_t(r.le32(18));
        h = std::int32_t(r.le32(22));
        h = h < 0 ? -h : h;
    }
    return c.size(w, h, "BMP header");
}

// TIFF: the first image file directory (the picture the decoder reads) must give its
// width and height.
bool checkTiff(ByteReader r, const Check& c) {
    const bool big = r.u8(0) == 'M';
    auto u16 = [&](std::size_t at) { return big ? r.u16(at) : r.le16(at); };
    auto u32 = [&](std::size_t at) { return big ? r.u32(at) : r.le32(at); };
    std::size_t ifd = u32(4);
    std::uint32_t count = u16(ifd);
    if (!r.ok() || !r.contains(ifd + 2, std::size_t(count) * 12)) return c.fail("damaged TIFF directory");
    std::optional<long long> w, h;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t e = ifd + 2 + std::size_t(i) * 12;
        std::uint32_t tag = u16(e), type = u16(e + 2);
        if (tag != 256 && tag != 257) continue;
        long long v = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : -1;
        if (v < 0) return c.fail("damaged TIFF directory");
        (tag == 256 ? w : h) = v;
    }
    if (!w || !h) return c.fail("TIFF directory without a width and height");
    return c.size(*w, *h, "TIFF directory");
}

}  // namespace

PictureFormat pictureFormat(std::span<const std::uint8_t> b) {
    auto starts = [&](std::initializer_list<std::uint8_t> sig) {
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureFormat::png;
    if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'})) return PictureFormat::gif;
    if (starts({0xFF, 0xD8, 0xFF})) return PictureFormat::jpeg;
    if (starts({'B', 'M'})) return PictureFormat::bmp;
    if (starts({'I', 'I', 0x2A, 0x00}) || starts({'M', 'M', 0x00, 0x2A})) return PictureFormat::tiff;
    return PictureFormat::unknown;
}

const char* loaderName(PictureFormat format) {
    switch (format) {
    case PictureFormat::png: return "png";
    case PictureFormat::gif: return "gif";
    case PictureFormat::jpeg: return "jpeg";
    case PictureFormat::bmp: return "bmp";
    case PictureFormat::tiff: return "tiff";
    case PictureFormat::unknown: break;
    }
    return nullptr;
}

bool checkPictureHeader(std::span<const std::uint8_t> bytes, PictureFormat format, std::string* error,
                        long long maxPixels) {
    const Check c{maxPixels, error};
    ByteReader r(bytes);
    switch (format) {
    case PictureFormat::png: return checkPng(r, c);
    case PictureFormat::gif: return checkGif(r, c);
    case PictureFormat::jpeg: return checkJpeg(r, c);
    case PictureFormat::bmp: return checkBmp(r, c);
    case PictureFormat::tiff: return checkTiff(r, c);
    case PictureFormat::unknown: break;
    }
    return c.fail("picture format not recognised");
}

}  // namespace ard::graphics
