// The field and text objects of a real cross-tab's cells as the designer
// asks after them: the cross-tab that holds them, and whether a field may
// be highlighted when the object, its cross-tab, its section or its area
// is locked.
#include "analysis/grid/RDGridGroup.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "objects/text/RDTextObjectInCrossTab.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"
#include "typelib/Lumora/ICrossTabGroup.h"
#include "typelib/Lumora/ICrossTabGroups.h"
#include "typelib/Lumora/IDFieldObject.h"
#include "typelib/Lumora/IDTextObject.h"
#include "typelib/Lumora/IDTextObject2.h"

#include <functional>

namespace {

// The cell objects are reached from the model side and then questioned through their designer
// interfaces. SetUp builds a cross-tab with Region as a row grouping, and the tests share its
// heading and total label.
class CrossTabCellObjectsTest : public AnalysisObjectsFixture {
protected:
    void SetUp() override
    {
        AnalysisObjectsFixture::SetUp();
        crossTab = addCrossTab(model);
        ASSERT_TRUE(crossTab);
        region = addField(u"Region", RDFieldDefinitionInterface::StringType);
        ICrossTabGroups* rows = nullptr;
        ASSERT_EQ(crossTab->get_RowGroups(&rows), S_OK);
        const auto rowGroups = ComPtr<ICrossTabGroups>::adopt(rows);
        AnalysisVariant name(u"{Orders.Region}");
        ICrossTabGroup* added = nullptr;
        ASSERT_EQ(rowGroups->Add(name.get(), &added), S_OK);
        // Only the grouping's effect on the model matters here, so its interface is released at
        // once.
        added->Release();
        ASSERT_NE(model->getRow(0), nullptr);
        // The casts give null when a cell holds another kind of object. The assertions below stop
        // the set-up then, before a test can use the pointer.
        heading = dynamic_cast<RDFieldObjectInCrossTab*>(model->getRow(0)->getHeading());
        totalLabel = dynamic_cast<RDTextObjectInCrossTab*>(model->getRow(0)->getTotalLabel());
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(totalLabel, nullptr);
    }

    template <typename Interface> static ComPtr<Interface> cellPart(RDReportObject& object, REFIID iid)
    {
        // The pointer is filled through out() and owns the reference it gets. After a failed query
        // it stays empty, which callers check before use where they keep it.
        ComPtr<Interface> part;
        EXPECT_EQ(object.queryProxyInterface(iid, reinterpret_cast<void**>(part.out())), S_OK);
        return part;
    }
    // The COM identity of an interface pointer.
    static IUnknown* identityOf(IUnknown* object)
    {
        // COM guarantees one and the same IUnknown pointer for an object, whichever interface is
        // asked. Pointers to different interfaces may differ for one object and cannot be compared
        // directly. The result serves for comparison only.
        const ComPtr<IUnknown> identity = ComPtr<IUnknown>::query(object, IID_IUnknown);
        return identity.get();
    }
    // A field object of Region in the details, as a host adds one.
    RDFieldObject* addDetailField()
    {
        AnalysisVariant field(u"{Orders.Region}");
        IDispatch* made = nullptr;
        EXPECT_EQ(sectionAt(positionOf(detailSection()))->AddFieldObject(field.get(), 0, 0, &made), S_OK);
        // The model is fetched while the interface is still held, and null is returned if it is no
        // field object. The caller asserts that before using it.
        auto* object = dynamic_cast<RDFieldObject*>(GetModelObject(made));
        if (made)
            made->Release();
        return object;
    }
    static LONG highlightable(RDFieldObject& object)
    {
        // The answer is 0 or 1, so -1 shows a call that wrote nothing.
        LONG answer = -1;
        EXPECT_EQ(cellPart<IDFieldObject>(object, IID_IDFieldObject)->canHighlight(&answer), S_OK);
        return answer;
    }

    RDCrossTabObject* model = nullptr;
    ComPtr<ICrossTabObject> crossTab;
    RDDatabaseFieldDefinition* region = nullptr;
    // These two point at objects of the cross-tab's row and are not owned by the fixture.
    RDFieldObjectInCrossTab* heading = nullptr;
    RDTextObjectInCrossTab* totalLabel = nullptr;
};

TEST_F(CrossTabCellObjectsTest, AFieldOfACellNamesItsCrossTab)
{
    const ComPtr<IDFieldObject> designer = cellPart<IDFieldObject>(*heading, IID_IDFieldObject);
    ASSERT_TRUE(designer);
    LONG inCrossTab = -1;
    ASSERT_EQ(designer->isFieldObjectInCrossTab(&inCrossTab), S_OK);
    EXPECT_EQ(inCrossTab, 1);
    ComPtr<IDispatch> parent;
    ASSERT_EQ(designer->getFieldObjectInCrossTabParent(parent.out()), S_OK);
    ASSERT_TRUE(parent);
    // The parent comes as an IDispatch and `crossTab` is an ICrossTabObject, so their identities
    // are compared, not the pointers.
    EXPECT_EQ(identityOf(parent.get()), identityOf(crossTab.get()));
    EXPECT_TRUE(ComPtr<ICrossTabObject>::query(parent.get(), IID_ICrossTabObject));
    EXPECT_EQ(designer->getFieldObjectInCrossTabParent(nullptr), E_POINTER);
}

TEST_F(CrossTabCellObjectsTest, ATextOfACellNamesItsCrossTabThroughBothInterfaces)
{
    const ComPtr<IDTextObject> designer = cellPart<IDTextObject>(*totalLabel, IID_IDTextObject);
    const ComPtr<IDTextObject2> second = cellPart<IDTextObject2>(*totalLabel, IID_IDTextObject2);
    ASSERT_TRUE(designer);
    ASSERT_TRUE(second);
    VARIANT_BOOL inCrossTab = 0;
    ASSERT_EQ(second->isTextObjectInCrossTab(&inCrossTab), S_OK);
    // The answer is the number 1, not VARIANT_TRUE, which is -1. A comparison with VARIANT_TRUE
    // would fail.
    EXPECT_EQ(inCrossTab, 1);
    ComPtr<IDispatch> first;
    ComPtr<IDispatch> again;
    ASSERT_EQ(designer->getTextObjectInCrossTabParent(first.out()), S_OK);
    ASSERT_EQ(second->getTextObjectInCrossTabParent(again.out()), S_OK);
    ASSERT_TRUE(first);
    EXPECT_EQ(identityOf(first.get()), identityOf(crossTab.get()));
    // Both interfaces of the text must lead to the same cross-tab, each through its own call.
    EXPECT_EQ(identityOf(again.get()), identityOf(crossTab.get()));
}

TEST_F(CrossTabCellObjectsTest, ALockedObjectOrSectionOrAreaCannotBeHighlighted)
{
    RDFieldObject* detail = addDetailField();
    ASSERT_NE(detail, nullptr);
    // Kept as references, so the lambdas in the table change the live options of the two sections.
    RDSectionOptions& detailOptions = detailSection()->getDesignOptions();
    RDSectionOptions& cellOptions = heading->getSection()->getDesignOptions();
    struct Case {
        const char* name;
        RDFieldObject* object;
        bool blocked;
        // Called with true to set the lock and with false to lift it again.
        std::function<void(bool)> lock;
    };
    // The first two cases lock nothing and show that both fields can be highlighted to begin with.
    // Each of the others sets a single lock, so a 0 can be traced to it.
    const Case cases[] = {
        {"detail field", detail, false, [](bool) {}},
        {"cell field", heading, false, [](bool) {}},
        {"locked detail field", detail, true, [&](bool on) { detail->setRepositoryLocked(on); }},
        {"cell of a locked cross-tab", heading, true, [&](bool on) { model->setRepositoryLocked(on); }},
        {"read-only section", detail, true, [&](bool on) { detailOptions.setReadOnly(on ? 1 : 0); }},
        {"read-only area", detail, true, [&](bool on) { detailOptions.setAreaReadOnly(on ? 1 : 0); }},
        {"cell in a read-only section", heading, true, [&](bool on) { cellOptions.setReadOnly(on ? 1 : 0); }},
    };
    for (const Case& c : cases) {
        c.lock(true);
        EXPECT_EQ(highlightable(*c.object), c.blocked ? 0 : 1) << c.name;
        // Lifting the lock keeps it out of the next case, and the second check shows that it alone
        // was the cause. For "read-only area" the answer goes from 0 with the option at 1 back to
        // 1 with the option at 0.
        c.lock(false);
        EXPECT_EQ(highlightable(*c.object), 1) << c.name << ", lock lifted";
    }
}

} // namespace
