// The iconic metafile of an OLE item: drawn and measured only while the
// item draws as an icon, cached in the item's storage beside the content
// picture and read back from it, and kept as it was when a damaged picture
// is offered.
#include "foundation/ole/CSOleItem.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/ole/OlePresentation.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/support/ColourValues.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;


// Gives each test a document on a new compound file and no current error. Content picture and icon
// differ in both colour and size, red and blue at 211 by 105 against green at 846 by 423, so a
// drawing or a measurement shows which of the two the item used.
class CSOleItemIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        oletest::standOnNewFile(m_document, m_folder.path() / "icons.rpt");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // document without a root storage.
        ASSERT_NE(m_document.m_lpRootStg, nullptr);
    }
    void TearDown() override { ClearCurrentError(); }

    // A static picture of 8 x 4 pixels, red on the left and blue on the right.
    CSOleItem* contentItem()
    {
        CSDIB dib;
        // ASSERT macros return without a value and cannot stand in a function that returns one, so
        // the helpers use EXPECT and carry on after a failure.
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, Red, Blue)));
        auto* item = new CSOleItem(&m_document);
        EXPECT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        return item;
    }

    // The colours at the red and at the blue half of the item drawn on
    // an 8 x 4 canvas.
    static std::pair<COLORREF, COLORREF> drawnColours(CSOleItem& item)
    {
        porttest::Canvas canvas(8, 4);
        EXPECT_TRUE(canvas.ready());
        EXPECT_TRUE(item.drawItem(&canvas.dc(), RECT{0, 0, 8, 4}));
        // The canvas is as large as the picture, so the colours meet at x = 4: column 2 lies in
        // the left half and column 5 in the right. A picture of one colour gives the same value
        // twice.
        return {canvas.pixel(2, 2), canvas.pixel(5, 2)};
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    COleDocument m_document;
    const Bytes m_greenIcon = oletest::metafilePictureBlock(oletest::filledMetafile(Green), 846, 423);
};

TEST_F(CSOleItemIconTest, TheIconIsDrawnAndMeasuredOnlyWhileTheItemDrawsAsAnIcon)
{
    CSOleItem* item = contentItem();
    ASSERT_EQ(item->setIconicMetafile(m_greenIcon.data(), m_greenIcon.size()), Status::Ok);
    EXPECT_EQ(item->getDrawAspect(), CSOleItem::DVASPECT_CONTENT) << "setting the icon keeps the aspect";
    SIZE extent{};
    ASSERT_TRUE(item->getExtent(extent));
    EXPECT_EQ(extent.cx, 211);
    EXPECT_EQ(extent.cy, 105);
    EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(255, 0, 0), RGB(0, 0, 255)));

    item->setDrawAspect(CSOleItem::DVASPECT_ICON);
    ASSERT_TRUE(item->getExtent(extent));
    EXPECT_EQ(extent.cx, 846);
    EXPECT_EQ(extent.cy, 423);
    EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(0, 255, 0), RGB(0, 255, 0)));

    // Icon is the one aspect that selects the iconic picture; these two fall back to the content.
    for (uint32_t aspect : {CSOleItem::DVASPECT_THUMBNAIL, CSOleItem::DVASPECT_DOCPRINT}) {
        item->setDrawAspect(aspect);
        EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(255, 0, 0), RGB(0, 0, 255))) << aspect;
    }
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
}

TEST_F(CSOleItemIconTest, TheIconIsCachedInTheItemsStorageAsTheIconPresentation)
{
    CSOleItem* made = contentItem();
    ASSERT_EQ(made->setIconicMetafile(m_greenIcon.data(), m_greenIcon.size()), Status::Ok);
    OlePresentation::Picture stored;
    // The icon has a stream of its own, named here; the read without a name further down finds the
    // content picture. The escape \x02 ends before the O, which is no hexadecimal digit.
    ASSERT_EQ(OlePresentation::read(made->m_lpStorage, stored, u"\x02OlePres001"), Status::Ok);
    EXPECT_EQ(stored.aspect, CSOleItem::DVASPECT_ICON);
    EXPECT_EQ(stored.format, OlePresentation::FormatMetafilePicture);
    ASSERT_EQ(OlePresentation::read(made->m_lpStorage, stored), Status::Ok);
    EXPECT_EQ(stored.aspect, CSOleItem::DVASPECT_CONTENT) << "the content picture stays the first";

    // A second item over the same storage, as a report read back has.
    auto* read = new CSOleItem(&m_document);
    read->m_dwItemNumber = made->m_dwItemNumber;
    // Substorages are opened for exclusive use, so the first item has to let go before loadObject
    // can open the same one for the second.
    made->ReleaseStorage();
    ASSERT_EQ(read->loadObject(), Status::Ok);
    read->setDrawAspect(CSOleItem::DVASPECT_ICON);
    EXPECT_EQ(drawnColours(*read), std::make_pair(RGB(0, 255, 0), RGB(0, 255, 0)));
    Bytes block;
    ASSERT_TRUE(read->getIconicMetafile(block));
    EXPECT_EQ(block, m_greenIcon);
}

TEST_F(CSOleItemIconTest, AnItemWithoutAnIconDrawsItsContentAsAnIconWithoutAnError)
{
    CSOleItem* item = contentItem();
    item->setDrawAspect(CSOleItem::DVASPECT_ICON);
    EXPECT_EQ(item->getIconicPresentation(), nullptr);
    // One byte is put in first, so that an empty block afterwards proves the failing call cleared
    // it.
    Bytes block{1};
    EXPECT_FALSE(item->getIconicMetafile(block));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(255, 0, 0), RGB(0, 0, 255)));
    SIZE extent{};
    ASSERT_TRUE(item->getExtent(extent));
    EXPECT_EQ(extent.cx, 211);
    EXPECT_EQ(GetCurrentError().getCode(), 0u) << "a missing icon is no failure";

    auto* empty = new CSOleItem(&m_document);
    // The same block is accepted by an item with a storage, so the status here comes from the
    // missing storage and not from the data.
    EXPECT_EQ(empty->setIconicMetafile(m_greenIcon.data(), m_greenIcon.size()), Status::NotSupported)
        << "an item without a storage has nowhere to keep it";
    EXPECT_EQ(empty->getIconicPresentation(), nullptr);
}

TEST_F(CSOleItemIconTest, ADamagedIconIsAStatusAndTheItemKeepsTheIconItHad)
{
    CSOleItem* item = contentItem();
    ASSERT_EQ(item->setIconicMetafile(m_greenIcon.data(), m_greenIcon.size()), Status::Ok);
    item->setDrawAspect(CSOleItem::DVASPECT_ICON);
    Bytes damaged = oletest::metafilePictureBlock(oletest::filledMetafile(Yellow), 846, 423);
    // Cut after the block is built, so data and size agree at 20 bytes and the picture is
    // incomplete. Yellow would show on the canvas if it had replaced the green icon.
    damaged.resize(20);
    EXPECT_EQ(item->setIconicMetafile(damaged.data(), damaged.size()), Status::UnrecognizedBitmapFormat);
    EXPECT_EQ(GetCurrentError().getCode(), Status::UnrecognizedBitmapFormat);
    EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(0, 255, 0), RGB(0, 255, 0)));

    // Another icon replaces the first, in the storage too.
    const Bytes yellow = oletest::metafilePictureBlock(oletest::filledMetafile(Yellow), 846, 423);
    ASSERT_EQ(item->setIconicMetafile(yellow.data(), yellow.size()), Status::Ok);
    EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(255, 255, 0), RGB(255, 255, 0)));
    OlePresentation::Picture stored;
    // Reading the stream directly shows that the replacement reached the storage; the drawing
    // alone could have come from memory.
    ASSERT_EQ(OlePresentation::read(item->m_lpStorage, stored, u"\x02OlePres001"), Status::Ok);
    EXPECT_EQ(stored.bytes, oletest::filledMetafile(Yellow));

    // A new static picture is a new object: the old one's icon goes with it.
    CSDIB dib;
    ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, Blue, Red)));
    item->ReleaseStorage();
    ASSERT_EQ(item->createStaticFromDIB(dib), Status::Ok);
    EXPECT_EQ(item->getIconicPresentation(), nullptr);
    // The aspect is still icon, so content colours mean that no icon is left. The halves are
    // swapped against the first picture, which rules out the old content too.
    EXPECT_EQ(drawnColours(*item), std::make_pair(RGB(0, 0, 255), RGB(255, 0, 0)));
}

} // namespace
