/*
 * Builds PNG, ICNS and BMP bytes in memory and feeds them to the image decoder, so the tests need
 * no picture files. makePng supplies solid-colour pictures, makeIcns wraps such PNGs in a
 * container, and makeBmpHeader writes headers with chosen fields. The tests then check the decoded
 * size and single pixels through pixel(), or the error text for damaged input. The last test draws
 * a decoded picture into surfaces of several sizes and finds its top-left corner by probing the
 * pixels around it.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Icns.h"
#include "platform/graphics/Image.h"

namespace ard::graphics {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG of w x h filled with one opaque colour.
Bytes makePng(int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    Bytes out;
    // The lambda captures nothing, so it converts to the plain function pointer cairo wants, and
    // the vector reaches it through the closure argument. cairo may deliver the PNG in several
    // pieces, hence the append.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int len) {
            auto* o = static_cast<Bytes*>(closure);
            o->insert(o->end(), data, data + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// Most significant byte first, as ICNS lengths are stored: 48 becomes 00 00 00 30 in hexadecimal.
void putBE32(Bytes& b, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
}

// Both length fields include their own 8-byte header. One element with 40 bytes of data is written
// with length 48, and the container around it with 56. The type is copied as it stands, so it must
// have exactly four characters.
Bytes makeIcns(const std::vector<std::pair<std::string, Bytes>>& elements) {
    Bytes body;
    for (const auto& [type, data] : elements) {
        body.insert(body.end(), type.begin(), type.end());
        putBE32(body, std::uint32_t(data.size() + 8));
        body.insert(body.end(), data.begin(), data.end());
    }
    Bytes out{'i', 'c', 'n', 's'};
    putBE32(out, std::uint32_t(body.size() + 8));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Returns the pixel as 0xAARRGGBB. The stride counts bytes, so the row is found on the byte
// pointer before the cast to 32-bit pixels. Nothing checks x and y, which must lie inside the
// picture.
std::uint32_t pixel(const Image& img, int x, int y) {
    cairo_surface_flush(img.surface());
    auto* row = cairo_image_surface_get_data(img.surface()) + y * cairo_image_surface_get_stride(img.surface());
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(ImageTest, DecodesPngWithItsSizeAndPixels) {
    auto img = decodeImage(makePng(5, 3, 1, 0, 0));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width(), 5);
    EXPECT_EQ(img->height(), 3);
    EXPECT_EQ(pixel(*img, 4, 2), 0xFFFF0000u);
}

TEST(ImageTest, IcnsGivesItsLargestPngElement) {
    // The middle element is no PNG: it counts among the three parsed elements but not among the
    // two PNG ones. The different colours show which PNG was decoded.
    Bytes icns = makeIcns({{"ic07", makePng(8, 8, 0, 0, 1)}, {"il32", Bytes(40, 0)}, {"ic08", makePng(16, 16, 0, 1, 0)}});
    std::vector<IcnsElement> elements;
    ASSERT_TRUE(parseIcns(icns, elements));
    EXPECT_EQ(elements.size(), 3u);
    EXPECT_EQ(pngElements(elements).size(), 2u);
    auto img = decodeImage(icns);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width(), 16);
    EXPECT_EQ(pixel(*img, 0, 0), 0xFF00FF00u);
}

TEST(ImageTest, MalformedContainersAreRefused) {
    // In these bytes the container's total length is at 4 to 7, the first element's type at 8 to
    // 11 and its length at 12 to 15. The edits below change one byte of a length, so the
    // single-byte values hold as long as the upper bytes are zero.
    Bytes good = makeIcns({{"ic07", makePng(2, 2, 0, 0, 1)}});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    Bytes longTotal = good;
    longTotal[7] += 1;  // total length one past the data
    Bytes shortElement = good;
    shortElement[15] = 4;  // element length below its header
    Bytes hugeElement = good;
    hugeElement[12] = 0x7F;  // element length far past the container
    Bytes truncated(good.begin(), good.begin() + 12);
    // The total is made to agree with the 12 bytes left, so the container length passes and the
    // element header, cut after its type, is what fails.
    truncated[7] = 12;
    const Case cases[] = {
        {"total too long", longTotal, "container length exceeds the data"},
        {"element too short", shortElement, "element length below its header"},
        {"element too long", hugeElement, "element length exceeds the container"},
        {"truncated header", truncated, "truncated element header"},
    };
    for (const auto& c : cases) {
        std::vector<IcnsElement> elements;
        std::string error;
        EXPECT_FALSE(parseIcns(c.bytes, elements, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(decodeImage(c.bytes), nullptr) << c.name;
    }
    EXPECT_EQ(decodeImage(makeIcns({{"il32", Bytes(40, 0)}})), nullptr);  // no PNG element
    EXPECT_EQ(decodeImage(Bytes{1, 2, 3, 4}), nullptr);
    EXPECT_EQ(decodeImage(Bytes{}), nullptr);
}

// A BMP whose headers declare w x h pixels of 24 bits, followed by a little pixel data.
Bytes makeBmpHeader(std::uint32_t headerSize, std::uint32_t pixelOffset, std::int32_t w, std::int32_t h) {
    // Appends the low n bytes of v, least significant first: 24 with n = 2 gives 18 00 in
    // hexadecimal.
    auto le = [](Bytes& b, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    Bytes b{'B', 'M'};
    le(b, 14 + 40 + 64, 4);
    le(b, 0, 4);
    le(b, pixelOffset, 4);
    le(b, headerSize, 4);
    le(b, std::uint32_t(w), 4);
    le(b, std::uint32_t(h), 4);
    le(b, 1, 2);
    le(b, 24, 2);
    // Zeroes the rest of the info header and the 64 bytes of pixel data, which brings the size to
    // the 118 declared above.
    b.resize(14 + 40 + 64, 0);
    return b;
}

TEST(ImageTest, DamagedOrHugePicturesAreRefusedBeforeTheirPixelsAreAllocated) {
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"header size from garbage", makeBmpHeader(0xA5A5A5A5, 54, 2, 2), "damaged BMP header"},
        {"pixels past the data", makeBmpHeader(40, 0x7FFFFFFF, 2, 2), "damaged BMP header"},
        {"400 million pixels", makeBmpHeader(40, 54, 20000, 20000), "picture larger than"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(decodeImage(c.bytes, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    // The same builder with sensible fields decodes, so the refusals above come from the altered
    // field. Rows of 2 pixels at 24 bits are padded from 6 to 8 bytes, so 16 of the 64 data bytes
    // are enough.
    auto small = decodeImage(makeBmpHeader(40, 54, 2, 2), &error);
    ASSERT_NE(small, nullptr) << error;
    EXPECT_EQ(small->width(), 2);
}

TEST(ImageTest, CentringTruncatesHalfOffsetsTowardsZero) {
    auto img = decodeImage(makePng(4, 4, 1, 1, 1));
    ASSERT_NE(img, nullptr);
    struct Case {
        int w, h;
        int expectLeft, expectTop;  // top-left pixel of the drawn image
    };
    // For the 4 x 4 picture, (9 - 4) / 2 = 2.5 becomes 2, and (7 - 4) / 2 = 1.5 becomes 1. The 2 x
    // 2 target is smaller than the picture, so the offset is -1 and the edges are cut off.
    const Case cases[] = {{9, 9, 2, 2}, {10, 7, 3, 1}, {2, 2, -1, -1}};
    for (const auto& c : cases) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
        cairo_t* cr = cairo_create(s);
        drawImageCentred(cr, *img, c.w, c.h);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        auto at = [&](int x, int y) {
            // Points outside the surface count as blank, so the probes beside a negative offset
            // stay valid. The 0u keeps both returns of one type, which the lambda's deduced return
            // type needs.
            if (x < 0 || y < 0 || x >= c.w || y >= c.h) return 0u;
            auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
            return reinterpret_cast<const std::uint32_t*>(row)[x];
        };
        // With a negative offset the first visible pixel is at 0.
        int left = std::max(c.expectLeft, 0), top = std::max(c.expectTop, 0);
        EXPECT_EQ(at(left, top), 0xFFFFFFFFu) << c.w << "x" << c.h;
        EXPECT_EQ(at(c.expectLeft - 1, top), 0u) << c.w << "x" << c.h;
        EXPECT_EQ(at(left, c.expectTop - 1), 0u) << c.w << "x" << c.h;
        cairo_surface_destroy(s);
    }
}

}  // namespace
}  // namespace ard::graphics
