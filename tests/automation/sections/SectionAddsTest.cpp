// A section's adds and DeleteObject as a host calls them through ISection:
// what they refuse inside the Format event, how a field given by its
// automation object and by its formula name adds the same object, the
// history each empties, and the heading a deleted details field takes.
#include "automation/report/CMSectionEventSource.h"
#include "automation/sections/RDSectionProxy.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "objects/text/RDTextObject.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/objects/formats/objectformats/NewObjectFormatsInstalled.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IReportObject.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Serves the tests of single adds and is the base of the summary and picture fixtures. A test
// typically builds a report with initialise(), whose argument is the number of groups, fetches the
// section's ISection with sectionAt(), calls settle() and then makes the change it checks. Results
// are read from two sides: the HRESULT and object the host gets, and the report's own model.
class SectionAddsTest : public SectionAutomationFixture {
protected:
    // Runs in the constructor and so before any SetUp: the event source is in place by the time a
    // report is built.
    SectionAddsTest() { CMSectionEventSource::install(); }

    // The variant owns its BSTR. The add and delete calls do not take it over, so the test that
    // made it calls VariantClear.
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
        // Automation passes an omitted optional argument as VT_ERROR with this code. The variant
        // owns nothing, so it can go in as a temporary that nobody clears.
        value.vt = VT_ERROR;
        value.scode = DISP_E_PARAMNOTFOUND;
        return value;
    }
    // The change reached the views with `hint` among what they heard,
    // marked the report modified and left nothing to undo.
    void expectAddsHeard(int32_t hint)
    {
        // Other hints may be in the list as well; what counts is that this one is among them.
        // Tests call settle() before the change they check here.
        const std::vector<int32_t> heard = view.hints();
        EXPECT_NE(std::find(heard.begin(), heard.end(), hint), heard.end()) << hint;
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo()) << "an automation change empties the history";
    }
    // A formula field of the report named `name`.
    RDFormulaFieldDefinition* addsFormula(const char16_t* name)
    {
        // A failure is recorded but cannot end the test, because Google Test's ASSERT macros need
        // a function returning void. The caller gets null when there is no field manager, and
        // checks the pointer itself.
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
    // Gives DeleteObject(1) a real target, so that its refusal comes from the event and not from a
    // bad index.
    section->addObject(new RDTextObject(section));
    const int32_t objects = section->getObjectCount();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    std::vector<HRESULT> answers;
    sinktest::RecordingDispatchSink handler;
    // Runs while the section's Format event is being delivered and keeps the answers for the
    // checks after it: an ASSERT failing in here would leave just the lambda.
    handler.during = [&](DISPPARAMS&) {
        IDispatch* made = nullptr;
        // This test makes no formula `total`. The expected E_ACCESSDENIED thus shows that access
        // is refused before the field is looked up; outside a print job a name without a field
        // answers E_INVALIDARG.
        VARIANT field = addsText(u"{@total}");
        VARIANT none = addsMissing();
        BSTR text = SysAllocString(u"Total");
        answers.push_back(object->AddFieldObject(field, 0, 0, &made));
        answers.push_back(object->AddTextObject(text, 0, 0, none, &made));
        answers.push_back(object->AddLineObject(0, 0, 100, 0, none, &made));
        answers.push_back(object->AddBoxObject(0, 0, 100, 100, none, &made));
        answers.push_back(object->AddSummaryFieldObject(field, lmSTCount, 0, 0, none, &made));
        answers.push_back(object->AddPictureObject(text, 0, 0, &made));
        answers.push_back(object->AddBlobFieldObject(field, 0, 0, &made));
        answers.push_back(object->AddSpecialVarFieldObject(lmSVTPageNumber, 0, 0, &made));
        VARIANT first;
        VariantInit(&first);
        first.vt = VT_I4;
        first.lVal = 1;
        answers.push_back(object->DeleteObject(first));
        SysFreeString(text);
        VariantClear(&field);
    };
    // Declared after the handler and so destroyed before it, which keeps the handler alive for as
    // long as the advice lasts.
    const auto advice = adviseSectionSink(object.get(), DIID_ISectionEvent, &handler);
    settle();
    // The event is fired within a print job. The refusal belongs to the job: it outlasts the event
    // and ends with endPrinting().
    document->beginPrinting();
    ASSERT_EQ(section->fireFormatEvent(nullptr), Status::Ok);
    // Nine calls, nine refusals. Comparing whole vectors also catches a handler that did not run,
    // which leaves the list empty, or ran twice, which leaves eighteen answers.
    EXPECT_EQ(answers, std::vector<HRESULT>(9, E_ACCESSDENIED));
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
    // New objects go to the end of the section's list, so the first add is object 0 and the second
    // is object 1.
    auto* one = dynamic_cast<RDFieldObject*>(section->getObject(0));
    auto* other = dynamic_cast<RDFieldObject*>(section->getObject(1));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetModelObject(first), one);
    EXPECT_EQ(GetModelObject(second), other);
    // Both objects point at the one field definition; adding a field makes a new object to show it
    // and no copy of the field.
    EXPECT_EQ(one->getField(), total);
    EXPECT_EQ(other->getField(), total);
    const RECT a = one->getBounds();
    const RECT b = other->getBounds();
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
    // The calls give a position and no size. Two equal but empty rectangles would pass the checks
    // above, so the size has to be shown to be real.
    EXPECT_GT(a.right - a.left, 0);
    EXPECT_GT(a.bottom - a.top, 0);
    first->Release();
    second->Release();
    VariantClear(&byObject);
    VariantClear(&byName);
}

// A field object added through the section takes the new object and border
// format of its value type (a type without them keeps those an object is
// made with) and the default field format of the type, not the values a
// field format is made with.
TEST_F(SectionAddsTest, AnAddedFieldTakesTheNewObjectFormatsAndTheDefaultFieldFormatOfItsType)
{
    const EnglishDefaultFormats english;
    const NewObjectFormatsInstalled installed;
    initialise(0);
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    ComPtr<ISection> object = sectionAt(positionOf(detailSection()));
    for (int32_t valueType : {RDFieldDefinitionInterface::CurrencyType, RDFieldDefinitionInterface::NumberType}) {
        SCOPED_TRACE(valueType);
        const bool currency = valueType == RDFieldDefinitionInterface::CurrencyType;
        RDFieldFormat stored;
        // Defaults are kept per value type. Each round stores this pair for the type, adds a field
        // of it and expects to find 0 and 1 again in the object's design format.
        stored.getCommonFormat().setUseSystemDefaults(0);
        stored.getCommonFormat().setSuppressIfDuplicated(1);
        settings->storeDefaults(stored, valueType);
        RDFormulaFieldDefinition* field = addsFormula(currency ? u"paid" : u"count");
        ASSERT_NE(field, nullptr);
        // Set before the add, since the value type picks the formats the new object takes.
        field->setValueType(valueType);
        VARIANT name = addsText(currency ? u"{@paid}" : u"{@count}");
        IDispatch* made = nullptr;
        ASSERT_EQ(object->AddFieldObject(name, 100, 40, &made), S_OK);
        VariantClear(&name);
        auto* added = dynamic_cast<RDFieldObject*>(GetModelObject(made));
        ASSERT_NE(added, nullptr);
        NewObjectFormatsInstalled::expectFormatsOf(*added, currency);
        const auto* format = dynamic_cast<const RDFieldFormat*>(added->getDesignFieldFormat());
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->getCommonFormat().getSuppressIfDuplicated(), 1);
        EXPECT_EQ(format->getCommonFormat().getUseSystemDefaults(), 0);
        made->Release();
    }
}

TEST_F(SectionAddsTest, FieldArgumentsThatNameNoSingleFieldAreRefused)
{
    initialise(0);
    ASSERT_NE(addsFormula(u"total"), nullptr);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    // An expression, a constant, an empty text and a name no field has. The first mentions a
    // single field yet is refused: the text must be one field reference and nothing more.
    const char16_t* texts[] = {u"{@total} + {@total}", u"12", u"", u"{@missing}"};
    for (const char16_t* text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        VARIANT field = addsText(text);
        // A non-null value to start from, so that the check after the call sees whether the
        // failing add cleared the out pointer. It carries no reference of its own and is not
        // released through `made`.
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
    // A date is a number of days inside, but is not taken for a section number. The answer is
    // DISP_E_TYPEMISMATCH rather than the E_INVALIDARG a bad field argument gets.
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
    // A heading belongs to a field by name: the second argument is the field object's name.
    // `other` below gets the name "another" and so must survive the delete.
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

    // In capitals, to show that DeleteObject finds an object by name whatever the case.
    VARIANT byName = addsText(CString(field->getName()).MakeUpper().GetString());
    // The host names just the field; the heading in the page header goes as part of the same call.
    ASSERT_EQ(object->DeleteObject(byName), S_OK);
    VariantClear(&byName);
    EXPECT_EQ(details->getObjectCount(), 0);
    ASSERT_EQ(firstHeader->getObjectCount(), 1) << "the heading went with its field";
    EXPECT_EQ(firstHeader->getObject(0), other);
    ASSERT_EQ(secondHeader->getObjectCount(), 1) << "a heading in the second section stays";
    EXPECT_EQ(secondHeader->getObject(0), kept);
    const std::vector<int32_t> heard = view.hints();
    // One hint for the field and one for its heading.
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
    // Starts from the number the report already has, as the limit is on the whole report and not
    // on one section. Cross-tabs are added until exactly the limit is reached: from 0 that is 255
    // adds.
    for (int32_t i = definition->getCrossTabObjectCount(); i < RDCrossTabObject::MostCrossTabsInReport; ++i) {
        IDispatch* made = nullptr;
        ASSERT_EQ(object->AddCrossTabObject(0, 0, &made), S_OK) << i;
        made->Release();
    }
    ASSERT_EQ(definition->getCrossTabObjectCount(), RDCrossTabObject::MostCrossTabsInReport);
    const int32_t objects = section->getObjectCount();
    IDispatch* refused = nullptr;
    // One more than the limit. The answer is E_OUTOFMEMORY, although memory is not what runs out.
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
    // The call writes straight into the variant's pointer. The type is set after it has succeeded,
    // so the variant never claims an object it does not hold.
    ASSERT_EQ(object->AddCrossTabObject(0, 0, &crossTab.pdispVal), S_OK);
    crossTab.vt = VT_DISPATCH;
    IDispatch* chart = nullptr;
    ASSERT_EQ(object->AddGraphObject(lmCrossTabGraph, 0, 1500, crossTab, &chart), S_OK);
    auto* made = dynamic_cast<RDChartObject*>(GetModelObject(chart));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getSection(), section);
    // The call gives a position but no size, so the chart comes with a default one: 5760 by 2880
    // twips, which is 4 by 2 inches at 1440 twips an inch.
    EXPECT_EQ(made->getWidth(), 5760);
    EXPECT_EQ(made->getHeight(), 2880);
    // Top plus height: 1500 + 2880 = 4380 is the least height that shows the whole chart.
    EXPECT_GE(section->getHeight(), 1500 + 2880) << "the section grew to hold it";
    chart->Release();
    // The chart itself is no cross-tab.
    VARIANT notCrossTab;
    VariantInit(&notCrossTab);
    notCrossTab.vt = VT_DISPATCH;
    // A line's automation object. It has the same VT_DISPATCH type as a cross-tab's, so the
    // refusal must rest on the model object behind it.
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
    // The second add of the same type finds UnboundNumber1 taken and goes on to UnboundNumber2.
    for (const char16_t* name : {u"UnboundNumber1", u"UnboundNumber2"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        settle();
        IDispatch* made = nullptr;
        ASSERT_EQ(object->AddUnboundFieldObject(lmNumberField, 0, 0, &made), S_OK);
        RDFormulaFieldDefinition* formula = fields->findFormulaFieldByName(name);
        ASSERT_NE(formula, nullptr);
        // An unbound field is backed by a formula of the report. The text is compared in full,
        // down to the space before the line break; 0.0 is the neutral value of a number.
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
    // Both numbers are refused as value types, and the count below shows that no object is left
    // behind by the attempt.
    for (LMFieldValueType refused : {static_cast<LMFieldValueType>(1), static_cast<LMFieldValueType>(13)}) {
        IDispatch* made = nullptr;
        EXPECT_EQ(object->AddUnboundFieldObject(refused, 0, 0, &made), E_INVALIDARG) << refused;
    }
    EXPECT_EQ(section->getObjectCount(), objects);
}


// ---- summaries ----

constexpr HRESULT AddsStringError(uint32_t id)
{
    // Builds a failure code of FACILITY_ITF, whose codes below 0x200 COM keeps for itself; hence
    // the offset. Id 30506 is 0x772A, plus 0x200 is 0x792A, so the result is 0x8004792A. Ids must
    // stay below 0xFE00, or the sum runs over into the facility bits.
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

class SectionSummaryAddsTest : public SectionAddsTest {
protected:
    // A report of two groups with a number formula "amount" and a string
    // formula "name".
    void SetUp() override
    {
        initialise(2);
        amount = addsFormula(u"amount");
        name = addsFormula(u"name");
        ASSERT_NE(amount, nullptr);
        ASSERT_NE(name, nullptr);
        // The value types decide which operations fit: the number takes a sum, while the string is
        // refused one but takes a count or a mode.
        amount->setValueType(RDFieldDefinitionInterface::NumberType);
        name->setValueType(RDFieldDefinitionInterface::StringType);
        RDFieldDefinitionProxy::install();
    }
    // Counts groups from 0, while the test comments and the percentage levels count them from 1:
    // groupFooter(1) is the footer of group 2.
    RDSection* groupFooter(int32_t n) const { return definition->getGroupAreaPair(n)->getFooterArea()->getSection(0); }
    RDSection* reportFooter() const { return definition->getReportAreaPair()->getFooterArea()->getSection(0); }
    static VARIANT addsInteger(LONG value)
    {
        VARIANT given;
        VariantInit(&given);
        given.vt = VT_I4;
        given.lVal = value;
        return given;
    }
    // The field definition's automation object as a variant.
    static VARIANT addsFieldObject(RDFieldDefinition& field)
    {
        VARIANT given;
        VariantInit(&given);
        given.vt = VT_DISPATCH;
        EXPECT_EQ(field.queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&given.pdispVal)), S_OK);
        return given;
    }
    // `type` is a plain number so that tests can pass values outside the valid operations. `extra`
    // stays the caller's to clear. `added`, when given, is overwritten on success and failure
    // alike: with the new object's model, or with null if the call made none.
    HRESULT addSummary(RDSection* section, const char16_t* field, int32_t type, const VARIANT& extra,
        RDFieldObject** added = nullptr)
    {
        ComPtr<ISection> object = sectionAt(positionOf(section));
        VARIANT given = addsText(field);
        IDispatch* made = nullptr;
        const HRESULT result = object->AddSummaryFieldObject(given, static_cast<LMSummaryType>(type), 0, 0, extra,
            &made);
        VariantClear(&given);
        if (added)
            *added = made ? dynamic_cast<RDFieldObject*>(GetModelObject(made)) : nullptr;
        // Drops the host's reference only. The object itself stays in the section, which is why
        // the caller can still use the model pointer.
        if (made)
            made->Release();
        return result;
    }

    // The field object `AddFieldObject` puts in `section` for the field
    // given by its automation object; none when the add fails.
    RDFieldObject* addFieldByObject(RDSection* section, RDFieldDefinition& field)
    {
        ComPtr<ISection> object = sectionAt(positionOf(section));
        VARIANT given = addsFieldObject(field);
        IDispatch* made = nullptr;
        EXPECT_EQ(object->AddFieldObject(given, 0, 0, &made), S_OK);
        VariantClear(&given);
        auto* added = made ? dynamic_cast<RDFieldObject*>(GetModelObject(made)) : nullptr;
        if (made)
            made->Release();
        return added;
    }

    RDFormulaFieldDefinition* amount = nullptr;
    RDFormulaFieldDefinition* name = nullptr;
};

// What each call answers; none of the refused ones adds an object.
struct SummaryAddCase {
    const char* name;
    const char16_t* field;
    int32_t type;
    enum Extra { Missing, Factor, Text, SecondField } extra;
    HRESULT result;
};

// Two kinds of refusal are kept apart. String error 30506 means the operation does not exist or
// does not fit the field, such as a sum of a string. E_INVALIDARG means an argument is wrong: the
// factor or second field is missing, a factor is given as text, or the field text holds two
// references. A percentage of a plain field is in the first group, since it needs a summary to
// start from.
const SummaryAddCase summaryAddCases[] = {
    {"type 20", u"{@amount}", 20, SummaryAddCase::Missing, AddsStringError(30506)},
    {"negative type", u"{@amount}", -1, SummaryAddCase::Missing, AddsStringError(30506)},
    {"Nth largest without a factor", u"{@amount}", 15, SummaryAddCase::Missing, E_INVALIDARG},
    {"Nth largest with a text factor", u"{@amount}", 15, SummaryAddCase::Text, E_INVALIDARG},
    {"Nth largest with a factor", u"{@amount}", 15, SummaryAddCase::Factor, S_OK},
    {"percentile without a factor", u"{@amount}", 14, SummaryAddCase::Missing, E_INVALIDARG},
    {"correlation without a second field", u"{@amount}", 10, SummaryAddCase::Missing, E_INVALIDARG},
    {"correlation with a second field", u"{@amount}", 10, SummaryAddCase::SecondField, S_OK},
    {"sum of a string", u"{@name}", 0, SummaryAddCase::Missing, AddsStringError(30506)},
    {"median of a string", u"{@name}", 13, SummaryAddCase::Missing, AddsStringError(30506)},
    {"count of a string", u"{@name}", 6, SummaryAddCase::Missing, S_OK},
    {"mode of a string", u"{@name}", 17, SummaryAddCase::Missing, S_OK},
    {"percentage of a plain field", u"{@amount}", 19, SummaryAddCase::Factor, AddsStringError(30506)},
    {"two fields", u"{@amount} + {@amount}", 0, SummaryAddCase::Missing, E_INVALIDARG},
};

TEST_F(SectionSummaryAddsTest, TheOperationMustFitTheFieldAndTakeItsFactorOrSecondField)
{
    RDSection* section = groupFooter(0);
    for (const SummaryAddCase& entry : summaryAddCases) {
        SCOPED_TRACE(entry.name);
        VARIANT extra = addsMissing();
        if (entry.extra == SummaryAddCase::Factor)
            extra = addsInteger(2);
        else if (entry.extra == SummaryAddCase::Text)
            extra = addsText(u"2");
        else if (entry.extra == SummaryAddCase::SecondField)
            extra = addsText(u"{@amount}");
        // Taken anew for each row: rows that succeed leave their object in the same section, so an
        // absolute count would not do.
        const int32_t before = section->getObjectCount();
        settle();
        RDFieldObject* added = nullptr;
        EXPECT_EQ(addSummary(section, entry.field, entry.type, extra, &added), entry.result);
        VariantClear(&extra);
        if (entry.result == S_OK) {
            ASSERT_NE(added, nullptr);
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(added->getField());
            ASSERT_NE(summary, nullptr);
            EXPECT_EQ(summary->getOperation(), entry.type);
            // The summary is taken for the group whose footer holds it, though the call does not
            // name a group.
            EXPECT_EQ(summary->getAreaPair(), section->getAreaPair());
            EXPECT_EQ(section->getObjectCount(), before + 1);
            EXPECT_FALSE(hasUndo()) << "an automation change empties the history";
        } else {
            EXPECT_EQ(section->getObjectCount(), before);
        }
    }
}

TEST_F(SectionSummaryAddsTest, PageAndDetailSectionsTakeNoSummaries)
{
    for (RDSection* section : {detailSection(), definition->getPageAreaPair()->getHeaderArea()->getSection(0)}) {
        // The sum of this number succeeds in a group footer, so it is the kind of section that is
        // refused here, with a string error of its own.
        EXPECT_EQ(addSummary(section, u"{@amount}", 0, addsMissing()), AddsStringError(30420));
        EXPECT_EQ(section->getObjectCount(), 0);
    }
}

TEST_F(SectionSummaryAddsTest, TheSameSummaryTwiceAddsOneObjectAndTheSecondCallGivesNone)
{
    RDSection* section = groupFooter(1);
    RDFieldObject* first = nullptr;
    ASSERT_EQ(addSummary(section, u"{@amount}", 0, addsMissing(), &first), S_OK);
    ASSERT_NE(first, nullptr);
    // Filled with the first object so that the null checked below must come from the second call.
    // S_OK alone thus does not tell a host that it has an object.
    RDFieldObject* second = first;
    EXPECT_EQ(addSummary(section, u"{@amount}", 0, addsMissing(), &second), S_OK);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(section->getObjectCount(), 1);
}

// A percentage is of a summary at an outer level: in the footer of group 2
// the report (0) or group 1, never the group itself; in the report footer
// there is no outer level.
TEST_F(SectionSummaryAddsTest, APercentageLevelLiesOutsideTheSectionsGroup)
{
    RDFieldObject* sum = nullptr;
    // The sum that the percentages refer to. It sits in group 2's footer and is passed on as an
    // automation object, not by name.
    ASSERT_EQ(addSummary(groupFooter(1), u"{@amount}", 0, addsMissing(), &sum), S_OK);
    ASSERT_NE(sum, nullptr);
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(sum->getField());
    ASSERT_NE(summary, nullptr);
    struct PercentageCase {
        RDSection* section;
        LONG level;
        HRESULT result;
    };
    const PercentageCase cases[] = {
        {groupFooter(1), 0, S_OK},
        {groupFooter(1), 1, S_OK},
        {groupFooter(1), 2, E_INVALIDARG},
        {reportFooter(), 0, E_INVALIDARG},
    };
    for (const PercentageCase& entry : cases) {
        SCOPED_TRACE(entry.level);
        ComPtr<ISection> object = sectionAt(positionOf(entry.section));
        VARIANT of = addsFieldObject(*summary);
        VARIANT level = addsInteger(entry.level);
        IDispatch* made = nullptr;
        // For the footer of group 2, level 0 asks for the share of the report's total and level 1
        // for the share of group 1's; level 2 is the group itself and is refused.
        EXPECT_EQ(object->AddSummaryFieldObject(of, lmSTDPercentage, 0, 0, level, &made), entry.result);
        VariantClear(&of);
        if (entry.result != S_OK)
            continue;
        ASSERT_NE(made, nullptr);
        auto* added = dynamic_cast<RDFieldObject*>(GetModelObject(made));
        ASSERT_NE(added, nullptr);
        const auto* percentage = dynamic_cast<const RDSummaryFieldDefinition*>(added->getField());
        ASSERT_NE(percentage, nullptr);
        EXPECT_TRUE(percentage->isPercentageSummary());
        EXPECT_EQ(percentage->getPercentageGroupNumber(), entry.level);
        // The new field summarises `amount` itself, not the summary it was given, and keeps that
        // summary's operation, 0 for sum. That it is a percentage shows in isPercentageSummary()
        // and the group number instead.
        EXPECT_EQ(percentage->getSummarizedField(), amount);
        EXPECT_EQ(percentage->getOperation(), 0);
        made->Release();
    }
}

// A group name is added in the group name font, a summary and a plain field
// in the field font; a percentage shows the percent sign.
// Each kind of new object its own size of Arial, so the kind asked shows.
LogicalFont* addsFontOfKind(FontManager* manager, int32_t kind)
{
    // Kind 0 gets 160, kind 1 gets 180, kind 2 gets 200: no two kinds ask for the same font.
    return manager->getFont(CString(u"Arial"), 0x20, 2, 160 + 20 * kind, 0, 0, 0, 400);
}
uint32_t addsColourOfKind(int32_t)
{
    return 0;
}
// Installs those fonts for a test's life.
struct AddsKindFonts {
    // Keeps the source that was there, and the destructor puts it back, so later tests do not see
    // these fonts. Nested uses have to end in reverse order, as locals do.
    AddsKindFonts() { previous = NewObjectFonts::installSource(&kinds); }
    ~AddsKindFonts() { (void)NewObjectFonts::installSource(previous); }
    static constexpr NewObjectFonts::Source kinds{addsFontOfKind, addsColourOfKind};
    const NewObjectFonts::Source* previous = nullptr;
};

TEST_F(SectionSummaryAddsTest, AGroupNameTakesItsOwnFontAndAPercentageThePercentSign)
{
    const AddsKindFonts kindFonts;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(fields->getGroupNameField(0, 0, groupName), Status::Ok);
    ASSERT_NE(groupName, nullptr);
    RDFieldObject* shown = addFieldByObject(definition->getGroupAreaPair(0)->getHeaderArea()->getSection(0), *groupName);
    ASSERT_NE(shown, nullptr);
    // Fonts are compared by pointer, which relies on the font manager giving the same font for the
    // same request. The check after it makes sure the two kinds really differ.
    EXPECT_EQ(shown->getFieldFont(), NewObjectFonts::getFont(definition, NewObjectFonts::GroupNameFieldKind));
    EXPECT_NE(shown->getFieldFont(), NewObjectFonts::getFont(definition, NewObjectFonts::FieldKind));

    RDFieldObject* sum = nullptr;
    ASSERT_EQ(addSummary(groupFooter(1), u"{@amount}", 0, addsMissing(), &sum), S_OK);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->getFieldFont(), NewObjectFonts::getFont(definition, NewObjectFonts::FieldKind));
    const auto* plain = dynamic_cast<const RDFieldFormat*>(sum->getDesignFieldFormat());
    ASSERT_NE(plain, nullptr);
    // A plain sum has no percent sign, so the one found further down comes from the percentage.
    EXPECT_NE(plain->getNumericFormat().getCurrencySymbol(), CString(u"%"));
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(sum->getField());
    ASSERT_NE(summary, nullptr);
    VARIANT of = addsFieldObject(*summary);
    VARIANT level = addsInteger(0);
    ComPtr<ISection> footer = sectionAt(positionOf(groupFooter(1)));
    IDispatch* made = nullptr;
    ASSERT_EQ(footer->AddSummaryFieldObject(of, lmSTDPercentage, 0, 300, level, &made), S_OK);
    VariantClear(&of);
    auto* percentage = dynamic_cast<RDFieldObject*>(GetModelObject(made));
    ASSERT_NE(percentage, nullptr);
    const auto* format = dynamic_cast<const RDFieldFormat*>(percentage->getDesignFieldFormat());
    ASSERT_NE(format, nullptr);
    // The percent sign travels as the currency symbol, in the number format and the currency
    // format alike.
    EXPECT_EQ(format->getNumericFormat().getCurrencySymbol(), CString(u"%"));
    EXPECT_EQ(format->getCurrencyFormat().getCurrencySymbol(), CString(u"%"));
    made->Release();
}

// A field object of a summary taken at group 1 placed in group 2's footer
// shows the same summary for group 2.
TEST_F(SectionSummaryAddsTest, ASummaryOfAnotherGroupBecomesTheSummaryOfTheSectionsGroup)
{
    RDFieldObject* sum = nullptr;
    ASSERT_EQ(addSummary(groupFooter(0), u"{@amount}", 0, addsMissing(), &sum), S_OK);
    ASSERT_NE(sum, nullptr);
    auto* ofGroupOne = dynamic_cast<RDSummaryFieldDefinition*>(sum->getField());
    ASSERT_NE(ofGroupOne, nullptr);
    RDFieldObject* added = addFieldByObject(groupFooter(1), *ofGroupOne);
    ASSERT_NE(added, nullptr);
    const auto* shown = dynamic_cast<const RDSummaryFieldDefinition*>(added->getField());
    ASSERT_NE(shown, nullptr);
    // A second definition is made; the one shown in group 1's footer is not moved.
    EXPECT_NE(shown, ofGroupOne);
    EXPECT_EQ(shown->getAreaPair(), groupFooter(1)->getAreaPair());
    EXPECT_TRUE(shown->hasSameSummaryOptions(*ofGroupOne));
}

TEST_F(SectionAddsTest, ASpecialFieldIsMadeOnceAndShownByEachObject)
{
    initialise(0);
    RDSection* section = definition->getPageAreaPair()->getHeaderArea()->getSection(0);
    ComPtr<ISection> object = sectionAt(positionOf(section));
    const int32_t before = section->getObjectCount();
    std::vector<RDFieldDefinitionInterface*> shown;
    for (int32_t round = 0; round < 2; ++round) {
        settle();
        IDispatch* made = nullptr;
        ASSERT_EQ(object->AddSpecialVarFieldObject(lmSVTPageNofM, 0, 0, &made), S_OK);
        expectAddsHeard(RDEditHints::ObjectInserted);
        auto* field = dynamic_cast<RDFieldObject*>(GetModelObject(made));
        ASSERT_NE(field, nullptr);
        shown.push_back(field->getField());
        made->Release();
    }
    ASSERT_NE(shown[0], nullptr);
    EXPECT_EQ(shown[0], shown[1]) << "the report's one special field of the type";
    EXPECT_EQ(shown[0]->getFieldKind(), RDFieldDefinitionInterface::SpecialVarKind);
    IDispatch* made = nullptr;
    // A type number this add refuses; the count after it still shows just the two objects of the
    // loop.
    EXPECT_EQ(object->AddSpecialVarFieldObject(static_cast<LMSpecialVarType>(18), 0, 0, &made), E_INVALIDARG);
    EXPECT_EQ(section->getObjectCount(), before + 2);
}

// ---- pictures ----

// A 6 by 4 grey PNG at 3780 pixels per metre.
const uint8_t sixByFourPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x00, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x88, 0x6F, 0x11, 0x9F, 0x00, 0x00, 0x00,
    0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x0E, 0xC4, 0x00, 0x00, 0x0E, 0xC4, 0x01, 0x95, 0x2B, 0x0E, 0x1B,
    0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0xD0, 0x08, 0xA8, 0x58, 0x70, 0x82,
    0x01, 0x1B, 0x05, 0x00, 0x78, 0x6C, 0x09, 0x61, 0x78, 0x7B, 0x09, 0x46, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

class SectionPictureAddsTest : public SectionAddsTest {
protected:
    std::filesystem::path writeFile(const char* name, const void* bytes, size_t size)
    {
        const std::filesystem::path path = folder.path() / name;
        // Binary, so the bytes reach the disk unchanged. The stream closes as the function
        // returns, so the file is written out before a test passes its path on.
        std::ofstream file(path, std::ios::binary);
        file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        return path;
    }
    // A reference that comes back in `made` is the caller's to release. The path's BSTR is freed
    // here, after the call.
    HRESULT addPicture(ISection& object, const std::filesystem::path& path, IDispatch*& made)
    {
        BSTR given = SysAllocString(CString::FromUtf8(path.string()).GetString());
        const HRESULT result = object.AddPictureObject(given, 100, 200, &made);
        SysFreeString(given);
        return result;
    }

    TemporaryFolder folder;
};

TEST_F(SectionPictureAddsTest, APngAddsAPictureObjectOfItsOwnSize)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    const std::filesystem::path png = writeFile("six-by-four.png", sixByFourPng, sizeof sixByFourPng);
    settle();
    IDispatch* made = nullptr;
    ASSERT_EQ(addPicture(*object, png, made), S_OK);
    expectAddsHeard(RDEditHints::ObjectInserted);
    ASSERT_NE(made, nullptr);
    auto* picture = dynamic_cast<RDOleObject*>(GetModelObject(made));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(section->getObjectCount(), 1);
    EXPECT_EQ(section->getObject(0), picture);
    // Pixels at 3780 per metre, in twips.
    const double twipsPerPixel = 1440.0 / (3780 * 0.0254);
    // 1440 / (3780 * 0.0254) is 1440 / 96.012, about 15 twips a pixel: 6 by 4 pixels come to about
    // 90 by 60 twips. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(picture->getWidth(), 6 * twipsPerPixel, 1.0);
    EXPECT_NEAR(picture->getHeight(), 4 * twipsPerPixel, 1.0);
    const RECT bounds = picture->getBounds();
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.top, 200);
    made->Release();
}

TEST_F(SectionPictureAddsTest, AFileNoPictureReaderReadsIsItsErrorAndAddsNothing)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    const char text[] = "not a picture, only words\n";
    const std::filesystem::path notes = writeFile("notes.txt", text, sizeof text - 1);
    // The first 40 bytes of the good picture: it starts as a PNG and breaks off.
    const std::filesystem::path truncated = writeFile("truncated.png", sixByFourPng, 40);
    // A folder, a device and a FIFO are no picture files either, and are
    // not read.
    const std::filesystem::path fifo = folder.path() / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.string().c_str(), 0600), 0);
    // The last two would hang a reader that opened and read them blindly: /dev/zero never ends,
    // and opening a FIFO for reading normally waits for a writer, which this test does not
    // provide.
    const std::filesystem::path others[] = {
        notes, truncated, folder.path() / "missing.png", folder.path(), "/dev/zero", fifo};
    for (const std::filesystem::path& path : others) {
        SCOPED_TRACE(path.filename().string());
        IDispatch* made = nullptr;
        // Cleared in each round, so a status left by the file before cannot pass for this one's.
        ClearCurrentError();
        const HRESULT result = addPicture(*object, path, made);
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(FAILED(result));
        // The reader's status, as error information.
        const uint32_t status = GetCurrentError().getCode();
        EXPECT_NE(status, 0u);
        // The two reports of the failure must agree: the HRESULT is the error information's status
        // put through AddsStringError().
        EXPECT_EQ(result, AddsStringError(status));
        EXPECT_EQ(section->getObjectCount(), 0);
    }
}

} // namespace
