// BLOB field objects: record 177 and its streams, older records without
// the zlib stream, damaged streams, resizing, naming and the field going.
#include "objects/pictures/RDBlobFieldObject.h"

#include "foundation/records/CSRecordArchive.h"
#include "objects/pictures/BlobPictureStreams.h"
#include "platform/storage/StorageApi.h"
#include "platform/user/ClipboardFormats.h"
#include "report/objects/RDObjectClipboard.h"
#include "platform/user/MessageBox.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"
#include "foundation/drawing/CSPort.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/objects/pictures/PictureObjectTestSupport.h"

#include <memory>
#include <string>

namespace {

using picturetest::bytesOf;
using reporttest::Bytes;

// Any failure to open counts as absent, also a stream that is still open elsewhere, because
// streams are opened exclusively. Writers in these tests therefore release their stream before
// asking.
bool hasStream(IStorage* root, const std::u16string& name)
{
    IStream* stream = nullptr;
    if (FAILED(root->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
        return false;
    // Without this release the stream would stay exclusively open, and a later load or removal of
    // it could be refused.
    stream->Release();
    return true;
}

// The base fixture supplies the report, the detail section, the field maker and roundTrip; this
// class adds a placed BLOB object and access to the storage in which its streams lie.
class RDBlobFieldObjectTest : public picturetest::PictureObjectTest {
protected:
    // Returns an object that already stands in the detail section with a frame of 1440 x 1440
    // twips. The section keeps it, so a test deletes it only after it has been taken out. The
    // block given to setPicture is not freed by the test either.
    RDBlobFieldObject* placeBlob(const std::vector<uint8_t>& picture)
    {
        auto* blob = new RDBlobFieldObject(m_detail, pictureField(u"Photo"));
        blob->setPicture(oletest::globalOf(picture));
        blob->setBounds(RECT{100, 100, 1540, 1540});
        m_detail->addObject(blob);
        return blob;
    }
    // The pointer is borrowed, without a reference for the caller; a test that keeps it while the
    // document's root is exchanged adds its own.
    IStorage* root() const { return m_report.document->getRootStorage(); }
};

TEST_F(RDBlobFieldObjectTest, TheRecordAndBothStreamsComeBack)
{
    const std::vector<uint8_t> picture = oletest::twoColourDIB(16, 8, 0xFF, 0xFF00);
    RDBlobFieldObject* blob = placeBlob(picture);
    // The values differ from each other and from the untouched ones, so two fields written or read
    // in the wrong order would show.
    PictureCropScale values;
    values.leftCropping = 100;
    values.xScaling = 250;
    values.yScaling = 4000;
    // Unlike setCropScale, this leaves the frame as it is: the right edge is still 1540 after
    // reading, although the scaling is no longer 1000.
    blob->assignCropScale(values);
    blob->setGraphicValue(77);
    const uint32_t number = blob->getBlobStreamNumber();
    // Storing the object writes both picture streams into the document's root storage as well as
    // the record, and reading takes the picture from there.
    std::unique_ptr<RDReportObject> read(roundTrip(*blob));
    EXPECT_TRUE(hasStream(root(), u"BLOB " + CString::FromUtf8(std::to_string(number)).str() + u"l"));
    EXPECT_TRUE(hasStream(root(), u"zlibBLOB " + CString::FromUtf8(std::to_string(number)).str() + u"l"));
    auto* back = dynamic_cast<RDBlobFieldObject*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isStoredWithZlib());
    EXPECT_EQ(back->getBlobStreamNumber(), number);
    EXPECT_EQ(back->getZlibStreamNumber(), number);
    EXPECT_EQ(bytesOf(back->getPicture()), picture);
    // The record holds a reference to the field, and reading resolves it to the very same
    // definition, not to a copy.
    EXPECT_EQ(back->getFieldDefinition(), blob->getFieldDefinition());
    EXPECT_EQ(back->getCropScale(), values);
    EXPECT_EQ(back->getGraphicValue(), 77u);
    EXPECT_EQ(back->getBounds().right, 1540);
    // Deleting the external data removes both streams, once.
    EXPECT_TRUE(back->deleteExternalData());
    EXPECT_FALSE(hasStream(root(), u"zlibBLOB " + CString::FromUtf8(std::to_string(number)).str() + u"l"));
    // The second call finds nothing left to remove and says so by returning false.
    EXPECT_FALSE(back->deleteExternalData());
}

TEST_F(RDBlobFieldObjectTest, StreamsAreNamedByPrefixBlankNumberAndL)
{
    auto* blob = placeBlob(oletest::twoColourDIB(2, 2, 0, 0));
    // The number is passed in by the test and not drawn from the document, which is why the
    // counter has to be raised: otherwise nextObjectNumber could hand out 12 again and a later
    // picture would overwrite this one.
    ASSERT_EQ(BlobPictureStreams::saveZlibStream(*m_report.document, blob->getPicture(), 12), Status::Ok);
    // The last argument is a previous root storage from which an existing stream could be copied;
    // null means there is none and the picture has to be imploded.
    ASSERT_EQ(BlobPictureStreams::saveImplodedStream(*m_report.document, blob->getPicture(), 12, nullptr), Status::Ok);
    EXPECT_TRUE(hasStream(root(), u"BLOB 12l"));
    EXPECT_TRUE(hasStream(root(), u"zlibBLOB 12l"));
    EXPECT_GT(m_report.document->getObjectCounter(), 12u) << "an opened number raises the counter";
    EXPECT_TRUE(BlobPictureStreams::removeStreams(*m_report.document, 12, 12));
    EXPECT_FALSE(hasStream(root(), u"BLOB 12l"));
    EXPECT_FALSE(BlobPictureStreams::removeStreams(*m_report.document, 12, 12));
}

TEST_F(RDBlobFieldObjectTest, AnOlderRecordWithoutTheZlibFieldsReadsBlobAndIsStoredWithBothAfterwards)
{
    const std::vector<uint8_t> picture = oletest::twoColourDIB(6, 6, 0xFF, 0);
    RDBlobFieldObject* blob = placeBlob(picture);
    const uint32_t number = blob->getBlobStreamNumber();
    // Only the imploded stream is written, through the stream class and not by storing the object,
    // which would add the zlib stream too.
    ASSERT_EQ(BlobPictureStreams::saveImplodedStream(*m_report.document, blob->getPicture(), number, nullptr),
        Status::Ok);
    // The record as an older writer wrote it: no zlib flag, no zlib number.
    Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report,
        [&](CSRecordArchive& archive) -> uint32_t {
            // Each call returns a status that is zero on success, and the first failure ends the
            // writing.
            if (uint32_t status = archive.beginRecord(RDBlobFieldObject::BlobFieldRecord, 0x700, 1))
                return status;
            // The qualified name writes just the part of the base class, so that the rest of the
            // record can be put together by hand.
            if (uint32_t status = blob->RDGraphicObject::storeRecord(archive))
                return status;
            if (uint32_t status = RDFieldManagerInterface::storeReference(blob->getFieldDefinition(), archive))
                return status;
            // The natural size of the picture, 1440 x 1440 twips, comes before the stream number;
            // the reader depends on this order.
            if (uint32_t status = archive.writePackedPair(1440, 1440))
                return status;
            // The record ends after this number. The reader has to notice that nothing follows and
            // fall back to its values for older records.
            if (uint32_t status = archive.writeDword(number))
                return status;
            if (uint32_t status = archive.endRecord())
                return status;
            // The placement stands after the BLOB record, not in it, and an empty closing record
            // ends the object.
            if (uint32_t status = blob->storePlacement(archive))
                return status;
            if (uint32_t status = archive.beginRecord(RDBlobFieldObject::ClosingRecord, 0x700, 0))
                return status;
            if (uint32_t status = archive.endRecord())
                return status;
            return reporttest::writeSentinel(archive);
        });
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    // The sentinel comes straight after the object, so finding it here proves that the reader took
    // exactly the object's records, no more and no less.
    reporttest::expectSentinel(*reader);
    std::unique_ptr<RDBlobFieldObject> older(dynamic_cast<RDBlobFieldObject*>(made));
    ASSERT_NE(older, nullptr);
    EXPECT_FALSE(older->isStoredWithZlib());
    // With no zlib number in the record, the number of the "BLOB" stream serves for both, so the
    // next save uses one number again.
    EXPECT_EQ(older->getZlibStreamNumber(), number);
    EXPECT_EQ(bytesOf(older->getPicture()), picture);
    // Saving changes the older object itself: its flag is set and the missing zlib stream appears
    // under the same number.
    std::unique_ptr<RDReportObject> again(roundTrip(*older));
    EXPECT_TRUE(older->isStoredWithZlib());
    EXPECT_TRUE(hasStream(root(), u"zlibBLOB " + CString::FromUtf8(std::to_string(number)).str() + u"l"));
    // A cast to a reference throws when the type is wrong, so the test fails instead of reading
    // through a null pointer.
    EXPECT_EQ(bytesOf(dynamic_cast<RDBlobFieldObject&>(*again).getPicture()), picture);
}

TEST_F(RDBlobFieldObjectTest, DamagedOrMissingStreamsLeaveNoPicture)
{
    const std::vector<uint8_t> picture = oletest::twoColourDIB(4, 4, 0xFF, 0);
    struct Case {
        const char* name;
        const char16_t* prefix;
        bool zlib;
        bool missing;
        // The status expected from the load. 0xFFFFFFFF is a marker of this table for "any
        // failure", used where the exact code is left open; 0 is success.
        uint32_t status;
    };
    // A missing stream is no error: the load succeeds and just gives no picture. A stream that
    // exists but cannot be expanded has to report a failure.
    const Case cases[] = {
        {"damaged zlibBLOB", u"zlibBLOB", true, false, Status::CompressedDataDamaged},
        {"damaged BLOB", u"BLOB", false, false, 0xFFFFFFFF},
        {"missing zlibBLOB", u"zlibBLOB", true, true, 0},
        {"missing BLOB", u"BLOB", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new number for each case makes sure that no stream of an earlier case is found.
        const uint32_t number = m_report.document->nextObjectNumber();
        if (!c.missing) {
            IStream* stream = nullptr;
            const std::u16string name = std::u16string(c.prefix) + u" " + CString::FromUtf8(std::to_string(number)).str() + u"l";
            ASSERT_EQ(root()->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                          &stream),
                S_OK);
            const std::string garbage = "these bytes are no compressed picture at all";
            ULONG written = 0;
            ASSERT_EQ(stream->Write(garbage.data(), static_cast<ULONG>(garbage.size()), &written), S_OK);
            // The load opens the stream exclusively, so the writer has to let go of it first.
            stream->Release();
        }
        HGLOBAL read = nullptr;
        const uint32_t status = c.zlib ? BlobPictureStreams::loadZlibStream(*m_report.document, number, read)
                                       : BlobPictureStreams::loadImplodedStream(*m_report.document, number, read);
        // Holds for all four cases: whatever the status, the caller gets no block that it would
        // have to free.
        EXPECT_EQ(read, nullptr);
        if (c.status == 0xFFFFFFFF)
            EXPECT_NE(status, 0u) << "a failed explode is never a success";
        else
            EXPECT_EQ(status, c.status);
        // The damaged cases can leave an error behind, which must not reach the next case.
        ClearCurrentError();
    }
}

TEST_F(RDBlobFieldObjectTest, WithoutTheImplodeLibraryNothingIsExplodedAndTheOldStreamIsCopied)
{
    const std::vector<uint8_t> picture = oletest::twoColourDIB(4, 4, 0xFF, 0);
    HGLOBAL block = oletest::globalOf(picture);
    // This save runs while the library can still be found; it makes the "BLOB 9l" that is copied
    // later.
    ASSERT_EQ(BlobPictureStreams::saveImplodedStream(*m_report.document, block, 9, nullptr), Status::Ok);
    // The library cannot be found from now on.
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString::FromUtf8((m_folder.path() / "nowhere").string()));
    HGLOBAL read = nullptr;
    // The stream is whole, so the failure comes from the library alone.
    EXPECT_NE(BlobPictureStreams::loadImplodedStream(*m_report.document, 9, read), 0u);
    EXPECT_EQ(read, nullptr);
    ClearCurrentError();
    // Saving into a new file copies the "BLOB" stream of the old one.
    IStorage* previous = root();
    // The test's own reference keeps the old storage alive while the document points to another
    // one; it is given back at the end.
    previous->AddRef();
    COleDocument& document = *m_report.document;
    IStorage* newRoot = nullptr;
    const std::u16string path = CString::FromUtf8((m_folder.path() / "new.rpt").string()).str();
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED,
                  0, &newRoot),
        S_OK);
    // The save functions write into the document's root, so exchanging the pointer imitates saving
    // under a new name, with the old root as the source to copy from.
    document.m_lpRootStg = newRoot;
    // Success without the library: the block cannot be imploded, so the stream with the same
    // number is taken over from the previous storage.
    EXPECT_EQ(BlobPictureStreams::saveImplodedStream(*m_report.document, block, 9, previous), Status::Ok);
    EXPECT_TRUE(hasStream(newRoot, u"BLOB 9l"));
    // The old storage has no stream numbered 10. The save still succeeds, so a missing library
    // does not stop the whole document from being saved.
    EXPECT_EQ(BlobPictureStreams::saveImplodedStream(*m_report.document, block, 10, previous), Status::Ok);
    EXPECT_FALSE(hasStream(newRoot, u"BLOB 10l")) << "nothing to copy, nothing written";
    // The old root goes back before the new one is released; otherwise the document would be left
    // with a pointer to a storage that is gone. The new storage is transacted and was not
    // committed, so its streams are dropped with it.
    document.m_lpRootStg = previous;
    newRoot->Release();
    previous->Release();
    GlobalFree(block);
}

// The stand-in library writes the start of a stream and then fails.
TEST_F(RDBlobFieldObjectTest, AFailedImplodeDeletesItsPartialStreamAndReportsTheFailure)
{
    HGLOBAL block = oletest::globalOf(oletest::twoColourDIB(16, 8, 0xFF, 0xFF00));
    // The zlib stream under the same number is the control: cleaning up after the failure must not
    // touch it.
    ASSERT_EQ(BlobPictureStreams::saveZlibStream(*m_report.document, block, 5), Status::Ok);
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString::FromUtf8(LUMORA_FAILING_IMPLODE_FOLDER));
    // The library must really load. If it did not, the save would go the way of a missing library
    // and the partial stream would not arise.
    ASSERT_TRUE(LoadImplodeLibrary());
    // Cleared here so that the error found below can only come from the save.
    ClearCurrentError();
    const uint32_t status = BlobPictureStreams::saveImplodedStream(*m_report.document, block, 5, nullptr);
    EXPECT_NE(status, Status::Ok);
    EXPECT_EQ(GetCurrentError().getCode(), status) << "the failure is on the error chain";
    EXPECT_FALSE(hasStream(root(), u"BLOB 5l")) << "no partial stream is left";
    EXPECT_TRUE(hasStream(root(), u"zlibBLOB 5l")) << "the other stream is untouched";
    ClearCurrentError();
    GlobalFree(block);
}

TEST_F(RDBlobFieldObjectTest, ADamagedPictureStreamOnLoadKeepsTheObjectAndWarnsTheHost)
{
    RDBlobFieldObject* blob = placeBlob(oletest::twoColourDIB(4, 4, 0xFF, 0));
    const uint32_t number = blob->getZlibStreamNumber();
    Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report,
        [&](CSRecordArchive& archive) {
            // Storing writes the picture streams too, so there is a sound zlib stream to be cut
            // below.
            uint32_t status = blob->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    // The zlib stream is cut to its first bytes.
    IStream* stream = nullptr;
    const std::u16string name = u"zlibBLOB " + CString::FromUtf8(std::to_string(number)).str() + u"l";
    ASSERT_EQ(root()->OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
    ULARGE_INTEGER size{};
    // Six bytes leave the stream present but incomplete. Removing it would test something else,
    // since a missing stream is not reported as an error.
    size.QuadPart = 6;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    stream->Release();
    // The sink is shared, so it is emptied before the load; the count of one below then belongs to
    // this load only.
    GetHeadlessMessageSink().clear();
    auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    // A damaged picture does not fail the object: it is created with its records fully read, and
    // only the picture is left out.
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDBlobFieldObject> read(dynamic_cast<RDBlobFieldObject*>(made));
    reporttest::expectSentinel(*reader);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPicture(), nullptr);
    EXPECT_EQ(GetCurrentError().getCode(), Status::CompressedDataDamaged);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    // The style also carries the buttons, so the mask picks out the icon before comparing.
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    GetHeadlessMessageSink().clear();
}

TEST_F(RDBlobFieldObjectTest, ResizingFitsTheScalingsToTheNaturalSize)
{
    RDBlobFieldObject* blob = placeBlob(oletest::twoColourDIB(2, 2, 0, 0));
    // The picture was shown at 1440 twips, so a frame of 720 gives 720 / 1440 = 0.5, or 500 in
    // thousandths.
    blob->setSize(SIZE{720, 720});
    EXPECT_EQ(blob->getCropScale().xScaling, 500u);
    EXPECT_EQ(blob->getCropScale().yScaling, 500u);
    // Crops past the picture are clamped first.
    blob->setPictureGeometry(SIZE{1000, 1000}, [] {
        PictureCropScale crops;
        crops.leftCropping = 2000;
        crops.rightCropping = 2000;
        return crops;
    }(), RECT{0, 0, 360, 1000});
    // The result keeps 180 twips visible: the right crop is given up and the left one is cut to
    // 1000 - 180 = 820. The scaling is then 360 / 180 = 2, or 2000.
    EXPECT_EQ(blob->getCropScale().leftCropping, 820);
    EXPECT_EQ(blob->getCropScale().rightCropping, 0);
    EXPECT_EQ(blob->getCropScale().xScaling, 2000u) << "180 visible twips fill 360";
}

TEST_F(RDBlobFieldObjectTest, ChangingTheCropAndScaleSendsABoundsChangeOnlyWhenTheSizeChanges)
{
    RDBlobFieldObject* blob = placeBlob(oletest::twoColourDIB(2, 2, 0, 0));
    // Natural size and frame are made equal, so the scaling starts at 1000 and the halving below
    // has a known result.
    blob->setNaturalSize(SIZE{1440, 1440});
    blob->setSize(SIZE{1440, 1440});
    picturetest::HintView view;
    // The fixture deletes the document, not its last view going.
    m_report.document->m_bAutoDelete = FALSE;
    m_report.document->AddView(&view);
    PictureCropScale same = blob->getCropScale();
    ASSERT_EQ(blob->setCropScale(same), Status::Ok);
    // Setting the values it already has leaves the size alone, so the views hear nothing.
    EXPECT_TRUE(view.hints.empty());
    PictureCropScale half = same;
    half.xScaling = 500;
    ASSERT_EQ(blob->setCropScale(half), Status::Ok);
    // The frame follows the scaling: 1440 x 500 / 1000 = 720. The size really changes this time,
    // so exactly one hint is sent.
    EXPECT_EQ(blob->getSize().cx, 720);
    ASSERT_EQ(view.hints.size(), 1u);
    EXPECT_EQ(view.hints[0], 1003);
    // The view is a local variable and the document outlives it, so it has to be taken off the
    // document's list before it is destroyed.
    m_report.document->RemoveView(&view);
}

TEST_F(RDBlobFieldObjectTest, TheBaseNameComesFromTheFieldsShortName)
{
    struct Case {
        const char16_t* name;
        const char16_t* base;
    };
    // Leading digits are dropped, and so are the underscore and the hyphen, so "2nd_Photo-Main"
    // becomes "ndPhotoMain". Nothing remains of "123", so the fixed name "Field" steps in, as it
    // does for a null field.
    const Case cases[] = {{u"Photo", u"Photo"}, {u"2nd_Photo-Main", u"ndPhotoMain"}, {u"123", u"Field"}};
    for (const Case& c : cases) {
        RDFormulaFieldDefinition* field = pictureField(c.name);
        EXPECT_EQ(pictureFieldBaseName(field), CString(c.base)) << CString(c.name).ToUtf8();
    }
    EXPECT_EQ(pictureFieldBaseName(nullptr), CString(u"Field"));
}

TEST_F(RDBlobFieldObjectTest, AFieldThatChangesItsValueTypeTakesTheObjectOutOfItsSection)
{
    RDBlobFieldObject* blob = placeBlob(oletest::twoColourDIB(2, 2, 0, 0));
    RDFieldDefinitionInterface* field = blob->getFieldDefinition();
    ASSERT_NE(field, nullptr);
    // The count is taken while the object still uses the field, so that the release can be checked
    // as a difference of one, whoever else uses it.
    const uint16_t uses = field->getUseCount();
    // Building the report may have set the flag; it is cleared so that the check at the end shows
    // the effect of the update alone.
    m_report.document->SetModifiedFlag(FALSE);
    blob->update(dynamic_cast<CSObject*>(field), 10, nullptr);
    EXPECT_EQ(blob->getFieldDefinition(), field) << "other hints are ignored";
    // Hint 4 makes the object let go of its field and leave the section. The object itself stays
    // alive, so it can still be asked for its field afterwards.
    blob->update(dynamic_cast<CSObject*>(field), 4, nullptr);
    EXPECT_EQ(blob->getFieldDefinition(), nullptr);
    EXPECT_EQ(field->getUseCount(), uses - 1);
    EXPECT_EQ(m_detail->getReportObjectIndex(blob), -1);
    EXPECT_TRUE(m_report.document->IsModified());
    // The section no longer holds the object, so the test has to delete it.
    delete blob;
}

} // namespace

namespace {

TEST_F(RDBlobFieldObjectTest, ADamagedPictureIsDrawnAsThePlaceholderNotAsPixels)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> picture;
        bool pixels;
    };
    std::vector<uint8_t> cut = oletest::twoColourDIB(8, 8, 0xFF, 0xFF);
    // Sixty bytes still hold the whole 40-byte bitmap header, so the header promises 8 x 8 pixels
    // that the block does not contain.
    cut.resize(60);
    std::vector<uint8_t> huge = oletest::twoColourDIB(8, 8, 0xFF, 0xFF);
    // Bytes 4 to 7 of a bitmap header are its width, lowest byte first, so these four make
    // 0x7FFFFFFF. Multiplying such a width by the bits of a pixel overflows 32 bits, which must
    // not pass for a small row.
    huge[4] = 0xFF;
    huge[5] = 0xFF;
    huge[6] = 0xFF;
    huge[7] = 0x7F;
    const Case cases[] = {
        {"a whole bitmap", oletest::twoColourDIB(8, 8, 0xFF, 0xFF), true},
        {"a bitmap cut short", cut, false},
        {"a bitmap of huge width", huge, false},
        {"no picture at all", std::vector<uint8_t>(100, 0x5A), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object gets a section but is not added to it, so the pointer here remains its only
        // owner.
        auto blob = std::make_unique<RDBlobFieldObject>(m_detail, pictureField(u"Photo"));
        blob->setPicture(oletest::globalOf(c.picture));
        // At 15 twips a pixel, 120 twips are 8 pixels, so the picture would cover the whole canvas
        // and the sample in the middle lies well within it.
        blob->setPictureGeometry(SIZE{120, 120}, PictureCropScale{}, RECT{0, 0, 120, 120});
        porttest::Canvas canvas(8, 8);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        blob->drawContent(port, 0, 0, 0);
        // Both halves of the picture are red, so a red middle means that its pixels were drawn.
        // The damaged cases must give any other colour; what the placeholder looks like is not
        // tested here.
        EXPECT_EQ(canvas.pixel(4, 4) == RGB(255, 0, 0), c.pixels);
        ClearCurrentError();
    }
}

} // namespace

namespace {

TEST_F(RDBlobFieldObjectTest, ACopyIsPastedWithItsFieldItsSizeAndItsBitmap)
{
    const std::vector<uint8_t> picture = oletest::twoColourDIB(8, 8, 0xFF, 0xFF00);
    RDBlobFieldObject* blob = placeBlob(picture);
    // The natural size differs from the frame and its sides differ from each other, so the paste
    // has to carry both. The scaling is 600 / 300 = 2, or 2000.
    blob->setPictureGeometry(SIZE{300, 200}, PictureCropScale{}, RECT{0, 0, 600, 400});
    RDClipboardData data;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*blob, data, nullptr), Status::Ok);
    ASSERT_TRUE(data.offers(CF_DIB));
    RDReportObject* made = nullptr;
    ASSERT_EQ(RDObjectClipboard::pasteObject(data, m_detail, made), Status::Ok);
    // Ownership is taken before the next assertion can leave the test, so the pasted object is
    // freed in any case.
    std::unique_ptr<RDReportObject> pasted(made);
    auto* back = dynamic_cast<RDBlobFieldObject*>(made);
    ASSERT_NE(back, nullptr);
    // The paste goes into the same report, so the field is found again and no second one is made.
    EXPECT_EQ(back->getFieldDefinition(), blob->getFieldDefinition());
    SIZE natural{};
    ASSERT_TRUE(back->getNaturalSize(natural));
    EXPECT_EQ(natural.cx, 300);
    EXPECT_EQ(natural.cy, 200);
    EXPECT_EQ(back->getCropScale().xScaling, 2000u);
    EXPECT_EQ(bytesOf(back->getPicture()), picture);
    // A picture that is no bitmap does not go to the clipboard.
    blob->setPicture(oletest::globalOf(std::vector<uint8_t>(64, 1)));
    RDClipboardData other;
    // Copying still succeeds without a bitmap: only the CF_DIB format is left out of what the
    // clipboard offers.
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*blob, other, nullptr), Status::Ok);
    EXPECT_FALSE(other.offers(CF_DIB));
}

} // namespace

namespace {

TEST_F(RDBlobFieldObjectTest, TheLegacyFormReadsItsPictureFromTheBlobStream)
{
    const std::vector<uint8_t> picture = oletest::twoColourDIB(4, 4, 0xFF, 0);
    HGLOBAL block = oletest::globalOf(picture);
    // Only the "BLOB" stream is written, under the number 21 that the legacy data names below.
    ASSERT_EQ(BlobPictureStreams::saveImplodedStream(*m_report.document, block, 21, nullptr), Status::Ok);
    GlobalFree(block);
    reporttest::LegacyBytes bytes([&](CSArchive& archive) {
        // Each further step runs only while the status is zero, so the first failure is the one
        // returned. The order of the writes is the order in which serialize reads them.
        uint32_t status = picturetest::writeLegacyGraphic(archive, SIZE{720, 720}, PictureCropScale{});
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
        status = status ? status : archive.writeObjectSafe(nullptr);
        // The natural size is written as width, then height; the two differ, so a swap would show
        // in the check of 2880.
        status = status ? status : archive.writeLongSafe(1440);
        status = status ? status : archive.writeLongSafe(2880);
        return status ? status : archive.writeDwordSafe(21);
    });
    RDBlobFieldObject object;
    // The bytes hold only the number of the picture. The document is passed along because its root
    // storage has the stream with that number.
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return object.serialize(archive); }, m_report.document), Status::Ok);
    EXPECT_FALSE(object.isStoredWithZlib());
    EXPECT_EQ(object.getBlobStreamNumber(), 21u);
    // The legacy form has a single number, which serves for both streams, while the flag stays
    // false because no zlib stream was written.
    EXPECT_EQ(object.getZlibStreamNumber(), 21u);
    SIZE natural{};
    ASSERT_TRUE(object.getNaturalSize(natural));
    EXPECT_EQ(natural.cy, 2880);
    EXPECT_EQ(bytesOf(object.getPicture()), picture);
}

} // namespace
