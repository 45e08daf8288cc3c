// OLE objects pasted and copied as icons: a copy form with the icon aspect
// and an icon picture beside it pastes as an object drawn as that icon,
// which a copy carries on and a report keeps across save and reopen; every
// other aspect, a missing icon and a damaged one paste an object drawn
// from its content picture.
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/user/ClipboardFormats.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/support/ColourValues.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using Bytes = std::vector<uint8_t>;

// RGB puts red in the low byte, so RedPixel is 0x0000FF and BluePixel 0xFF0000. White is what a
// canvas pixel shows where nothing was drawn.
const COLORREF RedPixel = RGB(255, 0, 0);
const COLORREF BluePixel = RGB(0, 0, 255);
const COLORREF GreenPixel = RGB(0, 255, 0);
const COLORREF WhitePixel = RGB(255, 255, 255);

// What an object 480 twips square shows on a canvas of 32 x 32 pixels:
// where its content picture (8 x 4 pixels at 100%) is red, where it is
// blue, and past its edge, where an icon of the object's size still shows.
struct Drawn {
    COLORREF red;
    COLORREF blue;
    COLORREF past;
    bool operator==(const Drawn& other) const
    {
        return red == other.red && blue == other.blue && past == other.past;
    }
};
// The content picture covers only the top left 8 x 4 pixels, so the sample at (16, 16) stays
// white; an icon filling all 32 x 32 pixels gives the three samples one colour.
const Drawn ContentDrawn{RedPixel, BluePixel, WhitePixel};
const Drawn IconDrawn{GreenPixel, GreenPixel, GreenPixel};

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator; in hex, pure red reads
// ff and pure blue ff0000.
std::ostream& operator<<(std::ostream& out, const Drawn& drawn)
{
    return out << std::hex << drawn.red << " " << drawn.blue << " " << drawn.past;
}

// The paste tests share one path: placeSource puts a picture without an icon in the detail
// section, copyOf turns it into clipboard data, the test adds an icon block under some aspect, and
// paste and draw show which of the two pictures the new object uses.
class RDOleObjectIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current error is state outside the fixture, so it is cleared before and after a
        // test; a code left by an earlier one would otherwise fail the error checks.
        ClearCurrentError();
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(m_document->OnNewDocument());
        m_detail = detailOf(*m_document);
        ASSERT_NE(m_detail, nullptr);
        m_detail->setHeight(1440);
    }
    void TearDown() override { ClearCurrentError(); }

    // Takes the document as an argument so that the detail section of a reopened report is found
    // the same way as that of m_document.
    static RDSection* detailOf(RDReportDocument& document)
    {
        return document.getReportDefinition()->getSection(4, 0, 0, true);
    }

    // A static picture, red on the left and blue on the right, in an object
    // 480 twips square at 100%, drawn in `aspect`.
    RDOleObject* placeSource(uint32_t aspect)
    {
        CSDIB dib;
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, Red, Blue)));
        auto* item = new RDOleItem(m_document.get());
        EXPECT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        auto* object = new RDOleObject(m_detail, item);
        object->setBounds(RECT{0, 0, 480, 480});
        // Comes after setBounds so that the default scalings hold whatever the resize did to them:
        // the picture must stay 8 x 4 pixels and not fill the 480 twips.
        object->assignCropScale(PictureCropScale{});
        m_detail->addObject(object);
        item->setDrawAspect(aspect);
        return object;
    }

    // The data of a copy of `object`.
    static RDClipboardData copyOf(RDOleObject& object)
    {
        RDClipboardData data;
        EXPECT_EQ(RDObjectClipboard::copyToDataSource(object, data, nullptr), Status::Ok);
        return data;
    }

    // The caller owns the result, which is not yet in the section's list of objects. A failed
    // paste gives a null pointer, since a function returning a value can use EXPECT but not
    // ASSERT; callers check it themselves.
    std::unique_ptr<RDOleObject> paste(const RDClipboardData& data)
    {
        RDReportObject* made = nullptr;
        EXPECT_EQ(RDObjectClipboard::pasteObject(data, m_detail, made), Status::Ok);
        auto* object = dynamic_cast<RDOleObject*>(made);
        EXPECT_NE(object, nullptr);
        if (!object)
            delete made;
        EXPECT_TRUE(object && object->getItem());
        return std::unique_ptr<RDOleObject>(object);
    }

    // Shifts the object's corner to the canvas origin, so the sample points hold wherever a paste
    // placed it. A pixel is 15 twips: 480 twips cover all 32 pixels, and (2, 2) and (6, 2) fall in
    // the left and right halves of the 8 pixel wide picture.
    static Drawn draw(RDOleObject& object)
    {
        porttest::Canvas canvas(32, 32);
        EXPECT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        const RECT bounds = object.getBounds();
        object.drawContent(port, -bounds.left, -bounds.top, 0);
        return Drawn{canvas.pixel(2, 2), canvas.pixel(6, 2), canvas.pixel(16, 16)};
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Must stay declared after m_folder, whose path it reads: members are initialised in order of
    // declaration and destroyed in reverse.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    std::unique_ptr<RDReportDocument> m_document;
    // Points into m_document and dangles once that is reset.
    RDSection* m_detail = nullptr;
    // 846 HIMETRIC are 480 twips: the icon fills the object.
    const Bytes m_icon = oletest::metafilePictureBlock(oletest::filledMetafile(Green), 846, 846);
};

TEST_F(RDOleObjectIconTest, OnlyTheIconAspectWithAnIconPictureMakesAnObjectDrawnAsAnIcon)
{
    // Cut in its last records.
    Bytes truncated = m_icon;
    // Only the tail goes: the start of the block, with its mapping mode and extent, stays whole,
    // so the damage lies in the metafile's own records.
    truncated.resize(m_icon.size() - 8);
    const Bytes textMode = oletest::metafilePictureBlock(oletest::filledMetafile(Green), 846, 846, 1);
    // One row per copy: the aspect set on the source, the icon block added to its data and the
    // aspect it is offered under, then the draw aspect and the current error expected after the
    // paste. An empty icon adds no block, and error 0 means none.
    struct Case {
        const char* what;
        uint32_t copiedAspect;
        Bytes icon;
        UINT iconAspect;
        uint32_t drawAspect;
        uint32_t error;
    } cases[] = {
        {"icon aspect with an icon picture", 4, m_icon, RDClipboardData::IconAspect, 4, 0},
        {"icon aspect without an icon picture", 4, Bytes{}, RDClipboardData::IconAspect, 1, 0},
        {"icon picture offered for the content only", 4, m_icon, RDClipboardData::ContentAspect, 1, 0},
        {"content aspect", 1, m_icon, RDClipboardData::IconAspect, 1, 0},
        {"thumbnail aspect", 2, m_icon, RDClipboardData::IconAspect, 1, 0},
        {"document print aspect", 8, m_icon, RDClipboardData::IconAspect, 1, 0},
        {"truncated icon picture", 4, truncated, RDClipboardData::IconAspect, 1, Status::UnrecognizedBitmapFormat},
        {"icon picture in text mapping mode", 4, textMode, RDClipboardData::IconAspect, 1, Status::NotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDClipboardData data = copyOf(*placeSource(c.copiedAspect));
        // Makes sure that the icon block added next is the only one in the data; with one from the
        // source, the rows without an icon would prove nothing.
        EXPECT_FALSE(data.offers(CF_METAFILEPICT, RDClipboardData::IconAspect)) << "the source has no icon";
        if (!c.icon.empty())
            data.setBlock(CF_METAFILEPICT, c.icon, c.iconAspect);
        // Cleared right before the paste so that the code checked below comes from it alone. The
        // paste itself still returns Ok for a damaged icon.
        ClearCurrentError();
        std::unique_ptr<RDOleObject> pasted = paste(data);
        ASSERT_TRUE(pasted && pasted->getItem());
        EXPECT_EQ(GetCurrentError().getCode(), c.error) << "a damaged icon stays the current error";
        EXPECT_EQ(pasted->getItem()->GetType(), OT_STATIC);
        EXPECT_EQ(pasted->getItem()->getDrawAspect(), c.drawAspect);
        SIZE natural{};
        ASSERT_TRUE(pasted->getNaturalSize(natural));
        const bool icon = c.drawAspect == CSOleItem::DVASPECT_ICON;
        // The icon's 846 HIMETRIC give 846 x 1440 / 2540 = 479.6, rounded to 480 twips; the
        // content picture's 8 x 4 pixels at 15 twips each give 120 x 60.
        EXPECT_EQ(natural.cx, icon ? 480 : 120);
        EXPECT_EQ(natural.cy, icon ? 480 : 60);
        EXPECT_EQ(draw(*pasted), icon ? IconDrawn : ContentDrawn);
    }
}

TEST_F(RDOleObjectIconTest, ACopyOfAnObjectDrawnAsAnIconPastesAsTheSameIcon)
{
    RDClipboardData data = copyOf(*placeSource(CSOleItem::DVASPECT_ICON));
    data.setBlock(CF_METAFILEPICT, m_icon, RDClipboardData::IconAspect);
    std::unique_ptr<RDOleObject> first = paste(data);
    ASSERT_TRUE(first && first->getItem());

    const RDClipboardData copied = copyOf(*first);
    const RDClipboardBlock* icon = copied.getBlock(CF_METAFILEPICT, RDClipboardData::IconAspect);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(*icon, m_icon);
    EXPECT_TRUE(copied.offers(CF_DIB)) << "the content picture goes beside it";
    // Asked without an aspect, the data must not find the block just read under IconAspect, or the
    // icon would pass for a picture of the content.
    EXPECT_FALSE(copied.offers(CF_METAFILEPICT));
    std::unique_ptr<RDOleObject> second = paste(copied);
    ASSERT_TRUE(second && second->getItem());
    EXPECT_EQ(second->getItem()->getDrawAspect(), CSOleItem::DVASPECT_ICON);
    // The second paste makes an item of its own instead of sharing the first one's.
    EXPECT_NE(second->getItem()->m_dwItemNumber, first->getItem()->m_dwItemNumber);
    EXPECT_EQ(draw(*second), IconDrawn);

    // An object that has the icon but draws its content copies no icon.
    first->getItem()->setDrawAspect(CSOleItem::DVASPECT_CONTENT);
    // The aspect alone decides this: the item's icon is still there, only no longer drawn.
    EXPECT_FALSE(copyOf(*first).offers(CF_METAFILEPICT, RDClipboardData::IconAspect));
}

TEST_F(RDOleObjectIconTest, APastedIconIsKeptAcrossSaveAndReopen)
{
    RDClipboardData data = copyOf(*placeSource(CSOleItem::DVASPECT_ICON));
    data.setBlock(CF_METAFILEPICT, m_icon, RDClipboardData::IconAspect);
    std::unique_ptr<RDOleObject> pasted = paste(data);
    ASSERT_TRUE(pasted);
    // From here the section holds the object, so the save includes it.
    m_detail->addObject(pasted.release());
    const int32_t count = m_detail->getObjectCount();
    const auto path = m_folder.path() / "icon.rpt";
    ASSERT_TRUE(m_document->OnSaveDocument(CString::FromUtf8(path.string())));
    // The old document goes first, so what is checked below can only come from the file. m_detail
    // is not to be used after this.
    m_document.reset();

    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(CString::FromUtf8(path.string())));
    RDSection* detail = detailOf(*reopened);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->getObjectCount(), count);
    // The pasted object was added last, so it is looked for at the last index; this relies on the
    // file keeping the order of the objects.
    auto* back = dynamic_cast<RDOleObject*>(detail->getObject(count - 1));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getItem(), nullptr);
    EXPECT_EQ(back->getItem()->getDrawAspect(), CSOleItem::DVASPECT_ICON);
    EXPECT_EQ(draw(*back), IconDrawn);
    Bytes icon;
    ASSERT_TRUE(back->getItem()->getIconicMetafile(icon));
    EXPECT_EQ(icon, m_icon);
    back->getItem()->setDrawAspect(CSOleItem::DVASPECT_CONTENT);
    EXPECT_EQ(draw(*back), ContentDrawn) << "the content picture is kept too";
}

} // namespace

namespace {

TEST_F(RDOleObjectIconTest, AChangeOfAspectSizesTheObjectByThePictureOfThatAspect)
{
    RDOleObject* object = placeSource(CSOleItem::DVASPECT_CONTENT);
    // 1692 HIMETRIC are 959 twips.
    const Bytes icon = oletest::metafilePictureBlock(oletest::filledMetafile(Green), 1692, 1692);
    // Storing an icon leaves the draw aspect at content, which the two notices below depend on.
    ASSERT_EQ(object->getItem()->setIconicMetafile(icon.data(), icon.size()), Status::Ok);
    SIZE content{};
    ASSERT_TRUE(object->getNaturalSize(content));
    // If the content were 959 twips wide too, the width check after the icon notice would pass
    // without any resize.
    ASSERT_NE(content.cx, 959);

    object->onItemChanged(CSOleItem::DVASPECT_ICON);
    EXPECT_EQ(object->getSize().cx, 959);
    EXPECT_EQ(object->getSize().cy, 959);

    // CurrentAspect stands for the aspect the item draws in, still content, so the object shrinks
    // back from 959 twips although the last notice named the icon.
    object->onItemChanged(RDOleObject::CurrentAspect);
    EXPECT_EQ(object->getSize().cx, content.cx) << "the item still draws its content";
    EXPECT_EQ(object->getSize().cy, content.cy);
}

} // namespace
