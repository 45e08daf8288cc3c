// A BLOB field's bitmap handed to a format library: found after its "BM"
// file header within the first 500 bytes, taken only when its headers and
// pixel rows fit the block.
#include "export/supervisor/ExportBlobBitmap.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Stores the low byte first, the order bitmap headers use. The vector must already reach at + 4;
// nothing grows here.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// `lead` bytes of something else, then a 24-bit bitmap file of width x
// height whose pixels are (x * 40, y * 60, 200).
std::vector<uint8_t> bitmapFile(size_t lead, int32_t width, int32_t height)
{
    // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and become 12, so a 3 x 2
    // file has 54 + 24 = 78 bytes after the lead.
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bytes(lead + 54 + row * static_cast<uint32_t>(height), 0);
    // The filler runs from a to t in lower case, so no BM can appear ahead of the real header.
    for (size_t i = 0; i < lead; ++i)
        bytes[i] = static_cast<uint8_t>('a' + i % 20);
    uint8_t* file = bytes.data() + lead;
    file[0] = 'B';
    file[1] = 'M';
    // Size and pixel offset count from the file's own start, not the block's. The pixels begin at
    // 54: 14 bytes of file header and 40 of information header.
    put32(bytes, lead + 2, static_cast<uint32_t>(bytes.size() - lead));
    put32(bytes, lead + 10, 54);
    put32(bytes, lead + 14, 40);
    put32(bytes, lead + 18, static_cast<uint32_t>(width));
    put32(bytes, lead + 22, static_cast<uint32_t>(height));
    bytes[lead + 26] = 1;
    bytes[lead + 28] = 24;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The bytes of a pixel are blue, green, red: x 2, y 1 is stored as 200, 60, 80 and
            // reads as RGB (80, 60, 200).
            uint8_t* pixel = file + 54 + y * row + x * 3;
            pixel[0] = 200;
            pixel[1] = static_cast<uint8_t>(y * 60);
            pixel[2] = static_cast<uint8_t>(x * 40);
        }
    }
    return bytes;
}

TEST(ExportBlobBitmapTest, TheBitmapLosesItsFileHeaderWhereverItStarts)
{
    // A lead of 497 puts the two letters at bytes 497 and 498, still within the first 500. The 499
    // used further down puts the M at byte 500, outside them.
    for (size_t lead : {size_t(0), size_t(78), size_t(497)}) {
        SCOPED_TRACE(lead);
        const std::vector<uint8_t> blob = bitmapFile(lead, 3, 2);
        std::vector<uint8_t> packed;
        ASSERT_EQ(FindBlobBitmap(blob.data(), blob.size(), packed), ExportBlobBitmap::Found);
        EXPECT_EQ(packed, std::vector<uint8_t>(blob.begin() + static_cast<long>(lead) + 14, blob.end()));
    }
}

TEST(ExportBlobBitmapTest, TheHandedOutBitmapReadsAsADeviceIndependentBitmap)
{
    const std::vector<uint8_t> blob = bitmapFile(32, 3, 2);
    std::vector<uint8_t> packed;
    ASSERT_EQ(FindBlobBitmap(blob.data(), blob.size(), packed), ExportBlobBitmap::Found);
    TemporaryFolder folder;
    const std::string path = (folder.path() / "image.dib").string();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Python opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
        static_cast<std::streamsize>(packed.size()));
    // python3-pil's reader of packed bitmaps (no file header), under the
    // system's Python, where the Debian package puts it.
    const std::string script = "from PIL import BmpImagePlugin; "
                               "image = BmpImagePlugin.DibImageFile(open(" + storagetest::Quoted(path)
        + ", 'rb')); image.load(); print(image.size, image.mode, image.getpixel((0, 0)), image.getpixel((2, 1)))";
    const std::optional<std::string> said = storagetest::RunCommand("/usr/bin/python3 -c " + storagetest::Quoted(script));
    if (!said)
        GTEST_SKIP() << "python3-pil is not installed";
    // Bottom-up rows: the first row of the file is the picture's last.
    EXPECT_EQ(*said, "(3, 2) RGB (0, 60, 200) (80, 0, 200)\n");
}

// NotABitmap means that no BM was found where it is looked for; Damaged means it was found but
// what follows does not hold up. The three bytes x, B, M are therefore Damaged, not NotABitmap.
TEST(ExportBlobBitmapTest, OtherPicturesAndDamagedBitmapsAreToldApart)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> blob;
        ExportBlobBitmap expected;
    };
    std::vector<uint8_t> late = bitmapFile(499, 3, 2);
    std::vector<uint8_t> cutPixels = bitmapFile(0, 3, 2);
    cutPixels.resize(cutPixels.size() - 1);
    std::vector<uint8_t> cutHeader = bitmapFile(10, 3, 2);
    // Keeps the ten filler bytes, the file header and 39 of the 40 bytes of the information
    // header.
    cutHeader.resize(10 + 14 + 39);
    std::vector<uint8_t> forged = bitmapFile(0, 3, 2);
    // A row of this many pixels alone is over 6 thousand million bytes, so sizes worked out in 32
    // bits would wrap and might seem to fit.
    put32(forged, 18, 0x7FFFFFFF);
    put32(forged, 22, 0x7FFFFFFF);
    std::vector<uint8_t> shortInfo = bitmapFile(0, 3, 2);
    put32(shortInfo, 14, 12);
    std::vector<uint8_t> offsetPast = bitmapFile(0, 3, 2);
    // Adding the 24 pixel bytes to this offset in 32 bits wraps round to 8, which would look like
    // a place inside the block.
    put32(offsetPast, 10, 0xFFFFFFF0);
    std::vector<uint8_t> topDown = bitmapFile(0, 3, 2);
    // A negative height means that the rows run from the top; the pixel size has to be worked out
    // from 2, not from the huge unsigned value.
    put32(topDown, 22, static_cast<uint32_t>(-2));
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    const Case cases[] = {
        {"a JPEG", jpeg, ExportBlobBitmap::NotABitmap},
        {"BM first at byte 499", late, ExportBlobBitmap::NotABitmap},
        {"empty", {}, ExportBlobBitmap::NotABitmap},
        {"BM as the last byte pair", {'x', 'B', 'M'}, ExportBlobBitmap::Damaged},
        {"pixels cut", cutPixels, ExportBlobBitmap::Damaged},
        {"information header cut", cutHeader, ExportBlobBitmap::Damaged},
        {"a forged size", forged, ExportBlobBitmap::Damaged},
        {"an older header", shortInfo, ExportBlobBitmap::Damaged},
        {"pixels past the block", offsetPast, ExportBlobBitmap::Damaged},
        {"rows from the top", topDown, ExportBlobBitmap::Found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte is put in beforehand, so the check for emptiness proves that a refusal clears
        // the output.
        std::vector<uint8_t> packed = {1};
        EXPECT_EQ(FindBlobBitmap(c.blob.data(), c.blob.size(), packed), c.expected);
        EXPECT_EQ(packed.empty(), c.expected != ExportBlobBitmap::Found);
    }
}

} // namespace
