// The image groups of an encapsulated page: which records each image mode
// gives, the bitmap (opened by Python's imaging library with a file header
// put in front) and the metafile (converted by emf2svg-conv), the colour
// reduction, the magnification, the image cache and the object's own
// bitmap.
#include "formatting/pages/PFEncapsulatedPageWriter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/RunProgram.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A chart-like object: a blue rectangle written as images.
class ImageProbe : public pagestest::ObjectProbe, public PFPageImageSource {
public:
    ImageProbe(PFFormattedSection* section, RECT bounds) : ObjectProbe(nullptr, section, bounds) {}
    // The tests set the mode under this same key; under another key their choice would not reach
    // the probe.
    uint16_t imageOptionKey() const override { return EPOptionChartImageMode; }
    bool canDrawIntoMetafile() const override { return metafiles; }
    uint32_t imageCacheKey() const override { return cacheKey; }
    // False means there is no bitmap to hand over, so the picture has to be rendered. The bytes
    // are copied and not moved, because a test writes the same probe several times and compares
    // with them afterwards.
    bool supplyOwnBitmap(std::vector<uint8_t>& bitmap) override
    {
        if (own.empty())
            return false;
        bitmap = own;
        return true;
    }
    bool metafiles = true;
    uint32_t cacheKey = 0;
    std::vector<uint8_t> own;
};

struct ImageRecord {
    uint16_t tag;
    std::vector<uint8_t> content;
};

// The top-level records by their layout (flags, tag, length).
std::vector<ImageRecord> imageRecordsOf(const uint8_t* data, size_t size)
{
    std::vector<ImageRecord> out;
    size_t at = 0;
    while (at + 2 <= size) {
        // The first byte says how the rest of the header is laid out. For example 80 48 01 00 has
        // no 0x04 bit, so the tag is 0x48 = 72; its top two bits are 2, so two length bytes follow
        // and give 256.
        const uint8_t flags = data[at];
        uint16_t tag = 0;
        if (flags & 0x04) {
            // The long form, with a whole 16-bit tag in the third and fourth bytes. The short form
            // has ten bits and so reaches 1023 at most.
            tag = static_cast<uint16_t>((data[at + 2] << 8) | data[at + 3]);
            at += 4;
        } else {
            tag = static_cast<uint16_t>(((flags & 0x03) << 8) | data[at + 1]);
            at += 2;
        }
        // Two more bytes stand before the length when this bit is set; unless they are stepped
        // over they would be taken for the length.
        if (flags & 0x20)
            at += 2;
        // The top two bits choose 0, 1, 2 or 4 length bytes; there is no form with three. With 0
        // the length stays 0 and the record is empty.
        const size_t lengthSize = std::array<size_t, 4>{0, 1, 2, 4}[flags >> 6];
        size_t length = 0;
        for (size_t i = 0; i < lengthSize && at < size; ++i)
            length = (length << 8) | data[at++];
        // A length that reaches past the end stops the walk: the cut record is dropped and those
        // before it are kept.
        if (at + length > size)
            break;
        out.push_back(ImageRecord{tag, std::vector<uint8_t>(data + at, data + at + length)});
        // Steps over the content as a whole, so records nested in it stay inside the content and
        // do not appear in the list.
        at += length;
    }
    return out;
}

uint32_t littleAt(const std::vector<uint8_t>& bytes, size_t at)
{
    // Bitmap and metafile fields have their low byte first, unlike the record headers above: 28 00
    // 00 00 gives 40. The top byte is widened to unsigned before the shift, so that it does not
    // run into the sign bit of an int. The caller makes sure that four bytes are there.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

class PageImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        m_section.setSectionCode(RDSectionCode(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 0));
        m_page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
        // This reference is given back in TearDown, so the page can be written as often as a test
        // needs.
        m_page->addRef();
        auto* formatted = new PFFormattedSection(&m_section, 0);
        formatted->height = 2000;
        formatted->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
        // The bounds give 1440 × 720 (1740 - 300 by 820 - 100), the size the metafile test looks
        // for. The fixture keeps the pointer so that tests can change the probe between writes; it
        // does not delete it.
        m_probe = new ImageProbe(formatted, RECT{300, 100, 1740, 820});
        EXPECT_EQ(formatted->addObject(m_probe), 0u);
        uint16_t discard = 0;
        EXPECT_EQ(m_page->placeSection(formatted, discard, nullptr), 0u);
    }
    void TearDown() override { m_page->release(); }

    // The image records (70 … 71) of the page written with the request.
    std::vector<ImageRecord> images()
    {
        PFEncapsulatedPageResult result;
        EXPECT_EQ(WriteEncapsulatedPage(m_page, request, PFPageOutput::MemoryBlock, -1, result), 0u);
        // Kept in the fixture because the result itself ends with this call.
        last = result.imagesWritten;
        lastMetafile = result.metafilesAsked;
        std::vector<ImageRecord> all = imageRecordsOf(result.block.get(), result.size);
        std::vector<ImageRecord> group;
        bool in = false;
        for (ImageRecord& record : all) {
            // The closing record is left out, so the expected lists of this file end with 71 and
            // not with 0.
            if (record.tag == 0)
                break;
            in = in || record.tag == 70;
            // Once 70 has been met, everything up to the closing record belongs to the group.
            // Index 0 is therefore 70 itself and the first image record is at index 1.
            if (in)
                group.push_back(std::move(record));
        }
        return group;
    }
    static std::vector<uint16_t> tagsOf(const std::vector<ImageRecord>& records)
    {
        std::vector<uint16_t> tags;
        for (const ImageRecord& record : records)
            tags.push_back(record.tag);
        return tags;
    }
    // The packed bitmap of record 72 (after its one-byte image index).
    static std::vector<uint8_t> bitmapOf(const ImageRecord& record)
    {
        return std::vector<uint8_t>(record.content.begin() + 1, record.content.end());
    }

    TestModule m_module;
    TemporaryFolder folder;
    RDSection m_section;
    PFFormattedPage* m_page = nullptr;
    ImageProbe* m_probe = nullptr;
    PFEncapsulatedPageRequest request;
    uint16_t last = 0;
    uint16_t lastMetafile = 0;
};

TEST_F(PageImagesTest, TheImageModeChoosesTheRecords)
{
    struct Case {
        int32_t mode; // -1: no option
        bool metafiles;
        bool split;
        std::vector<uint16_t> tags;
    };
    // Mode 4 depends on the object: a metafile when it can draw into one, otherwise a bitmap. Mode
    // 1 gives the bitmap alone even though metafiles are possible, and 9 leaves the group empty.
    const std::vector<Case> cases = {
        {-1, true, false, {70, 106, 72, 71}},
        {1, true, false, {70, 72, 71}},
        {2, true, false, {70, 106, 71}},
        {2, true, true, {70, 106, 72, 71}},  // a split object always gets a bitmap
        {3, false, false, {70, 72, 71}},
        {4, true, false, {70, 106, 71}},
        {4, false, false, {70, 72, 71}},
        {9, true, false, {70, 71}},
    };
    for (const Case& c : cases) {
        // Takes away the previous case's mode, so that -1 is tested with the option really absent.
        request.options.erase(EPOptionChartImageMode);
        if (c.mode >= 0)
            request.options[EPOptionChartImageMode] = static_cast<uint32_t>(c.mode);
        // Both fields are assigned for every case, since the cases share one probe and a split
        // left over from one would add a bitmap to the next.
        m_probe->metafiles = c.metafiles;
        m_probe->continuesOnNextPage = c.split ? 1 : 0;
        EXPECT_EQ(tagsOf(images()), c.tags) << c.mode << " " << c.metafiles << " " << c.split;
    }
}

TEST_F(PageImagesTest, TheBitmapOpensWithAFileHeaderAndTheMetafileConverts)
{
    const std::vector<ImageRecord> group = images();
    // An ASSERT, because the records are taken by index below.
    ASSERT_EQ(tagsOf(group), (std::vector<uint16_t>{70, 106, 72, 71}));
    EXPECT_EQ(last, 1);
    EXPECT_EQ(lastMetafile, 1);
    const std::vector<uint8_t> dib = bitmapOf(group[2]);
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(littleAt(dib, 0), 40u);
    // Reduced to a palette of at most 236 colours.
    EXPECT_EQ(dib[14], 8);
    const uint32_t colours = littleAt(dib, 32);
    EXPECT_GE(colours, 1u);
    EXPECT_LE(colours, 236u);
    // Header, four bytes for each palette colour and the image size at offset 20 have to account
    // for every byte. With 236 colours the pixels would start at 40 + 944 = 984.
    EXPECT_EQ(dib.size(), 40 + 4 * colours + littleAt(dib, 20));

    if (!fs::exists("/usr/bin/python3"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-pil");
    const fs::path bmp = folder.path() / "image.bmp";
    {
        std::ofstream out(bmp, std::ios::binary);
        // The record holds the bitmap without the 14-byte file header that a .bmp file begins
        // with, so one is built here.
        const uint32_t size = static_cast<uint32_t>(14 + dib.size());
        // At most 14 + 40 + 944 = 998 with 236 colours, which fits two bytes; the upper two bytes
        // of the offset can therefore be constant zeros in the header.
        const uint32_t offset = 14 + 40 + 4 * colours;
        const uint8_t header[14] = {'B', 'M', static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
            static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24), 0, 0, 0, 0,
            static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), 0, 0};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
    }
    const int32_t width = static_cast<int32_t>(littleAt(dib, 4));
    const int32_t height = static_cast<int32_t>(littleAt(dib, 8));
    // Opens, has the bitmap's size, and is blue in its middle.
    const std::string script = "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1]).convert('RGB')\n"
                               "w,h=int(sys.argv[2]),int(sys.argv[3])\n"
                               "sys.exit(0 if im.size==(w,h) and im.getpixel((w//2,h//2))==(0,0,255) else 3)\n";
    // The script ends with 3 for a wrong size or colour, while Python ends with 1 when the image
    // cannot be opened. Converting to RGB matters, as a pixel of a palette image would be read as
    // an index and not as a colour.
    int32_t exitStatus = -1;
    ASSERT_TRUE(RunProgram(u"/usr/bin/python3",
        {u"-c", CString::FromUtf8(script), CString::FromUtf8(bmp.string()), CString::FromUtf8(std::to_string(width)),
            CString::FromUtf8(std::to_string(height))},
        0, true, &exitStatus));
    EXPECT_EQ(exitStatus, 0);

    if (!fs::exists("/usr/bin/emf2svg-conv"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("emf2svg");
    const fs::path emf = folder.path() / "image.emf";
    const fs::path svg = folder.path() / "image.svg";
    {
        std::ofstream out(emf, std::ios::binary);
        // The metafile too comes after a one-byte image index, which must not get into the file.
        out.write(reinterpret_cast<const char*>(group[1].content.data() + 1),
            static_cast<std::streamsize>(group[1].content.size() - 1));
    }
    // Set back because the Python run has left 0 here, which would hide a converter run that sets
    // nothing.
    exitStatus = -1;
    ASSERT_TRUE(RunProgram(u"/usr/bin/emf2svg-conv",
        {u"-i", CString::FromUtf8(emf.string()), u"-o", CString::FromUtf8(svg.string())}, 0, true, &exitStatus));
    EXPECT_EQ(exitStatus, 0);
    // Has to hold before the size is asked for, as file_size throws when the file is missing.
    ASSERT_TRUE(fs::exists(svg));
    EXPECT_GT(fs::file_size(svg), 0u);
}

TEST_F(PageImagesTest, TheMetafileHeaderIsInTwipsOfTheReference)
{
    request.options[EPOptionChartImageMode] = PFImageModes::MetafileOnly;
    const std::vector<ImageRecord> group = images();
    ASSERT_EQ(tagsOf(group), (std::vector<uint16_t>{70, 106, 71}));
    const std::vector<uint8_t> emf(group[1].content.begin() + 1, group[1].content.end());
    // The last field read below is at offset 84 and ends at byte 88.
    ASSERT_GE(emf.size(), 88u);
    // The first record of an enhanced metafile is its header, which has type 1.
    EXPECT_EQ(littleAt(emf, 0), 1u);
    const auto boundsRight = static_cast<int32_t>(littleAt(emf, 16));
    const auto boundsBottom = static_cast<int32_t>(littleAt(emf, 20));
    // The object's 1440 × 720 twips, within a device pixel.
    EXPECT_NEAR(boundsRight, 1440, 20);
    EXPECT_NEAR(boundsBottom, 720, 20);
    const auto deviceWidth = static_cast<int32_t>(littleAt(emf, 72));
    const auto deviceHeight = static_cast<int32_t>(littleAt(emf, 76));
    EXPECT_GT(deviceWidth, boundsRight);
    // The device size is in twips here, and 567 twips make a centimetre, so this is the size in
    // millimetres: 12000 would give 120000 / 567 = 211. The multiplication comes first because the
    // integer division drops the remainder.
    EXPECT_EQ(static_cast<int32_t>(littleAt(emf, 80)), deviceWidth * 10 / 567);
    EXPECT_EQ(static_cast<int32_t>(littleAt(emf, 84)), deviceHeight * 10 / 567);
}

TEST_F(PageImagesTest, MagnificationUpToTwelveAndAHalf)
{
    struct Case {
        uint16_t numerator, denominator, num, den;
    };
    // Ratios above 12.5 or below 1 fall back to 1/1, as 13/1, 1/2 and 0/3 do. 25/2 is exactly 12.5
    // and is kept, so the upper limit is itself allowed.
    const Case cases[] = {{13, 1, 1, 1}, {1, 2, 1, 1}, {12, 1, 12, 1}, {5, 2, 5, 2}, {25, 2, 25, 2}, {0, 3, 1, 1}};
    for (const Case& c : cases) {
        uint16_t num = 0, den = 0;
        PFImageMagnification(c.numerator, c.denominator, num, den);
        EXPECT_EQ(num, c.num) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(den, c.den) << c.numerator << "/" << c.denominator;
    }
    request.options[EPOptionChartImageMode] = PFImageModes::BitmapOnly;
    // Offset 4 of the bitmap header is the width in pixels. With the bitmap alone, index 1 of the
    // group is record 72.
    const uint32_t plain = littleAt(bitmapOf(images()[1]), 4);
    request.images.magnificationNumerator = 5;
    request.images.magnificationDenominator = 2;
    const uint32_t magnified = littleAt(bitmapOf(images()[1]), 4);
    // The tolerance of two pixels leaves room for rounding: a plain width of 96 may become 238 to
    // 242.
    EXPECT_NEAR(static_cast<double>(magnified), plain * 2.5, 2.0);
}

TEST_F(PageImagesTest, KeptColourDepthTakesTheObjectsOwnBitmapOrRendersInFull)
{
    request.options[EPOptionChartImageMode] = PFImageModes::BitmapOnly;
    request.images.keepColourDepth = true;
    // The probe has no bitmap of its own yet, so this one is rendered, with 24 bits per pixel and
    // not the 8 of the reduced palette.
    EXPECT_EQ(bitmapOf(images()[1])[14], 24);
    // A pattern that no rendering is likely to give, so equality below shows that the object's
    // bytes were taken over unchanged.
    m_probe->own.assign(44, 7);
    m_probe->own[0] = 40;
    EXPECT_EQ(bitmapOf(images()[1]), m_probe->own);
    // A split object never hands over its own.
    m_probe->continuedFromPreviousPage = 1;
    // The probe's own bitmap is still filled and has 7 at this offset, so 24 shows that the
    // picture was rendered again.
    EXPECT_EQ(bitmapOf(images()[1])[14], 24);
}

TEST_F(PageImagesTest, ACachedPictureIsWrittenFromTheCache)
{
    // The request keeps a pointer to this cache, so it has to live through every write of the
    // test.
    PFPageImageCache cache;
    request.images.cache = &cache;
    request.options[EPOptionChartImageMode] = PFImageModes::BitmapOnly;
    m_probe->cacheKey = 7;
    const std::vector<uint8_t> first = bitmapOf(images()[1]);
    ASSERT_EQ(cache.size(), 1u);
    ASSERT_NE(cache.find(7), nullptr);
    // Replaces the entry under the probe's key with bytes that rendering did not produce. If the
    // second write rendered the object again they would not appear; the last check makes sure that
    // the first picture was not already the same.
    cache.put(7, std::vector<uint8_t>(44, 1));
    EXPECT_EQ(bitmapOf(images()[1]), std::vector<uint8_t>(44, 1));
    EXPECT_NE(first, std::vector<uint8_t>(44, 1));
}

TEST_F(PageImagesTest, AnObjectWithoutSizeWritesNothing)
{
    m_probe->width = 0;
    m_probe->height = 0;
    // The group is still opened and closed, with no image record between and no image counted.
    EXPECT_EQ(tagsOf(images()), (std::vector<uint16_t>{70, 71}));
    EXPECT_EQ(last, 0);
}

} // namespace
