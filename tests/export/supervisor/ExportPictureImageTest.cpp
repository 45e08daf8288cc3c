// Pictures a format library receives as packed bitmaps: a BLOB picture in
// another format drawn on white at 24 bits in the object's size, and an
// OLE object's cached bitmap.
#include "export/supervisor/ExportPictureImage.h"

#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace exportpicturetest {

using Rgb = std::array<int, 3>;

std::string python(const std::string& script)
{
    const std::optional<std::string> said = storagetest::RunCommand("/usr/bin/python3 -c " + storagetest::Quoted(script));
    return said ? *said : std::string();
}

// A file that cannot be opened gives an empty vector, since its stream yields no character. That
// is how a missing python3-pil reaches the tests: no picture was saved, so nothing is read.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 16 x 8 picture saved by python3-pil in `format`: the left half
// `left`, the right half `right`; empty when python3-pil is missing.
std::vector<uint8_t> twoColourPicture(const std::string& path, const char* format, Rgb left, Rgb right)
{
    auto tuple = [](Rgb c) {
        return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
    };
    // JPEG alters colours. High quality and full colour resolution keep the halves from bleeding
    // into each other, so the tolerance in near can stay small.
    const std::string extra = std::string(format) == "JPEG" ? ", quality=95, subsampling=0" : "";
    // The whole picture starts in the right colour and the left eight columns are pasted over it;
    // the box's right and lower edges are exclusive.
    python("from PIL import Image; image = Image.new('RGB', (16, 8), " + tuple(right) + "); "
        "image.paste(" + tuple(left) + ", (0, 0, 8, 8)); image.save(" + storagetest::Quoted(path) + ", '"
        + format + "'" + extra + ")");
    return readFile(path);
}

struct ReadBack {
    int width = 0;
    int height = 0;
    std::string mode;
    Rgb left{};
    Rgb right{};
};

// The packed bitmap read by python3-pil's reader of device-independent
// bitmaps: its size, mode and the pixels a quarter in from either side.
bool readBack(HGLOBAL image, const std::string& path, ReadBack& out)
{
    const std::vector<uint8_t> bytes = BytesOfGlobalBlock(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
        static_cast<std::streamsize>(bytes.size()));
    // The two points lie in the middle of each half, away from the border where scaling blends
    // colours. For 96 x 48 they are (24, 24) and (72, 24).
    std::istringstream said(python("from PIL import BmpImagePlugin; image = BmpImagePlugin.DibImageFile(open("
        + storagetest::Quoted(path) + ", 'rb')); image.load(); w, h = image.size; "
        "print(w, h, image.mode, *image.getpixel((w // 4, h // 2)), *image.getpixel((3 * w // 4, h // 2)))"));
    // Nine values must arrive in the order the script prints them. Output that is empty or breaks
    // off sets the stream's fail bit, so a reader that refused the bitmap gives false.
    said >> out.width >> out.height >> out.mode >> out.left[0] >> out.left[1] >> out.left[2] >> out.right[0]
        >> out.right[1] >> out.right[2];
    return !said.fail();
}

// A difference of 24 in each channel absorbs what JPEG and scaling change. The two halves of each
// test picture differ by about 200 in some channel, so swapped halves still fail.
bool near(Rgb a, Rgb b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 24)
            return false;
    return true;
}

// The bit count is the 16-bit number at byte 14 of the information header, low byte first. A block
// too short to hold it gives 0, which cannot pass for 24.
uint16_t bitCountOf(HGLOBAL image)
{
    const std::vector<uint8_t> bytes = BytesOfGlobalBlock(image);
    return bytes.size() >= 16 ? static_cast<uint16_t>(bytes[14] | bytes[15] << 8) : 0;
}

TEST(ExportPictureImageTest, APictureIsDrawnAtTwentyFourBitsInTheObjectsSize)
{
    TemporaryFolder folder;
    const Rgb red{230, 20, 20}, blue{20, 20, 230}, green{20, 200, 40}, white{255, 255, 255};
    struct Case {
        const char* format;
        Rgb left;
        Rgb right;
        SIZE twips;
        int width;
        int height;
    };
    // At the screen's 96 pixels an inch, 15 twips make a pixel.
    const Case cases[] = {
        {"JPEG", red, blue, {1440, 720}, 96, 48},
        {"PNG", green, white, {600, 300}, 40, 20},
        {"TIFF", blue, green, {150, 1500}, 10, 100},
    };
    // 1440 x 720 twips over 15 give 96 x 48 pixels. The source is twice as wide as high, yet 150 x
    // 1500 must give 10 x 100: the picture is stretched to the object, not fitted into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<uint8_t> picture
            = twoColourPicture((folder.path() / "picture").string(), c.format, c.left, c.right);
        if (picture.empty())
            GTEST_SKIP() << "python3-pil is not installed";
        HGLOBAL image = DrawPictureImage(picture.data(), picture.size(), c.twips);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(bitCountOf(image), 24);
        ReadBack read;
        ASSERT_TRUE(readBack(image, (folder.path() / "image.dib").string(), read));
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.mode, "RGB");
        EXPECT_TRUE(near(read.left, c.left)) << read.left[0] << " " << read.left[1] << " " << read.left[2];
        EXPECT_TRUE(near(read.right, c.right)) << read.right[0] << " " << read.right[1] << " " << read.right[2];
        // The returned block belongs to the caller, who frees it with GlobalFree.
        GlobalFree(image);
    }
}

TEST(ExportPictureImageTest, WhatCannotBeDrawnGivesNoImage)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> jpeg
        = twoColourPicture((folder.path() / "picture.jpg").string(), "JPEG", Rgb{0, 0, 0}, Rgb{9, 9, 9});
    if (jpeg.empty())
        GTEST_SKIP() << "python3-pil is not installed";
    // Forty bytes still begin as a JPEG does but hold no picture data, so recognising the format
    // is not enough to give an image.
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + 40);
    const std::vector<uint8_t> text = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    struct Case {
        const char* name;
        // Refers to the vectors above instead of copying them, so they have to outlive the cases.
        const std::vector<uint8_t>& bytes;
        SIZE twips;
    };
    // Five twips are a third of a pixel. A size that is positive but comes to no whole pixel must
    // be refused like 0 and like a negative one.
    const Case cases[] = {
        {"not a picture", text, {1440, 720}},
        {"a cut JPEG", cut, {1440, 720}},
        {"no width", jpeg, {0, 720}},
        {"no height", jpeg, {1440, 5}},
        {"a negative size", jpeg, {-1440, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawPictureImage(c.bytes.data(), c.bytes.size(), c.twips), nullptr);
    }
}

class ExportOlePictureTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        // The base goes first because m_folder, used on the next line, comes from it.
        reporttest::ReportTest::SetUp();
        oletest::standOnNewFile(*m_report.document, m_folder.path() / "report.rpt");
        // The detail section exists only once the default area pairs do. A failed ASSERT in SetUp
        // keeps the test body from running, so m_detail is not null there.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), 0u);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    reporttest::TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(ExportOlePictureTest, AnOleObjectHandsOutItsCachedBitmap)
{
    const std::vector<uint8_t> bitmap = oletest::twoColourDIB(8, 4, RGB(0, 0, 255), RGB(255, 0, 0));
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, bitmap));
    // The test deletes neither of the two: the item is handed to the object, and the object to the
    // section.
    auto* item = new RDOleItem(m_report.document);
    ASSERT_EQ(item->createStaticFromDIB(dib), 0u);
    auto* object = new RDOleObject(m_detail, item);
    m_detail->addObject(object);
    HGLOBAL image = OlePictureImage(*object);
    ASSERT_NE(image, nullptr);
    // The bitmap must come back byte for byte as it was attached; nothing is drawn or converted on
    // the way, unlike in DrawPictureImage.
    EXPECT_EQ(BytesOfGlobalBlock(image), bitmap);
    GlobalFree(image);

    auto* empty = new RDOleObject(m_detail, nullptr);
    m_detail->addObject(empty);
    EXPECT_EQ(OlePictureImage(*empty), nullptr) << "an object without an item has no picture";
}

} // namespace exportpicturetest
