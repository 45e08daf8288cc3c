// A section's adds and DeleteObject as a host calls them through ISection:
// what they refuse inside the Format event, how a field given by its
// automation object and by its formula name adds the same object, the
// history each empties, and the heading a deleted details field takes.
#include "automation/report/CMSectionEventSource.h"
#include "automation/sections/RDSectionProxy.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/objects/RDFieldObject.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "objects/text/RDTextObject.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IReportObject.h"

#include <algorithm>
#include <vector>

namespace {

class SectionAddsTest : public SectionAutomationFixture {
protected:
    SectionAddsTest() { CMSectionEventSource::install(); }

    static VARIANT addsText(const char16_t* text)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
        return value;
    }
    static VARIANT addsMissing()
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_ERROR;
        value.scode = DISP_E_PARAMNOTFOUND;
        return value;
    }
    // The change reached the views with `hint` among what they heard,
    // marked the report modified and left nothing to undo.
    void expectAddsHeard(int32_t hint)
    {
        const std::vector<int32_t> heard = view.hints();
        EXPECT_NE(std::find(heard.begin(), heard.end(), hint), heard.end()) << hint;
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo()) << "an automation change empties the history";
    }
    // A formula field of the report named `name`.
    RDFormulaFieldDefinition* addsFormula(const char16_t* name)
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_NE(fields, nullptr);
        if (fields) {
            EXPECT_EQ(fields->createFormulaField(name, made, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        }
        return made;
    }
};

TEST_F(SectionAddsTest, EveryAddAndDeleteInsideTheFormatEventIsRefused)
{
    initialise(0);
    RDSection* section = detailSection();
    section->addObject(new RDTextObject(section));
    const int32_t objects = section->getObjectCount();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    std::vector<HRESULT> answers;
    sinktest::RecordingDispatchSink handler;
    handler.during = [&](DISPPARAMS&) {
        IDispatch* made = nullptr;
        VARIANT field = addsText(u"{@total}");
        VARIANT none = addsMissing();
        BSTR text = SysAllocString(u"Total");
        answers.push_back(object->AddFieldObject(field, 0, 0, &made));
        answers.push_back(object->AddTextObject(text, 0, 0, none, &made));
        answers.push_back(object->AddLineObject(0, 0, 100, 0, none, &made));
        answers.push_back(object->AddBoxObject(0, 0, 100, 100, none, &made));
        VARIANT first;
        VariantInit(&first);
        first.vt = VT_I4;
        first.lVal = 1;
        answers.push_back(object->DeleteObject(first));
        SysFreeString(text);
        VariantClear(&field);
    };
    const auto advice = adviseSectionSink(object.get(), DIID_ISectionEvent, &handler);
    settle();
    document->beginPrinting();
    ASSERT_EQ(section->fireFormatEvent(nullptr), Status::Ok);
    EXPECT_EQ(answers, std::vector<HRESULT>(5, E_ACCESSDENIED));
    EXPECT_EQ(section->getObjectCount(), objects);
    // After the event too, until the job ends.
    IDispatch* made = nullptr;
    EXPECT_EQ(object->AddLineObject(0, 0, 100, 0, addsMissing(), &made), E_ACCESSDENIED);
    document->endPrinting();
    ASSERT_EQ(object->AddLineObject(0, 0, 100, 0, addsMissing(), &made), S_OK);
    made->Release();
}

TEST_F(SectionAddsTest, AFieldByItsAutomationObjectAndByItsFormulaNameAddsTheSameObject)
{
    initialise(1);
    RDFormulaFieldDefinition* total = addsFormula(u"total");
    ASSERT_NE(total, nullptr);
    RDSection* section = definition->getGroupAreaPair(0)->getFooterArea()->getSection(0);
    ComPtr<ISection> object = sectionAt(positionOf(section));
    RDFieldDefinitionProxy::install();
    VARIANT byObject;
    VariantInit(&byObject);
    byObject.vt = VT_DISPATCH;
    ASSERT_EQ(total->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&byObject.pdispVal)), S_OK);
    VARIANT byName = addsText(u"{@total}");

    settle();
    IDispatch* first = nullptr;
    ASSERT_EQ(object->AddFieldObject(byObject, 100, 40, &first), S_OK);
    expectAddsHeard(RDEditHints::ObjectInserted);
    settle();
    IDispatch* second = nullptr;
    ASSERT_EQ(object->AddFieldObject(byName, 100, 40, &second), S_OK);
    expectAddsHeard(RDEditHints::ObjectInserted);
    ASSERT_EQ(section->getObjectCount(), 2);
    auto* one = dynamic_cast<RDFieldObject*>(section->getObject(0));
    auto* other = dynamic_cast<RDFieldObject*>(section->getObject(1));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetModelObject(first), one);
    EXPECT_EQ(GetModelObject(second), other);
    EXPECT_EQ(one->getField(), total);
    EXPECT_EQ(other->getField(), total);
    const RECT a = one->getBounds();
    const RECT b = other->getBounds();
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_GT(a.right - a.left, 0);
    EXPECT_GT(a.bottom - a.top, 0);
    first->Release();
    second->Release();
    VariantClear(&byObject);
    VariantClear(&byName);
}

TEST_F(SectionAddsTest, FieldArgumentsThatNameNoSingleFieldAreRefused)
{
    initialise(0);
    ASSERT_NE(addsFormula(u"total"), nullptr);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    const char16_t* texts[] = {u"{@total} + {@total}", u"12", u"", u"{@missing}"};
    for (const char16_t* text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        VARIANT field = addsText(text);
        IDispatch* made = reinterpret_cast<IDispatch*>(object.get());
        EXPECT_EQ(object->AddFieldObject(field, 0, 0, &made), E_INVALIDARG);
        EXPECT_EQ(made, nullptr);
        VariantClear(&field);
    }
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    IDispatch* made = nullptr;
    EXPECT_EQ(object->AddFieldObject(number, 0, 0, &made), E_INVALIDARG);
    EXPECT_EQ(section->getObjectCount(), 0);
}

TEST_F(SectionAddsTest, ADateAsEndSectionIsATypeMismatchAndAddsNothing)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 45000.0;
    IDispatch* made = nullptr;
    EXPECT_EQ(object->AddBoxObject(0, 0, 1440, 500, date, &made), DISP_E_TYPEMISMATCH);

    EXPECT_EQ(section->getObjectCount(), 0);
}

TEST_F(SectionAddsTest, DeletingADetailsFieldTakesItsHeadingFromTheFirstPageHeaderSectionOnly)
{
    initialise(0);
    RDFormulaFieldDefinition* total = addsFormula(u"total");
    ASSERT_NE(total, nullptr);
    RDArea* pageHeader = definition->getPageAreaPair()->getHeaderArea();
    RDSection* firstHeader = pageHeader->getSection(0);
    ASSERT_NE(firstHeader, nullptr);
    RDSection* details = detailSection();
    auto* field = new RDFieldObject(details, total, NewObjectFonts::getFont(definition, NewObjectFonts::FieldKind), 0, true);
    details->addObject(field);
    RDFieldHeadingObject* heading = nullptr;
    ASSERT_EQ(CreateFieldHeadingObject(heading, CString(field->getName()), firstHeader, total->getShortName()), 0u);
    firstHeader->addObject(heading);
    RDFieldHeadingObject* other = nullptr;
    ASSERT_EQ(CreateFieldHeadingObject(other, u"another", firstHeader, u"Another"), 0u);
    firstHeader->addObject(other);
    // A second page header section, as a host adds one, with the same
    // heading text: only the first section's heading goes.
    ComPtr<ISections> headerSections;
    ASSERT_EQ(area(u"PH")->get_Sections(headerSections.out()), S_OK);
    ComPtr<ISection> added;
    ASSERT_EQ(headerSections->Add(addsMissing(), added.out()), S_OK);
    RDSection* secondHeader = SectionOfInterface(added.get());
    ASSERT_NE(secondHeader, nullptr);
    ASSERT_NE(secondHeader, firstHeader);
    RDFieldHeadingObject* kept = nullptr;
    ASSERT_EQ(CreateFieldHeadingObject(kept, CString(field->getName()), secondHeader, total->getShortName()), 0u);
    secondHeader->addObject(kept);
    ComPtr<ISection> object = sectionAt(positionOf(details));
    settle();

    VARIANT byName = addsText(CString(field->getName()).MakeUpper().GetString());
    ASSERT_EQ(object->DeleteObject(byName), S_OK);
    VariantClear(&byName);
    EXPECT_EQ(details->getObjectCount(), 0);
    ASSERT_EQ(firstHeader->getObjectCount(), 1) << "the heading went with its field";
    EXPECT_EQ(firstHeader->getObject(0), other);
    ASSERT_EQ(secondHeader->getObjectCount(), 1) << "a heading in the second section stays";
    EXPECT_EQ(secondHeader->getObject(0), kept);
    const std::vector<int32_t> heard = view.hints();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), RDEditHints::ObjectRemoved), 2);
    EXPECT_TRUE(document->IsModified()) << "a delete marks the report modified";
    EXPECT_FALSE(hasUndo());
}

} // namespace

namespace {

TEST_F(SectionAddsTest, AReportTakesAtMost255CrossTabs)
{
    initialise(0);
    RDSection* section = definition->getReportAreaPair()->getHeaderArea()->getSection(0);
    ComPtr<ISection> object = sectionAt(positionOf(section));
    for (int32_t i = definition->getCrossTabObjectCount(); i < RDCrossTabObject::MostCrossTabsInReport; ++i) {
        IDispatch* made = nullptr;
        ASSERT_EQ(object->AddCrossTabObject(0, 0, &made), S_OK) << i;
        made->Release();
    }
    ASSERT_EQ(definition->getCrossTabObjectCount(), RDCrossTabObject::MostCrossTabsInReport);
    const int32_t objects = section->getObjectCount();
    IDispatch* refused = nullptr;
    EXPECT_EQ(object->AddCrossTabObject(0, 0, &refused), E_OUTOFMEMORY);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(section->getObjectCount(), objects);
}

} // namespace

namespace {

TEST_F(SectionAddsTest, ACrossTabChartReadsTheCrossTabItIsGiven)
{
    initialise(0);
    RDSection* section = definition->getReportAreaPair()->getHeaderArea()->getSection(0);
    ComPtr<ISection> object = sectionAt(positionOf(section));
    VARIANT crossTab;
    VariantInit(&crossTab);
    ASSERT_EQ(object->AddCrossTabObject(0, 0, &crossTab.pdispVal), S_OK);
    crossTab.vt = VT_DISPATCH;
    IDispatch* chart = nullptr;
    ASSERT_EQ(object->AddGraphObject(lmCrossTabGraph, 0, 1500, crossTab, &chart), S_OK);
    auto* made = dynamic_cast<RDChartObject*>(GetModelObject(chart));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getSection(), section);
    EXPECT_EQ(made->getWidth(), 5760);
    EXPECT_EQ(made->getHeight(), 2880);
    EXPECT_GE(section->getHeight(), 1500 + 2880) << "the section grew to hold it";
    chart->Release();
    // The chart itself is no cross-tab.
    VARIANT notCrossTab;
    VariantInit(&notCrossTab);
    notCrossTab.vt = VT_DISPATCH;
    ASSERT_EQ(object->AddLineObject(0, 0, 100, 0, addsMissing(), &notCrossTab.pdispVal), S_OK);
    EXPECT_EQ(object->AddGraphObject(lmCrossTabGraph, 0, 0, notCrossTab, &chart), E_INVALIDARG);
    VariantClear(&notCrossTab);
    VariantClear(&crossTab);
}

} // namespace

namespace {

TEST_F(SectionAddsTest, UnboundFieldsAreNamedInTurnAndStartAsTheirTypesNeutralValue)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    ASSERT_NE(fields, nullptr);
    for (const char16_t* name : {u"UnboundNumber1", u"UnboundNumber2"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        settle();
        IDispatch* made = nullptr;
        ASSERT_EQ(object->AddUnboundFieldObject(lmNumberField, 0, 0, &made), S_OK);
        RDFormulaFieldDefinition* formula = fields->findFormulaFieldByName(name);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getFormulaText(), CString(u"WhileReadingRecords; \n0.0"));
        auto* field = dynamic_cast<RDFieldObject*>(GetModelObject(made));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getField(), formula);
        EXPECT_EQ(CString(field->getName()), CString(name)) << "the object shares the field's name";
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo());
        made->Release();
    }
    const int32_t objects = section->getObjectCount();
    for (LMFieldValueType refused : {static_cast<LMFieldValueType>(1), static_cast<LMFieldValueType>(13)}) {
        IDispatch* made = nullptr;
        EXPECT_EQ(object->AddUnboundFieldObject(refused, 0, 0, &made), E_INVALIDARG) << refused;
    }
    EXPECT_EQ(section->getObjectCount(), objects);
}

} // namespace
