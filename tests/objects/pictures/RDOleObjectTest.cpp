// OLE objects: record 175 with its item, an item that cannot be read
// standing in as a blank picture, the natural size, drawing with cropping,
// external data and objects made from pasted data.
#include "objects/pictures/RDOleObject.h"

#include "foundation/drawing/CSPort.h"
#include "objects/pictures/RDOleItem.h"
#include "foundation/ole/OlePresentation.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/MessageBox.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDObjectClipboard.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/objects/pictures/PictureObjectTestSupport.h"
#include "tests/report/ObjectFormatsDouble.h"

#include <algorithm>
#include <memory>

namespace {

using reporttest::Bytes;

// The tests build on the base fixture's report and detail section. An object placed with placeOle
// is left to the section, while one read from a record or made by a paste comes back unplaced and
// is held by the test in a unique_ptr.
class RDOleObjectTest : public picturetest::PictureObjectTest {
protected:
    // The item goes to the new object and the object to the section, so a test uses the returned
    // pointer but does not delete it.
    RDOleObject* placeOle(RDOleItem* item, const RECT& bounds)
    {
        auto* object = new RDOleObject(m_detail, item);
        object->setBounds(bounds);
        m_detail->addObject(object);
        return object;
    }
    // Tells whether the report's root storage has a storage of this name that can be opened. Every
    // failure counts as absent, also one caused by the exclusive sharing mode while an item holds
    // the storage open, so ask only after the item has let go of it.
    bool hasStorage(const char16_t* name) const
    {
        IStorage* storage = nullptr;
        if (FAILED(m_report.document->getRootStorage()->OpenStorage(name, nullptr,
                STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage)))
            return false;
        storage->Release();
        return true;
    }
};

TEST_F(RDOleObjectTest, TheRecordBringsTheItemBackWithItsOwner)
{
    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 1200, 600});
    std::unique_ptr<RDReportObject> read(roundTrip(*object));
    auto* back = dynamic_cast<RDOleObject*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getItem(), nullptr);
    // The owner must be the object just read, not the one that was stored; both exist at this
    // point.
    EXPECT_EQ(back->getItem()->getOwner(), back);
    // The number ties the record to the item's storage in the document, so it has to survive the
    // round trip unchanged.
    EXPECT_EQ(back->getItem()->m_dwItemNumber, object->getItem()->m_dwItemNumber);
    EXPECT_EQ(back->getItem()->GetType(), OT_STATIC);
    EXPECT_EQ(back->getObjectTypeCode(), 10);
    EXPECT_EQ(object->getName(), CString(u"Picture1"));
    EXPECT_EQ(back->getName(), object->getName()) << "the stored name";
}

TEST_F(RDOleObjectTest, APicturesLinedSidesSitOnItsEdge)
{
    RDAdornmentTypeInterface* plain = nullptr;
    ASSERT_EQ(RDAdornmentTypeInterface::create(plain), 0u);
    const std::unique_ptr<RDAdornmentTypeInterface> owned(plain);
    EXPECT_TRUE(plain->isGapEnabled()) << "other objects' borders stand off them";

    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 1200, 600});
    ASSERT_NE(object->getDesignAdornmentType(), nullptr);
    EXPECT_FALSE(object->getDesignAdornmentType()->isGapEnabled());
}

TEST_F(RDOleObjectTest, AnItemWhoseStorageIsGoneBecomesABlankPictureWithAWarning)
{
    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 1200, 600});
    // The record is written while the storage still exists; only the reading meets the gap. The
    // sentinel written behind it shows later whether the reader consumed exactly one record.
    Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report,
        [&](CSRecordArchive& archive) {
            uint32_t status = object->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    // The name is copied first, and the item lets go of its storage before the element is
    // destroyed, so that no open storage stands in the way.
    const CString name = object->getItem()->GetStorageName();
    object->getItem()->ReleaseStorage();
    ASSERT_EQ(m_report.document->getRootStorage()->DestroyElement(name), S_OK);
    // Emptied here so that the one message counted below is the warning of this read.
    GetHeadlessMessageSink().clear();
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    // A lost item does not fail the record: the status is Ok and the object is made, while the
    // loss shows in the current error and in the message.
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> read(made);
    // The reader must stand right behind the record even though the item failed to load, or the
    // records that follow in a report would be misread.
    reporttest::expectSentinel(*reader);
    auto* back = dynamic_cast<RDOleObject*>(made);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getItem(), nullptr);
    EXPECT_EQ(back->getItem()->GetType(), OT_STATIC) << "a blank picture stands in";
    SIZE extent{};
    EXPECT_TRUE(back->getItem()->getExtent(extent));
    EXPECT_NE(GetCurrentError().getCode(), 0u);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(CString(GetHeadlessMessageSink().shown()[0].caption.c_str()), CString(u"Cannot Load Ole Object"));
    GetHeadlessMessageSink().clear();
}

TEST_F(RDOleObjectTest, AnItemWithoutAnExtentIs360TwipsSquareAndSaysSo)
{
    auto* item = new RDOleItem(m_report.document);
    RDOleObject* object = placeOle(item, RECT{0, 0, 100, 100});
    SIZE size{};
    // The size is filled in although the call returns false, so a caller can use the 360 twips and
    // still learn that they are not a real extent.
    EXPECT_FALSE(object->getNaturalSize(size));
    EXPECT_EQ(size.cx, 360);
    EXPECT_EQ(size.cy, 360);
    // Without a natural size a resize keeps the scalings.
    object->setSize(SIZE{720, 720});
    // Scalings are in thousandths: 1000 is 100%. The box grew from 100 to 720 twips, but with no
    // natural size there is nothing to measure a new scaling against.
    EXPECT_EQ(object->getCropScale().xScaling, 1000u);
    RDOleObject* picture = placeOle(staticItem(), RECT{0, 0, 100, 100});
    // The pixels are cut to whole HIMETRIC and these rounded to twips: 8 x 2540 / 96 = 211.7 gives
    // 211, and 211 x 1440 / 2540 = 119.6 gives 120.
    ASSERT_TRUE(picture->getNaturalSize(size));
    // 8 x 4 pixels at 96 dpi: 211 x 105 HIMETRIC, 120 x 60 twips.
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 60);
}

TEST_F(RDOleObjectTest, TheCroppedAwayPartFallsOutsideTheObject)
{
    // 8 pixels wide: red on the left half, blue on the right. Cropping the
    // left half away and showing the rest at 100% leaves only blue.
    RDOleObject* object = placeOle(staticItem(0xFF, 0xFF0000), RECT{0, 0, 60, 60});
    PictureCropScale crops;
    // 60 twips are 4 of the picture's 8 pixels. The 60 left over equal the object's width, so the
    // rest shows at 100%.
    crops.leftCropping = 60;
    object->assignCropScale(crops);
    porttest::Canvas canvas(20, 8);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    // At 15 twips a pixel the object starts at pixel 5 and ends after pixel 8. The whole picture
    // would start 60 twips further left, at pixel 1, so pixel 4 would show its last red column if
    // the clipping failed, and pixel 10 lies past both.
    object->drawContent(port, 75, 0, 0);
    EXPECT_EQ(canvas.pixel(5, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(8, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(4, 2), RGB(255, 255, 255)) << "the red half is clipped away";
    EXPECT_EQ(canvas.pixel(10, 2), RGB(255, 255, 255));
}

TEST_F(RDOleObjectTest, DeletingTheExternalDataDeletesTheItemAndItsStorage)
{
    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 100, 100});
    // Taken before the deletion, since there is no item left to ask afterwards.
    const CString name = object->getItem()->GetStorageName();
    ASSERT_NE(object->getItem()->m_lpStorage, nullptr) << "the item holds its storage open";
    EXPECT_TRUE(object->deleteExternalData());
    EXPECT_EQ(object->getItem(), nullptr);
    EXPECT_FALSE(hasStorage(name));
    // A second call finds no item and says so by returning false.
    EXPECT_FALSE(object->deleteExternalData());
    EXPECT_EQ(object->store(*reporttest::makeArchive(reporttest::ArchiveKind::plain, new CSMemFile)),
        Status::NotSupported) << "an object without an item is not saved";
}

TEST_F(RDOleObjectTest, PastedDataBecomesAStaticPictureAndNeverALink)
{
    RDClipboardData data;
    EXPECT_FALSE(CanCreateOleObjectFromData(data));
    RDOleObject* made = nullptr;
    // Data without a usable picture gives MemoryFull and a null object, the same status as for a
    // damaged picture further down.
    EXPECT_EQ(CreateOleObjectFromData(data, m_detail, made), Status::MemoryFull);
    EXPECT_EQ(made, nullptr);
    // A file name offered beside the picture is not followed.
    data.setBlock(RDObjectClipboard::oleDescriptorFormat(), RDClipboardBlock(52, 0));
    data.setBlock(CF_DIB, oletest::twoColourDIB(4, 2, 0xFF, 0xFF));
    ASSERT_TRUE(CanCreateOleObjectFromData(data));
    ASSERT_EQ(CreateOleObjectFromData(data, m_detail, made), Status::Ok);
    std::unique_ptr<RDOleObject> object(made);
    ASSERT_NE(object->getItem(), nullptr);
    EXPECT_EQ(object->getItem()->GetType(), OT_STATIC);
    EXPECT_EQ(object->getItem()->getOwner(), object.get());
    RDClipboardData damaged;
    // Thirty bytes cannot hold even a BITMAPINFOHEADER, which takes 40.
    damaged.setBlock(CF_DIB, RDClipboardBlock(30, 7));
    EXPECT_EQ(CreateOleObjectFromData(damaged, m_detail, made), Status::MemoryFull);
    // The data is good here, so the refusal comes from the missing section alone. The first object
    // is already held by the unique_ptr, so reusing the variable for these calls loses nothing.
    EXPECT_EQ(CreateOleObjectFromData(data, nullptr, made), Status::NotSupported);
}

TEST_F(RDOleObjectTest, APastedMetafilePictureBecomesAStaticPictureOfItsExtent)
{
    RDClipboardData data;
    // 1692 HIMETRIC are 959 twips.
    data.setBlock(CF_METAFILEPICT, oletest::metafilePictureBlock(oletest::filledMetafile(0x00FF00), 1692, 846));
    ASSERT_TRUE(CanCreateOleObjectFromData(data));
    RDOleObject* made = nullptr;
    ASSERT_EQ(CreateOleObjectFromData(data, m_detail, made), Status::Ok);
    std::unique_ptr<RDOleObject> object(made);
    ASSERT_NE(object->getItem(), nullptr);
    EXPECT_EQ(object->getItem()->GetType(), OT_STATIC);
    SIZE natural{};
    ASSERT_TRUE(object->getNaturalSize(natural));
    // 1692 x 1440 / 2540 = 959.2 and 846 x 1440 / 2540 = 479.6, so the conversion rounds to the
    // nearest twip; cutting off would give 479 for the height.
    EXPECT_EQ(natural.cx, 959);
    EXPECT_EQ(natural.cy, 480);

    RDClipboardData damaged;
    damaged.setBlock(CF_METAFILEPICT, RDClipboardBlock(20, 1));
    EXPECT_EQ(CreateOleObjectFromData(damaged, m_detail, made), Status::MemoryFull);
    // The variable still held the first object before this call, so the null shows that a failure
    // resets it.
    EXPECT_EQ(made, nullptr);
}

} // namespace

namespace {

TEST_F(RDOleObjectTest, ACopiedLinkIsPastedAsAStaticPictureOfItsCachedImage)
{
    RDOleObject* object = placeOle(staticItem(0xFF, 0xFF0000), RECT{0, 0, 120, 60});
    // Only the type changes: the item keeps the picture it was made with, which plays the part of
    // the link's cached image.
    object->getItem()->setItemType(OT_LINK);
    RDClipboardData data;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*object, data, nullptr), Status::Ok);
    ASSERT_TRUE(data.offers(CF_DIB));
    RDReportObject* made = nullptr;
    ASSERT_EQ(RDObjectClipboard::pasteObject(data, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> pasted(made);
    auto* back = dynamic_cast<RDOleObject*>(made);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getItem(), nullptr);
    EXPECT_EQ(back->getItem()->GetType(), OT_STATIC) << "a paste never makes a link";
    // The paste makes a new item; the source's is neither shared nor moved.
    EXPECT_NE(back->getItem()->m_dwItemNumber, object->getItem()->m_dwItemNumber);
    // 8 x 4 pixels are exactly the picture's 120 x 60 twips, so one sample in the left half and
    // one in the right show that both colours came through.
    porttest::Canvas canvas(8, 4);
    CSPort port(&canvas.dc());
    back->drawContent(port, 0, 0, 0);
    EXPECT_EQ(canvas.pixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 2), RGB(0, 0, 255));
}

TEST_F(RDOleObjectTest, ACopyGoesThroughTheProcessClipboardWithItsPicture)
{
    RDOleObject* object = placeOle(staticItem(0xFF, 0xFF0000), RECT{0, 0, 120, 60});
    RDClipboardData data;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*object, data, nullptr), Status::Ok);
    ASSERT_TRUE(data.putOnClipboard());
    // Read back into a separate set of data, so the paste depends on what the clipboard carried
    // and not on the data put there.
    const RDClipboardData fromClipboard = RDClipboardData::fromClipboard();
    ASSERT_TRUE(fromClipboard.offers(CF_DIB));
    RDReportObject* made = nullptr;
    ASSERT_EQ(RDObjectClipboard::pasteObject(fromClipboard, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> pasted(made);
    auto* back = dynamic_cast<RDOleObject*>(made);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getItem(), nullptr);
    // Compares the whole picture byte for byte, which also catches a changed header that a few
    // drawn pixels would not show.
    EXPECT_EQ(back->getItem()->getPresentation()->bytes, object->getItem()->getPresentation()->bytes);
}

TEST_F(RDOleObjectTest, ACopyFormWithAnUnknownAspectIsRefused)
{
    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 120, 60});
    // The aspects are single bits: 1, 2, 4 and 8. 3 sets two of them at once and 16 is the next
    // bit up, so neither is one of the four. Copying still succeeds; it is the paste that refuses
    // them.
    for (uint32_t aspect : {3u, 16u}) {
        object->getItem()->setDrawAspect(aspect);
        RDClipboardData data;
        ASSERT_EQ(RDObjectClipboard::copyToDataSource(*object, data, nullptr), Status::Ok);
        RDReportObject* made = nullptr;
        EXPECT_EQ(RDObjectClipboard::pasteObject(data, m_detail, made), Status::NotSupported) << aspect;
        EXPECT_EQ(made, nullptr);
    }
    // Without the picture beside it nothing can be made.
    object->getItem()->setDrawAspect(1);
    RDClipboardData data;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*object, data, nullptr), Status::Ok);
    RDClipboardData formOnly;
    // Carries over the copy form alone. It describes the object but does not bring the picture, so
    // the paste ends with MemoryFull, as it does for empty data.
    formOnly.setBlock(RDObjectClipboard::objectFormat(), *data.getBlock(RDObjectClipboard::objectFormat()));
    RDReportObject* made = nullptr;
    EXPECT_EQ(RDObjectClipboard::pasteObject(formOnly, m_detail, made), Status::MemoryFull);
    EXPECT_EQ(made, nullptr);
}

} // namespace

namespace {

TEST_F(RDOleObjectTest, TheLegacyFormReadsCropScaleAndTheArchivedItem)
{
    RDOleItem* stored = staticItem(0xFF, 0xFF0000);
    const uint32_t number = stored->m_dwItemNumber;
    PictureCropScale values;
    values.topCropping = 30;
    values.yScaling = 1500;
    // Writes the old layout by hand: the graphic part with size, cropping and scaling, then the
    // version word 0x500, then the item. A status of 0 means success, so each step runs only if
    // those before it succeeded.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        uint32_t status = picturetest::writeLegacyGraphic(archive, SIZE{1200, 600}, values);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
        return status ? status : archive.writeObjectSafe(stored);
    });
    // The archived bytes are to bring the item back, so the first one leaves completely: it closes
    // its storage, is taken off the document's list and is deleted. The storage itself stays in
    // the document, and the item read back opens it again.
    stored->ReleaseStorage();
    m_report.document->RemoveItem(stored);
    delete stored;
    // Belongs to no section, so the document must reach the item through the archive that reads
    // it.
    RDOleObject object;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return object.serialize(archive); }, m_report.document), Status::Ok);
    EXPECT_EQ(object.getCropScale(), values);
    ASSERT_NE(object.getItem(), nullptr);
    EXPECT_EQ(object.getItem()->m_dwItemNumber, number);
    EXPECT_EQ(object.getItem()->GetDocument(), m_report.document);
    EXPECT_EQ(object.getItem()->getOwner(), &object);
    SIZE extent{};
    EXPECT_TRUE(object.getItem()->getExtent(extent)) << "the item's storage was opened";

    // Another version word is refused.
    reporttest::LegacyBytes newer([&](CSArchive& archive) {
        uint32_t status = picturetest::writeLegacyGraphic(archive, SIZE{1200, 600}, values);
        return status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x600));
    });
    RDOleObject refused;
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return refused.serialize(archive); }, m_report.document),
        Status::BadVersion);
    EXPECT_EQ(refused.getItem(), nullptr);
}

} // namespace

namespace {

TEST_F(RDOleObjectTest, TheToolTipIsTheFormatsElseTheKindsOwn)
{
    // The object format whose tool tip is set below is the double's, made
    // only while the doubles are installed.
    const reporttest::ObjectFormatsInstalled formats;
    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 100, 100});
    // Both kinds are asked, because the fallback text belongs to each kind and is not one shared
    // default.
    auto blob = std::make_unique<RDBlobFieldObject>(m_detail, pictureField(u"Photo"));
    CString text;
    ASSERT_TRUE(object->getToolTipText(text));
    EXPECT_EQ(text, CString(u"OLE Object"));
    ASSERT_TRUE(blob->getToolTipText(text));
    EXPECT_EQ(text, CString(u"Blob Field"));
    // The fallback was checked above while the format had no tool tip; once one is set there, it
    // takes precedence over the kind's own text.
    auto* format = dynamic_cast<reporttest::ObjectFormatDouble*>(object->getDesignObjectFormat());
    ASSERT_NE(format, nullptr);
    format->toolTip = CString(u"the logo");
    ASSERT_TRUE(object->getToolTipText(text));
    EXPECT_EQ(text, CString(u"the logo"));
}

} // namespace

namespace {

TEST_F(RDOleObjectTest, ItemChangesResizeTheObjectOrReportNewContents)
{
    RDOleObject* object = placeOle(staticItem(), RECT{100, 0, 220, 60});
    RDOleItem* item = object->getItem();
    picturetest::HintView view;
    // As in MFC, a document with this flag set deletes itself when its last view is removed. The
    // view leaves at the end of the test, and the document has to outlive it.
    m_report.document->m_bAutoDelete = FALSE;
    m_report.document->AddView(&view);
    // Cleared so that the modified flag seen next can only come from the save notice.
    m_report.document->SetModifiedFlag(FALSE);

    // A save only marks the document modified.
    item->OnChange(RDOleItem::OLE_SAVED, 0);
    EXPECT_TRUE(m_report.document->IsModified());
    EXPECT_TRUE(view.hints.empty());
    // A change that keeps the size tells the views of new contents.
    item->OnChange(RDOleItem::OLE_CHANGED, 0);
    ASSERT_EQ(view.hints.size(), 1u);
    // 1004 is the hint that tells views of new contents; the resize further down must not send it.
    EXPECT_EQ(view.hints[0], 1004);
    EXPECT_EQ(object->getBounds().right, 220);

    // A bigger picture: 16 x 8 pixels are 240 x 120 twips.
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(16, 8, 0xFF, 0xFF)));
    // The storage of the old picture is released before the item is given a new one.
    item->ReleaseStorage();
    ASSERT_EQ(item->createStaticFromDIB(dib), Status::Ok);
    // Lower than the picture's full 120 twips but higher than the 60 it takes at half scale, so
    // the scaled height is the one that has to count.
    m_detail->setHeight(90);
    PictureCropScale half = object->getCropScale();
    half.yScaling = 500;
    object->assignCropScale(half);
    // Drops the hint of the earlier change, which would otherwise be counted against the resize.
    view.hints.clear();
    item->OnChange(RDOleItem::OLE_CHANGED_ASPECT, 1);
    const RECT bounds = object->getBounds();
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.right - bounds.left, 240);
    // 120 twips x 500 / 1000 = 60. The width stays at 100%, so the right edge moves from 220 to
    // 340 while the left one stays at 100.
    EXPECT_EQ(bounds.bottom - bounds.top, 60) << "the scalings are kept";
    EXPECT_EQ(object->getCropScale().yScaling, 500u);
    EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), 1004), 0) << "a resize is no contents change";
    // The view is a local variable, so the document must forget it before the test returns.
    m_report.document->RemoveView(&view);
}

TEST_F(RDOleObjectTest, ASectionTooLowForTheNewPictureGrows)
{
    RDOleObject* object = placeOle(staticItem(), RECT{0, 40, 120, 100});
    // The object ends exactly at the section's lower edge, so any growth in height goes past it.
    m_detail->setHeight(100);
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(16, 16, 0xFF, 0xFF)));
    object->getItem()->ReleaseStorage();
    ASSERT_EQ(object->getItem()->createStaticFromDIB(dib), Status::Ok);
    object->getItem()->OnChange(RDOleItem::OLE_CHANGED, 0);
    // 16 pixels are 240 twips, and the top stays at 40: 40 + 240 = 280, which is 180 more than the
    // section had.
    EXPECT_EQ(object->getBounds().bottom, 280);
    // Only the lower limit is checked: the section has to hold the object and may leave room below
    // it.
    EXPECT_GE(m_detail->getHeight(), 280);
}

TEST_F(RDOleObjectTest, ItsBitmapIsWrittenRawAndAMetafileIsRefused)
{
    RDOleObject* object = placeOle(staticItem(), RECT{0, 0, 1200, 600});
    const OlePresentation::Picture* picture = object->getItem()->getPresentation();
    ASSERT_NE(picture, nullptr);
    const Bytes written = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report,
        [&](CSRecordArchive& archive) { return object->writePictureBytes(archive); });
    // The archive's byte block: its length, then the bytes as they are.
    const auto count = static_cast<uint32_t>(picture->bytes.size());
    // The length goes out with its highest byte first: 300 bytes would start with 00 00 01 2C.
    Bytes expected{static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
        static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
    expected.insert(expected.end(), picture->bytes.begin(), picture->bytes.end());
    EXPECT_EQ(written, expected);

    const RECT frame{0, 0, 2000, 1000};
    // A metafile without any drawing will do, since the refusal depends on the kind of picture and
    // not on its contents. The frame is in hundredths of a millimetre, here 20 x 10 mm.
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(recording, nullptr);
    HENHMETAFILE emf = CloseEnhMetaFile(recording);
    auto* item = new RDOleItem(m_report.document);
    ASSERT_EQ(item->createStaticFromEMF(emf), Status::Ok);
    // The test owns this handle and gives it up here, while the item goes on being used below.
    DeleteEnhMetaFile(emf);
    RDOleObject* drawing = placeOle(item, RECT{0, 0, 1200, 600});
    (void)reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        // The refusal is checked inside the callback, which then returns Ok, so the helper that
        // writes the records does not see a failure.
        EXPECT_EQ(drawing->writePictureBytes(archive), Status::NotSupported);
        return Status::Ok;
    });
}

} // namespace
