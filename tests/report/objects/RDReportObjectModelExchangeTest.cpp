// A report object mirrored into the external object model and taken back:
// its size, then its border and object format in nested objects, the XML
// text and the failures that leave the object as it was.
#include "report/objects/RDReportObject.h"

#include "report/editing/RDEditHints.h"
#include "tests/report/ExternalModelDouble.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/TestObjects.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

using modeltest::ModelDouble;
using modeltest::ModelObjectDouble;

// The fill test compares these ids with the class ids of the nested objects it gets back, so they
// must equal the ids the report object passes when it asks for a border and a format. The border
// id also serves to make one creation fail.
constexpr CLSID CLSID_ModelBorder = {0x440C5BFB, 0x0FD3, 0x41AF, {0xAF, 0xBF, 0x97, 0x11, 0x58, 0xD9, 0x50, 0x63}};
constexpr CLSID CLSID_ModelObjectFormat = {0xBA38472D, 0xB235, 0x4EED, {0xA8, 0x14, 0xE1, 0xA5, 0xDF, 0x77, 0xE5, 0xA5}};

class ReportObjectModelExchangeTest : public ReportTest {
protected:
    // The rectangle gives a width of 1300 - 100 = 1200 and a height of 380 - 20 = 360, the figures
    // the tests compare with. The casts are unchecked, so the installed format makers must produce
    // the doubles.
    TestObject* placed()
    {
        TestObject* object = place(m_report.detail(), RECT{100, 20, 1300, 380});
        static_cast<BorderDouble*>(object->getDesignAdornmentType())->background = 0x112233;
        static_cast<ObjectFormatDouble*>(object->getDesignObjectFormat())->toolTip = u"Total";
        return object;
    }
    // An external object as a client hands it in, holding a size, a border
    // object (background in property 1) and a format object (tool tip).
    ModelObjectDouble* externalWith(int32_t width, int32_t height, uint32_t background, const char16_t* toolTip)
    {
        ModelObjectDouble* external = m_model.external();
        ModelObjectDouble* border = m_model.external();
        ModelObjectDouble* format = m_model.external();
        EXPECT_EQ(border->putProperty(1, ModelNumber(static_cast<int32_t>(background))), S_OK);
        EXPECT_EQ(format->putProperty(1, ModelText(CString(toolTip))), S_OK);
        EXPECT_EQ(external->putProperty(RDReportObject::ExternalWidth, ModelNumber(width)), S_OK);
        EXPECT_EQ(external->putProperty(RDReportObject::ExternalHeight, ModelNumber(height)), S_OK);
        EXPECT_EQ(external->putProperty(RDReportObject::ExternalBorder, ModelObject(border)), S_OK);
        EXPECT_EQ(external->putProperty(RDReportObject::ExternalFormat, ModelObject(format)), S_OK);
        return external;
    }

    EditedReport m_report;
    ModelDouble m_model;
};

TEST_F(ReportObjectModelExchangeTest, FillingGivesTheSizeThenABorderAndAFormatObjectFromTheEffectiveFormats)
{
    TestObject* object = placed();
    ModelObjectDouble* external = m_model.external();
    ASSERT_EQ(object->fillSdkObject(external), S_OK);
    // The double lists the property ids it accepted, in order, so this fixes the sequence as well
    // as the set: the two nested objects come after the four numbers.
    EXPECT_EQ(external->puts, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    // Left and top go out as 0 although the object stands at 100, 20; its position is not
    // exported.
    EXPECT_EQ(external->numberAt(RDReportObject::ExternalLeft), 0);
    EXPECT_EQ(external->numberAt(RDReportObject::ExternalTop), 0);
    EXPECT_EQ(external->numberAt(RDReportObject::ExternalWidth), 1200);
    EXPECT_EQ(external->numberAt(RDReportObject::ExternalHeight), 360);
    ModelObjectDouble* border = external->objectAt(RDReportObject::ExternalBorder);
    ModelObjectDouble* format = external->objectAt(RDReportObject::ExternalFormat);
    ASSERT_NE(border, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(border->classId, CLSID_ModelBorder);
    EXPECT_EQ(format->classId, CLSID_ModelObjectFormat);
    EXPECT_EQ(border->numberAt(1), 0x112233);
    EXPECT_EQ(format->properties[1].text, CString(u"Total"));
}

TEST_F(ReportObjectModelExchangeTest, FillingStopsAtTheFirstFailure)
{
    TestObject* object = placed();
    EXPECT_EQ(object->fillSdkObject(nullptr), E_INVALIDARG);

    ModelObjectDouble* refusing = m_model.external();
    // Width is the third put. Its refusal comes back unchanged as the result, and the list ending
    // at 2 shows that neither the height nor the nested objects were tried afterwards.
    refusing->refusedPut = RDReportObject::ExternalWidth;
    EXPECT_EQ(object->fillSdkObject(refusing), E_ACCESSDENIED);
    EXPECT_EQ(refusing->puts, (std::vector<uint32_t>{1, 2}));

    m_model.refusedClass = CLSID_ModelBorder;
    ModelObjectDouble* external = m_model.external();
    EXPECT_EQ(object->fillSdkObject(external), E_OUTOFMEMORY) << "a failing creation as it comes";
    EXPECT_EQ(external->objectAt(RDReportObject::ExternalBorder), nullptr);
}

TEST_F(ReportObjectModelExchangeTest, ImportingTakesTheSizeAndTheFormatsThroughTheDefinition)
{
    TestObject* object = placed();
    ModelObjectDouble* external = externalWith(2000, 500, 0x445566, u"Sum");
    // Anything the view heard while the object was placed is dropped, so the hints compared below
    // come from the import alone.
    m_report.view.heard.clear();
    ASSERT_EQ(object->importFromSdkObject(external, false), S_OK);
    EXPECT_EQ(object->getSize().cx, 2000);
    EXPECT_EQ(object->getSize().cy, 500);
    EXPECT_EQ(object->getAdornmentType()->getBackgroundColour(), 0x445566u);
    EXPECT_EQ(object->getObjectFormat()->getToolTipText(), CString(u"Sum"));
    // One hint comes from the border and one from the object format, both sent by way of the
    // definition. The new size adds no hint to this list.
    EXPECT_EQ(m_report.view.hints(), (std::vector<int32_t>{RDEditHints::ObjectFormat, RDEditHints::ObjectFormat}));
}

TEST_F(ReportObjectModelExchangeTest, ADirectImportSetsTheBorderWithoutTellingTheViews)
{
    TestObject* object = placed();
    ModelObjectDouble* external = externalWith(2000, 500, 0x445566, u"Sum");
    m_report.view.heard.clear();
    // With true as the second argument the border is set on the object itself, so its hint is
    // missing, while the format still announces its change.
    ASSERT_EQ(object->importFromSdkObject(external, true), S_OK);
    EXPECT_EQ(object->getAdornmentType()->getBackgroundColour(), 0x445566u);
    EXPECT_EQ(m_report.view.hints(), (std::vector<int32_t>{RDEditHints::ObjectFormat})) << "the format's change only";
}

TEST_F(ReportObjectModelExchangeTest, AnImportThatCannotBeTakenChangesNothing)
{
    TestObject* object = placed();
    EXPECT_EQ(object->importFromSdkObject(nullptr, true), E_INVALIDARG);
    // The negative width must be refused before the border is taken: this external object carries
    // background 0, which would otherwise replace 0x112233 and fail the last check.
    EXPECT_EQ(object->importFromSdkObject(externalWith(-5, 500, 0, u""), true), E_INVALIDARG);

    // An external object without properties has no width to read, which gives E_FAIL, whereas a
    // width that can be read but is negative gives E_INVALIDARG.
    ModelObjectDouble* withoutSize = m_model.external();
    EXPECT_EQ(object->importFromSdkObject(withoutSize, true), E_FAIL);

    // Even a direct import needs a definition, and an object built on a null section reaches none.
    TestObject loose(nullptr, RECT{0, 0, 100, 100});
    EXPECT_EQ(loose.importFromSdkObject(externalWith(2000, 500, 0, u""), true), E_FAIL) << "no definition";

    EXPECT_EQ(object->getSize().cx, 1200);
    EXPECT_EQ(object->getSize().cy, 360);
    EXPECT_EQ(object->getAdornmentType()->getBackgroundColour(), 0x112233u);
}

TEST_F(ReportObjectModelExchangeTest, TheXmlTextNeedsTheKindsExternalClass)
{
    TestObject* object = placed();
    // The old text is there to show that a failed call empties the string instead of leaving the
    // caller's former contents in it.
    CString xml(u"old");
    EXPECT_EQ(object->toSdkXml(xml), E_FAIL);
    EXPECT_TRUE(xml.IsEmpty());
    EXPECT_EQ(object->exportToSdkObject(xml), Status::NotSupported);
}

} // namespace
