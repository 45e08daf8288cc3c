// Percentages of the summaries of a cross-tab, of a chart over the report's
// records and of the report, as a host makes them through each summary's
// ISummaryFieldDefinition: the base a percentage reads back, the numerator
// and denominator it shows, the bases the grid cannot give, and the formats
// of the field objects that show the summary.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "automation/fielddefinitions/CMObjectSummaryFieldDefinitions.h"
#include "automation/fielddefinitions/RDSummaryFieldDefinitionProxy.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IObjectSummaryFieldDefinitions.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"

#include <utility>

namespace {

// The caller owns the string and must release it with VariantClear, or pass the value to setBase,
// which does so.
VARIANT gridPercentageText(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

// As a base, a null is a valid argument: it takes the percentage back to the grand total, group
// number 0. That sets it apart from the missing argument below, which is refused.
VARIANT gridPercentageNull()
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_NULL;
    return value;
}

// An omitted optional argument reaches a COM method as VT_ERROR with this code. It owns nothing,
// so it needs no VariantClear.
VARIANT gridPercentageMissing()
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

// A percent format shows "%" where the currency symbol goes.
bool gridPercentageShowsPercent(const RDFieldObject& object)
{
    // The cast gives null for an object without a format as well as for one of another type. Both,
    // and an incomplete format, count as not showing a percentage.
    const auto* format = dynamic_cast<const RDFieldFormat*>(object.getFieldFormat());
    if (!format || !format->isComplete())
        return false;
    // Both parts must match, so a "%" text under another symbol type does not count.
    return format->getNumericFormat().getCurrencySymbolType() == 2
        && format->getNumericFormat().getCurrencySymbol() == CString(u"%");
}

// Each test places an object in a section, reaches a summary of it as a host would, changes it
// through ISummaryFieldDefinition and then checks the model behind that interface. The host side
// and the model side are compared on purpose: a type read back correctly says nothing about the
// cells' formats or the stored group number.
class GridPercentageSummariesTest : public SectionAutomationFixture {
protected:
    void SetUp() override
    {
        initialise(0);
        RDSummaryFieldDefinitionProxy::install();
        fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
        // One field for each role: amount is summed, country groups the rows and year the columns.
        // The year therefore exists and is a grouping, yet is no row's field, which the refusal
        // test needs.
        for (const auto& [name, type] : {std::pair{u"amount", RDFieldDefinition::NumberType},
                 std::pair{u"country", RDFieldDefinition::StringType},
                 std::pair{u"year", RDFieldDefinition::NumberType}}) {
            auto* made = new RDDatabaseFieldDefinition(fields, u"orders", name, type);
            ASSERT_TRUE(fields->addField(made));
            made->addHold();
        }
    }
    // Matches on the formula form, so callers pass the table and braces, as in "{orders.amount}",
    // and not the plain name. The first match ends the loop, and an unknown name gives null.
    RDFieldDefinition* field(const char16_t* name) const
    {
        RDFieldDefinition* found = nullptr;
        for (int32_t i = 0; i < fields->getNFields(RDFieldDefinition::DatabaseKind) && !found; ++i) {
            RDFieldDefinition* candidate = fields->getField(RDFieldDefinition::DatabaseKind, i);
            if (candidate->getFormulaForm() == CString(name))
                found = candidate;
        }
        return found;
    }
    ComPtr<ISection> headerSection()
    {
        return sectionAt(positionOf(definition->getReportAreaPair()->getHeaderArea()->getSection(0)));
    }
    // Builds the collection directly from the object's IReportObject face. The count taken by
    // addRefAndLock is the one adopt hands to the returned pointer, so nothing else here has to
    // release it. EXPECT is used because ASSERT can only stand in a function that returns void.
    ComPtr<IObjectSummaryFieldDefinitions> summariesOf(IDispatch* object)
    {
        ComPtr<IReportObject> face;
        EXPECT_EQ(object->QueryInterface(IID_IReportObject, reinterpret_cast<void**>(face.out())), S_OK);
        auto* made = new CMObjectSummaryFieldDefinitions(document, face.get());
        made->addRefAndLock();
        return ComPtr<IObjectSummaryFieldDefinitions>::adopt(made->getObjectSummaryFieldDefinitions());
    }
    // The summary of `field` the object's collection adds, as item `count`.
    ComPtr<ISummaryFieldDefinition> addSummary(IObjectSummaryFieldDefinitions* summaries, const char16_t* field)
    {
        // The collection counts from 1 and a new summary goes last, so the count after Add is also
        // its index: the first summary added to an empty collection is item 1. When a call fails
        // the returned pointer may be null, which is why tests check it before use.
        VARIANT named = gridPercentageText(field);
        EXPECT_EQ(summaries->Add(named), S_OK);
        VariantClear(&named);
        LONG count = 0;
        EXPECT_EQ(summaries->get_Count(&count), S_OK);
        ComPtr<ISummaryFieldDefinition> added;
        EXPECT_EQ(summaries->get_Item(count, added.out()), S_OK);
        return added;
    }
    // Takes over the VARIANT it is given. The parameter is a flat copy that shares the caller's
    // string, so after the clear the caller must neither release nor reuse its own copy.
    static HRESULT setBase(ISummaryFieldDefinition* summary, VARIANT base)
    {
        const HRESULT result = summary->SetSecondarySummarizedField(base);
        VariantClear(&base);
        return result;
    }
    // Steps from the interface to the model object it stands for; null when that object is not a
    // summary.
    static RDSummaryFieldDefinition* modelOf(IUnknown* summary)
    {
        return dynamic_cast<RDSummaryFieldDefinition*>(FieldDefinitionFromInterface(summary));
    }
    // The variable starts at a type none of the tests expects, so a getter that wrote nothing
    // could not pass for a right answer.
    static LMSummaryType typeOf(ISummaryFieldDefinition* summary)
    {
        LMSummaryType type = lmSTDMode;
        EXPECT_EQ(summary->get_SummaryType(&type), S_OK);
        return type;
    }
    // The cross-tab by country down and by year across, with a sum of
    // amount in every cell.
    RDCrossTabDefinition* makeCrossTab(ComPtr<ISummaryFieldDefinition>& sum)
    {
        ComPtr<IDispatch> object;
        EXPECT_EQ(headerSection()->AddCrossTabObject(0, 0, object.out()), S_OK);
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(GetModelObject(object.get()));
        RDCrossTabDefinition* grid = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
        // Leaves sum unset on this path, so callers assert the grid before they touch the summary.
        if (!grid)
            return nullptr;
        // The row grouping on country becomes level 1, the number the tests later expect as the
        // percentage's base. The year goes on the columns and gets no row level.
        EXPECT_EQ(grid->addRowGrouping(field(u"{orders.country}")), Status::Ok);
        EXPECT_EQ(grid->addColumnGrouping(field(u"{orders.year}")), Status::Ok);
        sum = addSummary(summariesOf(object.get()).get(), u"{orders.amount}");
        return grid;
    }
    // Every cell's field object of the cross-tab's summary `index`.
    static std::vector<RDFieldObject*> cellObjects(const RDCrossTabDefinition& grid, int32_t index)
    {
        // Cells that show no field object for the summary are left out, so the list can be shorter
        // than the cell count or empty.
        std::vector<RDFieldObject*> objects;
        for (int32_t i = 0; i < grid.getCellCount(); ++i)
            if (auto* shown = dynamic_cast<RDFieldObject*>(grid.getCellAt(i)->getSummaryObject(index)))
                objects.push_back(shown);
        return objects;
    }

    RDFieldManager* fields = nullptr;
};

// Follows one summary through sum, percentage of the grand total, percentage of the country level,
// grand total again and plain sum. The group number goes 0, 1, 0 on the way, while the direction
// goes to 1 with the percentage and back to 0 with the sum.
TEST_F(GridPercentageSummariesTest, ACrossTabSumBecomesAPercentageOfARowLevelAndBackAgain)
{
    ComPtr<ISummaryFieldDefinition> sum;
    RDCrossTabDefinition* grid = makeCrossTab(sum);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(sum);
    RDSummaryFieldDefinition* model = modelOf(sum.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getGrid(), grid) << "the cross-tab that shows the summary is the one it is taken in";
    // Gathered once, before any change, and used again after both type changes, so the test also
    // relies on the cells keeping the same field objects throughout.
    const std::vector<RDFieldObject*> shown = cellObjects(*grid, 0);
    ASSERT_FALSE(shown.empty());

    // Called after the setup so that the modified flag checked below belongs to the type change
    // and not to building the cross-tab.
    settle();
    ASSERT_EQ(sum->put_SummaryType(lmSTDPercentage), S_OK);
    EXPECT_EQ(typeOf(sum.get()), lmSTDPercentage);
    // A cross-tab summary is marked as a percentage by its direction, and its flag stays 0. The
    // chart and report summaries in the later tests are recognised by the flag instead.
    EXPECT_EQ(model->getCrossTabPercentageDirection(), 1u) << "a cross-tab percentage is of a row's level";
    EXPECT_EQ(model->getPercentageFlag(), 0);
    for (const RDFieldObject* cell : shown)
        EXPECT_TRUE(gridPercentageShowsPercent(*cell)) << "every cell shows the summary as a percentage";
    EXPECT_TRUE(document->IsModified());

    // The numerator is a cross-tab summary of the same operation; the base
    // is the grand total until a row's field is given.
    ComPtr<IDispatch> numerator;
    // Once the summary is a percentage, its summarized field is no longer the database field but
    // another summary. The chain is percentage, then sum, then amount, and the checks below walk
    // it link by link.
    ASSERT_EQ(sum->get_SummarizedField(numerator.out()), S_OK);
    RDSummaryFieldDefinition* over = modelOf(numerator.get());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getSummarizedField(), field(u"{orders.amount}"));
    EXPECT_EQ(over->getOperation(), RDSummaryFieldDefinitionBase::SumOperation);
    EXPECT_EQ(over->getLocationKind(), RDSummaryFieldDefinition::CrossTabLocation);
    EXPECT_GE(over->getUseCount(), 1u) << "the percentage holds its numerator";
    ComPtr<IDispatch> base;
    // Having no base is not an error: the getter succeeds and gives back a null pointer.
    ASSERT_EQ(sum->get_SecondarySummarizedField(base.out()), S_OK);
    EXPECT_FALSE(base) << "a percentage of the grand total has no base field";

    // Country is the only row grouping, hence level 1. Levels count from 1, which leaves 0 free to
    // mean the grand total.
    ASSERT_EQ(setBase(sum.get(), gridPercentageText(u"{orders.country}")), S_OK);
    EXPECT_EQ(model->getPercentageGroupNumber(), 1);
    ASSERT_EQ(sum->get_SecondarySummarizedField(base.out()), S_OK);
    EXPECT_EQ(FieldDefinitionFromInterface(base.get()), field(u"{orders.country}"));
    ASSERT_EQ(setBase(sum.get(), gridPercentageNull()), S_OK);
    EXPECT_EQ(model->getPercentageGroupNumber(), 0);

    // Stopping the percentage gives the cells their plain format back.
    ASSERT_EQ(sum->put_SummaryType(lmSTSum), S_OK);
    EXPECT_EQ(typeOf(sum.get()), lmSTSum);
    EXPECT_EQ(model->getCrossTabPercentageDirection(), 0u);
    for (const RDFieldObject* cell : shown)
        EXPECT_FALSE(gridPercentageShowsPercent(*cell));
    // The getter also succeeds on a plain sum and again gives null, so a null base alone does not
    // tell a sum from a percentage of the grand total.
    ASSERT_EQ(sum->get_SecondarySummarizedField(base.out()), S_OK);
    EXPECT_FALSE(base);
}

// A valid base is set first, so that there is a group number of 1 to preserve. Starting from 0, a
// refusal that wrongly reset the base to the grand total would go unnoticed.
TEST_F(GridPercentageSummariesTest, ACrossTabRefusesABaseItsRowsDoNotGroupOn)
{
    ComPtr<ISummaryFieldDefinition> sum;
    RDCrossTabDefinition* grid = makeCrossTab(sum);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(sum->put_SummaryType(lmSTDPercentage), S_OK);
    RDSummaryFieldDefinition* model = modelOf(sum.get());
    ASSERT_EQ(setBase(sum.get(), gridPercentageText(u"{orders.country}")), S_OK);
    // Comes after the last accepted change, so any hint found at the end could only stem from the
    // refused calls.
    settle();

    // The string values are allocated as the table is built, and setBase releases each one when
    // its row is tried, so a row can be used only once. A null is absent from the table because it
    // is accepted.
    const struct {
        const char* why;
        VARIANT base;
    } refused[] = {
        // The year groups the columns, and a percentage of a row's level
        // is taken down them.
        {"a column's field", gridPercentageText(u"{orders.year}")},
        {"a field nothing groups on", gridPercentageText(u"{orders.amount}")},
        {"no field", gridPercentageText(u"{orders.nothing}")},
        {"a summary", gridPercentageText(u"Sum ({orders.amount})")},
        {"no argument", gridPercentageMissing()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(setBase(sum.get(), c.base), E_INVALIDARG);
        EXPECT_EQ(model->getPercentageGroupNumber(), 1) << "a refused base leaves the one there was";
    }
    ComPtr<IDispatch> base;
    // Reads the base through the interface too, which shows that the field as well as the stored
    // number survived the refusals.
    ASSERT_EQ(sum->get_SecondarySummarizedField(base.out()), S_OK);
    EXPECT_EQ(FieldDefinitionFromInterface(base.get()), field(u"{orders.country}"));
    EXPECT_TRUE(view.hints().empty()) << "nothing changed, nobody is told";
}

// The cross-tab has a single row grouping, so level 3 points at nothing. It is written straight
// into the model because the interface accepts only fields that a row groups on. The number is
// planted before the type change, so the failure has to come from put_SummaryType when it builds
// the percentage, and the summary must come out of it as the sum it was.
TEST_F(GridPercentageSummariesTest, ACrossTabThatLostItsBaseLevelBuildsNoPercentage)
{
    ComPtr<ISummaryFieldDefinition> sum;
    RDCrossTabDefinition* grid = makeCrossTab(sum);
    ASSERT_NE(grid, nullptr);
    RDSummaryFieldDefinition* model = modelOf(sum.get());
    // A base level the cross-tab has no row grouping for, as a damaged
    // file could give.
    model->setPercentageGroupNumber(3);
    // Only failure is required, not a particular code.
    EXPECT_NE(sum->put_SummaryType(lmSTDPercentage), S_OK);
    EXPECT_EQ(model->getCrossTabPercentageDirection(), 0u) << "a percentage that cannot be built is not taken";
    EXPECT_EQ(typeOf(sum.get()), lmSTSum);
    for (const RDFieldObject* cell : cellObjects(*grid, 0))
        EXPECT_FALSE(gridPercentageShowsPercent(*cell));
}

// A chart over records has no rows or columns, so its base levels are the groups of its own value
// grid. The test adds one group, on country, which makes that level 1 just as in the cross-tab.
TEST_F(GridPercentageSummariesTest, AChartPercentageTakesItsBaseFromTheGridsGroups)
{
    ComPtr<IDispatch> object;
    VARIANT noCrossTab = gridPercentageMissing();
    ASSERT_EQ(headerSection()->AddGraphObject(lmDetailGraph, 0, 0, noCrossTab, object.out()), S_OK);
    auto* chart = dynamic_cast<RDAnalysisObject*>(GetModelObject(object.get()));
    ASSERT_NE(chart, nullptr);
    auto* grid = dynamic_cast<RDDetailValueGridDefinition*>(chart->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    // The group has to be there before the base is set, since a field the grid does not group on
    // is refused.
    RDGroupOptions byCountry;
    byCountry.setConditionField(field(u"{orders.country}"));
    ASSERT_EQ(grid->addGroup(byCountry), Status::Ok);
    ComPtr<ISummaryFieldDefinition> sum = addSummary(summariesOf(object.get()).get(), u"{orders.amount}");
    ASSERT_TRUE(sum);
    RDSummaryFieldDefinition* model = modelOf(sum.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getGrid(), grid);

    ASSERT_EQ(sum->put_SummaryType(lmSTDPercentage), S_OK);
    EXPECT_EQ(model->getPercentageFlag(), 1) << "a chart summary keeps its percentage in the flag";
    EXPECT_EQ(typeOf(sum.get()), lmSTDPercentage);
    ComPtr<IDispatch> numerator;
    ASSERT_EQ(sum->get_SummarizedField(numerator.out()), S_OK);
    RDSummaryFieldDefinition* over = modelOf(numerator.get());
    ASSERT_NE(over, nullptr);
    // The numerator lives in the same value grid as the percentage, where the cross-tab's
    // numerator has a cross-tab location.
    EXPECT_EQ(over->getLocationKind(), RDSummaryFieldDefinition::ValueGridLocation);
    EXPECT_EQ(over->getGrid(), grid);
    EXPECT_EQ(over->getSummarizedField(), field(u"{orders.amount}"));

    ASSERT_EQ(setBase(sum.get(), gridPercentageText(u"{orders.country}")), S_OK);
    EXPECT_EQ(model->getPercentageGroupNumber(), 1);
    ComPtr<IDispatch> base;
    ASSERT_EQ(sum->get_SecondarySummarizedField(base.out()), S_OK);
    EXPECT_EQ(FieldDefinitionFromInterface(base.get()), field(u"{orders.country}"));
    // The year is a known field of the report, so the refusal is due to the missing group and not
    // to the name. The level stays at 1.
    EXPECT_EQ(setBase(sum.get(), gridPercentageText(u"{orders.year}")), E_INVALIDARG)
        << "the chart does not group on the year";
    EXPECT_EQ(model->getPercentageGroupNumber(), 1);
}

// The cross-tab gets two summaries, but a chart over it offers just the one its summary index
// selects. Changing the index must change what the chart's collection returns, without making a
// new collection.
TEST_F(GridPercentageSummariesTest, AChartOverACrossTabHoldsTheSummaryItPlots)
{
    ComPtr<IDispatch> crossTabObject;
    ASSERT_EQ(headerSection()->AddCrossTabObject(0, 0, crossTabObject.out()), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> crossTabSummaries = summariesOf(crossTabObject.get());
    ComPtr<ISummaryFieldDefinition> first = addSummary(crossTabSummaries.get(), u"{orders.amount}");
    ComPtr<ISummaryFieldDefinition> second = addSummary(crossTabSummaries.get(), u"{orders.country}");
    ASSERT_TRUE(first && second);
    VARIANT crossTab;
    VariantInit(&crossTab);
    crossTab.vt = VT_DISPATCH;
    // The pointer is lent to the VARIANT without a reference of its own, so it must not be
    // cleared: VariantClear would release a reference that belongs to crossTabObject.
    crossTab.pdispVal = crossTabObject.get();
    ComPtr<IDispatch> chartObject;
    ASSERT_EQ(headerSection()->AddGraphObject(lmCrossTabGraph, 0, 2000, crossTab, chartObject.out()), S_OK);
    auto* chart = dynamic_cast<RDAnalysisObject*>(GetModelObject(chartObject.get()));
    ASSERT_NE(chart, nullptr);
    auto* plotted = dynamic_cast<RDCrossTabValueGridDefinition*>(chart->getValueGridDefinition());
    ASSERT_NE(plotted, nullptr);
    ComPtr<IObjectSummaryFieldDefinitions> chartSummaries = summariesOf(chartObject.get());
    // The summary index counts from 0 and the collection from 1. With index 1 the chart's item 1
    // is the cross-tab's second summary, and item 2 is out of range although the cross-tab itself
    // has two.
    for (const auto& [index, shown] : {std::pair{uint16_t(0), first.get()}, std::pair{uint16_t(1), second.get()}}) {
        SCOPED_TRACE(index);
        plotted->setSummaryIndex(index);
        LONG count = 0;
        ASSERT_EQ(chartSummaries->get_Count(&count), S_OK);
        EXPECT_EQ(count, 1) << "a chart over a cross-tab holds one summary";
        ComPtr<ISummaryFieldDefinition> item;
        ASSERT_EQ(chartSummaries->get_Item(1, item.out()), S_OK);
        EXPECT_EQ(modelOf(item.get()), modelOf(shown));
        EXPECT_EQ(chartSummaries->get_Item(2, item.out()), DISP_E_BADINDEX);
    }
}

// Here no collection is involved: the footer section makes the field object and its summary
// together. The test goes from the object to its model and from there to the interface, the
// reverse of modelOf.
TEST_F(GridPercentageSummariesTest, AReportSummaryShownInTheFooterTakesThePercentFormatAndGivesItBack)
{
    ComPtr<ISection> footer =
        sectionAt(positionOf(definition->getReportAreaPair()->getFooterArea()->getSection(0)));
    ComPtr<IDispatch> made;
    VARIANT amount = gridPercentageText(u"{orders.amount}");
    VARIANT none = gridPercentageMissing();
    ASSERT_EQ(footer->AddSummaryFieldObject(amount, lmSTSum, 0, 0, none, made.out()), S_OK);
    VariantClear(&amount);
    auto* shown = dynamic_cast<RDFieldObject*>(GetModelObject(made.get()));
    ASSERT_NE(shown, nullptr);
    auto* model = dynamic_cast<RDSummaryFieldDefinition*>(shown->getField());
    ASSERT_NE(model, nullptr);
    ComPtr<ISummaryFieldDefinition> sum;
    ASSERT_EQ(model->queryProxyInterface(IID_ISummaryFieldDefinition, reinterpret_cast<void**>(sum.out())), S_OK);
    // Fixes the starting state, so the percent format found later must come from the type change.
    ASSERT_FALSE(gridPercentageShowsPercent(*shown));

    ASSERT_EQ(sum->put_SummaryType(lmSTDPercentage), S_OK);
    EXPECT_EQ(model->getPercentageFlag(), 1);
    EXPECT_TRUE(gridPercentageShowsPercent(*shown));
    // The sum it is a percentage of, given back as a sum, stops being one.
    ASSERT_EQ(sum->put_SummaryType(lmSTSum), S_OK);
    // The flag, the type read back and the object's format must all return together; any one left
    // behind would make the footer show a sum as a percentage or the reverse.
    EXPECT_EQ(model->getPercentageFlag(), 0);
    EXPECT_EQ(typeOf(sum.get()), lmSTSum);
    EXPECT_FALSE(gridPercentageShowsPercent(*shown));
}

} // namespace
