/*
 * Feeds small hand-made bitmaps to the colour quantizer and compares the colour table it produces,
 * entry by entry and in order. A Section supplies the pixels, processImage reads them and returns
 * 1 or 0, and Table then fetches the count and the colours, so processImage has to come first. The
 * pictures are tiny so that the expected averages can be worked out by hand.
 */
#include "foundation/images/CSQuantizer.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    // Lets whole vectors of colours be compared in one expectation.
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    // The casts make failure messages show numbers; a uint8_t would be printed as a character.
    return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

// A bottom-up DIB section of the depth, its bits filled by `fill`.
class Section {
public:
    Section(int32_t width, int32_t height, WORD bitCount, const std::vector<RGBQUAD>& table = {})
    {
        // The colour table follows the 40-byte header directly, 4 bytes an entry. With no table
        // the count stays 0, as the tests for 16, 24 and 32 bits need.
        std::vector<uint8_t> info(40 + 4 * table.size());
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        header->biSize = 40;
        header->biWidth = width;
        header->biHeight = height;
        header->biPlanes = 1;
        header->biBitCount = bitCount;
        header->biClrUsed = static_cast<DWORD>(table.size());
        if (!table.empty())
            std::memcpy(info.data() + 40, table.data(), 4 * table.size());
        // The positive height makes the section bottom-up. The bits belong to the bitmap, so
        // m_bits is valid until the destructor deletes it.
        m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &m_bits,
                                    nullptr, 0);
        m_stride = DibRowBytes(width, bitCount);
    }
    ~Section() { DeleteObject(m_bitmap); }
    HBITMAP get() const { return m_bitmap; }
    // Row 0 is the first in memory, which is the bottom row of the picture. Rows are padded to the
    // stride, so they must be reached through here.
    uint8_t* row(int32_t r) const { return static_cast<uint8_t*>(m_bits) + static_cast<size_t>(r) * m_stride; }

private:
    HBITMAP m_bitmap = nullptr;
    void* m_bits = nullptr;
    size_t m_stride = 0;
};

std::vector<Rgb> Table(const CSQuantizer& quantizer)
{
    // The buffer is sized from the count first, because getColourTable is given no length.
    std::vector<RGBQUAD> entries(quantizer.getColourCount());
    quantizer.getColourTable(entries.data());
    std::vector<Rgb> colours;
    for (const RGBQUAD& e : entries) {
        EXPECT_EQ(e.rgbReserved, 0);
        colours.push_back(Rgb{e.rgbRed, e.rgbGreen, e.rgbBlue});
    }
    return colours;
}

// Quantizes pixels given as an 8-bit section over their own table, so that
// every pixel counts.
std::vector<Rgb> Quantize(uint32_t maxColours, uint32_t colourBits, const std::vector<Rgb>& pixels)
{
    // Equal pixels get an entry each, so pixel i simply holds index i. An 8-bit index limits a
    // case to 256 pixels.
    std::vector<RGBQUAD> table;
    for (const Rgb& p : pixels)
        table.push_back(RGBQUAD{p.blue, p.green, p.red, 0});
    Section section(static_cast<int32_t>(pixels.size()), 1, 8, table);
    for (size_t i = 0; i < pixels.size(); ++i)
        section.row(0)[i] = static_cast<uint8_t>(i);
    CSQuantizer quantizer(maxColours, colourBits);
    EXPECT_EQ(quantizer.processImage(section.get()), 1);
    return Table(quantizer);
}

TEST(CSQuantizerTest, TheTableFollowsTheTree)
{
    struct Case {
        const char* what;
        uint32_t maxColours;
        uint32_t colourBits;
        std::vector<Rgb> pixels;
        std::vector<Rgb> table;
    };
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    const Rgb grey{128, 128, 128};
    // Worked values: blue is child 1, red 4 and grey 7, which gives their order. 101 and 103 agree
    // in their top six bits, so they share a leaf: (101 + 3 × 103) / 4 = 102.5, cut to 102. For a
    // single colour, red is (0 + 0 + 200 + 200) / 4 = 100. 200 and 196 differ within the top six
    // bits, so they start as two leaves and fold to 198.
    const Case cases[] = {
        // Tree order: child index red × 4 + green × 2 + blue, from the top bit.
        {"three colours kept exactly, in tree order", 236, 6, {red, grey, blue, red}, {blue, red, grey}},
        {"colours that differ below the tree's depth share a leaf, weighted", 236, 6,
         {Rgb{101, 101, 101}, Rgb{103, 103, 103}, Rgb{103, 103, 103}, Rgb{103, 103, 103}}, {Rgb{102, 102, 102}}},
        {"with all eight bits they stay apart", 236, 8, {Rgb{101, 101, 101}, Rgb{103, 103, 103}},
         {Rgb{101, 101, 101}, Rgb{103, 103, 103}}},
        {"one colour left is the average of all", 1, 6,
         {Rgb{0, 0, 0}, Rgb{0, 0, 0}, Rgb{200, 100, 50}, Rgb{200, 100, 50}}, {Rgb{100, 50, 25}}},
        // The deepest node folds first: the two near reds become one, the
        // far blue stays.
        {"reducing folds the deepest level first", 2, 6, {Rgb{200, 0, 0}, Rgb{196, 0, 0}, blue},
         {blue, Rgb{198, 0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quantize(c.maxColours, c.colourBits, c.pixels), c.table) << c.what;
}

TEST(CSQuantizerTest, TrueColourPicturesAreSampledOnePixelInNine)
{
    // 9 by 9: the sampled pixels (rows 0, 3, 6; in the k-th of them pixels
    // k mod 3, k mod 3 + 3, ...) are green, every other one red.
    Section section(9, 9, 24);
    for (int32_t r = 0; r < 9; ++r) {
        for (int32_t x = 0; x < 9; ++x) {
            // Row 0 samples pixels 0, 3 and 6, row 3 samples 1, 4 and 7, and row 6 samples 2, 5
            // and 8: nine of 81. Reading a single other pixel would bring red into the table.
            const bool sampled = r % 3 == 0 && x % 3 == (r / 3) % 3;
            uint8_t* pixel = section.row(r) + x * 3;
            // Bytes are stored blue, green, red.
            pixel[0] = 0;
            pixel[1] = sampled ? 255 : 0;
            pixel[2] = sampled ? 0 : 255;
        }
    }
    CSQuantizer quantizer(236, 6);
    ASSERT_EQ(quantizer.processImage(section.get()), 1);
    EXPECT_EQ(Table(quantizer), (std::vector<Rgb>{Rgb{0, 255, 0}}));
}

TEST(CSQuantizerTest, SixteenAndThirtyTwoBitPixelsUseTheirMasks)
{
    Section five(1, 1, 16);
    five.row(0)[0] = 0x1F; // 0x7C1F: full red and blue in 5-5-5
    five.row(0)[1] = 0x7C;
    CSQuantizer quantizer16(236, 8);
    ASSERT_EQ(quantizer16.processImage(five.get()), 1);
    // Full five-bit channels become 31 × 8 = 248; they are not stretched to 255.
    EXPECT_EQ(Table(quantizer16), (std::vector<Rgb>{Rgb{248, 0, 248}}));

    Section wide(1, 1, 32);
    // Stored low byte first as blue, green, red; the fourth byte must not affect the colour.
    const uint8_t pixel[4] = {0x30, 0x20, 0x10, 0xFF}; // 0xFF102030
    std::memcpy(wide.row(0), pixel, 4);
    CSQuantizer quantizer32(236, 8);
    ASSERT_EQ(quantizer32.processImage(wide.get()), 1);
    EXPECT_EQ(Table(quantizer32), (std::vector<Rgb>{Rgb{0x10, 0x20, 0x30}}));
}

TEST(CSQuantizerTest, OnlyDibSectionsOfKnownDepthsAreTaken)
{
    // A bitmap from CreateBitmap is no DIB section. It must be refused with 0 and leave the colour
    // count at zero.
    HBITMAP plain = CreateBitmap(2, 2, 1, 1, nullptr);
    CSQuantizer quantizer(236, 6);
    EXPECT_EQ(quantizer.processImage(plain), 0);
    EXPECT_EQ(quantizer.getColourCount(), 0u);
    DeleteObject(plain);
}

} // namespace
