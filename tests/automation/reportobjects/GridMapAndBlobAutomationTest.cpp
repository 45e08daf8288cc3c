// The OLAP grid of the sample report, a map and a BLOB field object as a
// host reaches them: their kinds, their interface maps, the condition
// formulas each takes and what the map's size accepts.
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "automation/reportobjects/PictureAndAnalysisProxies.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "tests/automation/designer/DesignerReportFixture.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IMapObject.h"
#include "typelib/Lumora/IOlapGridObject.h"

namespace {

// Opens the OLAP sample and searches its sections for a grid to test. The sample's name is chosen
// in the constructor, and the grid kind and the automation proxies are installed ahead of the base
// SetUp, so all of it is in place when the base fixture does its work. The grid comes from the
// report itself, so a sample without one ends the test at its first assertion.
class OlapGridSampleTest : public DesignerReportFixture {
protected:
    OlapGridSampleTest() { sampleName = "sales-olap.rpt"; }
    void SetUp() override
    {
        installOlapGridObjectKind();
        InstallPictureAndAnalysisProxies();
        DesignerReportFixture::SetUp();
    }
    // Returns the first grid in section order, then in object order within the section, or null
    // when there is none.
    RDOlapGridObject* findGrid()
    {
        const RDSectionList& sections = definition().getSections();
        for (int32_t s = 0; s < sections.getSize(); ++s) {
            RDSection* section = sections.section(s);
            // The null test sits in the loop condition, so an empty section entry is skipped
            // without ending the search.
            for (int32_t i = 0; section && i < section->getObjectCount(); ++i)
                if (auto* grid = dynamic_cast<RDOlapGridObject*>(section->getObject(i)))
                    return grid;
        }
        return nullptr;
    }
};

TEST_F(OlapGridSampleTest, TheSamplesGridTakesKeepTogetherButNoRotation)
{
    RDOlapGridObject* grid = findGrid();
    ASSERT_NE(grid, nullptr) << "the sample holds an OLAP grid";
    IOlapGridObject* found = nullptr;
    ASSERT_EQ(QueryReportObjectInterface(*grid, IID_IOlapGridObject, reinterpret_cast<void**>(&found)), S_OK);
    // The query has already counted a reference for the caller; adopting it hands over the release
    // without counting again.
    const ComPtr<IOlapGridObject> olap = ComPtr<IOlapGridObject>::adopt(found);
    // Starts at a kind other than the expected one, so a get that succeeds without writing
    // anything still fails the comparison.
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(olap->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmOlapGridObject);
    AnalysisVariant keepTogether(61);
    const AnalysisText formula(u"true");
    ASSERT_EQ(olap->put_ConditionFormula(keepTogether.get(), formula), S_OK);
    // The returned string belongs to the caller. It is compared first and freed afterwards.
    BSTR text = nullptr;
    ASSERT_EQ(olap->get_ConditionFormula(keepTogether.get(), &text), S_OK);
    EXPECT_EQ(CString(text), CString(u"true"));
    SysFreeString(text);
    // The same formula text was accepted for type 61 just above, so the refusal depends on the
    // condition type and not on the text.
    for (LONG refused : {48L, 66L, 69L}) {
        AnalysisVariant type(refused);
        EXPECT_EQ(olap->put_ConditionFormula(type.get(), formula), E_INVALIDARG) << refused;
    }
    // IReportObject answers from the frame, IDispatch from the kind.
    ComPtr<IReportObject> common;
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(olap->QueryInterface(IID_IReportObject, reinterpret_cast<void**>(common.out())), S_OK);
    ASSERT_EQ(olap->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // These compare raw interface addresses, not COM identity, which would need a query for
    // IUnknown on both sides. IDispatch shares the address of the grid interface, while
    // IReportObject has one of its own.
    EXPECT_EQ(static_cast<IUnknown*>(dispatch.get()), static_cast<IUnknown*>(olap.get()));
    EXPECT_NE(static_cast<IUnknown*>(common.get()), static_cast<IUnknown*>(olap.get()));
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(olap->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(errors.out())), S_OK);
    // Rich errors are vouched for on the kind's own interface. S_FALSE is the regular answer for
    // an interface that is not covered, not a failed call.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IOlapGridObject), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IReportObject), S_FALSE);
}

// Adds nothing to its base; it gives the map and BLOB tests a suite name of their own.
class MapAndBlobAutomationTest : public AnalysisObjectsFixture {};

TEST_F(MapAndBlobAutomationTest, AMapIsResizedFromSixtyTwipsAndRefusesRotationFormulas)
{
    auto* map = new RDMapObject(reportHeader(), new RDMapDefinition(definition,
        new RDGroupValueGridDefinition(definition), nullptr, new RDMapStyle()));
    ASSERT_GE(reportHeader()->addObject(map), 0);
    // Left 100 and right 3000 make the width 2900, the figure expected after the refused put
    // below.
    map->setBounds(RECT{100, 100, 3000, 3000});
    IMapObject* found = nullptr;
    ASSERT_EQ(QueryReportObjectInterface(*map, IID_IMapObject, reinterpret_cast<void**>(&found)), S_OK);
    const ComPtr<IMapObject> object = ComPtr<IMapObject>::adopt(found);
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(object->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmMapObject);
    // 59 is one below the least width and must leave 2900 in place, while 60 is accepted and read
    // back from the model.
    EXPECT_EQ(object->put_Width(59), E_INVALIDARG);
    EXPECT_EQ(map->getWidth(), 2900);
    EXPECT_EQ(object->put_Width(60), S_OK);
    EXPECT_EQ(map->getWidth(), 60);
    const AnalysisText formula(u"true");
    // Types 66 and 68 are tried with the same formula, so the differing answers come from the type
    // alone.
    AnalysisVariant rotation(66);
    EXPECT_EQ(object->put_ConditionFormula(rotation.get(), formula), E_INVALIDARG);
    AnalysisVariant cssClass(68);
    EXPECT_EQ(object->put_ConditionFormula(cssClass.get(), formula), S_OK);
}

TEST_F(MapAndBlobAutomationTest, ABlobFieldObjectShowsItsDatabaseFieldAndTakesCssClassFormulas)
{
    const AnalysisDatabaseFieldObjects databaseFields;
    RDBlobFieldObject* model = nullptr;
    // The helper also fills in the model pointer, which the end of the test needs to take the
    // object out of its section.
    ComPtr<IBlobFieldObject> blob = addBlob(model);
    ASSERT_TRUE(blob);
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(blob->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmBlobFieldObject);
    IDatabaseFieldDefinition* first = nullptr;
    IDatabaseFieldDefinition* second = nullptr;
    // Two gets must give the same object, each with a reference of its own, hence the two releases
    // below.
    ASSERT_EQ(blob->get_Field(&first), S_OK);
    ASSERT_EQ(blob->get_Field(&second), S_OK);
    EXPECT_EQ(first, second) << "the field's one automation object";
    // The cast brings the photo field to the base type GetModelObject is compared with, so the
    // pointers are compared as the same type.
    EXPECT_EQ(GetModelObject(first), static_cast<CSObjectWithProxy*>(photo));
    first->Release();
    second->Release();
    // The condition type is given by name here, where the map test gives a number; the variant may
    // hold either.
    AnalysisVariant cssClass(u"CssClass");
    const AnalysisText formula(u"true");
    EXPECT_EQ(blob->put_ConditionFormula(cssClass.get(), formula), S_OK);
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(blob->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(errors.out())), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IBlobFieldObject), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ILMOleObject), S_FALSE);
    // Removed from the section before it is deleted, so the section is not left pointing at a
    // freed object.
    detailSection()->removeObject(model);
    delete model;
    IDatabaseFieldDefinition* gone = nullptr;
    // The automation object outlives its model because the test still holds it. It must notice
    // that the model is gone and answer with an error instead of reading freed memory.
    EXPECT_EQ(blob->get_Field(&gone), E_POINTER);
}

} // namespace
