/*
 * Exercises a bitmap kept as one global memory block of header, colour table and rows. Most tests
 * build such a block from a header and raw bytes, hand it to attachGlobal, and compare the bytes
 * behind getHandle with what they expect. Others fill the bitmap from a picture file or a DIB
 * section, compress it, save it or draw it. Failing operations may leave a current error behind,
 * so the tests that provoke one clear it before going on.
 */
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/foundation/images/DibTestSupport.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

using dibtest::Header;

const std::filesystem::path dibFixtures = LUMORA_IMAGE_FIXTURES;

BITMAPINFOHEADER HeaderOf(const CSDIB& dib)
{
    BITMAPINFOHEADER header{};
    // Contents returns a temporary that lives until the end of this statement, so the header is
    // copied out and no pointer into it is kept.
    std::memcpy(&header, dibtest::Contents(dib.getHandle()).data(), sizeof header);
    return header;
}

TEST(CSDIBTest, ValidHeadersAreTheOnesThatFitTheirDepth)
{
    struct Case {
        uint32_t size;
        int32_t width;
        int32_t height;
        uint16_t planes;
        uint16_t bitCount;
        uint32_t compression;
        bool valid;
    };
    // RLE4 goes only with 4 bits and RLE8 only with 8, and bit fields are refused at 24. A
    // negative height is valid, a zero width or height is not, and there must be one plane. Of the
    // header sizes tried, 40 and 12 are known, and the 12 byte form is accepted with 24 bits but
    // not with 16.
    const Case cases[] = {
        {40, 1, 1, 1, 8, BI_RLE4, false}, {40, 1, 1, 1, 4, BI_RLE4, true},  {40, 1, 1, 1, 8, BI_RLE8, true},
        {40, 1, 1, 1, 4, BI_RLE8, false}, {40, 1, 1, 1, 16, BI_BITFIELDS, true},
        {40, 1, 1, 1, 24, BI_BITFIELDS, false}, {40, 1, -5, 1, 24, BI_RGB, true}, {40, 0, 1, 1, 24, BI_RGB, false},
        {40, 1, 0, 1, 24, BI_RGB, false}, {40, 1, 1, 2, 24, BI_RGB, false}, {40, 1, 1, 1, 2, BI_RGB, false},
        {40, 1, 1, 1, 32, 4, false},      {12, 1, 1, 1, 24, 0, true},       {12, 1, 1, 1, 16, 0, false},
        {108, 1, 1, 1, 24, BI_RGB, false}, {0, 1, 1, 1, 24, BI_RGB, false},
    };
    for (const Case& c : cases) {
        Header h;
        h.size = c.size;
        h.width = c.width;
        h.height = c.height;
        h.planes = c.planes;
        h.bitCount = c.bitCount;
        h.compression = c.compression;
        // 64 bytes are fewer than the 1024 of a full 8-bit colour table, yet the 8-bit RLE8 case
        // is valid: isValidDIB judges the header, while attachGlobal also checks that the contents
        // fit.
        const std::vector<uint8_t> bytes = dibtest::Bytes(h, std::vector<uint8_t>(64));
        EXPECT_EQ(CSDIB::isValidDIB(bytes.data(), bytes.size()), c.valid)
            << c.size << " " << c.bitCount << " bits, compression " << c.compression;
    }
}

TEST(CSDIBTest, TableEntriesAndImageSizeFollowTheHeader)
{
    struct Case {
        uint16_t bitCount;
        uint32_t compression;
        uint32_t coloursUsed;
        uint32_t entries;
    };
    // Without a colour count the depth decides, 2 to the power of the bits up to 8; a count of 17
    // overrides that. The three masks of a bit field bitmap count as entries, because they stand
    // where the table would be.
    for (const Case& c : {Case{1, BI_RGB, 0, 2}, Case{4, BI_RGB, 0, 16}, Case{8, BI_RGB, 0, 256},
                          Case{8, BI_RGB, 17, 17}, Case{16, BI_BITFIELDS, 0, 3}, Case{32, BI_BITFIELDS, 0, 3},
                          Case{16, BI_RGB, 0, 0}, Case{24, BI_RGB, 0, 0}}) {
        BITMAPINFOHEADER header{};
        header.biBitCount = c.bitCount;
        header.biCompression = c.compression;
        header.biClrUsed = c.coloursUsed;
        EXPECT_EQ(CSDIB::colourTableEntries(header), c.entries) << c.bitCount;
    }
    BITMAPINFOHEADER header{};
    header.biWidth = 5;
    header.biHeight = -3;
    header.biBitCount = 24;
    // Five pixels of 3 bytes are 15, padded to 16 for a row, and a height of -3 still means 3
    // rows: 48 bytes.
    EXPECT_EQ(CSDIB::imageSize(header), 16u * 3);
    // The result is also written into the header, so the call changes its argument.
    EXPECT_EQ(header.biSizeImage, 48u);
    // A size already in the header is returned as it is, with no comparison against the 48 bytes
    // of the rows.
    header.biSizeImage = 7;
    EXPECT_EQ(CSDIB::imageSize(header), 7u);
}

TEST(CSDIBTest, AttachFixesALowResolutionAndMeasuresInTwips)
{
    // The expected values depend on the screen's resolution, so it is asked for and not assumed.
    HDC screen = CreateCompatibleDC(nullptr);
    const int32_t screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
    DeleteDC(screen);

    Header h;
    h.width = 1440;
    h.height = 2;
    h.bitCount = 24;
    h.xPelsPerMeter = 3780; // 96 dpi
    h.yPelsPerMeter = 2835; // 72 dpi
    CSDIB dib;
    ASSERT_TRUE(dib.attachGlobal(dibtest::Block(dibtest::Bytes(h, std::vector<uint8_t>(1440 * 3 * 2)))));
    EXPECT_EQ(HeaderOf(dib).biYPelsPerMeter, 2835);
    // 1440 pixels at 96 dpi are 15 inches, which is 21600 twips. The height uses its own
    // resolution: 2 pixels at 72 dpi are 40 twips.
    EXPECT_EQ(dib.getSizeInTwips().cx, 21600);
    EXPECT_EQ(dib.getSizeInTwips().cy, 2 * 1440 / 72);
    EXPECT_EQ(dib.getBitCount(), 24);

    h.xPelsPerMeter = 0;
    h.yPelsPerMeter = 0;
    // The object already holds a bitmap; attaching another replaces it.
    ASSERT_TRUE(dib.attachGlobal(dibtest::Block(dibtest::Bytes(h, std::vector<uint8_t>(1440 * 3 * 2)))));
    // The divisor is part of the expected result: at 96 dpi, 0.025403 gives 3779, while 0.0254
    // would give 3780.
    EXPECT_EQ(HeaderOf(dib).biXPelsPerMeter, static_cast<LONG>(screenDpi / 0.025403 + 0.5));
    EXPECT_EQ(dib.getSizeInTwips().cx, 1440 * 1440 / screenDpi);
}

// Each case has one flaw, and where it matters the block is big enough that nothing else can be
// the reason for refusing it.
TEST(CSDIBTest, DamagedBlocksAreNotTaken)
{
    struct Case {
        const char* what;
        Header header;
        size_t restBytes;
    };
    // 300 entries are more than the 256 that 8 bits can name. The block has room for all of them,
    // so it is the count that is refused.
    Header tooManyColours;
    tooManyColours.coloursUsed = 300;
    // 16 rows of 16 bytes need 256 bytes after the colour table, and the block has only 160.
    Header shortRows;
    shortRows.width = 16;
    shortRows.height = 16;
    // The product must be worked out in more than 32 bits; wrapped around, it could look small
    // enough to fit.
    Header overflow;
    overflow.width = 0x7FFFFFFF;
    overflow.height = 0x7FFFFFFF;
    overflow.bitCount = 32;
    Header rleBeyond;
    rleBeyond.compression = BI_RLE8;
    rleBeyond.sizeImage = 0x7FFFFFF0;
    // The length of compressed data cannot be worked out from width and height, so a missing size
    // is an error here, unlike for plain rows.
    Header rleWithoutSize;
    rleWithoutSize.compression = BI_RLE8;
    // Four rows of 12 bytes need 48. The block has 64, but the header claims 3.
    Header sizeImageShort;
    sizeImageShort.bitCount = 24;
    sizeImageShort.width = 4;
    sizeImageShort.height = 4;
    sizeImageShort.sizeImage = 3;
    Header sizeImageBeyond;
    sizeImageBeyond.bitCount = 24;
    sizeImageBeyond.sizeImage = 1000;
    // Two bytes of data fit the block, but they would unpack to 900 million pixels.
    Header rleHuge;
    rleHuge.compression = BI_RLE8;
    rleHuge.width = 30000;
    rleHuge.height = 30000;
    rleHuge.sizeImage = 2;
    // At 1 bit a row of 40000 pixels takes 5000 bytes, which the block has, so the width alone is
    // refused.
    Header tooWide;
    tooWide.bitCount = 1;
    tooWide.width = 40000;
    const Case cases[] = {
        {"a palette larger than the depth allows", tooManyColours, 300 * 4 + 4},
        {"an image size beyond the block", sizeImageBeyond, 64},
        {"rows beyond the block", shortRows, 256 * 4 + 16 * 10},
        {"sizes whose product passes 32 bits", overflow, 64},
        {"compressed bits beyond the block", rleBeyond, 256 * 4 + 16},
        {"compressed bits of no size", rleWithoutSize, 256 * 4 + 16},
        {"an image size smaller than the rows", sizeImageShort, 64},
        {"a few RLE bytes for a picture beyond the limits", rleHuge, 256 * 4 + 2},
        {"a width beyond the limits", tooWide, 2 * 4 + 5000},
    };
    for (const Case& c : cases) {
        CSDIB dib;
        HGLOBAL block = dibtest::Block(dibtest::Bytes(c.header, std::vector<uint8_t>(c.restBytes)));
        EXPECT_FALSE(dib.attachGlobal(block)) << c.what;
        EXPECT_EQ(dib.getHandle(), nullptr) << c.what;
        // A refused block still belongs to the caller. After a successful attach the tests leave
        // the block to the CSDIB.
        GlobalFree(block);
    }
}

TEST(CSDIBTest, RowsCompressToTheStandardRle8Stream)
{
    struct Case {
        std::vector<uint8_t> row;
        std::vector<uint8_t> stream;
    };
    const std::vector<uint8_t> zeros(12, 0);
    // The added run of 12 zeros makes the stream shorter than the row, since compressRLE8 leaves a
    // bitmap alone that would not shrink. With it, a 16 byte row becomes a stream of 10 or 12
    // bytes.
    auto withZeros = [&](std::vector<uint8_t> start) {
        start.insert(start.end(), zeros.begin(), zeros.end());
        return start;
    };
    std::vector<uint8_t> oddEnd = zeros;
    oddEnd.insert(oddEnd.end(), {7, 8, 9});
    std::vector<uint8_t> longRun = {9, 8, 7, 6, 5, 4, 3, 2};
    longRun.insert(longRun.end(), 12, 1);
    // A pair is count and value; 0 and a count of at least 3 start an absolute run of single
    // pixels; 0, 0 ends the row and 0, 1 the bitmap. So {5, 5, 5, 7} becomes 3, 5, 1, 7. In {1, 2,
    // 2, 2} the lone 1 is too short for an absolute run and is written as the pair 1, 1.
    const Case cases[] = {
        {withZeros({5, 5, 5, 7}), {3, 5, 1, 7, 12, 0, 0, 0, 0, 1}},
        {withZeros({1, 2, 3, 4}), {0, 4, 1, 2, 3, 4, 12, 0, 0, 0, 0, 1}},
        {withZeros({1, 2, 2, 2}), {1, 1, 3, 2, 12, 0, 0, 0, 0, 1}},
        {withZeros({1, 2, 3, 3}), {1, 1, 1, 2, 2, 3, 12, 0, 0, 0, 0, 1}},
        // An absolute run of odd length at the row's end, padded to a word.
        {oddEnd, {12, 0, 0, 3, 7, 8, 9, 0, 0, 0, 0, 1}},
        {longRun, {0, 8, 9, 8, 7, 6, 5, 4, 3, 2, 12, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        CSDIB dib;
        ASSERT_TRUE(dib.attachGlobal(dibtest::Block(dibtest::Dib8({c.row}))));
        ASSERT_EQ(dib.compressRLE8(), Status::Ok);
        const BITMAPINFOHEADER header = HeaderOf(dib);
        EXPECT_EQ(header.biCompression, BI_RLE8);
        EXPECT_EQ(header.biSizeImage, c.stream.size());
        const std::vector<uint8_t> bytes = dibtest::Contents(dib.getHandle());
        // The stream starts after the 40 byte header and a full colour table of 256 * 4 = 1024
        // bytes.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40 + 1024, bytes.begin() + 40 + 1024 + c.stream.size()),
                  c.stream);
    }
}

TEST(CSDIBTest, ABitmapThatRle8DoesNotShrinkStaysAsItWas)
{
    // A fixed seed gives the same pixels on every run and platform, so whether they shrink does
    // not vary.
    std::mt19937 random(7);
    std::vector<std::vector<uint8_t>> rows(8, std::vector<uint8_t>(8));
    for (auto& row : rows) {
        for (auto& pixel : row)
            pixel = static_cast<uint8_t>(random());
    }
    const std::vector<uint8_t> before = dibtest::Dib8(rows);
    CSDIB dib;
    ASSERT_TRUE(dib.attachGlobal(dibtest::Block(before)));
    // Ok does not mean compressed: the bitmap is left byte for byte as it was, and only
    // biCompression tells the difference.
    ASSERT_EQ(dib.compressRLE8(), Status::Ok);
    EXPECT_EQ(dibtest::Contents(dib.getHandle()), before);

    Header h;
    h.bitCount = 24;
    ASSERT_TRUE(dib.attachGlobal(dibtest::Block(dibtest::Bytes(h, std::vector<uint8_t>(4)))));
    // Only the refusal of a 24-bit bitmap is an error, and it is cleared so that it does not reach
    // later tests.
    EXPECT_EQ(dib.compressRLE8(), Status::NotSupported);
    ClearCurrentError();
}

// Prints the pixels of an 8-bit picture (its palette indexes), top row first, as
// Pillow reads them.
constexpr const char* pillowIndexes = R"(import sys
from PIL import Image
picture = Image.open(sys.argv[1])
print(picture.mode, picture.info.get('compression'), picture.width, picture.height)
print(picture.tobytes().hex())
)";

// Takes the first interpreter that can import Pillow, the system's own before the one on the path.
// An empty string means neither can.
std::string PythonWithPillow()
{
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        if (storagetest::RunCommand(std::string(candidate) + " -c 'import PIL.Image'"))
            return candidate;
    }
    return {};
}

TEST(CSDIBTest, PillowReadsTheRle8BmpWeSave)
{
    const std::string python = PythonWithPillow();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-pil");
    // Runs, repeats, absolute runs of odd and even length, a row end in
    // the middle of each, and an odd width.
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < 23; ++y) {
        std::vector<uint8_t> row;
        // In row 0 the first 100 pixels all differ from their neighbours, the next 180 are equal,
        // and the last 21 cycle through 0, 1, 2. Each further row moves the first border by one
        // pixel, so the absolute part changes between even and odd length.
        for (int x = 0; x < 301; ++x)
            row.push_back(static_cast<uint8_t>(x < 100 + y ? (x * 7 + y) % 251 : (x < 280 ? y : x % 3)));
        rows.push_back(row);
    }
    CSDIB dib;
    ASSERT_TRUE(dib.attachGlobal(dibtest::Block(dibtest::Dib8(rows))));
    ASSERT_EQ(dib.compressRLE8(), Status::Ok);
    // Without this the file might be saved uncompressed, and Pillow's reading would say nothing
    // about the RLE8 stream.
    ASSERT_EQ(HeaderOf(dib).biCompression, BI_RLE8);
    TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "rle8.bmp";
    dib.saveAsBmp(CString::FromUtf8(file.string()));
    const auto output = storagetest::RunCommand(python + " -c " + storagetest::Quoted(pillowIndexes) + " " +
                                                storagetest::Quoted(file.string()));
    ASSERT_TRUE(output.has_value());
    std::istringstream in(*output);
    std::string mode;
    int compression = 0;
    int width = 0;
    int height = 0;
    std::string hex;
    in >> mode >> compression >> width >> height >> hex;
    // A grey table reads as a grey picture, whose values are the indexes.
    EXPECT_TRUE(mode == "P" || mode == "L") << mode;
    // Pillow reports the compression field of the file, and 1 is BI_RLE8. Had the output been
    // unreadable, the values would not match either.
    EXPECT_EQ(compression, 1);
    EXPECT_EQ(width, 301);
    EXPECT_EQ(height, 23);
    // Two lower-case digits per pixel, as Python's hex() prints them. Pillow returns rows without
    // padding, so 301 pixels give 602 digits and no filler.
    std::string expected;
    for (const auto& row : rows) {
        for (uint8_t pixel : row) {
            static const char digits[] = "0123456789abcdef";
            expected += digits[pixel >> 4];
            expected += digits[pixel & 15];
        }
    }
    EXPECT_EQ(hex, expected);
}

TEST(CSDIBTest, APictureFileLoadsOrSaysWhyNot)
{
    struct Case {
        std::filesystem::path file;
        uint32_t status;
    };
    // A missing file and a missing folder have different statuses, and so do the two damaged
    // pictures. The last entry is no picture at all.
    const Case cases[] = {
        {dibFixtures / "rgb.png", Status::Ok},
        {dibFixtures / "palette8.bmp", Status::Ok},
        {dibFixtures / "missing.png", Status::FileNotFound},
        {dibFixtures / "no-folder" / "missing.png", Status::InvalidDirectory},
        {dibFixtures / "damaged-overflow.bmp", Status::MemoryFull},
        {dibFixtures / "damaged-truncated.png", Status::UnrecognizedBitmapFormat},
        {dibFixtures / "make-fixtures", Status::UnrecognizedBitmapFormat},
    };
    for (const Case& c : cases) {
        CSDIB dib;
        EXPECT_EQ(dib.loadFromFile(CString::FromUtf8(c.file.string())), c.status) << c.file;
        // A handle exists exactly when the load succeeded, so a failed load leaves the object
        // empty.
        EXPECT_EQ(dib.getHandle() != nullptr, c.status == Status::Ok) << c.file;
        ClearCurrentError();
    }
    CSDIB dib;
    ASSERT_EQ(dib.loadFromFile(CString::FromUtf8((dibFixtures / "rgb.png").string())), Status::Ok);
    EXPECT_EQ(HeaderOf(dib).biWidth, 7);
    EXPECT_EQ(dib.getBitCount(), 24);
}

TEST(CSDIBTest, ASavedBmpHoldsTheSameBitmap)
{
    CSDIB dib;
    ASSERT_EQ(dib.loadFromFile(CString::FromUtf8((dibFixtures / "palette8.bmp").string())), Status::Ok);
    TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "saved.bmp";
    dib.saveAsBmp(CString::FromUtf8(file.string()));
    CSDIB again;
    ASSERT_EQ(again.loadFromFile(CString::FromUtf8(file.string())), Status::Ok);
    // Compares the whole block, so header, colour table and rows must all survive saving and
    // loading.
    EXPECT_EQ(dibtest::Contents(again.getHandle()), dibtest::Contents(dib.getHandle()));
    // The copy is the caller's own block and has to be freed separately from the bitmap.
    HGLOBAL copy = dib.copyGlobal();
    EXPECT_EQ(dibtest::Contents(copy), dibtest::Contents(dib.getHandle()));
    GlobalFree(copy);
    dib.saveAsBmp(CString());
}

TEST(CSDIBTest, ADibSectionIsCopiedWithItsColourTable)
{
    // Room for the header and four table entries only, matching biClrUsed below.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * 4);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = 40;
    header->biWidth = 3;
    header->biHeight = 2;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biClrUsed = 4;
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + 40);
    for (int i = 0; i < 4; ++i)
        table[i] = RGBQUAD{static_cast<BYTE>(i * 10), static_cast<BYTE>(i * 20), static_cast<BYTE>(i * 30), 0};
    void* bits = nullptr;
    HBITMAP section =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // Two rows of three pixels; the fourth byte of each row is padding to a multiple of 4.
    const uint8_t pixels[8] = {0, 1, 2, 0, 3, 2, 1, 0};
    std::memcpy(bits, pixels, sizeof pixels);
    CSDIB dib;
    ASSERT_EQ(dib.fromDIBSection(section), Status::Ok);
    const std::vector<uint8_t> bytes = dibtest::Contents(dib.getHandle());
    // The table is copied with the 4 entries in use and not filled up to 256: 40 + 16 + 8 bytes.
    ASSERT_EQ(bytes.size(), 40u + 16 + 8);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 56), std::vector<uint8_t>(info.begin() + 40, info.end()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 56, bytes.end()), std::vector<uint8_t>(pixels, pixels + 8));
    DeleteObject(section);

    // An ordinary bitmap has no DIB section behind it to copy from, so it is refused.
    HBITMAP plain = CreateBitmap(2, 2, 1, 1, nullptr);
    EXPECT_EQ(dib.fromDIBSection(plain), Status::NotSupported);
    ClearCurrentError();
    DeleteObject(plain);
}

TEST(CSDIBTest, DrawsStretchedIntoTheRectangle)
{
    BITMAPINFO target{};
    target.bmiHeader.biSize = 40;
    target.bmiHeader.biWidth = 4;
    // A negative height puts the top row first in memory, so pixels[0] is the top left corner and
    // pixels[15] the bottom right.
    target.bmiHeader.biHeight = -4;
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, surface);
    // Two by one: blue on the left, red on the right.
    Header h;
    h.width = 2;
    h.height = 1;
    h.bitCount = 24;
    CSDIB dib;
    // Pixels are stored blue, green, red; the last two bytes pad the 6 byte row to 8.
    ASSERT_TRUE(dib.attachGlobal(dibtest::Block(dibtest::Bytes(h, {255, 0, 0, 0, 0, 255, 0, 0}))));
    for (WORD hint : {WORD{8}, WORD{24}}) {
        // Covers the 4 * 4 pixels of 4 bytes with a value that is neither colour, so a draw that
        // does nothing, or leftovers from the previous hint, would show.
        std::memset(bits, 0x55, 64);
        EXPECT_TRUE(dib.draw(dc, RECT{0, 0, 4, 4}, hint));
        const auto* pixels = static_cast<const uint32_t*>(bits);
        // The fourth byte of a 32-bit pixel carries no colour and is masked off. In the rest blue
        // is the lowest byte, so blue reads 0x0000FF and red 0xFF0000.
        EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x0000FFu) << hint;
        EXPECT_EQ(pixels[15] & 0xFFFFFF, 0xFF0000u) << hint;
    }
    // A rectangle of no width leaves nothing to draw, and that counts as success.
    EXPECT_TRUE(dib.draw(dc, RECT{1, 1, 1, 3}, 24));
    // The surface must be out of the context before it is deleted, so the old bitmap goes back
    // first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(surface);
}

} // namespace
