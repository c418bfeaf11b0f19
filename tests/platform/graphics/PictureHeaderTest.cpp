// Declared picture sizes are checked before a decoder sees the bytes: small pictures of
// every format decode, and the same pictures with a huge size written into their header
// are refused by the header check ("declares ...") without being decoded.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureHeader.h"

namespace ard::graphics {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A w x h picture in the given gdk-pixbuf format.
Bytes saved(const char* type, int w, int h) {
    // gdk-pixbuf does not clear a new pixel buffer, so the fill makes the content defined. The
    // colour is given as RRGGBBAA, and its last byte has no effect on a picture without alpha.
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    gdk_pixbuf_fill(pb, 0x336699ff);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    // The last null pointer ends the variadic list of save options. EXPECT is used because ASSERT
    // returns without a value and does not compile in a function that returns one.
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pb, &buffer, &size, type, &error, nullptr)) << (error ? error->message : type);
    if (error) g_error_free(error);
    Bytes out(buffer, buffer + size);
    g_free(buffer);
    g_object_unref(pb);
    return out;
}

// Overwrites n bytes in place, most significant first: 8193 with n = 4 becomes 00 00 20 01. The
// at() call throws if the field would lie past the end, so a wrong offset cannot go unnoticed.
void putBE(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.at(at + i) = std::uint8_t(v >> (8 * (n - 1 - i)));
}
// The little-endian counterpart: 8193 with n = 2 becomes 01 20. Bits above the n bytes are
// dropped.
void putLE(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}

// A 1 x 1 GIF: logical screen, a two-colour table, one image descriptor, the trailer.
Bytes tinyGif() {
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
            0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
}

// Width and height are the first two fields of IHDR, after the 8-byte signature and the chunk's
// length and type, hence offsets 16 and 20. The chunk's checksum is left as saved. A width of -1
// is stored as FF FF FF FF.
Bytes withPng(int w, int h) {
    Bytes b = saved("png", 2, 2);
    putBE(b, 16, std::uint32_t(w), 4);
    putBE(b, 20, std::uint32_t(h), 4);
    return b;
}

// The logical screen size follows the 6-byte signature. In tinyGif the image descriptor starts at
// byte 19, so its left, top, width and height are at 20, 22, 24 and 26. Each is a 16-bit field, so
// values must not exceed 65535.
Bytes withGif(int screenW, int screenH, int left, int top, int w, int h) {
    Bytes b = tinyGif();
    putLE(b, 6, screenW, 2);
    putLE(b, 8, screenH, 2);
    putLE(b, 20, left, 2);
    putLE(b, 22, top, 2);
    putLE(b, 24, w, 2);
    putLE(b, 26, h, 2);
    return b;
}

Bytes withJpeg(int w, int h) {
    Bytes b = saved("jpeg", 2, 2);
    // Looks for the baseline frame marker FF C0, starting after the two-byte start-of-image
    // marker. Two marker bytes, two length bytes and one precision byte put the height at i + 5
    // and the width at i + 7, height first. The loop bound keeps the last byte written, i + 8,
    // inside the data.
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            putBE(b, i + 5, std::uint32_t(h), 2);
            putBE(b, i + 7, std::uint32_t(w), 2);
            return b;
        }
    ADD_FAILURE() << "no SOF0 in the saved JPEG";
    return b;
}

// The header size at 14 decides where the picture size goes: a 12-byte core header has 16-bit
// fields at 18 and 20, the others 32-bit fields at 18 and 22. A negative height keeps its two's
// complement bits and marks a top-down picture. With colours at 0 the saved palette count at 46
// stays.
Bytes withBmp(std::uint32_t header, std::int32_t w, std::int32_t h, std::uint32_t colours = 0) {
    Bytes b = saved("bmp", 2, 2);
    if (colours) putLE(b, 46, colours, 4);
    putLE(b, 14, header, 4);
    if (header == 12) {
        putLE(b, 18, std::uint32_t(w), 2);
        putLE(b, 20, std::uint32_t(h), 2);
    } else {
        putLE(b, 18, std::uint32_t(w), 4);
        putLE(b, 22, std::uint32_t(h), 4);
    }
    return b;
}

// The saved TIFF with its first directory's ImageWidth and ImageLength replaced.
Bytes withTiff(std::uint32_t w, std::uint32_t h) {
    Bytes b = saved("tiff", 2, 2);
    EXPECT_EQ(b.at(0), 'I');  // gdk-pixbuf writes the host's order
    auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t(b.at(at + i)) << (8 * i);
        return v;
    };
    // Bytes 4 to 7 hold the offset of the first directory, which starts with a 2-byte entry count
    // followed by 12-byte entries, so entry 1 lies at ifd + 14.
    std::size_t ifd = le(4, 4);
    for (std::uint32_t i = 0, n = le(ifd, 2); i < n; ++i) {
        std::size_t e = ifd + 2 + i * 12;
        std::uint32_t tag = le(e, 2), type = le(e + 2, 2);
        // Tags 256 and 257 are the width and the length, with the value at byte 8 of the entry.
        // Type 3 is a 16-bit value, so just two bytes are replaced there and four otherwise.
        if (tag == 256 || tag == 257) putLE(b, e + 8, tag == 256 ? w : h, type == 3 ? 2 : 4);
    }
    return b;
}

TEST(PictureHeader, SmallPicturesOfEveryFormatDecode) {
    const struct {
        const char* name;
        Bytes bytes;
        PictureFormat format;
        int w, h;
    } cases[] = {
        {"PNG", saved("png", 3, 2), PictureFormat::png, 3, 2},
        {"GIF", tinyGif(), PictureFormat::gif, 1, 1},
        {"JPEG", saved("jpeg", 3, 2), PictureFormat::jpeg, 3, 2},
        {"BMP", saved("bmp", 3, 2), PictureFormat::bmp, 3, 2},
        {"TIFF", saved("tiff", 3, 2), PictureFormat::tiff, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The format is recognised from the bytes, then the header check must accept them, then
        // the decoder must agree on the size. A refusal by either step shows its message.
        EXPECT_EQ(pictureFormat(c.bytes), c.format);
        std::string error;
        EXPECT_TRUE(checkPictureHeader(c.bytes, c.format, &error)) << error;
        auto image = decodeImage(c.bytes, &error);
        ASSERT_NE(image, nullptr) << error;
        EXPECT_EQ(image->width(), c.w);
        EXPECT_EQ(image->height(), c.h);
    }
}

TEST(PictureHeader, HugeOrEmptyDeclaredSizesAreRefusedBeforeDecoding) {
    // The 30-byte GIF87a whose logical screen asked the decoder for 6 GB.
    Bytes gif87 = {'G', 'I', 'F', '8', '7', 'a', 0x91, 0xA0, 0x00, 0x91, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1,
                   0, 0, 2, 2, 0x44, 1, 0, 0x3B, 0};
    // Guards the hand-written bytes. The screen width 91 A0 reads as 0xA091 = 41105 and the height
    // 00 91 as 0x9100 = 37120; at 4 bytes a pixel that is about 6.1 GB.
    ASSERT_EQ(gif87.size(), 30u);
    // The top-down case is reported with its height as 20000, without the sign. The palette case
    // claims 256 colours, 1024 bytes at 4 bytes each, which is more than the saved 2 x 2 file
    // holds.
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"GIF87a logical screen 41105 x 37120", gif87, "GIF logical screen declares 41105 x 37120 pixels"},
        {"GIF image descriptor", withGif(1, 1, 0, 0, 40000, 40000), "GIF image descriptor declares 40000 x 40000"},
        {"GIF image placed far outside", withGif(1, 1, 65000, 65000, 1, 1), "GIF image placement declares"},
        {"GIF empty screen", withGif(0, 1, 0, 0, 1, 1), "GIF logical screen declares an empty picture"},
        {"PNG IHDR", withPng(100000, 100000), "PNG header declares 100000 x 100000"},
        {"PNG invalid width", withPng(-1, 1), "PNG header declares an invalid size"},
        {"PNG empty", withPng(0, 5), "PNG header declares an empty picture"},
        {"JPEG frame header", withJpeg(65535, 65535), "JPEG frame header declares 65535 x 65535"},
        {"JPEG without frame header", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9}, "JPEG without a frame header"},
        {"BMP info header", withBmp(40, 20000, 20000), "BMP header declares 20000 x 20000"},
        {"BMP top-down", withBmp(40, 20000, -20000), "BMP header declares 20000 x 20000"},
        {"BMP core header", withBmp(12, 65535, 65535), "BMP header declares 65535 x 65535"},
        {"BMP header size from garbage", withBmp(0xA5A5A5A5, 2, 2), "damaged BMP header"},
        {"BMP palette count overflowing", withBmp(40, 2, 2, 0xFFD8D8FF), "BMP header declares 4292401407 palette colours"},
        {"BMP palette past the data", withBmp(40, 2, 2, 256), "damaged BMP header"},
        {"TIFF directory", withTiff(60000, 60000), "TIFF directory declares 60000 x 60000"},
        {"unknown format", Bytes{'P', '6', ' ', '9', '9', '9', '9', '9'}, "picture format not recognised"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(checkPictureHeader(c.bytes, pictureFormat(c.bytes), &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        std::string decodeError;
        EXPECT_EQ(decodeImage(c.bytes, &decodeError), nullptr);
        EXPECT_EQ(decodeError, error);  // refused by the header check, not by the decoder
    }
}

TEST(PictureHeader, TheLimitIsInclusive) {
    // 64 x 1024 x 1024 equals 8192 x 8192, so a square of that side is exactly at the limit and
    // one more row exceeds it.
    const long long limit = 64LL * 1024 * 1024;
    EXPECT_TRUE(checkPictureHeader(withPng(8192, 8192), PictureFormat::png, nullptr, limit));
    EXPECT_FALSE(checkPictureHeader(withPng(8192, 8193), PictureFormat::png, nullptr, limit));
    EXPECT_TRUE(checkPictureHeader(withGif(8192, 8192, 0, 0, 8192, 8192), PictureFormat::gif, nullptr, limit));
    // Screen and image are each at the limit, but the image starts at column 1 and so reaches
    // column 8193: the placement counts, not just the two sizes.
    EXPECT_FALSE(checkPictureHeader(withGif(8192, 8192, 1, 0, 8192, 8192), PictureFormat::gif, nullptr, limit));
}

}  // namespace
}  // namespace ard::graphics
