/*
 * Checks the paths by which device-independent bitmaps reach drawing surfaces and come back:
 * sections drawn in place, stretched and banded transfers, run-length data, reading back, and the
 * decoder of packed bitmaps. The tests build a plain header with one helper and then change the
 * fields they are about. Throughout, rows are padded to four bytes and stored bottom row first
 * unless the height is negative, and colours lie in memory as blue, green, red. Section tests make
 * their own contexts, while transfer tests draw on the canvas of a shared fixture.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DibCodec.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// A BITMAPINFO with room for a full colour table.
struct DibInfo {
    // The order of the two members is what makes info() work: a BITMAPINFO has its colour table
    // directly behind the header, so nothing may come between them.
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// A negative height describes a top-down image. The colour table and biClrUsed stay zero, and zero
// there means the full table of the depth, so tests with a shorter table have to set it.
DibInfo dibInfo(LONG width, LONG height, WORD bitCount)
{
    DibInfo dib;
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = bitCount;
    dib.header.biCompression = BI_RGB;
    return dib;
}

// An RGBQUAD lists blue first, so red is the third value.
constexpr RGBQUAD kRed{0, 0, 255, 0};
constexpr RGBQUAD kBlackQuad{0, 0, 0, 0};
constexpr RGBQUAD kWhiteQuad{255, 255, 255, 0};

// One depth and row order. Only 16 bits and more look at byteOffset, and only depths with a colour
// table look at redIndex.
struct SectionCase {
    WORD bitCount;
    bool topDown;
    uint32_t redIndex;   // the table entry red takes (depths up to 8)
    size_t byteOffset;   // where the pixel (1, 0) starts in its row
};

TEST(DibSectionTest, DrawingReachesTheSectionMemoryInTheDibLayout)
{
    // The pixel at x 1 starts after one whole pixel, so the offset equals the bytes per pixel: 2,
    // 3 or 4.
    const SectionCase cases[] = {
        {1, false, 1, 0}, {1, true, 1, 0},    {4, false, 5, 0},   {4, true, 5, 0}, {8, false, 200, 1},
        {8, true, 200, 1}, {24, false, 0, 3}, {24, true, 0, 3},   {32, false, 0, 4}, {32, true, 0, 4},
        {16, false, 0, 2},
    };
    for (const SectionCase& c : cases) {
        // Five pixels do not fill a row evenly, so the padding counts: at 24 bits 15 bytes become
        // 16, and at 4 bits 3 bytes become 4.
        DibInfo dib = dibInfo(5, c.topDown ? -3 : 3, c.bitCount);
        if (c.bitCount <= 8) {
            // White everywhere else leaves a single entry that matches red, so the index stored by
            // the drawing is predictable. Entry 0 is black, so rows of zero bytes read as black.
            for (RGBQUAD& quad : dib.colors)
                quad = kWhiteQuad;
            dib.colors[0] = kBlackQuad;
            dib.colors[c.redIndex] = kRed;
        }
        HDC dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        HBITMAP section = CreateDIBSection(dc, dib.info(), DIB_RGB_COLORS, &memory, nullptr, 0);
        ASSERT_NE(section, nullptr) << c.bitCount;
        HGDIOBJ old = SelectObject(dc, section);
        // Row 0 of the image is the first row in memory only for top-down DIBs.
        SetPixel(dc, 1, 0, RGB(255, 0, 0));
        uint32_t rowBytes = DibRowBytes(5, c.bitCount);
        const auto* bytes = static_cast<const uint8_t*>(memory);
        // Image row 0 is the first row in memory when top-down and the last of the three when
        // bottom-up, two rows further on.
        const uint8_t* row = bytes + (c.topDown ? 0 : 2 * rowBytes);
        switch (c.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit, so x 1 is 0x80 >> 1 = 0x40.
            EXPECT_EQ(row[0], 0x40) << "top-down " << c.topDown;
            break;
        case 4:
            // The high half of the byte is pixel 0, still index 0, and the low half is pixel 1
            // with index 5.
            EXPECT_EQ(row[0], 0x05) << "top-down " << c.topDown;
            break;
        case 8:
            EXPECT_EQ(row[1], 200) << "top-down " << c.topDown;
            break;
        case 16: {
            // The low byte comes first. Without masks 16 bits mean five bits per colour, and red
            // fills bits 10 to 14, which is 0x7C00.
            uint16_t value = static_cast<uint16_t>(row[c.byteOffset] | (row[c.byteOffset + 1] << 8));
            EXPECT_EQ(value, 0x7C00);
            break;
        }
        default:
            EXPECT_EQ(row[c.byteOffset], 0) << c.bitCount;     // blue
            EXPECT_EQ(row[c.byteOffset + 1], 0) << c.bitCount; // green
            EXPECT_EQ(row[c.byteOffset + 2], 255) << c.bitCount;
            break;
        }
        // The other rows are untouched (black, index 0).
        const uint8_t* other = bytes + rowBytes;
        // The middle of three rows is memory row 1 in both row orders, so one address serves both
        // and stands for y 1 in the image.
        EXPECT_EQ(std::count(other, other + rowBytes, 0), static_cast<long>(rowBytes)) << c.bitCount;
        // What the program writes into the memory is what the context reads.
        std::memcpy(const_cast<uint8_t*>(other), row, rowBytes);
        // The copied row brings its red pixel along at x 1, so the context must now see it one row
        // lower, without any drawing call.
        EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0)) << c.bitCount;
        DIBSECTION described{};
        // Asking with the size of a DIBSECTION gives the header and the memory pointer too, not
        // just the BITMAP part.
        ASSERT_EQ(GetObjectW(section, sizeof described, &described), static_cast<int32_t>(sizeof described));
        EXPECT_EQ(described.dsBm.bmBits, memory);
        EXPECT_EQ(described.dsBmih.biBitCount, c.bitCount);
        EXPECT_EQ(described.dsBm.bmWidthBytes, static_cast<LONG>(rowBytes));
        if (c.bitCount <= 8) {
            RGBQUAD table[256]{};
            // The call returns the number of entries the depth has: 2, 16 or 256.
            EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 1u << c.bitCount);
            EXPECT_EQ(table[c.redIndex].rgbRed, 255);
        }
        // A bitmap has to be out of the context before it is deleted.
        SelectObject(dc, old);
        DeleteObject(section);
        DeleteDC(dc);
    }
}

// Every case starts from a valid 2 x 2 header of 24 bits and spoils only what its name says, so a
// refusal can be put down to that change.
TEST(DibSectionTest, BadHeadersAreRefused)
{
    struct Case {
        const char* name;
        void (*spoil)(BITMAPINFOHEADER&);
    } cases[] = {
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"seven bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 77; }},
        {"bitfields at 24 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"image too large", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; h.biHeight = 0x7FFFFFFF; }},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    // More than the 16 bytes a sound header would need here (two rows of 6 bytes, each padded to
    // 8).
    std::vector<uint8_t> bits(64, 0);
    for (const Case& c : cases) {
        DibInfo dib = dibInfo(2, 2, 24);
        c.spoil(dib.header);
        // Starts non-null, so the check below shows that the failed call itself cleared the
        // pointer.
        void* memory = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(dc, dib.info(), DIB_RGB_COLORS, &memory, nullptr, 0), nullptr) << c.name;
        EXPECT_EQ(memory, nullptr) << c.name;
        // The transfer path has to refuse the same headers; 0 means that no rows were taken.
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, bits.data(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 0)
            << c.name;
    }
    DeleteDC(dc);
}

// A bottom-up 32-bit section is drawn in place with rows running backwards
// in memory; stretching into it (and out of it) must index those rows as
// signed offsets.
TEST(DibSectionTest, StretchingIntoAndOutOfABottomUpSectionReachesItsRows)
{
    DibInfo dib = dibInfo(4, 4, 32);
    HDC dc = CreateCompatibleDC(nullptr);
    void* memory = nullptr;
    HBITMAP section = CreateDIBSection(dc, dib.info(), DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    DibInfo source = dibInfo(2, 2, 24);
    // Bottom row: red, green; top row: blue, white (rows padded to 8 bytes).
    const uint8_t bits[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    // The result counts source rows, so it is 2 although four rows are written. Every source pixel
    // covers a block of 2 x 2.
    ASSERT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, source.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    // Read as a little-endian number, blue is the lowest byte, so red appears as 0xFF0000, the
    // reverse of a COLORREF. The fourth byte is masked off because it carries no colour.
    const auto* pixels = static_cast<const uint32_t*>(memory);
    // Memory row 0 is the bottom image row.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);         // red at (0, 3)
    EXPECT_EQ(pixels[3] & 0xFFFFFF, 0x00FF00u);         // green at (3, 3)
    // Index 12 is the first pixel of the fourth memory row, which is the top row of the image.
    EXPECT_EQ(pixels[3 * 4 + 0] & 0xFFFFFF, 0x0000FFu); // blue at (0, 0)
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP copy = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ oldCopy = SelectObject(target, copy);
    // Shrinks the four blocks back to one pixel each. If the source rows were read in the wrong
    // order, (0, 0) would turn out red instead of blue.
    ASSERT_TRUE(StretchBlt(target, 0, 0, 2, 2, dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(GetPixel(target, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(target, 1, 1), RGB(0, 255, 0));
    SelectObject(target, oldCopy);
    DeleteObject(copy);
    DeleteDC(target);
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
}

// The fixture supplies the context and pixel(); the tests count on canvas pixels not yet drawn
// being white.
class DibTransferTest : public CanvasFixture {};

TEST_F(DibTransferTest, StretchedDibsCountSourceRowsFromTheBottom)
{
    // A 2 x 2 eight-bit DIB, bottom-up: its first stored row is the bottom.
    DibInfo dib = dibInfo(2, 2, 8);
    // Only the four entries filled below belong to the table; without this the header would claim
    // 256.
    dib.header.biClrUsed = 4;
    dib.colors[0] = {0, 0, 255, 0};   // red
    dib.colors[1] = {0, 255, 0, 0};   // green
    dib.colors[2] = {255, 0, 0, 0};   // blue
    dib.colors[3] = {0, 255, 255, 0}; // yellow
    const uint8_t bits[8] = {0, 1, 0, 0, 2, 3, 0, 0}; // bottom row: red green; top row: blue yellow
    // Doubles each pixel both ways. Canvas (0, 0) comes from the upper left source pixel, index 2,
    // which is blue, and (0, 3) from the lower left one, index 0, which is red.
    ASSERT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixel(3, 0), RGB(255, 255, 0));
    EXPECT_EQ(pixel(0, 3), RGB(255, 0, 0));
    EXPECT_EQ(pixel(3, 3), RGB(0, 255, 0));
    // Source y 1 of height 1 is the upper row.
    ASSERT_EQ(StretchDIBits(dc, 10, 0, 2, 1, 0, 1, 2, 1, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 1);
    // Source rows count upward from the bottom: y 0 is red and green, y 1 is blue and yellow.
    EXPECT_EQ(pixel(10, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixel(11, 0), RGB(255, 255, 0));
    // Set to the device one band of rows at a time.
    ASSERT_EQ(SetDIBitsToDevice(dc, 20, 0, 2, 2, 0, 0, 0, 1, bits, dib.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(pixel(20, 1), RGB(255, 0, 0));
    EXPECT_EQ(pixel(20, 0), kWhite); // the top row was not in the band
    ASSERT_EQ(SetDIBitsToDevice(dc, 20, 0, 2, 2, 0, 0, 1, 1, bits + 4, dib.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(pixel(21, 0), RGB(255, 255, 0));
}

TEST_F(DibTransferTest, RunLengthEncodedDibsDecode)
{
    DibInfo dib = dibInfo(4, 2, 8);
    dib.header.biCompression = BI_RLE8;
    dib.header.biClrUsed = 2;
    dib.colors[0] = {0, 0, 0, 0};
    dib.colors[1] = {0, 0, 255, 0};
    // Bottom row: four red; top row: black, then three red as an absolute run.
    const uint8_t bits[] = {4, 1, 0, 0, 1, 0, 0, 3, 1, 1, 1, 0, 0, 1};
    // The length of compressed data does not follow from width and height, so the header must
    // state it. The bytes read: 4, 1 is four times index 1; 0, 0 ends the row; 1, 0 is one black
    // pixel; 0, 3 announces three literal indexes, followed by a filler byte that keeps the run
    // even; 0, 1 ends the image.
    dib.header.biSizeImage = sizeof bits;
    ASSERT_EQ(StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 4, 2, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(pixel(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(pixel(3, 1), RGB(255, 0, 0));
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(1, 0), RGB(255, 0, 0));
    // An absolute run longer than the data left is damage.
    const uint8_t cut[] = {0, 5, 1, 1};
    // The run announces five indexes, but only two bytes follow. The stated size has to shrink
    // with the data, since it is what tells the decoder where to stop.
    dib.header.biSizeImage = sizeof cut;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 4, 2, cut, dib.info(), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST_F(DibTransferTest, GetDIBitsReadsEveryDepthBottomUp)
{
    // Only these two pixels are coloured; the lower row is copied as blank canvas.
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 0, 0));
    HBITMAP colour = CreateCompatibleBitmap(dc, 2, 2);
    HDC other = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(other, colour);
    BitBlt(other, 0, 0, 2, 2, dc, 0, 0, SRCCOPY);
    // GetDIBits requires a bitmap that is not selected into a context, so it is taken out before
    // any reading.
    SelectObject(other, old);
    DeleteDC(other);

    // A bit count of 0 together with null bits asks for the description alone: the header is
    // filled in and no pixels are copied.
    DibInfo query = dibInfo(0, 0, 0);
    ASSERT_NE(GetDIBits(dc, colour, 0, 2, nullptr, query.info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.header.biWidth, 2);
    EXPECT_EQ(query.header.biHeight, 2);
    EXPECT_EQ(query.header.biBitCount, 32);

    // The row size is that of two pixels after padding: 6 bytes become 8 at 24 bits, while 2, 1
    // and 1 bytes become 4 at the lower depths.
    struct Case {
        WORD bitCount;
        size_t rowBytes;
    } cases[] = {{24, 8}, {32, 8}, {8, 4}, {4, 4}, {1, 4}};
    for (const Case& c : cases) {
        DibInfo dib = dibInfo(2, 2, c.bitCount);
        // The filling is not zero, so a byte the call leaves unwritten does not pass for black.
        std::vector<uint8_t> bits(c.rowBytes * 2, 0xEE);
        ASSERT_EQ(GetDIBits(dc, colour, 0, 2, bits.data(), dib.info(), DIB_RGB_COLORS), 2) << c.bitCount;
        // The image's top row is the second stored row.
        const uint8_t* top = bits.data() + c.rowBytes;
        // Finds the colour of a pixel in the top row. At 24 and 32 bits it is read straight from
        // the bytes; below that an index is looked up in the table GetDIBits has written into
        // dib.colors, which starts out all zero.
        auto colorAt = [&](int x) -> COLORREF {
            if (c.bitCount >= 24) {
                size_t at = static_cast<size_t>(x) * (c.bitCount / 8);
                return RGB(top[at + 2], top[at + 1], top[at]);
            }
            // At 4 bits pixel 0 is the high half of the byte; at 1 bit pixel x is bit 7 - x, so
            // pixel 1 is bit 6.
            uint32_t index = c.bitCount == 8 ? top[x] : (c.bitCount == 4 ? (top[0] >> (x ? 0 : 4)) & 0x0F
                                                                          : (top[0] >> (7 - x)) & 1);
            const RGBQUAD& quad = dib.colors[index];
            return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
        };
        if (c.bitCount == 1) {
            EXPECT_EQ(colorAt(1), kBlack); // red has no place in black and white
        } else {
            EXPECT_EQ(colorAt(0), RGB(255, 0, 0)) << c.bitCount;
            EXPECT_EQ(colorAt(1), kBlack) << c.bitCount;
        }
    }
    DeleteObject(colour);
}

TEST_F(DibTransferTest, SetDIBitsWritesIntoABitmap)
{
    HBITMAP target = CreateCompatibleBitmap(dc, 2, 1);
    DibInfo dib = dibInfo(2, 1, 24);
    const uint8_t bits[8] = {0, 255, 0, 255, 0, 0, 0, 0}; // green, blue
    // The target is in no context during the call and is selected only afterwards, to read its
    // pixels.
    ASSERT_EQ(SetDIBits(dc, target, 0, 1, bits, dib.info(), DIB_RGB_COLORS), 1);
    HDC other = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(other, target);
    EXPECT_EQ(GetPixel(other, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(other, 1, 0), RGB(0, 0, 255));
    ASSERT_TRUE(WriteBitmapToPng(target, artifactPath("gdi-setdibits.png").c_str()));
    SelectObject(other, old);
    DeleteDC(other);
    DeleteObject(target);
}

// A packed DIB of one row per depth, its pixels read back as 0x00RRGGBB:
// every depth, the usual masks of 32 bits with a filled fourth byte, and
// masks of other widths.
TEST(DibCodecTest, EveryDepthDecodesToItsColours)
{
    // Black and white cover the ends of the range. Values such as 0x123456 and 0x010203 differ in
    // all three channels, so swapped channels would show.
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x123456, 0xFF8000, 0x00C0FF, 0x7F7F7F, 0x010203};
    constexpr int32_t width = 7;
    // A depth is described by how a pixel is written and by what should come back. The masks are
    // put into the packed data only for BI_BITFIELDS.
    struct Case {
        const char* name;
        WORD bitCount;
        DWORD compression;
        DWORD masks[3];
        // Stores pixel x (its colour and table index) into the row.
        void (*store)(uint8_t* row, int32_t x, uint32_t colour, uint32_t index);
        // The colour the depth keeps of `colour`.
        uint32_t (*kept)(uint32_t colour);
    };
    // For layouts that hold at least eight bits per channel, or an index into exact colours,
    // nothing is lost.
    auto same = [](uint32_t colour) { return colour; };
    const Case cases[] = {
        {"8 bits", 8, BI_RGB, {}, [](uint8_t* row, int32_t x, uint32_t, uint32_t index) {
             row[x] = static_cast<uint8_t>(index);
         }, same},
        {"24 bits", 24, BI_RGB, {}, [](uint8_t* row, int32_t x, uint32_t colour, uint32_t) {
             // The three low bytes of a little-endian number are blue, green and red, just the
             // order the row wants.
             std::memcpy(row + 3 * x, &colour, 3);
         }, same},
        {"32 bits, a fourth byte", 32, BI_RGB, {}, [](uint8_t* row, int32_t x, uint32_t colour, uint32_t) {
             // The filled fourth byte must not turn up in the decoded pixel: the expected value is
             // the colour without it.
             const uint32_t value = colour | 0xAB000000u;
             std::memcpy(row + 4 * x, &value, 4);
         }, same},
        {"32 bits, ten-bit fields", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF},
            [](uint8_t* row, int32_t x, uint32_t colour, uint32_t) {
                const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
                // Each channel moves up two bits to fill ten, and red and blue get extra low bits.
                // These must vanish in decoding: a red of 0x12 is stored as 0x12 << 2 | 3 = 0x4B
                // and has to come back as 0x12.
                const uint32_t value = (r << 2 | 3) << 20 | (g << 2) << 10 | (b << 2 | 1);
                std::memcpy(row + 4 * x, &value, 4);
            },
            same},
        {"16 bits, five-bit fields", 16, BI_RGB, {}, [](uint8_t* row, int32_t x, uint32_t colour, uint32_t) {
             // Keeps the top five bits of each channel, so the lower three are lost.
             const uint32_t value = (colour >> 19 & 0x1F) << 10 | (colour >> 11 & 0x1F) << 5 | (colour >> 3 & 0x1F);
             row[2 * x] = static_cast<uint8_t>(value);
             row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
         }, [](uint32_t colour) {
             uint32_t kept = 0;
             for (int shift : {16, 8, 0}) {
                 const uint32_t five = colour >> (shift + 3) & 0x1F;
                 // Spreads five bits over 0 to 255 with rounding. For 0x7F the five bits are 15,
                 // and (15 * 255 + 15) / 31 gives 123, so 0x7F comes back as 0x7B; 31 gives
                 // exactly 255.
                 kept |= (five * 255 + 15) / 31 << shift;
             }
             return kept;
         }},
    };
    for (const Case& c : cases) {
        const uint32_t tableEntries = c.bitCount <= 8 ? static_cast<uint32_t>(std::size(colours)) : 0;
        const size_t masksBytes = c.compression == BI_BITFIELDS ? sizeof c.masks : 0;
        const uint32_t rowBytes = DibRowBytes(width, c.bitCount);
        // Header, masks, colour table and row follow each other without gaps. At 8 bits that is 40
        // + 0 + 28 + 8 = 76 bytes, and with masks at 32 bits 40 + 12 + 0 + 28 = 80.
        std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + masksBytes + 4 * tableEntries + rowBytes);
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = 1;
        header.biPlanes = 1;
        header.biBitCount = c.bitCount;
        header.biCompression = c.compression;
        // This count also tells the decoder where the row begins; 0 at 8 bits would mean a table
        // of 256 entries, more than the data holds.
        header.biClrUsed = tableEntries;
        std::memcpy(packed.data(), &header, sizeof header);
        std::memcpy(packed.data() + sizeof header, c.masks, masksBytes);
        uint8_t* table = packed.data() + sizeof header + masksBytes;
        // Copies blue, green and red and leaves the reserved fourth byte of each entry zero.
        for (uint32_t i = 0; i < tableEntries; ++i)
            std::memcpy(table + 4 * i, &colours[i], 3);
        uint8_t* row = table + 4 * tableEntries;
        // The table holds the colours in the same order as the row, so pixel x simply takes index
        // x.
        for (int32_t x = 0; x < width; ++x)
            c.store(row, x, colours[x], static_cast<uint32_t>(x));

        gdi::PixelImage image;
        ASSERT_TRUE(gdi::DecodePackedDib(packed.data(), packed.size(), image)) << c.name;
        ASSERT_EQ(image.width, width) << c.name;
        // The sizes are asserted first because the loop below indexes the pixels without checking.
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(width)) << c.name;
        for (int32_t x = 0; x < width; ++x)
            EXPECT_EQ(image.pixels[static_cast<size_t>(x)], c.kept(colours[x])) << c.name << ", pixel " << x;
    }
}

} // namespace
