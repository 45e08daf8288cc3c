// A new object placed through a section's automation object, and the plain
// automation object every report object without one of its own hands out.
#include "automation/sections/RDSectionProxy.h"

#include "automation/reportobjects/RDReportObjectProxy.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/Bstr.h"
#include "report/editing/RDEditHints.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IReportObject.h"

namespace {

class PlaceNewObjectTest : public SectionAutomationFixture {
protected:
    RDSectionProxy* placingProxy(RDSection* section)
    {
        return static_cast<RDSectionProxy*>(section->getProxy());
    }
};

TEST_F(PlaceNewObjectTest, PlacesAtTheEndGrowsTheSectionNeverShrinksItAndEmptiesTheHistory)
{
    initialise(0);
    RDSection* section = detailSection();
    const ComPtr<ISection> object = sectionAt(positionOf(section));
    RDSectionProxy* proxy = placingProxy(section);
    ASSERT_NE(proxy, nullptr);
    const int32_t startHeight = section->getHeight();

    struct PlaceCase {
        LONG left, top, width, height;
        int32_t expectedHeight;
        std::vector<int32_t> hints;
    };
    const PlaceCase cases[] = {
        // Below the bottom: the section grows to the object's bottom edge.
        {100, startHeight + 200, 500, 300, startHeight + 500, {RDEditHints::ObjectInserted, RDEditHints::SectionHeight}},
        // Higher up: the grown height stays.
        {0, 0, 200, 100, startHeight + 500, {RDEditHints::ObjectInserted}},
    };
    int32_t count = section->getObjectCount();
    for (const PlaceCase& placed : cases) {
        SCOPED_TRACE(placed.top);
        settle();
        auto* made = new RDTextObject(section);
        ASSERT_EQ(proxy->placeNewObject(made, placed.left, placed.top, placed.width, placed.height), S_OK);
        ASSERT_EQ(section->getObjectCount(), ++count);
        EXPECT_EQ(section->getObject(count - 1), made) << "appended";
        const RECT bounds = made->getBounds();
        EXPECT_EQ(bounds.left, placed.left);
        EXPECT_EQ(bounds.top, placed.top);
        EXPECT_EQ(bounds.right, placed.left + placed.width);
        EXPECT_EQ(bounds.bottom, placed.top + placed.height);
        EXPECT_EQ(section->getHeight(), placed.expectedHeight);
        expectChanged(placed.hints);
    }
}

TEST_F(PlaceNewObjectTest, ThePlainProxyAnswersNameKindAndPlace)
{
    initialise(0);
    RDSection* section = detailSection();
    const ComPtr<ISection> sectionObject = sectionAt(positionOf(section));
    RDSectionProxy* proxy = placingProxy(section);
    auto* text = new RDTextObject(section);
    ASSERT_EQ(proxy->placeNewObject(text, 120, 40, 900, 230), S_OK);
    auto* box = new RDBoxObject(section, 10, 20, section, 400, 90, 1, 20, 0, false, 0xFFFFFFFF, false, false);
    ASSERT_EQ(proxy->placeNewObject(box, 10, 20, 390, 70), S_OK);

    struct KindCase {
        RDReportObject* object;
        LMObjectKind kind;
    };
    for (const KindCase& expected : {KindCase{text, lmTextObject}, KindCase{box, lmBoxObject}}) {
        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(QueryReportObjectInterface(*expected.object, IID_IDispatch, reinterpret_cast<void**>(dispatch.out())),
            S_OK);
        ComPtr<IReportObject> reportObject;
        ASSERT_EQ(dispatch->QueryInterface(IID_IReportObject, reinterpret_cast<void**>(reportObject.out())), S_OK);
        LMObjectKind kind = static_cast<LMObjectKind>(0);
        ASSERT_EQ(reportObject->get_Kind(&kind), S_OK);
        EXPECT_EQ(kind, expected.kind);
        const RECT outer = expected.object->getOuterBounds();
        LONG value = -1;
        ASSERT_EQ(reportObject->get_Left(&value), S_OK);
        EXPECT_EQ(value, outer.left);
        ASSERT_EQ(reportObject->get_Top(&value), S_OK);
        EXPECT_EQ(value, outer.top);
        ASSERT_EQ(reportObject->get_Width(&value), S_OK);
        EXPECT_EQ(value, expected.object->getWidth());
        ASSERT_EQ(reportObject->get_Height(&value), S_OK);
        EXPECT_EQ(value, expected.object->getHeight());
        BSTR name = nullptr;
        ASSERT_EQ(reportObject->get_Name(&name), S_OK);
        EXPECT_EQ(CString(name), CString(expected.object->getName()));
        EXPECT_FALSE(CString(name).IsEmpty()) << "a generated name";
        SysFreeString(name);
        // Gone from the section, the client keeps an orphan.
        ASSERT_EQ(definition->removeReportObject(expected.object, false), Status::Ok);
        EXPECT_EQ(reportObject->get_Width(&value), E_POINTER);
    }
}

} // namespace
