// What a chart shows, as a host reaches it through IGraphObject: its
// conditions' sort order and specified groups, its summaries, the detail
// layout switches, the cross-tab it is built on and its condition formulas.
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "automation/reportobjects/RDChartObjectProxy.h"
#include "platform/com/SafeArray.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/automation/reportobjects/ChartObjectProxyFixture.h"
#include "typelib/Lumora/IFieldDefinitions.h"
#include "typelib/Lumora/IObjectSummaryFieldDefinitions.h"

namespace {

// A 2 by `groups` array of BSTR: names in row 0, formula texts in row 1.
SAFEARRAY* chartDataGroupsArray(const std::vector<std::pair<const char16_t*, const char16_t*>>& groups)
{
    // Each bound is an element count followed by a lower bound, so three groups make a 2 by 3
    // array with both dimensions starting at 0.
    const SAFEARRAYBOUND bounds[2] = {{2, 0}, {static_cast<ULONG>(groups.size()), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    for (LONG i = 0; i < static_cast<LONG>(groups.size()); ++i) {
        // The row comes first in the index and the group second, so {0, i} is the name of group i
        // and {1, i} its formula.
        const LONG nameAt[2] = {0, i};
        const LONG formulaAt[2] = {1, i};
        BSTR name = SysAllocString(groups[static_cast<size_t>(i)].first);
        BSTR formula = SysAllocString(groups[static_cast<size_t>(i)].second);
        EXPECT_EQ(SafeArrayPutElement(array, nameAt, name), S_OK);
        EXPECT_EQ(SafeArrayPutElement(array, formulaAt, formula), S_OK);
        // SafeArrayPutElement stores a copy of the string, so the local ones have to be freed
        // here.
        SysFreeString(name);
        SysFreeString(formula);
    }
    // The caller owns the array. The test that uses it places it in a VARIANT and lets
    // VariantClear destroy it.
    return array;
}

// Gives each test a detail chart and a Region field to build conditions on. Tests change the chart
// through the interface and look at the result in grid(), or prepare the grid directly and ask the
// interface. The helpers settle the report where they alter it, so that expectChartChanged and
// expectChartUntouched speak only about the test's own calls.
class RDChartObjectProxyDataTest : public ChartObjectProxyFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the field and the chart are added to the report it
        // prepares.
        ChartObjectProxyFixture::SetUp();
        region = addField(u"Region", RDFieldDefinitionInterface::StringType);
        chart = addChart(lmDetailGraph, model);
        ASSERT_TRUE(chart);
    }

    // Casting to a reference throws std::bad_cast if the chart stands on another kind of grid, so
    // a wrong set-up stops the test instead of returning null.
    RDDetailValueGridDefinition& grid() const { return dynamic_cast<RDDetailValueGridDefinition&>(valueGridOf(*model)); }
    // One condition on Region in specified order, then the report settled.
    RDGroupOptions& addSpecifiedCondition()
    {
        // The local options only describe the condition. What is returned below is the grid's own
        // entry, so a test sees later changes made through the chart in it.
        RDGroupOptions options(region, 0, RDGroupOptions::SpecifiedOrder);
        EXPECT_EQ(grid().addGroup(options), 0u);
        settleCharts();
        return *grid().getGroupOptions(0);
    }
    // The specified groups of condition 1 read back as name and formula text pairs.
    std::vector<std::pair<CString, CString>> specifiedGroups()
    {
        // A VARIANT must be initialised before a get fills it, and VariantClear below depends on
        // that too.
        VARIANT groups;
        VariantInit(&groups);
        EXPECT_EQ(chart->get_SpecifiedGroups(1, &groups), S_OK);
        EXPECT_EQ(groups.vt, VT_ARRAY | VT_BSTR);
        std::vector<std::pair<CString, CString>> read;
        LONG first = -1;
        LONG last = -1;
        EXPECT_EQ(SafeArrayGetDim(groups.parray), 2u);
        // SafeArrayGetUBound counts dimensions from 1 and returns the last index, not a size. Two
        // rows therefore give 1.
        EXPECT_EQ(SafeArrayGetUBound(groups.parray, 1, &first), S_OK);
        EXPECT_EQ(first, 1) << "two rows: names and formula texts";
        EXPECT_EQ(SafeArrayGetUBound(groups.parray, 2, &last), S_OK);
        // The bound is inclusive: two groups give last = 1 and two rounds, while an empty array
        // gives -1 and no round at all.
        for (LONG i = 0; i <= last; ++i) {
            const LONG nameAt[2] = {0, i};
            const LONG formulaAt[2] = {1, i};
            BSTR name = nullptr;
            BSTR formula = nullptr;
            // SafeArrayGetElement hands out copies, which are freed at the end of each round,
            // apart from the array itself.
            EXPECT_EQ(SafeArrayGetElement(groups.parray, nameAt, &name), S_OK);
            EXPECT_EQ(SafeArrayGetElement(groups.parray, formulaAt, &formula), S_OK);
            read.emplace_back(CString(name), CString(formula));
            SysFreeString(name);
            SysFreeString(formula);
        }
        VariantClear(&groups);
        return read;
    }

    RDDatabaseFieldDefinition* region = nullptr;
    RDChartObject* model = nullptr;
    ComPtr<IGraphObject> chart;
};

TEST_F(RDChartObjectProxyDataTest, DetailOnlyMembersRefuseAGroupsChart)
{
    // The fixture's own chart shows details, so a second one over groups is needed to see the
    // refusals.
    RDChartObject* grouped = nullptr;
    ComPtr<IGraphObject> groupChart = addChart(lmGroupGraph, grouped);
    VARIANT_BOOL flag = VARIANT_FALSE;
    LMSortDirection direction = lmAscendingOrder;
    VARIANT groups;
    VariantInit(&groups);
    EXPECT_EQ(groupChart->get_EnableForEachRecord(&flag), E_INVALIDARG);
    // The gets are refused as well as the puts: the members do not apply to this kind of chart,
    // whatever value is passed.
    EXPECT_EQ(groupChart->put_EnableForEachRecord(VARIANT_TRUE), E_INVALIDARG);
    EXPECT_EQ(groupChart->get_EnableSummarizeValues(&flag), E_INVALIDARG);
    EXPECT_EQ(groupChart->put_EnableSummarizeValues(VARIANT_FALSE), E_INVALIDARG);
    EXPECT_EQ(groupChart->get_ConditionFieldSortOrder(1, &direction), E_INVALIDARG);
    EXPECT_EQ(groupChart->put_ConditionFieldSortOrder(1, lmDescendingOrder), E_INVALIDARG);
    EXPECT_EQ(groupChart->get_SpecifiedGroups(1, &groups), E_INVALIDARG);
    EXPECT_EQ(groupChart->put_SpecifiedGroups(1, groups), E_INVALIDARG);
    ICrossTabObject* crossTab = nullptr;
    EXPECT_EQ(groupChart->get_CrossTabObject(&crossTab), E_INVALIDARG);
    expectChartUntouched(*grouped);
}

TEST_F(RDChartObjectProxyDataTest, ForEachRecordIsStoredAndAnnounced)
{
    // Any non-zero number counts as true. The grid keeps 1 and the interface answers VARIANT_TRUE,
    // so putting VARIANT_TRUE afterwards is no change.
    ASSERT_EQ(chart->put_EnableForEachRecord(5), S_OK);
    EXPECT_EQ(grid().getForEachRecord(), 1);
    VARIANT_BOOL flag = VARIANT_FALSE;
    ASSERT_EQ(chart->get_EnableForEachRecord(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    expectChartChanged(*model);
    settleCharts();
    ASSERT_EQ(chart->put_EnableForEachRecord(VARIANT_TRUE), S_OK);
    expectChartUntouched(*model);
    // Stays in force until the test ends, so the refused put has to be the last step.
    const ChartInstanceSection instances(*reportHeader());
    EXPECT_EQ(chart->put_EnableForEachRecord(VARIANT_FALSE), E_ACCESSDENIED);
}

TEST_F(RDChartObjectProxyDataTest, SummarizingWithoutSummariesStaysOnButIsAnnounced)
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    ASSERT_EQ(chart->get_EnableSummarizeValues(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // With no summary in the chart the false has nowhere to go: the put succeeds and announces a
    // change, but the next get still answers true.
    ASSERT_EQ(chart->put_EnableSummarizeValues(VARIANT_FALSE), S_OK);
    expectChartChanged(*model);
    ASSERT_EQ(chart->get_EnableSummarizeValues(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
}

TEST_F(RDChartObjectProxyDataTest, SummarizingIsSetForEverySummary)
{
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(chart->get_SummaryFields(summaries.out()), S_OK);
    addField(u"Amount", RDFieldDefinitionInterface::NumberType);
    addField(u"Quantity", RDFieldDefinitionInterface::NumberType);
    // The temporary variant lives until the end of the full expression, so the value from get() is
    // valid during the call.
    ASSERT_EQ(summaries->Add(AnalysisVariant(u"{Orders.Amount}").get()), S_OK);
    ASSERT_EQ(summaries->Add(AnalysisVariant(u"{Orders.Quantity}").get()), S_OK);
    LONG count = 0;
    ASSERT_EQ(summaries->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    settleCharts();
    ASSERT_EQ(chart->put_EnableSummarizeValues(VARIANT_FALSE), S_OK);
    // The grid's flag runs the other way round from the property: switching summarizing off stores
    // 1 for each summary, and switching it on stores 0.
    EXPECT_EQ(grid().getSummarizeFlag(0), 1);
    EXPECT_EQ(grid().getSummarizeFlag(1), 1);
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(chart->get_EnableSummarizeValues(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    expectChartChanged(*model);
    settleCharts();
    // One put must reach the second summary too, not only the first.
    ASSERT_EQ(chart->put_EnableSummarizeValues(VARIANT_TRUE), S_OK);
    EXPECT_EQ(grid().getSummarizeFlag(1), 0);
}

TEST_F(RDChartObjectProxyDataTest, SortOrderNeedsAConditionOfThatNumber)
{
    addSpecifiedCondition();
    LMSortDirection direction = lmAscendingOrder;
    // The interface counts conditions from 1 while the grid counts from 0. With one condition, 0
    // and 2 are the nearest numbers that must fail.
    for (const INT index : {0, 2}) {
        EXPECT_EQ(chart->get_ConditionFieldSortOrder(index, &direction), messageResult(30473)) << index;
        // Only the end of the text is compared, as other text stands before the line break.
        EXPECT_TRUE(lastErrorText().ends_with("\nInvalid group number.")) << lastErrorText();
        EXPECT_EQ(chart->put_ConditionFieldSortOrder(index, lmDescendingOrder), messageResult(30473)) << index;
    }
    // An unknown direction for an existing condition is a plain E_INVALIDARG, unlike the message
    // given for a wrong condition number.
    EXPECT_EQ(chart->put_ConditionFieldSortOrder(1, static_cast<LMSortDirection>(4)), E_INVALIDARG);
    EXPECT_EQ(chart->put_ConditionFieldSortOrder(1, static_cast<LMSortDirection>(-1)), E_INVALIDARG);
    ASSERT_EQ(chart->put_ConditionFieldSortOrder(1, lmSpecifiedOrder), S_OK) << "the order it has already";
    expectChartUntouched(*model);
    ASSERT_EQ(chart->get_ConditionFieldSortOrder(1, &direction), S_OK);
    EXPECT_EQ(direction, lmSpecifiedOrder);
}

TEST_F(RDChartObjectProxyDataTest, LeavingSpecifiedOrderDropsTheGroupsAndIsAnnounced)
{
    RDGroupOptions& options = addSpecifiedCondition();
    RDValueRangeList list;
    ASSERT_TRUE(list.addRange(u"West", u"{Orders.Region} = \"West\""));
    // The groups go straight onto the grid's options and not through the chart, so the change
    // found below is the work of the sort order put.
    options.setValueRangeList(&list);
    ASSERT_EQ(chart->put_ConditionFieldSortOrder(1, lmAscendingOrder), S_OK);
    EXPECT_EQ(options.getSortDirection(), RDGroupOptions::Ascending);
    // Changing the direction alone is not enough: the value ranges belong to specified order and
    // have to go with it.
    EXPECT_EQ(options.getValueRangeList(), nullptr);
    expectChartChanged(*model);
    VARIANT groups;
    VariantInit(&groups);
    EXPECT_EQ(chart->get_SpecifiedGroups(1, &groups), messageResult(31441));
    EXPECT_EQ(lastErrorText(), "lmSpecified is not set for sortDirection..");
    // The variant holds no array here, yet the answer is still the message about the order, so the
    // order is checked before the argument.
    EXPECT_EQ(chart->put_SpecifiedGroups(1, groups), messageResult(31441));
}

TEST_F(RDChartObjectProxyDataTest, SpecifiedGroupsReadBackAsTheyWereGiven)
{
    addSpecifiedCondition();
    VARIANT groups;
    VariantInit(&groups);
    groups.vt = VT_ARRAY | VT_BSTR;
    // Three groups go in, and the middle one has no formula. It is dropped on the way, so East
    // moves from the third place to the second.
    groups.parray = chartDataGroupsArray(
        {{u"West", u"{Orders.Region} = \"West\""}, {u"Skipped", u""}, {u"East", u"{Orders.Region} = \"East\""}});
    ASSERT_EQ(chart->put_SpecifiedGroups(1, groups), S_OK);
    // The array is destroyed before the groups are read back, so the chart must have kept the
    // texts itself.
    VariantClear(&groups);
    expectChartChanged(*model);
    const std::vector<std::pair<CString, CString>> read = specifiedGroups();
    ASSERT_EQ(read.size(), 2u) << "a group without a formula is skipped";
    EXPECT_EQ(read[0].first, CString(u"West"));
    EXPECT_EQ(read[0].second, CString(u"{Orders.Region} = \"West\""));
    EXPECT_EQ(read[1].first, CString(u"East"));
}

TEST_F(RDChartObjectProxyDataTest, SpecifiedGroupsAreAnEmptyArrayThatCannotBePutBack)
{
    addSpecifiedCondition();
    EXPECT_TRUE(specifiedGroups().empty());
    VARIANT groups;
    VariantInit(&groups);
    ASSERT_EQ(chart->get_SpecifiedGroups(1, &groups), S_OK);
    // The array came from the chart's own get, so its type and its two rows are right; having no
    // groups is what refuses it.
    EXPECT_EQ(chart->put_SpecifiedGroups(1, groups), E_INVALIDARG) << "a 2 by 0 array";
    VariantClear(&groups);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"West");
    // A single string is not an array of them and is refused without touching the condition.
    EXPECT_EQ(chart->put_SpecifiedGroups(1, text), E_INVALIDARG);
    VariantClear(&text);
    expectChartUntouched(*model);
    const ChartInstanceSection instances(*reportHeader());
    // groups was cleared above and would be an invalid argument, but a section being formatted is
    // reported first.
    EXPECT_EQ(chart->put_SpecifiedGroups(1, groups), E_ACCESSDENIED);
}

TEST_F(RDChartObjectProxyDataTest, ACrossTabChartNamesItsCrossTab)
{
    // A detail chart stands on no cross-tab, so asking for one is an error rather than a null
    // answer with S_OK.
    ICrossTabObject* none = nullptr;
    EXPECT_EQ(chart->get_CrossTabObject(&none), E_INVALIDARG);
    RDCrossTabObject* crossTabModel = nullptr;
    ComPtr<ICrossTabObject> crossTab = addCrossTab(crossTabModel);
    RDChartObject* overCrossTab = nullptr;
    ComPtr<IGraphObject> crossTabChart = addChart(lmCrossTabGraph, overCrossTab, crossTab.get());
    ComPtr<ICrossTabObject> named;
    ASSERT_EQ(crossTabChart->get_CrossTabObject(named.out()), S_OK);
    // The very interface pointer that the chart was created over comes back, not a second object
    // for the same cross-tab.
    EXPECT_EQ(named.get(), crossTab.get());
    ComPtr<IFieldDefinitions> conditions;
    EXPECT_EQ(crossTabChart->get_ConditionFields(conditions.out()), S_OK);
    EXPECT_TRUE(conditions);
}

TEST_F(RDChartObjectProxyDataTest, AnOlapChartHasNoConditionsToList)
{
    RDValueGridDefinitionBase* olap = nullptr;
    ASSERT_EQ(createValueGridDefinition(RDValueGridDefinitionBase::OlapKind, definition, olap), 0u);
    // The grid is exchanged beneath an existing interface that was created for a detail chart. The
    // answers below show that the kind is read from the model at each call and not remembered from
    // creation.
    model->getChartDefinition()->setValueGridDefinition(olap);
    LMGraphDataType type = lmGroupGraph;
    ASSERT_EQ(chart->get_DataType(&type), S_OK);
    EXPECT_EQ(type, lmOlapGraph);
    IFieldDefinitions* conditions = nullptr;
    // The failed get must also leave the out pointer null, so that a host does not release
    // something it never received.
    EXPECT_EQ(chart->get_ConditionFields(&conditions), messageResult(30480));
    EXPECT_TRUE(lastErrorText().ends_with("\nInvalid graph data type.")) << lastErrorText();
    EXPECT_EQ(conditions, nullptr);
}

TEST_F(RDChartObjectProxyDataTest, ConditionFormulasOfAlignmentGrowthAndCssClassAreRefused)
{
    // The refused set is not that of OLE objects: 64 is refused here, while an OLE object accepts
    // it.
    for (const LONG type : {48L, 63L, 64L, 68L})
        EXPECT_EQ(chart->put_ConditionFormula(AnalysisVariant(type).get(), AnalysisText(u"true")), E_INVALIDARG) << type;
    BSTR text = nullptr;
    EXPECT_EQ(chart->get_ConditionFormula(AnalysisVariant(63L).get(), &text), E_INVALIDARG);
    // A condition without a formula is no error: the get succeeds with an empty text.
    ASSERT_EQ(chart->get_ConditionFormula(AnalysisVariant(65L).get(), &text), S_OK);
    EXPECT_EQ(CString(text), CString());
    SysFreeString(text);
    // The string was just freed, so the pointer is cleared before the next get writes to it.
    text = nullptr;
    // The formula is itself a quoted string. Its quotes belong to the text and must come back
    // unchanged.
    ASSERT_EQ(chart->put_ConditionFormula(AnalysisVariant(65L).get(), AnalysisText(u"\"a chart\"")), S_OK);
    ASSERT_EQ(chart->get_ConditionFormula(AnalysisVariant(65L).get(), &text), S_OK);
    EXPECT_EQ(CString(text), CString(u"\"a chart\""));
    SysFreeString(text);
}

} // namespace
