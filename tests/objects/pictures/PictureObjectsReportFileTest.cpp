// A report holding a static picture, an embedded OLE item and a BLOB field
// picture: it saves, reopens and draws them on a bitmap port; Python's
// olefile finds the picture streams and Python's zlib, after an
// independent AES decipher, inflates "zlibBLOB" to the picture's bytes;
// Debian's dynamite explodes "BLOB" to the same bytes.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/utilities/RunProgram.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/support/ColourValues.h"
#include "tests/support/DynamiteProgram.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, not an error, so a comparison with the
// expected picture fails by itself.
Bytes fileBytes(const fs::path& path)
{
    // Binary mode and stream buffer iterators keep each byte as stored; formatted reading would
    // skip the bytes that look like white space.
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes of a stream of the root storage of the file at `path`.
Bytes streamBytes(const fs::path& path, const std::u16string& name)
{
    IStorage* root = nullptr;
    const std::u16string file = CString::FromUtf8(path.string()).str();
    // A failed open, like a missing stream further down, gives an empty result, which the caller
    // asserts against. Opening denies other writers, so the document that wrote the file has to be
    // closed first.
    if (FAILED(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)))
        return {};
    Bytes bytes;
    IStream* stream = nullptr;
    // Structured storage opens a child stream only with STGM_SHARE_EXCLUSIVE, whatever sharing
    // mode the root has.
    if (SUCCEEDED(root->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        // STATFLAG_NONAME leaves the name out of the answer, so there is no name string to free
        // afterwards.
        STATSTG stat{};
        (void)stream->Stat(&stat, STATFLAG_NONAME);
        bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
        ULONG read = 0;
        (void)stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        // The buffer is sized from Stat and then cut to what Read delivered, so a short read
        // cannot leave zero bytes at the end that look like data.
        bytes.resize(read);
        stream->Release();
    }
    root->Release();
    return bytes;
}

// Builds a stream name as prefix, blank, decimal number and a final "l": prefix "BLOB" and number
// 12 give "BLOB 12l".
std::u16string numbered(const char16_t* prefix, uint32_t number)
{
    return std::u16string(prefix) + u" " + CString::FromUtf8(std::to_string(number)).str() + u"l";
}

// Builds the same three-object report for each test. The fixed clock, the current error and the
// implode library with its search folders are global state, so SetUp gives them known values and
// TearDown puts them back for the tests that follow.
class PictureObjectsReportFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineClock::setFixedTime({2026, 12, 27, 9, 0, 0});
        ClearCurrentError();
        // Unloading comes before the new search folders, so that a library loaded by an earlier
        // test is not the one used here.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    }
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        EngineClock::useSystemTime();
        ClearCurrentError();
    }

    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    static RDSection* detailOf(RDReportDocument& document)
    {
        return document.getReportDefinition()->getSection(4, 0, 0, true);
    }

    // Makes an item whose 8 x 4 picture has one colour in its left half and another in its right,
    // so that a drawing test can tell both the object and its orientation. The checks are EXPECT
    // because an ASSERT cannot stand in a function that returns a value.
    static RDOleItem* staticItem(RDReportDocument& document, uint32_t left, uint32_t right)
    {
        CSDIB dib;
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, left, right)));
        auto* item = new RDOleItem(&document);
        EXPECT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        return item;
    }

    // A new report whose detail section holds a static picture at (0, 0),
    // an embedded item at (1440, 0) and a BLOB field picture at (2880, 0),
    // each 1200 x 600 twips.
    void buildReport(RDReportDocument& document)
    {
        ASSERT_TRUE(document.OnNewDocument());
        RDSection* detail = detailOf(document);
        ASSERT_NE(detail, nullptr);
        // The section is made high enough for objects that reach down to 600 twips.
        detail->setHeight(1440);
        auto* picture = new RDOleObject(detail, staticItem(document, Red, Blue));
        picture->setBounds(RECT{0, 0, 1200, 600});
        detail->addObject(picture);
        RDOleItem* embeddedItem = staticItem(document, Green, Yellow);
        // An embedded object of a server this platform does not have, with
        // the picture it cached.
        embeddedItem->setItemType(OT_EMBEDDED);
        // The class goes into the item's own storage; Commit then passes it on to the parent
        // storage if the item's storage is transacted.
        ASSERT_EQ(embeddedItem->m_lpStorage->SetClass(CLSID{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}), S_OK);
        ASSERT_EQ(embeddedItem->m_lpStorage->Commit(STGC_DEFAULT), S_OK);
        auto* embedded = new RDOleObject(detail, embeddedItem);
        embedded->setBounds(RECT{1440, 0, 2640, 600});
        detail->addObject(embedded);

        // The definition hands out its manager through a more general type, while
        // createFormulaField is called on the concrete class.
        auto* fields = dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        ASSERT_NE(fields, nullptr);
        // Database fields cannot be saved before the database layer comes:
        // a formula field stands for the picture field.
        RDFormulaFieldDefinition* photo = nullptr;
        ASSERT_EQ(fields->createFormulaField(CString(u"Photo"), photo, RDFormulaFieldDefinition::ReportFormula),
            Status::Ok);
        auto* blob = new RDBlobFieldObject(detail, photo);
        // Blue is on the left here, the reverse of the static picture, so the two cannot be
        // confused when drawn. The bytes are kept in m_picture as the reference for the file
        // checks.
        m_picture = oletest::twoColourDIB(16, 8, Blue, Red);
        blob->setPicture(oletest::globalOf(m_picture));
        // The 240 x 120 twips are 16 x 8 pixels at 15 twips each. The frame is 1200 x 600, so both
        // directions are scaled by 5, which is 5000 in thousandths.
        blob->setPictureGeometry(SIZE{240, 120}, PictureCropScale{}, RECT{2880, 0, 4080, 600});
        detail->addObject(blob);
        // The tests need this number to find the streams in the file, and one number has to serve
        // both the "BLOB" and the "zlibBLOB" name.
        m_blobNumber = blob->getBlobStreamNumber();
        EXPECT_EQ(blob->getZlibStreamNumber(), m_blobNumber);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Members are built in the order of declaration, so m_folder must stay above this line, which
    // uses its path. On destruction the variable is given up before the folder goes.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    Bytes m_picture;
    uint32_t m_blobNumber = 0;
};

TEST_F(PictureObjectsReportFileTest, PicturesSaveReopenAndDrawOnABitmapPort)
{
    const fs::path path = m_folder.path() / "pictures.rpt";
    {
        // The writing document ends with this block, so the file is closed and what is checked
        // below can only come from disk.
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(path)));
    RDSection* detail = detailOf(*reopened);
    ASSERT_NE(detail, nullptr);
    // The objects return in the order in which buildReport added them, and the casts below rely on
    // that order.
    ASSERT_EQ(detail->getObjectCount(), 3);
    auto* picture = dynamic_cast<RDOleObject*>(detail->getObject(0));
    auto* embedded = dynamic_cast<RDOleObject*>(detail->getObject(1));
    auto* blob = dynamic_cast<RDBlobFieldObject*>(detail->getObject(2));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(picture->getItem(), nullptr);
    EXPECT_EQ(picture->getItem()->GetType(), OT_STATIC);
    EXPECT_EQ(embedded->getItem()->GetType(), OT_EMBEDDED);
    // Reading has to connect the item with its object again, not only restore its bytes.
    EXPECT_EQ(picture->getItem()->getOwner(), picture);
    EXPECT_EQ(BytesOfGlobalBlock(blob->getPicture()), m_picture);
    EXPECT_TRUE(blob->isStoredWithZlib());
    EXPECT_EQ(blob->getBlobStreamNumber(), m_blobNumber);
    ASSERT_NE(blob->getFieldDefinition(), nullptr);
    EXPECT_EQ(blob->getFieldDefinition()->getName(), CString(u"Photo"));
    EXPECT_EQ(blob->getName(), CString(u"Photo1"));
    SIZE natural{};
    ASSERT_TRUE(blob->getNaturalSize(natural));
    EXPECT_EQ(natural.cx, 240);
    EXPECT_EQ(blob->getCropScale().xScaling, 5000u) << "1200 twips show a 240-twip picture at 500%";

    // 15 twips a pixel: the objects are 80 x 40 pixels.
    porttest::Canvas canvas(280, 40);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    for (int32_t i = 0; i < detail->getObjectCount(); ++i)
        static_cast<RDGraphicObject*>(detail->getObject(i))->drawContent(port, 0, 0, 0);
    // The objects start at 0, 1440 / 15 = 96 and 2880 / 15 = 192 pixels, each 80 wide, so their
    // colours change at 40, 136 and 232. Each pair of samples lies on both sides of one change; 85
    // falls in the gap from 80 to 96.
    EXPECT_EQ(canvas.pixel(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(70, 20), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(106, 20), RGB(0, 255, 0));
    EXPECT_EQ(canvas.pixel(166, 20), RGB(255, 255, 0));
    EXPECT_EQ(canvas.pixel(202, 20), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(262, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(85, 20), RGB(255, 255, 255)) << "nothing between the objects";
}

TEST_F(PictureObjectsReportFileTest, IndependentReadersFindThePictureStreamsAndTheirBytes)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path path = m_folder.path() / "streams.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }
    const fs::path listing = m_folder.path() / "streams.txt";
    // The listing is a text file with the path of each stream, storages separated by a slash.
    ASSERT_EQ(independentbody::listStreams(path, listing), 0);
    std::ifstream list(listing);
    const std::string streams((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    const std::string number = std::to_string(m_blobNumber);
    EXPECT_NE(streams.find("zlibBLOB " + number + "l"), std::string::npos) << streams;
    // The line break in front matters: "BLOB 12l" is also the end of "zlibBLOB 12l", and without
    // it the zlib entry alone would satisfy this check.
    EXPECT_NE(streams.find("\nBLOB " + number + "l"), std::string::npos) << streams;
    // Each OLE item has a storage of its own, and the presentation stream in it, whose name starts
    // with the character 2, holds the cached picture.
    EXPECT_NE(streams.find("Embedding 1/\x02OlePres000"), std::string::npos) << streams;
    EXPECT_NE(streams.find("Embedding 2/\x02OlePres000"), std::string::npos) << streams;

    // Only the key and the initial register come from the program; deciphering and inflating are
    // done outside it, so an error shared by its writer and reader would still show.
    const PictureCipherSettings cipher = GetPictureCipherSettings();
    const fs::path inflated = m_folder.path() / "picture.bin";
    ASSERT_EQ(independentbody::inflatePictureStream(
                  path, "zlibBLOB " + number + "l", cipher.key, cipher.initialRegister, inflated),
        0);
    EXPECT_EQ(fileBytes(inflated), m_picture);
}

TEST_F(PictureObjectsReportFileTest, TheStreamForOlderReadersExplodesWithAnIndependentExpander)
{
    const auto program = dynamite::dynamiteProgram();
    // This check comes before any other work because the program's path is dereferenced below.
    if (!program)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("dynamite");
    const fs::path path = m_folder.path() / "imploded.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        buildReport(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }
    // The stream is read through the storage interface directly, not through the document classes,
    // so the expander receives the bytes just as the file holds them.
    const Bytes stream = streamBytes(path, numbered(u"BLOB", m_blobNumber));
    ASSERT_FALSE(stream.empty());
    const auto exploded = dynamite::explodeWithDynamite(*program, m_folder.path(), stream);
    ASSERT_TRUE(exploded.has_value());
    EXPECT_EQ(*exploded, m_picture);
}

} // namespace
