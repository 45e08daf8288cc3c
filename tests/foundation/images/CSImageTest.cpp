/*
 * Builds picture data in memory, from fixture files or byte by byte, and checks how the image code
 * classifies, creates, measures and draws it. Data travels as a byte vector that is copied into a
 * global block; the block goes to the kind tests or to createImage, and the resulting image draws
 * through a CSPort onto a canvas whose pixels are read back. Sizes are in twips, 1440 to the inch,
 * so at 96 dpi one pixel is 15 twips. OwnedBlock frees the blocks that the tests keep.
 */
#include "foundation/drawing/CSPort.h"
#include "foundation/images/CSImage.h"
#include "foundation/images/CSImageKinds.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/images/DibTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

const std::filesystem::path imageFixtures = LUMORA_IMAGE_FIXTURES;

std::vector<uint8_t> FixtureBytes(const char* name)
{
    // A file that cannot be opened yields an empty vector rather than an error, so a missing
    // fixture shows up later as a failed expectation.
    std::ifstream in(imageFixtures / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A block freed with the object unless an image took it.
struct OwnedBlock {
    explicit OwnedBlock(const std::vector<uint8_t>& bytes) : block(dibtest::Block(bytes)) {}
    ~OwnedBlock()
    {
        if (block)
            GlobalFree(block);
    }
    HGLOBAL block;
};

std::vector<uint8_t> WindowsMetafile(uint16_t version)
{
    // A header of nine words, then the end record.
    std::vector<uint8_t> bytes;
    // The total of 12 words is 9 of header plus 3 of end record, and the largest record is those
    // same 3 words. Both are 32-bit values, so each is followed by a zero high word.
    for (uint16_t word : {uint16_t{1}, uint16_t{9}, version, uint16_t{12}, uint16_t{0}, uint16_t{0}, uint16_t{3},
                          uint16_t{0}, uint16_t{0}, uint16_t{3}, uint16_t{0}, uint16_t{0}})
        dibtest::Put(bytes, word, 2);
    return bytes;
}

std::vector<uint8_t> RecordedMetafile()
{
    // The frame is in hundredths of a millimetre: 2540 is 25.4 mm.
    const RECT frame{0, 0, 2540, 1270}; // one inch by half an inch
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    Rectangle(recorder, 0, 0, 50, 25);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    // The first call, with no buffer, returns the size needed; the second fills the vector. The
    // handle has to live until then and is deleted afterwards.
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

TEST(CSImageTest, TheDataTestsTellTheKindsApart)
{
    dibtest::Header h;
    h.bitCount = 24;
    // The enhanced metafile signature sits at offset 40, after two 4-byte fields and two 16-byte
    // rectangles, and is stored low byte first.
    std::vector<uint8_t> enhanced(45, 0);
    for (int i = 0; i < 4; ++i)
        enhanced[40 + i] = static_cast<uint8_t>(0x464D4520u >> (8 * i));
    // This copy still holds the whole signature in bytes 40 to 43 but ends right behind it. It is
    // expected to be refused, so 45 bytes is the shortest length accepted here.
    std::vector<uint8_t> enhancedSignatureShort(enhanced.begin(), enhanced.begin() + 44);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool dib;
        bool metafile;
        bool ole;
        bool kit;
    };
    // The kinds may overlap: a BMP file counts both as a DIB and as a kit picture, while a bare
    // packed DIB is no kit picture. The 24-bit DIB is one pixel, 3 bytes padded to a row of 4.
    const Case cases[] = {
        {"a packed DIB", dibtest::Bytes(h, std::vector<uint8_t>(4)), true, false, false, false},
        {"a BMP file", FixtureBytes("rgb24.bmp"), true, false, false, true},
        {"a placeable metafile of five bytes", {0xD7, 0xCD, 0xC6, 0x9A, 0}, false, true, false, false},
        {"an enhanced metafile of 45 bytes", enhanced, false, true, false, false},
        {"an enhanced metafile of 44 bytes", enhancedSignatureShort, false, false, false, false},
        {"a Windows metafile", WindowsMetafile(0x0100), false, true, false, false},
        {"a Windows metafile of version 0x0300", WindowsMetafile(0x0300), false, false, false, false},
        {"desktop-database OLE data", {0x15, 0x1C, 0, 0}, false, false, true, false},
        {"a PNG picture", FixtureBytes("rgb.png"), false, false, false, true},
        {"a JPEG picture", FixtureBytes("photo.jpg"), false, false, false, true},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false, false, false, false},
    };
    for (const Case& c : cases) {
        OwnedBlock block(c.bytes);
        EXPECT_EQ(isDIBData(block.block), c.dib) << c.what;
        EXPECT_EQ(isMetafileData(block.block), c.metafile) << c.what;
        EXPECT_EQ(isOleData(block.block), c.ole) << c.what;
        EXPECT_EQ(isKitData(block.block), c.kit) << c.what;
        // The general test must agree with the four special ones: true as soon as one of them is
        // expected to be.
        EXPECT_EQ(isImageData(block.block), c.dib || c.metafile || c.ole || c.kit) << c.what;
    }
}

TEST(CSImageTest, ABmpFileBlockLosesItsFileHeaderAndDrawsLikeItsDib)
{
    const std::vector<uint8_t> file = FixtureBytes("rgb24.bmp");
    // A plain handle, not an OwnedBlock: the test frees nothing itself and reads the block again
    // while the image is alive.
    HGLOBAL block = dibtest::Block(file);
    std::unique_ptr<CSImage> image(createImage(block));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsKindOf(RUNTIME_CLASS(CSDIBImage)));
    const std::vector<uint8_t> moved = dibtest::Contents(block);
    // The file header is 14 bytes. The contents move down by that much inside a block of unchanged
    // size, so the last 14 bytes are leftovers and are not compared.
    EXPECT_EQ(std::vector<uint8_t>(moved.begin(), moved.end() - 14), std::vector<uint8_t>(file.begin() + 14, file.end()));
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(image->getSize(width, height));
    // 7 pixels give 105 twips, and the 5 rows below give 75.
    EXPECT_EQ(width, 7 * 1440 / 96);
    EXPECT_EQ(height, 5 * 1440 / 96);
    EXPECT_FALSE(image->isVector());

    porttest::Canvas canvas(20, 20);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    EXPECT_TRUE(image->draw(port, 0, 0, width, height));
    // The pattern of make-fixtures: red x × 37, green y × 53, blue (x + y) × 29.
    EXPECT_EQ(canvas.pixel(1, 0), RGB(37, 0, 29));
    EXPECT_EQ(canvas.pixel(0, 1), RGB(0, 53, 29));
    // Blue wraps in its byte: (6 + 4) × 29 = 290, which leaves 34.
    EXPECT_EQ(canvas.pixel(6, 4), RGB(222, 212, 34));
    // The picture is 7 pixels wide, so column 7 is the first one beyond it and must stay
    // unpainted.
    EXPECT_EQ(canvas.pixel(7, 0), porttest::White);
}

TEST(CSImageTest, KitPicturesDrawAndMeasureAtTheirResolution)
{
    OwnedBlock block(FixtureBytes("rgb.png"));
    std::unique_ptr<CSImage> image(createImage(block.block));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsKindOf(RUNTIME_CLASS(CSPaintlibImage)));
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(image->getSize(width, height));
    EXPECT_EQ(width, 7 * 1440 / 96) << "no resolution counts as 96 dpi";
    porttest::Canvas canvas(20, 20);
    CSPort port(&canvas.dc());
    EXPECT_TRUE(image->draw(port, 0, 0, width, height));
    EXPECT_EQ(canvas.pixel(1, 0), RGB(37, 0, 29));
    EXPECT_EQ(canvas.pixel(6, 4), RGB(222, 212, 34));
    HGLOBAL dib = image->getDIB();
    ASSERT_NE(dib, nullptr);
    // Byte 4 is the low byte of the width in the DIB header. The block returned by getDIB belongs
    // to the caller, which frees it below.
    EXPECT_EQ(dibtest::Contents(dib)[4], 7);
    GlobalFree(dib);

    dibtest::Header h;
    h.width = 96;
    h.bitCount = 24;
    // 3780 pixels per metre is 96 per inch, so 96 pixels measure one inch, 1440 twips.
    h.xPelsPerMeter = 3780;
    // 20 per metre is about half a pixel per inch. The expected height of 15 twips for one row
    // shows that 96 dpi is used instead.
    h.yPelsPerMeter = 20; // below one pixel per inch
    CSPaintlibImage measured(dibtest::Bytes(h, std::vector<uint8_t>(96 * 3)));
    EXPECT_TRUE(measured.getSize(width, height));
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 1440 / 96);
}

TEST(CSImageTest, MetafilesMeasureTheirFrameAndDraw)
{
    OwnedBlock block(RecordedMetafile());
    std::unique_ptr<CSImage> image(createImage(block.block));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isVector());
    EXPECT_EQ(image->getDIB(), nullptr);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(image->getSize(width, height));
    // One inch by half an inch, taken from the recorded frame and not from the 50 by 25 rectangle
    // drawn in it.
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 720);
    porttest::Canvas canvas(120, 60);
    CSPort port(&canvas.dc());
    EXPECT_TRUE(image->draw(port, 0, 0, width, height));
    EXPECT_GT(canvas.inkCount(RECT{0, 0, 120, 60}), 0);
}

TEST(CSImageTest, DataThatMakesNoPictureGivesNoImage)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> placeable = {0xD7, 0xCD, 0xC6, 0x9A};
    // 22 bytes is a complete placeable header with no metafile behind it.
    placeable.resize(22, 0);
    const Case cases[] = {
        {"a placeable metafile of five bytes", {0xD7, 0xCD, 0xC6, 0x9A, 0}},
        {"a placeable metafile of 22 bytes", placeable},
        {"desktop-database OLE data", {0x15, 0x1C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a damaged PNG", FixtureBytes("damaged-truncated.png")},
        {"a BMP with a bad palette", FixtureBytes("damaged-palette.bmp")},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        // Declared before the image, so the image is destroyed first and the block is freed after
        // it.
        OwnedBlock block(c.bytes);
        std::unique_ptr<CSImage> image(createImage(block.block));
        EXPECT_EQ(image, nullptr) << c.what;
    }
}

} // namespace
