// The kit's pictures match what an independent decoder (Pillow) makes of
// the same files, pixel for pixel; damaged pictures end in an error, never
// in a crash or a huge allocation. The fixtures and how they were made:
// tests/fixtures/images/make-fixtures.
#include "platform/gdi/DibCodec.h"
#include "platform/images/PictureDecoder.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Decodes image files with images::DecodePicture and checks the packed DIB that comes out. For the
// pixel comparison both that DIB and Pillow's output are turned into the same form, RGBA bytes
// from the top row down, so that they can be compared byte by byte. The other tests read header
// fields straight from the DIB's bytes, or expect a particular error for damaged, oversized or
// unreadable files. All of them find their pictures under this folder, which the build supplies.
const std::filesystem::path fixtures = LUMORA_IMAGE_FIXTURES;

// Prints "width height" and the picture's RGBA bytes in hex, as Pillow
// decodes them.
constexpr const char* pillowDump = R"(import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert('RGBA')
print(picture.width, picture.height)
print(picture.tobytes().hex())
)";

// A file that cannot be opened gives an empty vector and no error, so tests that could mistake
// this for a decoding result assert first that there are bytes.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A python that has Pillow, or empty.
std::string PythonWithPillow()
{
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        // A candidate counts only if it can import Pillow; a python that merely exists is passed
        // over for the next one.
        if (storagetest::RunCommand(std::string(candidate) + " -c 'import PIL.Image'"))
            return candidate;
    }
    return {};
}

// Four bytes a pixel in the order red, green, blue, alpha, top row first. Width and height stay 0
// when decoding failed.
struct Rgba {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

Rgba PillowPixels(const std::string& python, const std::filesystem::path& file)
{
    Rgba picture;
    // The script goes to python as the argument of -c, so the file's path after it arrives as
    // sys.argv[1]. Both are quoted because the command is one string.
    auto output = storagetest::RunCommand(python + " -c " + storagetest::Quoted(pillowDump) + " " +
                                          storagetest::Quoted(file.string()));
    if (!output)
        return picture;
    std::istringstream in(*output);
    std::string hex;
    in >> picture.width >> picture.height >> hex;
    // Two hex digits make a byte: "ff80" becomes 255 and 128. The condition i + 1 < size keeps a
    // lone last digit from being read as a byte.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        picture.bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return picture;
}

// Our packed DIB as RGBA, the alpha taken from 32-bit rows and 255 else.
Rgba OurPixels(const std::vector<uint8_t>& dib)
{
    Rgba picture;
    gdi::PixelImage image;
    if (!gdi::DecodePackedDib(dib.data(), dib.size(), image))
        return picture;
    picture.width = image.width;
    picture.height = image.height;
    // Offset 14 is the low byte of the bit count in the bitmap's info header.
    const bool alpha = dib[14] == 32;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            // The pixels are indexed from the top row down, with red in bits 16 to 23, green in 8
            // to 15 and blue in the lowest 8.
            const uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
            picture.bytes.push_back(static_cast<uint8_t>(pixel >> 16));
            picture.bytes.push_back(static_cast<uint8_t>(pixel >> 8));
            picture.bytes.push_back(static_cast<uint8_t>(pixel));
            // The DIB stores its last row first, so the row has to be flipped: in a picture 5
            // high, y = 0 is stored row 4 and y = 4 is stored row 0.
            const size_t bottomUpRow = static_cast<size_t>(image.height - 1 - y);
            // The alpha comes from the DIB's own bytes: 40 bytes of header, then four per pixel as
            // blue, green, red, alpha. In a picture 7 wide a row is 28 bytes, so x = 2 in the
            // bottom row has its alpha at 40 + 0 + 8 + 3 = 51.
            picture.bytes.push_back(alpha ? dib[40 + bottomUpRow * rowBytes + static_cast<size_t>(x) * 4 + 3] : 255);
        }
    }
    return picture;
}

// The parameter is the name of a picture in the fixtures folder.
class DecodesLikePillow : public ::testing::TestWithParam<const char*> {};

TEST_P(DecodesLikePillow, PixelForPixel)
{
    const std::string python = PythonWithPillow();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-pil");
    const std::filesystem::path file = fixtures / GetParam();
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty()) << file;
    std::vector<uint8_t> dib;
    ASSERT_EQ(images::DecodePicture(bytes.data(), bytes.size(), dib), images::DecodeError::None);
    const Rgba ours = OurPixels(dib);
    const Rgba theirs = PillowPixels(python, file);
    // A width of 0 means that Pillow gave no output, which would otherwise look like a wrong size
    // from our decoder.
    ASSERT_GT(theirs.width, 0) << "Pillow could not read " << file;
    EXPECT_EQ(ours.width, theirs.width);
    EXPECT_EQ(ours.height, theirs.height);
    // This has to be an assertion that stops the test, since the loop below indexes both vectors
    // by the length of one.
    ASSERT_EQ(ours.bytes.size(), theirs.bytes.size());
    // Stops at the first difference, so that one wrong picture does not print thousands of lines.
    // Byte 13, for example, is reported as pixel 3, channel 1, its green.
    for (size_t i = 0; i < ours.bytes.size(); ++i)
        ASSERT_EQ(ours.bytes[i], theirs.bytes[i]) << "byte " << i << " (pixel " << i / 4 << ", channel " << i % 4
                                                  << ")";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecodesLikePillow,
                         ::testing::Values("rgb.png", "rgba.png", "palette.png", "grey.png", "interlaced.png",
                                           "photo.jpg", "grey.jpg", "progressive.jpg", "stray-bytes.jpg",
                                           "rgb.tif", "lzw.tif", "rgb24.bmp", "palette8.bmp", "mono.bmp"));

TEST(PictureDecoderTest, KeepsTheResolutionInPixelsPerMetre)
{
    struct Case {
        const char* file;
        // An inch is 0.0254 m, so 150 dpi is 5905.5 pixels per metre, 300 dpi is 11811.02 and 96
        // dpi is 3779.5. The check allows a difference of 1, as formats may round either way.
        uint32_t pixelsPerMetre;
    };
    // 150 dpi, 300 dpi and 96 dpi, each as its format rounds them.
    for (const Case& c : {Case{"photo.jpg", 5906}, Case{"rgb.tif", 11811}, Case{"rgb24.bmp", 3780}}) {
        const std::vector<uint8_t> bytes = ReadBytes(fixtures / c.file);
        std::vector<uint8_t> dib;
        ASSERT_EQ(images::DecodePicture(bytes.data(), bytes.size(), dib), images::DecodeError::None) << c.file;
        // The horizontal resolution is a little-endian 32-bit field at offset 24 of the header,
        // the vertical one follows at 28. For 5906 the bytes are 0x12, 0x17, 0, 0. The top byte is
        // cast before its shift because it would otherwise be shifted as a signed int.
        const uint32_t x = dib[24] | dib[25] << 8 | dib[26] << 16 | static_cast<uint32_t>(dib[27]) << 24;
        const uint32_t y = dib[28] | dib[29] << 8 | dib[30] << 16 | static_cast<uint32_t>(dib[31]) << 24;
        EXPECT_NEAR(x, c.pixelsPerMetre, 1) << c.file;
        EXPECT_NEAR(y, c.pixelsPerMetre, 1) << c.file;
    }
}

TEST(PictureDecoderTest, DamagedPicturesEndInAnError)
{
    struct Case {
        const char* file;
        images::DecodeError error;
    };
    const Case cases[] = {
        {"damaged-truncated.png", images::DecodeError::Damaged},
        {"damaged-huge.png", images::DecodeError::TooLarge},
        {"damaged-truncated.jpg", images::DecodeError::Damaged},
        {"damaged-truncated.tif", images::DecodeError::Damaged},
        {"damaged-palette.bmp", images::DecodeError::Damaged},
        {"damaged-truncated.bmp", images::DecodeError::Damaged},
        {"damaged-overflow.bmp", images::DecodeError::TooLarge},
        {"damaged-huge.bmp", images::DecodeError::Damaged},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = ReadBytes(fixtures / c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        // Starts with three bytes in it, so that finding it empty afterwards proves that a failed
        // decode clears the output.
        std::vector<uint8_t> dib(3, 1);
        EXPECT_EQ(images::DecodePicture(bytes.data(), bytes.size(), dib), c.error) << c.file;
        EXPECT_TRUE(dib.empty()) << c.file;
    }
    // Without limits the sizes still add up in 64 bits: the overflowing
    // bitmap is longer than its file, not a small block.
    const images::DecodeLimits unlimited{UINT32_MAX, UINT32_MAX, UINT64_MAX};
    const std::vector<uint8_t> bytes = ReadBytes(fixtures / "damaged-overflow.bmp");
    std::vector<uint8_t> dib;
    EXPECT_EQ(images::DecodePicture(bytes.data(), bytes.size(), dib, unlimited), images::DecodeError::Damaged);
}

TEST(PictureDecoderTest, PicturesBeyondTheLimitsAreRefusedBeforeDecoding)
{
    images::DecodeLimits limits;
    // rgb.png is 7 pixels wide, so a limit of 6 is just too small for it.
    limits.maxWidth = 6;
    for (const char* file : {"rgb.png", "photo.jpg", "rgb.tif", "rgb24.bmp"}) {
        const std::vector<uint8_t> bytes = ReadBytes(fixtures / file);
        std::vector<uint8_t> dib;
        EXPECT_EQ(images::DecodePicture(bytes.data(), bytes.size(), dib, limits), images::DecodeError::TooLarge)
            << file;
    }
    images::DecodeLimits small;
    // The other limits keep their defaults, under which rgb.png decodes, so the bitmap's size
    // alone causes this refusal.
    small.maxBitmapBytes = 100;
    const std::vector<uint8_t> bytes = ReadBytes(fixtures / "rgb.png");
    std::vector<uint8_t> dib;
    EXPECT_EQ(images::DecodePicture(bytes.data(), bytes.size(), dib, small), images::DecodeError::TooLarge);
}

TEST(PictureDecoderTest, FilesThatCannotBeReadSayWhy)
{
    std::vector<uint8_t> dib;
    EXPECT_EQ(images::DecodePictureFile((fixtures / "missing.png").c_str(), dib), images::DecodeError::FileNotFound);
    // A missing folder on the way gives a different error from a file missing in a folder that
    // exists.
    EXPECT_EQ(images::DecodePictureFile((fixtures / "no-folder" / "missing.png").c_str(), dib),
              images::DecodeError::BadDirectory);
    // This file exists and can be read, but it is a script and no picture.
    EXPECT_EQ(images::DecodePictureFile((fixtures / "make-fixtures").c_str(), dib), images::DecodeError::UnknownFormat);
    EXPECT_EQ(images::DecodePictureFile((fixtures / "rgb.png").c_str(), dib), images::DecodeError::None);
    // Offset 4 of the header holds the low byte of the width.
    EXPECT_EQ(dib[4], 7);
}

} // namespace
