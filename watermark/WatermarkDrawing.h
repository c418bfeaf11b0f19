// Drawing a watermark onto a page, and the in-memory PDF document every preview renders
// into and reads back.
//
// The renderer of the printed job re-creates a text watermark from what DrawWatermark
// records: the glyph identifiers of the laid-out line and its pen origin, next to the
// font program the panel stores. Those values are saved only into the store the caller
// names (the panel: the watermark store; previews of unsaved edits: none).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/graphics/Pdf.h"
#include "platform/graphics/TextLine.h"
#include "watermark/WatermarkData.h"

typedef struct _cairo cairo_t;

namespace ard {

// The block both cursors of a buffer share; freed when the last cursor lets go of it.
struct MemoryStorage {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t size = 0;     // bytes allocated
    std::uint32_t written = 0;  // bytes of the current document
};

// The buffer: the write cursor and, with the same layout, the read cursor next to it.
// offset counts bytes written (or read) so far.
struct MemoryConsumer {
    std::uint32_t offset = 0;
    std::shared_ptr<MemoryStorage> storage;
};

// The buffer never grows beyond this; a document that needs more fails.
inline constexpr std::uint32_t kMemoryConsumerMaxSize = 256u * 1024 * 1024;

// Allocates initialSize bytes (callers use 32768) with the offset at 0. Returns 0, or -108
// when the block cannot be allocated, or -50 without a consumer or for size 0.
int CreateMemoryConsumer(std::uint32_t initialSize, MemoryConsumer* consumer);
// A read cursor on the consumer's storage, at offset 0.
MemoryConsumer MemoryProviderFor(const MemoryConsumer& consumer);
// Starts a new document: both offsets back to 0, nothing written.
void MemoryConsumerRestart(MemoryConsumer* consumer, MemoryConsumer* reader);

// Appends count bytes. The storage doubles (checked) while the free room, one byte
// always kept free, is smaller than count. Returns count, or 0 when it cannot grow.
std::size_t MemoryConsumerPutBytes(void* consumer, const void* bytes, std::size_t count);
void MemoryConsumerReleaseInfo(void* consumer);

// Copies up to count of the written bytes after the read cursor and advances it; 0 when
// the storage is not valid.
std::size_t MemoryProviderGetBytes(void* reader, void* buffer, std::size_t count);
// Advances the read cursor by count, but not past the written bytes; returns the advance.
std::int64_t MemoryProviderSkipBytes(void* reader, std::int64_t count);
void MemoryProviderRewind(void* reader);
void MemoryProviderReleaseInfo(void* reader);

inline constexpr graphics::DataConsumerCallbacks kMemoryConsumerCallbacks{MemoryConsumerPutBytes,
                                                                          MemoryConsumerReleaseInfo};
inline constexpr graphics::DataProviderCallbacks kMemoryProviderCallbacks{
    MemoryProviderGetBytes, MemoryProviderSkipBytes, MemoryProviderRewind, MemoryProviderReleaseInfo};

// Draws record onto the page pageRect of context (page space: origin lower left, y up,
// points), at the context's global alpha. A text watermark also fills the record's glyphs
// and pen origin and, when storeFile is not empty, saves the record there under its name.
// Pictures are centred at scale percent of their pixel size (angle and offsets do not
// apply). Nothing is drawn for an empty record, a size or scale not above 0, or a picture
// that cannot be opened or decoded. With picturePixelsPerPoint above 0 only the part of a
// picture that lands on the page is drawn, at no more than that many pixels per point
// (previews: a photo's full resolution would cost many times the page's own drawing).
void DrawWatermark(cairo_t* context, const graphics::RectF& pageRect, WatermarkData& record,
                   std::string_view storeFile = {}, double picturePixelsPerPoint = 0);

// The pen origin of step 4 in 16.16 fixed point, from the page centre, the offsets and
// the ink bounds: the sums in 64 bits, saturated to 32, non-finite inputs taken as 0.
struct FixedPoint {
    std::int32_t x = 0, y = 0;
};
FixedPoint WatermarkPenOrigin(const graphics::RectF& pageRect, float xOffset, float yOffset,
                              const graphics::InkBounds& ink);

}  // namespace ard
