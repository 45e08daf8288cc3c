// A picture object on an encapsulated page: registered as its report's
// image, its record carries that index, and its image group holds the
// bitmap its item keeps (colour depth kept) or the one drawn of it.
#include "formatting/pages/PFEncapsulatedPageWriter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PagePicturesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        oletest::standOnNewFile(*m_report.document, m_folder.path() / "report.rpt");
        // The detail section fetched next comes from these default areas. A fatal failure in the
        // set-up keeps the test body from running, so the tests can use m_detail without checking
        // it.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), 0u);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    // A formatted OLE picture of a new static item at `left`, in `section`.
    PFFormattedOleObject* addPicture(PFFormattedSection* section, int32_t left)
    {
        CSDIB dib;
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, RGB(0, 0, 255), RGB(255, 0, 0))));
        auto* item = new RDOleItem(m_report.document);
        EXPECT_EQ(item->createStaticFromDIB(dib), 0u);
        auto* ole = new RDOleObject(m_detail, item);
        m_detail->addObject(ole);
        // Each picture is 1440 × 720 wherever it starts, so pictures at 150 and 3000 do not
        // overlap.
        ole->setBounds(RECT{left, 150, left + 1440, 870});
        auto* formatted = new PFFormattedOleObject(ole, section);
        formatted->setObjectFormat(new RDReportObjectFormatInstance);
        uint16_t discard = 0;
        EXPECT_EQ(formatted->format(discard, 1 << 20, 1 << 20, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 0),
            0u);
        EXPECT_EQ(section->addObject(formatted), 0u);
        return formatted;
    }

    PFFormattedSection* newDetailSection()
    {
        auto* section = new PFFormattedSection(m_detail, 0);
        section->height = 2000;
        section->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
        return section;
    }

    reporttest::TestReport m_report;
    RDSection* m_detail = nullptr;
};

std::vector<uint16_t> pictureTagsOf(const PFEncapsulatedPageResult& result)
{
    auto* copy = new CSMemFile(1 << 12);
    EXPECT_EQ(copy->write(result.block.get(), result.size), 0u);
    // Writing leaves the position at the end; without going back the reader would find no record
    // header.
    EXPECT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reader(copy);
    std::vector<uint16_t> tags;
    uint16_t tag = 0, version = 0;
    uint32_t length = 0;
    // Any status but zero ends the loop, the end of the data included. The closing record 0 is
    // read like the others and so is part of the list, and the expected tail below ends with it.
    while (reader.readRecordHeader(tag, version, length) == 0) {
        tags.push_back(tag);
        // The next header starts only after the content of this record. When the skip fails the
        // walk stops, as content would otherwise be read as a header.
        if (reader.skipRestOfRecord() != 0)
            break;
    }
    return tags;
}

TEST_F(PagePicturesTest, AnOleObjectIsTheReportsFirstImage)
{
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, RGB(0, 0, 255), RGB(255, 0, 0))));
    auto* item = new RDOleItem(m_report.document);
    ASSERT_EQ(item->createStaticFromDIB(dib), 0u);
    auto* ole = new RDOleObject(m_detail, item);
    m_detail->addObject(ole);
    ole->setBounds(RECT{150, 150, 1590, 870});

    auto* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
    // Held over both writes below and released after the loop, so the two settings are tried on
    // the very same page and picture.
    page->addRef();
    auto* section = new PFFormattedSection(m_detail, 0);
    section->height = 2000;
    section->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
    auto* formatted = new PFFormattedOleObject(ole, section);
    formatted->setObjectFormat(new RDReportObjectFormatInstance);
    uint16_t discard = 0;
    ASSERT_EQ(formatted->format(discard, 1 << 20, 1 << 20, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 0), 0u);
    ASSERT_EQ(section->addObject(formatted), 0u);
    ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);

    PFEncapsulatedPageRequest request;
    request.definition = m_report.definition;
    request.options[EPOptionGraphicImageMode] = PFImageModes::BitmapOnly;
    // The definition records of report objects are the caller's still.
    request.writeDefinition = [](CSRecordArchive& archive, const RDReportObject&) {
        // The smallest definition record this test needs: its tag 45 is looked for below, and both
        // strings are empty. The first failing status is passed on and the remaining steps are
        // skipped.
        uint32_t status = archive.beginRecord(45, 0x550, 2);
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writeString(u"");
        return status ? status : archive.endRecord();
    };
    for (const bool keep : {false, true}) {
        // Chooses between the drawn bitmap (false) and the one the item keeps (true). Both arrive
        // as record 72, so the same tail is expected either way.
        request.images.keepColourDepth = keep;
        PFEncapsulatedPageResult result;
        ASSERT_EQ(WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result), 0u) << keep;
        // Indexes count from 0, so the first image has index 0 while one image is written. The
        // second write must not move it on.
        EXPECT_EQ(formatted->getImageIndex(), 0u);
        EXPECT_EQ(result.imagesWritten, 1);
        const std::vector<uint16_t> tags = pictureTagsOf(result);
        const std::vector<uint16_t> tail = {70, 72, 71, 0};
        // Must come before the comparison, which steps back four places from the end of the list.
        ASSERT_GE(tags.size(), tail.size());
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), tags.end() - 4)) << keep;
        // 45 comes from the writeDefinition callback and 69 is the picture's own record; their
        // presence is checked, but not their place.
        EXPECT_NE(std::find(tags.begin(), tags.end(), uint16_t{45}), tags.end());
        EXPECT_NE(std::find(tags.begin(), tags.end(), uint16_t{69}), tags.end());
    }
    page->release();
}

TEST_F(PagePicturesTest, APictureRegisteredAgainKeepsItsImageIndex)
{
    auto* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
    page->addRef();
    PFFormattedSection* section = newDetailSection();
    PFFormattedOleObject* first = addPicture(section, 150);
    PFFormattedOleObject* second = addPicture(section, 3000);
    uint16_t discard = 0;
    ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);

    // One set of lists serves both passes, so the second pass meets pictures that are already
    // registered.
    PFEncapsulatedPageLists lists;
    PFSectionWriteSettings settings;
    for (int pass = 0; pass < 2; ++pass) {
        // Registering the pictures afresh in the second pass would give them indexes 2 and 3 and a
        // count of 4; the count has to stay at 2.
        section->registerSharedInstances(lists, settings, 0, m_report.definition);
        EXPECT_EQ(first->getImageIndex(), 0u) << pass;
        EXPECT_EQ(second->getImageIndex(), 1u) << pass;
    }
    EXPECT_EQ(lists.getImageObjectCount(m_report.definition), 2);
    page->release();
}

// Only the low 16 bits of the image option name the image format: bits
// above them leave the images written.
TEST_F(PagePicturesTest, TheImageOptionsHighBitsLeaveImagesWritten)
{
    auto* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
    page->addRef();
    PFFormattedSection* section = newDetailSection();
    addPicture(section, 150);
    uint16_t discard = 0;
    ASSERT_EQ(page->placeSection(section, discard, nullptr), 0u);

    PFEncapsulatedPageRequest request;
    request.definition = m_report.definition;
    // With the bitmap alone, one written picture gives exactly one record 72, which is what the
    // count below relies on.
    request.options[EPOptionGraphicImageMode] = PFImageModes::BitmapOnly;
    request.writeDefinition = [](CSRecordArchive& archive, const RDReportObject&) {
        uint32_t status = archive.beginRecord(45, 0x550, 2);
        status = status ? status : archive.writeString(u"");
        status = status ? status : archive.writeString(u"");
        return status ? status : archive.endRecord();
    };
    struct Case {
        uint32_t option;
        bool written;
    };
    // The low 16 bits of the first two values are both 0x0101, so their different upper halves
    // must not matter. The third has 0x0102 there, another format, and no image is written.
    for (const Case& c : {Case{0x00010101, true}, Case{0xFFFF0101, true}, Case{0x00000102, false}}) {
        request.options[EPOptionImage] = c.option;
        PFEncapsulatedPageResult result;
        ASSERT_EQ(WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result), 0u) << c.option;
        const std::vector<uint16_t> tags = pictureTagsOf(result);
        // Checked in two ways: by the records that are really in the block and by the writer's own
        // count.
        EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{72}), c.written ? 1 : 0) << c.option;
        EXPECT_EQ(result.imagesWritten, c.written ? 1 : 0) << c.option;
    }
    page->release();
}

} // namespace
