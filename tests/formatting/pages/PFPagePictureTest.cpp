// The page's small pictures: the 24-bit bitmap it is drawn into and its
// reduction to a palette, each pixel the palette entry of its colour.
#include "formatting/pages/PFPagePicture.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// GetObjectW fills a whole DIBSECTION only for a bitmap made as a DIB section; for another bitmap
// it returns a smaller size and the check fails. The bmBits pointer in the result belongs to the
// bitmap and is valid only until the bitmap is deleted.
DIBSECTION sectionOf(HBITMAP bitmap)
{
    DIBSECTION section{};
    EXPECT_EQ(GetObjectW(bitmap, sizeof section, &section), static_cast<int32_t>(sizeof section));
    return section;
}

// The colour table can be read only through a device context with the bitmap selected.
// GetDIBColorTable returns how many entries it copied, and the resize cuts the 256 down to them,
// so the vector's size is the palette's own size.
std::vector<RGBQUAD> paletteOf(HBITMAP bitmap)
{
    std::vector<RGBQUAD> entries(256);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    entries.resize(GetDIBColorTable(dc, 0, 256, entries.data()));
    // The bitmap is taken out of the device context first, because the tests could not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    return entries;
}

TEST(PagePictureTest, TheBitmapIsTwentyFourBitsOfTheSizeAndBlack)
{
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t expected;
    };
    const Case cases[] = {{12, 6, 0}, {5, 3, 0}, {0, 5, 14594}, {5, -1, 14594}};
    for (const Case& c : cases) {
        // A non-null start value, so the null seen after a refused size was written by
        // CreateBitmap and was not there before.
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
        ASSERT_EQ(PFPagePicture::CreateBitmap(c.width, c.height, bitmap), c.expected) << c.width << "x" << c.height;
        if (c.expected) {
            EXPECT_EQ(bitmap, nullptr);
            continue;
        }
        const DIBSECTION section = sectionOf(bitmap);
        EXPECT_EQ(section.dsBmih.biBitCount, 24);
        EXPECT_EQ(section.dsBmih.biWidth, c.width);
        EXPECT_EQ(section.dsBmih.biHeight, c.height);
        const auto* bytes = static_cast<const uint8_t*>(section.dsBm.bmBits);
        // The length takes in the padding at each row's end: 5 pixels of 3 bytes are 15, rounded
        // up to 16, so the 5 x 3 picture compares 48 bytes.
        const size_t length = DibRowBytes(c.width, 24) * static_cast<size_t>(c.height);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), std::vector<uint8_t>(length, 0));
        DeleteObject(bitmap);
    }
}

TEST(PagePictureTest, TheQuantizedPictureMapsEachPixelToItsColour)
{
    // Columns of three colours, three pixels each, so that the one pixel
    // in nine the quantizer samples meets all of them; a width of 9 pads
    // the rows of both depths.
    const uint8_t colours[3][3] = {{255, 255, 255}, {0, 0, 200}, {30, 160, 90}}; // blue, green, red
    HBITMAP picture = nullptr;
    ASSERT_EQ(PFPagePicture::CreateBitmap(9, 9, picture), 0u);
    const DIBSECTION from = sectionOf(picture);
    auto* rows = static_cast<uint8_t*>(from.dsBm.bmBits);
    // Nine pixels take 27 bytes but a row takes 28, so rows are stepped by the stride and not by
    // the pixel bytes.
    const size_t stride = DibRowBytes(9, 24);
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t x = 0; x < 9; ++x)
            std::memcpy(rows + row * stride + 3 * x, colours[x / 3], 3);

    HBITMAP quantized = nullptr;
    ASSERT_EQ(PFPagePicture::QuantizeBitmap(picture, quantized), 0u);
    const DIBSECTION to = sectionOf(quantized);
    EXPECT_EQ(to.dsBmih.biBitCount, 8);
    EXPECT_EQ(to.dsBmih.biWidth, 9);
    EXPECT_EQ(to.dsBmih.biHeight, 9);
    const std::vector<RGBQUAD> palette = paletteOf(quantized);
    // Three colours go in and exactly three entries come out, so the table is not filled up to
    // 256.
    ASSERT_EQ(palette.size(), 3u);
    const auto* indexes = static_cast<const uint8_t*>(to.dsBm.bmBits);
    const size_t indexStride = DibRowBytes(9, 8);
    for (int32_t row = 0; row < 9; ++row) {
        for (int32_t x = 0; x < 9; ++x) {
            const uint8_t index = indexes[row * indexStride + x];
            // Stops the test before an index past the palette is used to read the vector.
            ASSERT_LT(index, palette.size());
            const RGBQUAD entry = palette[index];
            const uint8_t* expected = colours[x / 3];
            EXPECT_EQ(entry.rgbBlue, expected[0]) << row << "," << x;
            EXPECT_EQ(entry.rgbGreen, expected[1]) << row << "," << x;
            EXPECT_EQ(entry.rgbRed, expected[2]) << row << "," << x;
        }
    }
    DeleteObject(quantized);

    // Only a 24-bit section is taken.
    struct Refused {
        HBITMAP source;
    };
    HBITMAP eightBits = nullptr;
    // QuantizeBitmap leaves its source usable: the same picture is reduced again here, to get an
    // 8-bit section for the refusals below.
    ASSERT_EQ(PFPagePicture::QuantizeBitmap(picture, eightBits), 0u);
    const Refused refused[] = {{nullptr}, {eightBits}};
    for (const Refused& r : refused) {
        HBITMAP made = reinterpret_cast<HBITMAP>(1);
        EXPECT_EQ(PFPagePicture::QuantizeBitmap(r.source, made), 14594u);
        EXPECT_EQ(made, nullptr);
    }
    DeleteObject(eightBits);
    DeleteObject(picture);
}

TEST(PagePictureTest, EveryPixelTakesTheFirstNearestPaletteEntry)
{
    // More colours than the palette holds, each met again in later rows and
    // many sharing a memo slot: every pixel must still take the entry a
    // search of the whole palette finds first.
    constexpr int32_t Width = 97;
    constexpr int32_t Height = 80;
    HBITMAP picture = nullptr;
    ASSERT_EQ(PFPagePicture::CreateBitmap(Width, Height, picture), 0u);
    const DIBSECTION from = sectionOf(picture);
    auto* rows = static_cast<uint8_t*>(from.dsBm.bmBits);
    const size_t stride = DibRowBytes(Width, 24);
    for (int32_t row = 0; row < Height; ++row) {
        for (int32_t x = 0; x < Width; ++x) {
            // Rows repeat after 40, so row 40 has the colours of row 0 and the 7760 pixels come
            // from 3880 seeds. The unsigned product wraps, and its upper three bytes become blue,
            // green and red.
            const uint32_t seed = static_cast<uint32_t>((row % 40) * Width + x) * 2654435761u;
            uint8_t* pixel = rows + row * stride + 3 * x;
            pixel[0] = static_cast<uint8_t>(seed >> 8);
            pixel[1] = static_cast<uint8_t>(seed >> 16);
            pixel[2] = static_cast<uint8_t>(seed >> 24);
        }
    }
    HBITMAP quantized = nullptr;
    ASSERT_EQ(PFPagePicture::QuantizeBitmap(picture, quantized), 0u);
    const std::vector<RGBQUAD> palette = paletteOf(quantized);
    ASSERT_GT(palette.size(), 100u);
    const DIBSECTION to = sectionOf(quantized);
    const auto* indexes = static_cast<const uint8_t*>(to.dsBm.bmBits);
    const size_t indexStride = DibRowBytes(Width, 8);
    for (int32_t row = 0; row < Height; ++row) {
        for (int32_t x = 0; x < Width; ++x) {
            const uint8_t* pixel = rows + row * stride + 3 * x;
            size_t first = 0;
            // -1 stands for no entry yet; real distances run from 0 to at most 195075 (3 x 255 x
            // 255), which fits the type.
            int32_t nearest = -1;
            for (size_t i = 0; i < palette.size(); ++i) {
                const int32_t b = pixel[0] - palette[i].rgbBlue;
                const int32_t g = pixel[1] - palette[i].rgbGreen;
                const int32_t r = pixel[2] - palette[i].rgbRed;
                const int32_t distance = r * r + g * g + b * b;
                // The strict comparison keeps the lower index on a tie: with distances 12, 5, 5
                // the result is index 1.
                if (nearest < 0 || distance < nearest) {
                    nearest = distance;
                    first = i;
                }
            }
            // Indexes are compared, not colours, so a later entry at the same distance fails too.
            ASSERT_EQ(indexes[row * indexStride + x], first) << row << "," << x;
        }
    }
    DeleteObject(quantized);
    DeleteObject(picture);
}

} // namespace
