// Static pictures made for OLE items and drawn from the picture the item's
// storage caches, onto a memory canvas.
#include "foundation/ole/CSOleItem.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/ole/OlePresentation.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Drawing.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/support/ColourValues.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {


// Each test makes its items on a document that stands on a new compound file, because an item
// caches its picture in a storage below the document's root. The current error is cleared before
// and after, as it outlives a fixture and some tests compare it.
class CSOleItemPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        oletest::standOnNewFile(m_document, m_folder.path() / "pictures.rpt");
        // If this fails, GoogleTest skips the test body, so the tests can rely on a root storage
        // without checking for it.
        ASSERT_NE(m_document.m_lpRootStg, nullptr);
    }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file.
    COleDocument m_document;
};

TEST_F(CSOleItemPictureTest, AStaticPictureFromABitmapDrawsItsPixelsStretched)
{
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, Red, Blue)));
    auto* item = new CSOleItem(&m_document);
    ASSERT_EQ(item->createStaticFromDIB(dib), Status::Ok);
    EXPECT_EQ(item->GetType(), OT_STATIC);
    EXPECT_NE(dib.getHandle(), nullptr) << "the bitmap stays the caller's";
    SIZE extent{};
    ASSERT_TRUE(item->getExtent(extent));
    // 8 pixels at 96 dpi are 120 twips, 211 HIMETRIC.
    EXPECT_EQ(extent.cx, 211);
    // 4 pixels are 60 twips, or 105.83 HIMETRIC, and the fraction is cut off.
    EXPECT_EQ(extent.cy, 105);

    porttest::Canvas canvas(40, 20);
    ASSERT_TRUE(canvas.ready());
    ASSERT_TRUE(item->drawItem(&canvas.dc(), RECT{10, 5, 30, 15}));
    // The 8 by 4 picture fills 20 by 10 pixels from (10, 5), so each source pixel is 2.5 wide and
    // the colours meet at x = 20. Column 12 falls in source column 0, column 27 in source column
    // 6.
    EXPECT_EQ(canvas.pixel(12, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(27, 10), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(5, 10), RGB(255, 255, 255)) << "nothing outside the rectangle";
    EXPECT_EQ(canvas.pixel(20, 17), RGB(255, 255, 255));
}

TEST_F(CSOleItemPictureTest, TheCachedPictureIsReadBackFromTheItemsStorage)
{
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(4, 2, Blue, Red)));
    auto* made = new CSOleItem(&m_document);
    ASSERT_EQ(made->createStaticFromDIB(dib), Status::Ok);
    // A second item over the same storage, as a report read back has.
    auto* read = new CSOleItem(&m_document);
    read->m_dwItemNumber = made->m_dwItemNumber;
    made->ReleaseStorage();
    ASSERT_EQ(read->loadObject(), Status::Ok);
    const OlePresentation::Picture* picture = read->getPresentation();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->format, OlePresentation::FormatDIB);
    porttest::Canvas canvas(8, 4);
    ASSERT_TRUE(read->drawItem(&canvas.dc(), RECT{0, 0, 8, 4}));
    EXPECT_EQ(canvas.pixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(6, 2), RGB(255, 0, 0));
}

TEST_F(CSOleItemPictureTest, AnEnhancedMetafileBecomesAStaticPictureWithItsFrame)
{
    // The frame is given in hundredths of a millimetre, the unit of getExtent as well, so 2000 by
    // 1000 comes back unconverted.
    const RECT frame{0, 0, 2000, 1000};
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(recording, nullptr);
    // This rectangle is in pixels, not in the frame's unit. At 96 dpi a frame of 20 mm is about 76
    // pixels wide, so the fill covers it whole.
    RECT all{0, 0, 2000, 1000};
    FillRect(recording, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HENHMETAFILE emf = CloseEnhMetaFile(recording);
    ASSERT_NE(emf, nullptr);
    auto* item = new CSOleItem(&m_document);
    ASSERT_EQ(item->createStaticFromEMF(emf), Status::Ok);
    // The handle stays the caller's. Deleting it before measuring and drawing shows that the item
    // does not depend on it.
    DeleteEnhMetaFile(emf);
    SIZE extent{};
    ASSERT_TRUE(item->getExtent(extent));
    EXPECT_EQ(extent.cx, 2000);
    EXPECT_EQ(extent.cy, 1000);
    porttest::Canvas canvas(20, 10);
    ASSERT_TRUE(item->drawItem(&canvas.dc(), RECT{0, 0, 20, 10}));
    EXPECT_GT(canvas.inkCount(RECT{0, 0, 20, 10}), 100);
}

TEST_F(CSOleItemPictureTest, APictureFileThatIsNoPictureGivesTheDecodersStatusAsTheCurrentError)
{
    const auto path = m_folder.path() / "notes.txt";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the item opens the file.
    std::ofstream(path) << "these are no pixels at all";
    auto* item = new CSOleItem(&m_document);
    EXPECT_EQ(item->createFromPictureFile(CString::FromUtf8(path.string())), Status::UnrecognizedBitmapFormat);
    EXPECT_EQ(GetCurrentError().getCode(), Status::UnrecognizedBitmapFormat);
    EXPECT_NE(item->GetType(), OT_STATIC);
    EXPECT_FALSE(item->drawItem(nullptr, RECT{0, 0, 1, 1}));
}

TEST_F(CSOleItemPictureTest, ABitmapFileBecomesAStaticPicture)
{
    const auto path = m_folder.path() / "picture.bmp";
    const std::vector<uint8_t> dib = oletest::twoColourDIB(6, 3, Red, Blue);
    std::vector<uint8_t> file{'B', 'M'};
    oletest::putLittle(file, static_cast<uint32_t>(14 + dib.size()), 4);
    oletest::putLittle(file, 0, 4);
    // The file header is 2 + 4 + 4 + 4 = 14 bytes. With the 40-byte bitmap header behind it the
    // pixels start at 54, which holds only for a DIB without a colour table.
    oletest::putLittle(file, 54, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
        static_cast<std::streamsize>(file.size()));
    auto* item = new CSOleItem(&m_document);
    ASSERT_EQ(item->createFromPictureFile(CString::FromUtf8(path.string())), Status::Ok);
    EXPECT_EQ(item->GetType(), OT_STATIC);
    porttest::Canvas canvas(6, 3);
    ASSERT_TRUE(item->drawItem(&canvas.dc(), RECT{0, 0, 6, 3}));
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(5, 2), RGB(0, 0, 255));
}

TEST_F(CSOleItemPictureTest, DamagedPictureFilesGiveAStatusAndMakeNoPicture)
{
    const std::filesystem::path fixtures = LUMORA_IMAGE_FIXTURES;
    for (const char* name : {"damaged-huge.bmp", "damaged-huge.png", "damaged-overflow.bmp", "damaged-palette.bmp",
             "damaged-truncated.bmp", "damaged-truncated.jpg", "damaged-truncated.png", "damaged-truncated.tif"}) {
        SCOPED_TRACE(name);
        // Cleared for each file, or an error left by the previous one could pass for this one's.
        ClearCurrentError();
        auto* item = new CSOleItem(&m_document);
        const uint32_t status = item->createFromPictureFile(CString::FromUtf8((fixtures / name).string()));
        // The status may differ from file to file; what is fixed is that the current error repeats
        // it.
        EXPECT_NE(status, Status::Ok);
        EXPECT_EQ(GetCurrentError().getCode(), status);
        EXPECT_NE(item->GetType(), OT_STATIC);
        delete item;
    }
}

TEST_F(CSOleItemPictureTest, AnItemWithoutACachedPictureDrawsNothing)
{
    auto* item = new CSOleItem(&m_document);
    porttest::Canvas canvas(4, 4);
    EXPECT_FALSE(item->drawItem(&canvas.dc(), RECT{0, 0, 4, 4}));
    SIZE extent{};
    EXPECT_FALSE(item->getExtent(extent));
    // The failed draw must leave the canvas as it was, without a placeholder.
    EXPECT_EQ(canvas.inkCount(RECT{0, 0, 4, 4}), 0);
}

} // namespace
