/*
 * Turns one packed bitmap into 32-bit pixels, top row first. decode() reads the header, works out
 * where the colour table and the rows lie, checks those places against the size given, and only
 * then allocates and converts. A refusal leaves its reason in m_error, which the next decode()
 * clears. The checks at the start are what let the pixel loop read without testing bounds again.
 */
#include "engines/exportlibs/pdf/EpfDibDecoder.h"

namespace lmxfpdf {

namespace {

constexpr size_t HeaderBytes = 40;
constexpr uint32_t Uncompressed = 0;
constexpr uint32_t BitFields = 3;

uint32_t little32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t little16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t opaque(uint8_t red, uint8_t green, uint8_t blue)
{
    return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

} // namespace

bool EpfDibDecoder::fail(const char* why)
{
    m_error = why;
    return false;
}

bool EpfDibDecoder::decode(const uint8_t* bytes, size_t size, EpfImage& image)
{
    m_error.clear();
    image = EpfImage();
    if (size < HeaderBytes)
        return fail("a picture's bitmap header runs past its record");
    const uint32_t headerSize = little32(bytes);
    const int64_t width = static_cast<int32_t>(little32(bytes + 4));
    const int64_t signedHeight = static_cast<int32_t>(little32(bytes + 8));
    const uint16_t bits = little16(bytes + 14);
    const uint32_t compression = little32(bytes + 16);
    uint64_t colours = little32(bytes + 32);
    if (headerSize < HeaderBytes || headerSize > size)
        return fail("a picture's bitmap header has a wrong size");
    if (compression != Uncompressed && !(compression == BitFields && bits == 32))
        return fail("a picture's bitmap is compressed");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return fail("a picture's bitmap has an unknown pixel size");
    const bool topDown = signedHeight < 0;
    // Held in 64 bits because the lowest 32-bit height, -2147483648, has no positive counterpart
    // in 32 bits.
    const int64_t height = topDown ? -signedHeight : signedHeight;
    if (width <= 0 || height <= 0)
        return fail("a picture's bitmap has no size");
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > m_maxPixels)
        return fail("a picture is larger than a page allows");
    if (bits <= 8 && colours == 0)
        colours = uint64_t(1) << bits;
    if (bits > 8)
        colours = 0;
    // Three colour masks follow the header of a 32-bit bit-field bitmap.
    const uint64_t tableAt = headerSize + (compression == BitFields && headerSize == HeaderBytes ? 12 : 0);
    // Rows are padded to whole four-byte units: 5 pixels of 24 bits make 120 bits, (120 + 31) / 32
    // = 4 units, so 16 bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t pixelsAt = tableAt + colours * 4;
    // The first test must come first, since `size - pixelsAt` would wrap if the pixels began past
    // the end.
    if (pixelsAt > size || rowBytes * static_cast<uint64_t>(height) > size - pixelsAt)
        return fail("a picture's pixels run past its record");
    const uint8_t* table = bytes + tableAt;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.resize(static_cast<size_t>(width * height));
    for (int64_t row = 0; row < height; ++row) {
        // A positive height means that the bottom row is stored first, so output row 0 reads
        // stored row height - 1.
        const uint8_t* in = bytes + pixelsAt + rowBytes * static_cast<uint64_t>(topDown ? row : height - 1 - row);
        uint32_t* out = image.pixels.data() + row * width;
        for (int64_t column = 0; column < width; ++column) {
            uint32_t pixel = 0;
            if (bits >= 24) {
                const uint8_t* p = in + column * (bits / 8);
                pixel = opaque(p[2], p[1], p[0]);
            } else {
                const int64_t bit = column * bits;
                // The leftmost pixel is in a byte's high bits. At 4 bits, column 3 starts at bit
                // 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index.
                const uint32_t index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short colour table leaves the pixel 0, without the alpha that
                // `opaque` sets.
                if (index < colours) {
                    const uint8_t* entry = table + index * 4;
                    pixel = opaque(entry[2], entry[1], entry[0]);
                }
            }
            out[column] = pixel;
        }
    }
    return true;
}

} // namespace lmxfpdf
