#pragma once
// An OLE item's cached picture: the presentation stream "\2OlePres000" in
// the item's storage, which is all this platform can draw of an object
// without its server. Its layout (little-endian 32-bit fields):
//   clipboard format: 0xFFFFFFFF then the format (8 DIB, 3 metafile
//     picture, 14 enhanced metafile), or 0 for none;
//   target device size (4 when there is no target device) and the rest of
//     the target device;
//   aspect, index (0xFFFFFFFF), advise flags, reserved;
//   width and height of the picture in HIMETRIC;
//   byte count and that many bytes of the picture: a packed DIB, the bits
//     of a Windows metafile or those of an enhanced metafile.
// The reader trusts no count: each one is checked against what the stream
// holds and against the picture limit before anything is allocated.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

struct IStorage;

namespace OlePresentation {

constexpr const char16_t* StreamName = u"\x02OlePres000";
constexpr uint32_t FormatDIB = 8;
constexpr uint32_t FormatMetafilePicture = 3;
constexpr uint32_t FormatEnhancedMetafile = 14;
// The largest stream read whole: the picture limit of bitmaps.
constexpr uint32_t MaxStreamBytes = 256u * 1024 * 1024;

struct Picture {
    uint32_t format = 0;
    uint32_t aspect = 1;
    // HIMETRIC.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

// The stream's bytes laid out as above.
std::vector<uint8_t> encode(const Picture& picture);
// Reads a presentation from `bytes`. 14596 "Not supported." for a
// clipboard format named by text or one of no picture, 14849 for a
// layout that runs past the bytes or a count past the limit.
[[nodiscard]] uint32_t decode(const uint8_t* bytes, size_t count, Picture& picture);

// Writes the stream `name` into `storage` (replacing it) and commits
// nothing. An item caches one presentation per aspect, each in a numbered
// stream of the same layout; the first holds the content picture.
[[nodiscard]] uint32_t write(IStorage* storage, const Picture& picture, const char16_t* name = StreamName);
// Reads the stream `name` of `storage`; a missing stream is 14596.
[[nodiscard]] uint32_t read(IStorage* storage, Picture& picture, const char16_t* name = StreamName);

// Draws the picture stretched into `rect` (device units) of `dc`; false
// when its bytes are no picture of its format.
bool draw(HDC dc, const RECT& rect, const Picture& picture);

} // namespace OlePresentation
