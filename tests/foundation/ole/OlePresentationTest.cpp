// The cached picture of OLE items: its stream round trips, and damaged
// streams give a status without reading past their bytes.
#include "foundation/ole/OlePresentation.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An 8 x 4 pixel DIB, red on the left and blue on the right: 40 header bytes plus 4 rows of 24
// bytes give 136. The sides are its size at 96 dpi in hundredths of a millimetre, cut to whole
// numbers: 8 * 2540 / 96 is 211 and 4 * 2540 / 96 is 105.
OlePresentation::Picture dibPicture()
{
    OlePresentation::Picture picture;
    picture.format = OlePresentation::FormatDIB;
    picture.width = 211;
    picture.height = 105;
    picture.bytes = oletest::twoColourDIB(8, 4, 0xFF, 0xFF0000);
    return picture;
}

// Overwrites four bytes in little-endian order and never grows the vector, so at + 4 must not
// exceed its size.
void setWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(OlePresentationTest, TheStreamsLayoutReadsBackToTheSamePicture)
{
    TestModule module;
    const OlePresentation::Picture written = dibPicture();
    const std::vector<uint8_t> bytes = OlePresentation::encode(written);
    ASSERT_EQ(bytes.size(), 40 + written.bytes.size());
    // The first word tells how the format is given, here as a number held in the second word.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[4], 8) << "CF_DIB";
    // This size counts its own four bytes, so 4 means that no device data follows, and a smaller
    // value cannot be right.
    EXPECT_EQ(bytes[8], 4) << "no target device";
    OlePresentation::Picture read;
    ASSERT_EQ(OlePresentation::decode(bytes.data(), bytes.size(), read), Status::Ok);
    EXPECT_EQ(read.format, written.format);
    EXPECT_EQ(read.width, 211);
    EXPECT_EQ(read.height, 105);
    EXPECT_EQ(read.bytes, written.bytes);
}

// One way to spoil a good stream: apply changes the encoded bytes in place, and status is what
// decode must then return.
struct PresentationDamage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    uint32_t status;
};

TEST(OlePresentationTest, DamagedStreamsGiveAStatus)
{
    TestModule module;
    // The words changed are the kind of format name at 0, the format at 4, the target device size
    // at 8 and the count of picture bytes at 36. A count equal to the whole stream, 176, is 40
    // more than what follows the header. The count 0xFFFFFFF0 plus 40 would wrap to 24 in 32 bits,
    // so a check by such a sum would let it through.
    const std::vector<PresentationDamage> damages = {
        {"cut inside the header", [](auto& b) { b.resize(20); }, Status::UnrecognizedBitmapFormat},
        {"empty", [](auto& b) { b.clear(); }, Status::UnrecognizedBitmapFormat},
        {"a count past the bytes", [](auto& b) { setWord(b, 36, static_cast<uint32_t>(b.size())); },
            Status::UnrecognizedBitmapFormat},
        {"a count past every limit", [](auto& b) { setWord(b, 36, 0xFFFFFFF0u); }, Status::UnrecognizedBitmapFormat},
        {"a target device past the bytes", [](auto& b) { setWord(b, 8, 0x7FFFFFFFu); },
            Status::UnrecognizedBitmapFormat},
        {"a target device smaller than its own size", [](auto& b) { setWord(b, 8, 2); },
            Status::UnrecognizedBitmapFormat},
        {"a format named by text", [](auto& b) { setWord(b, 0, 6); }, Status::NotSupported},
        {"a format of no picture", [](auto& b) { setWord(b, 4, 1); }, Status::NotSupported},
    };
    for (const PresentationDamage& damage : damages) {
        // Encoded anew for each case, so that damages do not add up.
        std::vector<uint8_t> bytes = OlePresentation::encode(dibPicture());
        damage.apply(bytes);
        OlePresentation::Picture read;
        ClearCurrentError();
        EXPECT_EQ(OlePresentation::decode(bytes.data(), bytes.size(), read), damage.status) << damage.name;
        EXPECT_TRUE(read.bytes.empty()) << damage.name;
    }
}

TEST(OlePresentationTest, PicturesWhoseBytesAreNoPictureOfTheirFormatAreNotDrawn)
{
    TestModule module;
    porttest::Canvas canvas(10, 10);
    ASSERT_TRUE(canvas.ready());
    const RECT all{0, 0, 10, 10};
    for (uint32_t format : {OlePresentation::FormatDIB, OlePresentation::FormatEnhancedMetafile,
             OlePresentation::FormatMetafilePicture}) {
        OlePresentation::Picture picture;
        picture.format = format;
        picture.width = 100;
        picture.height = 100;
        // The sides above are valid, so the refusal can only come from these bytes, which fit none
        // of the three formats.
        picture.bytes.assign(64, 0xA5);
        EXPECT_FALSE(OlePresentation::draw(canvas.dc().m_hDC, all, picture)) << format;
    }
    // Checked after all three attempts: a refused picture must not leave a partly drawn one
    // behind.
    EXPECT_EQ(canvas.inkCount(all), 0);
}

} // namespace
