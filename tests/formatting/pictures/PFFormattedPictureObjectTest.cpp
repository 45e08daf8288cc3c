// Pictures on a page: the image modes, cropping that keeps 180 twips in
// view, the BLOB object's picture cut and scaled to its frame, the OLE
// object drawn from the picture its item keeps, and the page records.
#include "formatting/pictures/PFFormattedPictureObject.h"

#include "data/values/DSDataValue.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/images/CSImage.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDGraphicObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A BLOB value holding a block of bytes; the test keeps a use of its own,
// so the objects' releases never delete it.
class BlobValue : public DSDataValue {
public:
    // Without bytes there is no block at all, so the handle stays null; this is how a test gets an
    // empty value.
    explicit BlobValue(const std::vector<uint8_t>& bytes) : m_block(bytes.empty() ? nullptr : oletest::globalOf(bytes))
    {
        addRef();
    }
    ~BlobValue() override
    {
        if (m_block)
            GlobalFree(m_block);
    }
    // Hands out the handle without a copy and answers 0 even when it is null, so the caller must
    // look at the handle as well. The block stays with this value and is freed with it.
    uint32_t getGlobalMemory(HGLOBAL& handle) override
    {
        handle = m_block;
        return 0;
    }

private:
    HGLOBAL m_block;
};

class PictureObjectTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        oletest::standOnNewFile(*m_report.document, m_folder.path() / "report.rpt");
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), 0u);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    // A visible format of the instance, so that formatting needs no
    // formulas; `canGrow` as given.
    static void giveFormat(PFFormattedReportObjectBase& object, uint16_t canGrow = 0)
    {
        auto* format = new RDReportObjectFormatInstance;
        format->setCanGrowFlag(canGrow);
        object.setObjectFormat(format);
    }
    // The default limit, 1048576, is out of reach of these objects; a test passes a small one to
    // make an object run past the page. The format has to be given before this call.
    static uint32_t formatObject(PFFormattedReportObjectBase& object, int32_t bottomLimit = 1 << 20)
    {
        uint16_t discard = 0;
        return object.format(discard, 1 << 20, bottomLimit, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 0);
    }
    // The crop values go to the report object, which a formatted object reads but must leave
    // unchanged. By default nothing is cropped.
    RDBlobFieldObject* blobObject(RECT bounds, const PictureCropScale& values = PictureCropScale())
    {
        auto* object = new RDBlobFieldObject(m_detail, m_report.addFormula(CString(u"Photo")));
        m_detail->addObject(object);
        object->setBounds(bounds);
        object->assignCropScale(values);
        return object;
    }
    RDOleObject* oleObject(RECT bounds)
    {
        // The source picture is 8 by 4 pixels with a blue left half and a red right half, so that
        // a drawing test can tell from two pixels whether it is placed and scaled the right way
        // round.
        CSDIB dib;
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, RGB(0, 0, 255), RGB(255, 0, 0))));
        auto* item = new RDOleItem(m_report.document);
        EXPECT_EQ(item->createStaticFromDIB(dib), 0u);
        auto* object = new RDOleObject(m_detail, item);
        m_detail->addObject(object);
        object->setBounds(bounds);
        return object;
    }

    reporttest::TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST(PictureImageModes, EachModeDeliversWhatItsTableSays)
{
    // Whether the object can draw into a metafile matters in modes 3 and 4 alone. Mode 3 then adds
    // a metafile to its bitmap, and mode 4 gives a metafile in place of one. Modes 0 and 5, on
    // either side of the range, deliver nothing.
    struct Case {
        uint32_t mode;
        bool canDraw;
        bool metafile;
        bool bitmap;
    };
    const Case cases[] = {
        {1, true, false, true},
        {1, false, false, true},
        {2, true, true, false},
        {2, false, true, false},
        {3, true, true, true},
        {3, false, false, true},
        {4, true, true, false},
        {4, false, false, true},
        {0, true, false, false},
        {5, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PFImageModes::wantsMetafile(c.mode, c.canDraw), c.metafile) << c.mode << c.canDraw;
        EXPECT_EQ(PFImageModes::wantsBitmap(c.mode, c.canDraw), c.bitmap) << c.mode << c.canDraw;
    }
}

TEST(PictureCropping, AtLeast180TwipsStayInView)
{
    PictureCropScale narrow;
    narrow.leftCropping = 20;
    narrow.rightCropping = 30;
    // The picture is only 150 wide, less than the 180 to be kept, so there is no room for cropping
    // and both sides drop to 0.
    narrow.clampCrops(150, 1000);
    EXPECT_EQ(narrow.leftCropping, 0);
    EXPECT_EQ(narrow.rightCropping, 0);
    PictureCropScale wide;
    wide.leftCropping = 100;
    wide.rightCropping = 300;
    // Of 500 wide, 180 must stay and 320 may be cropped. The left side keeps its 100 and the right
    // side is cut from 300 to the remaining 220.
    wide.clampCrops(500, 1000);
    EXPECT_EQ(wide.leftCropping, 100);
    EXPECT_EQ(wide.rightCropping, 220);
}

TEST_F(PictureObjectTest, ABlobPictureIsCutToKeep180TwipsInViewAndScaledToItsFrame)
{
    // 8 x 4 pixels at 96 dpi: 120 x 60 twips, too small for any cropping;
    // 40 x 40 pixels: 600 x 600 twips.
    struct Case {
        const char* name;
        int32_t pixels;
        PictureCropScale values;
        int32_t left, right;
        // In thousandths, frame width over visible width, with half the divisor added to round.
        // The frame is 1200 wide: 1200060 / 120 gives 10000, ten times the size, and 1200090 / 180
        // gives 6667 where plain division would give 6666.
        uint32_t xScaling;
    };
    PictureCropScale wide;
    wide.leftCropping = 100;
    wide.rightCropping = 450;
    PictureCropScale small;
    small.leftCropping = 50;
    const Case cases[] = {
        {"a small picture keeps no cropping", 8, small, 0, 0, (60 + 1200 * 1000) / 120},
        // 600 wide, 100 + 450 asked: 180 must stay, so the right gives way.
        {"the right cropping gives way", 40, wide, 100, 320, (90 + 1200 * 1000) / 180},
    };
    for (const Case& c : cases) {
        RDBlobFieldObject* object = blobObject(RECT{100, 200, 1300, 800}, c.values);
        // Declared before the formatted object that gets its address, so it is destroyed after it.
        BlobValue value(oletest::twoColourDIB(c.pixels, c.pixels / 2, 0xFF, 0xFF0000));
        ASSERT_TRUE(PFFormattedBlobFieldObject::holdsPicture(&value)) << c.name;
        PFFormattedBlobFieldObject formatted(object, nullptr, &value);
        giveFormat(formatted);
        ASSERT_EQ(formatObject(formatted), 0u) << c.name;
        EXPECT_TRUE(formatted.hasPicture()) << c.name;
        // The limited cropping is found in the formatted object's own values; the last check in
        // the loop shows that the report object's are untouched.
        EXPECT_EQ(formatted.getOwnCropScale().leftCropping, c.left) << c.name;
        EXPECT_EQ(formatted.getOwnCropScale().rightCropping, c.right) << c.name;
        EXPECT_EQ(formatted.getOwnCropScale().xScaling, c.xScaling) << c.name;
        EXPECT_EQ(formatted.getBounds().left, 100) << c.name;
        EXPECT_EQ(formatted.getBounds().right, 1300) << c.name;
        EXPECT_EQ(formatted.getBounds().bottom, 800) << c.name;
        EXPECT_EQ(object->getCropScale(), c.values) << "the report object keeps its own: " << c.name;
    }
}

// The picture is 40 pixels or 600 twips each way. Scaled by 2000 thousandths it becomes 1200 wide,
// whatever the frame's 300; less 100 cropped at the top it is 500 high. Starting at 100 it ends at
// 600, past the limit of 500, so it continues, and the height stays the full 500.
TEST_F(PictureObjectTest, AGrowingBlobObjectTakesItsPicturesSizeAndContinuesBelowTheLimit)
{
    PictureCropScale values;
    values.topCropping = 100;
    values.xScaling = 2000;
    RDBlobFieldObject* object = blobObject(RECT{0, 100, 300, 400}, values);
    BlobValue value(oletest::twoColourDIB(40, 40, 0xFF, 0xFF0000));
    PFFormattedBlobFieldObject formatted(object, nullptr, &value);
    giveFormat(formatted, 1);
    ASSERT_EQ(formatObject(formatted, 500), 0u);
    EXPECT_EQ(formatted.width, 1200);
    EXPECT_EQ(formatted.height, 500);
    EXPECT_EQ(formatted.continuesOnNextPage, 1);
}

TEST_F(PictureObjectTest, ABlobObjectDrawsItsPictureCroppedIntoItsFrame)
{
    // 1440 twips are 96 pixels; the picture fills the frame.
    RDBlobFieldObject* object = blobObject(RECT{150, 150, 1590, 870});
    BlobValue value(oletest::twoColourDIB(8, 4, RGB(0, 0, 255), RGB(255, 0, 0)));
    PFFormattedBlobFieldObject formatted(object, nullptr, &value);
    giveFormat(formatted);
    ASSERT_EQ(formatObject(formatted), 0u);
    // Drawing directly and drawing through an image must put the same picture in the same place.
    for (uint16_t throughImage : {0, 1}) {
        porttest::Canvas canvas(120, 80);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        ASSERT_EQ(formatted.draw(port, nullptr, 0, 0, throughImage, 0), 0u);
        // At 15 twips a pixel the frame runs from 10 to 106 across and from 10 to 58 down, with
        // the colours meeting at 58 across. So 20 is in the blue half and 90 in the red one, while
        // the two white points lie just outside the frame.
        EXPECT_EQ(canvas.pixel(20, 30), RGB(0, 0, 255)) << throughImage;
        EXPECT_EQ(canvas.pixel(90, 30), RGB(255, 0, 0)) << throughImage;
        EXPECT_EQ(canvas.pixel(5, 5), porttest::White) << throughImage;
        EXPECT_EQ(canvas.pixel(110, 70), porttest::White) << throughImage;
    }
}

TEST_F(PictureObjectTest, AValueWithoutPictureMakesAPlainGraphicObject)
{
    RDBlobFieldObject* object = blobObject(RECT{0, 0, 600, 600});
    BlobValue empty(std::vector<uint8_t>{});
    BlobValue noPicture(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    BlobValue picture(oletest::twoColourDIB(8, 4, 0xFF, 0xFF0000));
    struct Case {
        DSDataValue* value;
        bool blob;
    };
    // Three ways of having no picture, no value, a null handle and bytes that are no picture, all
    // end in the plain object; a readable picture alone gives the BLOB kind.
    for (const Case& c : {Case{nullptr, false}, Case{&empty, false}, Case{&noPicture, false}, Case{&picture, true}}) {
        // The function returns a plain pointer that the caller must delete, so it goes straight
        // into a unique_ptr.
        std::unique_ptr<PFFormattedGraphicObject> made(MakeFormattedPictureObject(*object, nullptr, c.value));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(dynamic_cast<PFFormattedBlobFieldObject*>(made.get()) != nullptr, c.blob);
    }
    // For an OLE object the kind follows from the report object, so no value is needed.
    std::unique_ptr<PFFormattedGraphicObject> ole(MakeFormattedPictureObject(*oleObject(RECT{0, 0, 100, 100}), nullptr, nullptr));
    EXPECT_NE(dynamic_cast<PFFormattedOleObject*>(ole.get()), nullptr);
}

TEST_F(PictureObjectTest, AnOleObjectWithABitmapItemDeliversABitmapInModeFourAndDrawsItsPicture)
{
    RDOleObject* object = oleObject(RECT{150, 150, 1590, 870});
    PFFormattedOleObject formatted(object);
    giveFormat(formatted);
    ASSERT_EQ(formatObject(formatted), 0u);
    EXPECT_FALSE(formatted.hasInstanceContent());
    // Compares addresses: the OLE object uses the report object's crop values directly, where the
    // BLOB object works on values of its own.
    EXPECT_EQ(formatted.getCropScale(), &object->getCropScale());
    EXPECT_FALSE(formatted.canDrawIntoMetafile());
    // Since the object cannot draw into a metafile, this mode falls back to the bitmap, as in the
    // table of modes above.
    EXPECT_FALSE(formatted.wantsMetafile(PFImageModes::MetafileElseBitmap));
    EXPECT_TRUE(formatted.wantsBitmap(PFImageModes::MetafileElseBitmap));
    HGLOBAL dib = nullptr;
    ASSERT_EQ(formatted.supplyOwnBitmap(dib), 0u);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(isDIBData(dib));
    // The handle comes back as the caller's own and has to be freed here.
    GlobalFree(dib);

    porttest::Canvas canvas(120, 80);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    ASSERT_EQ(formatted.draw(port, nullptr, 0, 0, 0, 0), 0u);
    EXPECT_EQ(canvas.pixel(20, 30), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(90, 30), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(5, 5), porttest::White);
}

TEST_F(PictureObjectTest, AContinuationNeedsItsStateFromThePreviousPage)
{
    RDOleObject* object = oleObject(RECT{0, 0, 600, 600});
    PFFormattedOleObject formatted(object);
    giveFormat(formatted);
    // Set by hand while formatObject passes null for the earlier state, so the object claims to
    // continue something it cannot find, and format fails instead of starting afresh.
    formatted.continuedFromPreviousPage = 1;
    EXPECT_EQ(formatObject(formatted), 14596u);
}

TEST_F(PictureObjectTest, EachKindWritesItsPageRecord)
{
    RDOleObject* ole = oleObject(RECT{100, 200, 700, 500});
    RDBlobFieldObject* blob = blobObject(RECT{0, 0, 600, 600});
    BlobValue value(oletest::twoColourDIB(8, 4, 0xFF, 0xFF0000));
    PFFormattedOleObject oleFormatted(ole);
    PFFormattedBlobFieldObject blobFormatted(blob, nullptr, &value);
    // Built on the same report object as the BLOB one, which shows that the record written follows
    // the formatted object's class and not the report object's.
    PFFormattedGraphicObject plain(blob, nullptr);
    for (PFFormattedReportObjectBase* object : {static_cast<PFFormattedReportObjectBase*>(&oleFormatted),
             static_cast<PFFormattedReportObjectBase*>(&blobFormatted), static_cast<PFFormattedReportObjectBase*>(&plain)}) {
        giveFormat(*object);
        ASSERT_EQ(formatObject(*object), 0u);
    }
    blobFormatted.setImageIndex(3);

    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    // The offsets are added to the object's position: 100 + 10 and 200 + 20 give the 110 and 220
    // expected below.
    ASSERT_EQ(oleFormatted.writeToArchive(archive, 10, 20), 0u);
    ASSERT_EQ(blobFormatted.writeToArchive(archive, 0, 0), 0u);
    ASSERT_EQ(plain.writeToArchive(archive, 0, 0), 0u);
    // The bytes are copied from the file next, so what the archive still holds has to be written
    // out first.
    ASSERT_EQ(archive.flush(), 0u);
    auto* copy = new CSMemFile(1 << 12);
    ASSERT_EQ(copy->write(file->data(), file->getLength()), 0u);
    // Writing left the position at the end of the copy; reading has to start at the first record.
    ASSERT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reading(copy);

    struct Expected {
        uint16_t tag;
        int32_t x, y;
        // A value of -1 here or in the flag means that this kind of record has no such field, and
        // the reading loop then skips it. Reading it all the same would shift the fields after it.
        int32_t image;
        int32_t flag;
    };
    const Expected expected[] = {
        {PFFormattedGraphicObject::OleRecord, 110, 220, 32767, 0},
        {PFFormattedGraphicObject::BlobRecord, 0, 0, 3, -1},
        {PFFormattedGraphicObject::GraphicRecord, 0, 0, -1, -1},
    };
    // The records are read in the order they were written, and the fields of each in their stored
    // order, since every read moves the position on.
    for (const Expected& e : expected) {
        // Handed to findRecord as a variable, so it is set anew for each record and carries
        // nothing over from the one before.
        uint16_t version = PFEncapsulatedPageArchive::DefaultVersion;
        uint32_t length = 0;
        ASSERT_EQ(reading.findRecord(e.tag, version, 0xFFFF, length), 0u) << e.tag;
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_EQ(reading.readPackedPair(x, y), 0u);
        EXPECT_EQ(x, e.x) << e.tag;
        EXPECT_EQ(y, e.y) << e.tag;
        // Read only to get past the size; the values are not compared.
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(reading.readPackedPair(width, height), 0u);
        if (e.image >= 0) {
            uint32_t image = 0;
            ASSERT_EQ(reading.readPackedWord(image), 0u);
            EXPECT_EQ(image, static_cast<uint32_t>(e.image)) << e.tag;
        }
        CString toolTip;
        CString link;
        ASSERT_EQ(reading.readString(toolTip), 0u);
        ASSERT_EQ(reading.readString(link), 0u);
        if (e.flag >= 0) {
            uint8_t flag = 0xFF;
            ASSERT_EQ(reading.readByte(flag), 0u);
            EXPECT_EQ(flag, e.flag) << e.tag;
        }
        // Closes the record after its last field, which must happen before the next one is looked
        // for.
        EXPECT_EQ(reading.endRecordRead(), 0u) << e.tag;
    }
}

} // namespace
