// A chart's condition fields as a host reaches them through its
// ConditionFields: on a chart over the records, over the groups and over a
// cross-tab, with the changes each Add and Delete leaves in the report.
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/automation/reportobjects/ChartObjectProxyFixture.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IFieldDefinitions.h"
#include "typelib/Lumora/IReportObject.h"

namespace {

// A VARIANT holding an object, cleared when it goes.
class ChartConditionsObjectArgument {
public:
    // Takes over the caller's reference: nothing is added here, yet the destructor's VariantClear
    // releases the object once. A caller that wants to keep its own reference must add one first.
    explicit ChartConditionsObjectArgument(IDispatch* object)
    {
        VariantInit(&m_value);
        m_value.vt = VT_DISPATCH;
        m_value.pdispVal = object;
    }
    ~ChartConditionsObjectArgument() { VariantClear(&m_value); }
    // A copy would hold the same pointer without a reference of its own, and the two destructors
    // would release it twice.
    ChartConditionsObjectArgument(const ChartConditionsObjectArgument&) = delete;
    ChartConditionsObjectArgument& operator=(const ChartConditionsObjectArgument&) = delete;
    const VARIANT& get() const { return m_value; }

private:
    VARIANT m_value;
};

// Tests drive the chart through its COM interfaces and check the result on the model objects
// behind them. The three string fields exist before a chart is made, so a condition can be named
// as {Orders.Region}, {Orders.City} or {Orders.Country}.
class CMFieldDefinitionsTest : public ChartObjectProxyFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the fields below are added to the report it
        // prepares.
        ChartObjectProxyFixture::SetUp();
        region = addField(u"Region", RDFieldDefinitionInterface::StringType);
        city = addField(u"City", RDFieldDefinitionInterface::StringType);
        country = addField(u"Country", RDFieldDefinitionInterface::StringType);
    }

    static ComPtr<IFieldDefinitions> conditionsOf(IGraphObject& chart)
    {
        IFieldDefinitions* made = nullptr;
        EXPECT_EQ(chart.get_ConditionFields(&made), S_OK);
        // The getter's reference passes to the returned pointer, so nothing is released by hand.
        // After a failed call the pointer is empty.
        return ComPtr<IFieldDefinitions>::adopt(made);
    }
    static LONG countOf(IFieldDefinitions& conditions)
    {
        // Starts at -1, so a call that answers S_OK without writing a count cannot pass for an
        // empty collection.
        LONG count = -1;
        EXPECT_EQ(conditions.get_Count(&count), S_OK);
        return count;
    }
    // The model of condition `index`; none when the item cannot be had.
    static CSObjectWithProxy* itemOf(IFieldDefinitions& conditions, LONG index)
    {
        IFieldDefinition* item = nullptr;
        if (conditions.get_Item(index, &item) != S_OK || !item)
            return nullptr;
        CSObjectWithProxy* model = GetModelObject(item);
        // The item is released before its model is returned. Callers only compare the model
        // pointer with a known field and do not keep it.
        item->Release();
        return model;
    }
    // Converts to the type itemOf returns, so that EXPECT_EQ compares two pointers to the same
    // base class.
    static CSObjectWithProxy* asModel(RDFieldDefinition* field) { return field; }

    // A cross-tab with `rows` and `columns` groupings among Region, City
    // and Country (rows first), and a chart over it.
    ComPtr<IGraphObject> addCrossTabChart(int32_t rows, int32_t columns, RDCrossTabObject*& crossTab)
    {
        ComPtr<ICrossTabObject> made = addCrossTab(crossTab);
        // Three fields are all there is to group on, so `rows` plus `columns` must not exceed 3.
        RDDatabaseFieldDefinition* fieldsInTurn[] = {region, city, country};
        // One index serves both loops, so the columns go on where the rows stopped. With 1 row and
        // 1 column, Region becomes the row and City the column; with 2 and 0, Region and City are
        // both rows.
        int32_t next = 0;
        for (int32_t i = 0; i < rows; ++i)
            EXPECT_EQ(crossTab->addRowGroup(fieldsInTurn[next++]), 0u);
        for (int32_t i = 0; i < columns; ++i)
            EXPECT_EQ(crossTab->addColumnGroup(fieldsInTurn[next++]), 0u);
        // The cross-tab's interface pointer is still held by `made` here, and the chart gets it as
        // its source. The test keeps only the model, through `crossTab`.
        return addChart(lmCrossTabGraph, model, made.get());
    }
    RDCrossTabValueGridDefinition& crossTabGrid() const
    {
        // The cast to a reference throws std::bad_cast for any other kind of grid, so this is for
        // charts made by addCrossTabChart.
        return dynamic_cast<RDCrossTabValueGridDefinition&>(valueGridOf(*model));
    }

    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* city = nullptr;
    RDDatabaseFieldDefinition* country = nullptr;
    // Null until a test passes it to addChart or addCrossTabChart, which fill it in.
    RDChartObject* model = nullptr;
};

TEST_F(CMFieldDefinitionsTest, ARecordsChartTakesTwoConditionsAndNoThird)
{
    ComPtr<IGraphObject> chart = addChart(lmDetailGraph, model);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    ASSERT_TRUE(conditions);
    EXPECT_EQ(countOf(*conditions), 0);
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Region}").get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 1);
    EXPECT_EQ(itemOf(*conditions, 1), asModel(region));
    expectChartChanged(*model);
    // expectChartChanged wants exactly one contents record since the last settling. Without this
    // call the second Add would be counted together with the first.
    settleCharts();
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 2);
    EXPECT_EQ(itemOf(*conditions, 2), asModel(city));
    expectChartChanged(*model);
    settleCharts();
    // Country is a real field and fails only as the third condition, while Nothing names no field
    // of the report. Both get the same answer, and the check after them shows that neither call
    // left a trace.
    EXPECT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Country}").get()), E_INVALIDARG);
    EXPECT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Nothing}").get()), E_INVALIDARG);
    expectChartUntouched(*model);
    IFieldDefinition* item = nullptr;
    // Positions run from 1 to the count. With two conditions, 1 and 2 are good, while 0 and 3 are
    // bad and leave `item` null.
    EXPECT_EQ(conditions->get_Item(3, &item), DISP_E_BADINDEX);
    EXPECT_EQ(conditions->get_Item(0, &item), DISP_E_BADINDEX);
    EXPECT_EQ(item, nullptr);
    IReportObject* parent = nullptr;
    ASSERT_EQ(conditions->get_Parent(&parent), S_OK);
    EXPECT_EQ(GetModelObject(parent), static_cast<CSObjectWithProxy*>(model));
    parent->Release();
}

TEST_F(CMFieldDefinitionsTest, AParameterOrGroupNameIsNoConditionOfARecordsChart)
{
    ComPtr<IGraphObject> chart = addChart(lmDetailGraph, model);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    // The parameter has the same name and value type as the database field Region. It is handed
    // over as an object, so the refusal concerns the parameter itself and not a name lookup.
    auto* parameter = new RDPromptingVarFieldDefinition(fields, u"Region", 1300, RDFieldDefinitionInterface::StringType);
    ASSERT_TRUE(fields->addField(parameter));
    parameter->addUse();
    const ChartConditionsObjectArgument argument(parameter->getProxyDispatch(TRUE));
    // The refusal comes as a numbered message with an error text, unlike the plain E_INVALIDARG
    // for an unknown name.
    EXPECT_EQ(conditions->Add(argument.get()), messageResult(30411));
    EXPECT_EQ(lastErrorText(), "Invalid field name.");
    EXPECT_EQ(countOf(*conditions), 0);
    expectChartUntouched(*model);
}

TEST_F(CMFieldDefinitionsTest, AGroupsChartTakesOnlyAFieldTheReportGroupsOn)
{
    // The report gets its grouping on Region before the chart is added. addChart then settles the
    // report, so these changes do not show in the checks below.
    ASSERT_TRUE(definition->insertGroupAreaPair(new RDGroupAreaPair(0, definition)));
    RDGroupOptions byRegion(region, 0, 0);
    definition->getGroupAreaPair(0)->setGroupOptions(byRegion);
    ComPtr<IGraphObject> chart = addChart(lmGroupGraph, model);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    // City is a valid database field that a records chart accepts. It is refused here because the
    // report has no group on it.
    EXPECT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), messageResult(30411));
    expectChartUntouched(*model);
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Region}").get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 1);
    EXPECT_EQ(itemOf(*conditions, 1), asModel(region));
    // No settling is needed before this Add: the refused one left no contents record, so the count
    // is still exactly 1.
    expectChartChanged(*model);
}

TEST_F(CMFieldDefinitionsTest, DeleteFindsAConditionByPositionOrByName)
{
    ComPtr<IGraphObject> chart = addChart(lmDetailGraph, model);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Region}").get()), S_OK);
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), S_OK);
    settleCharts();
    VARIANT decimal;
    VariantInit(&decimal);
    // A floating-point 1 is refused, although the integer 1 is a valid position here.
    decimal.vt = VT_R8;
    decimal.dblVal = 1;
    EXPECT_EQ(conditions->Delete(decimal), E_INVALIDARG);
    // Country exists in the report but is not among the chart's conditions. An unknown name gives
    // E_INVALIDARG, an integer outside the range DISP_E_BADINDEX.
    EXPECT_EQ(conditions->Delete(AnalysisVariant(u"{Orders.Country}").get()), E_INVALIDARG);
    EXPECT_EQ(conditions->Delete(AnalysisVariant(3).get()), DISP_E_BADINDEX);
    expectChartUntouched(*model);
    ASSERT_EQ(conditions->Delete(AnalysisVariant(u"{Orders.Region}").get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 1);
    // The conditions close up: with Region gone, City moves from position 2 to 1, which is why
    // Delete(1) below removes City.
    EXPECT_EQ(itemOf(*conditions, 1), asModel(city));
    expectChartChanged(*model);
    settleCharts();
    ASSERT_EQ(conditions->Delete(AnalysisVariant(1).get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 0);
    expectChartChanged(*model);
}

TEST_F(CMFieldDefinitionsTest, ACrossTabChartTakesItsConditionsAsItsLayoutAllows)
{
    RDCrossTabObject* crossTab = nullptr;
    ComPtr<IGraphObject> chart = addCrossTabChart(2, 0, crossTab);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    ASSERT_TRUE(conditions);
    // No Add came before this: a chart over a cross-tab starts with a condition taken from its
    // groupings.
    EXPECT_EQ(countOf(*conditions), 1) << "the first row grouping";
    EXPECT_EQ(itemOf(*conditions, 1), asModel(region));
    ASSERT_EQ(conditions->Delete(AnalysisVariant(1).get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 0);
    // The stored layout tells an emptied chart from one with a condition: it reads 4 here and 0
    // again once Region is back.
    EXPECT_EQ(crossTabGrid().getStoredLayout(), 4u);
    expectChartChanged(*model);
    settleCharts();
    EXPECT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), messageResult(30450))
        << "the second row comes after the first";
    // Only the end of the error text is compared, and the whole text is printed if the check
    // fails.
    EXPECT_TRUE(lastErrorText().ends_with("\nInvalid row or column field in cross-tab.")) << lastErrorText();
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Region}").get()), S_OK);
    EXPECT_EQ(crossTabGrid().getStoredLayout(), 0u);
    EXPECT_EQ(countOf(*conditions), 1);
    // One record is counted for both calls since the last settling, so the refused Add of City
    // must have sent none.
    expectChartChanged(*model);
    settleCharts();
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 2);
    EXPECT_EQ(itemOf(*conditions, 2), asModel(city));
    expectChartChanged(*model);
    settleCharts();
    // Two row conditions can be removed only from the end. Deleting Region while City depends on
    // it gets the same message as adding City before Region did; deleting position 2 works.
    EXPECT_EQ(conditions->Delete(AnalysisVariant(1).get()), messageResult(30450));
    expectChartUntouched(*model);
    ASSERT_EQ(conditions->Delete(AnalysisVariant(2).get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 1);
    EXPECT_EQ(itemOf(*conditions, 1), asModel(region));
    expectChartChanged(*model);
}

TEST_F(CMFieldDefinitionsTest, ARowThenColumnChartKeepsTheColumnWhenTheRowGoes)
{
    RDCrossTabObject* crossTab = nullptr;
    ComPtr<IGraphObject> chart = addCrossTabChart(1, 1, crossTab);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    // City is the column grouping here, so it joins the Region row as second condition, and the
    // layout becomes 2 where two rows were used in the test above.
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), S_OK);
    EXPECT_EQ(crossTabGrid().getLayout(), 2u);
    EXPECT_EQ(countOf(*conditions), 2);
    EXPECT_EQ(itemOf(*conditions, 1), asModel(region));
    EXPECT_EQ(itemOf(*conditions, 2), asModel(city));
    // With a row and a column, the first condition may go while the second stays. The same call is
    // refused when both conditions are rows.
    ASSERT_EQ(conditions->Delete(AnalysisVariant(1).get()), S_OK);
    EXPECT_EQ(countOf(*conditions), 1);
    EXPECT_EQ(itemOf(*conditions, 1), asModel(city)) << "the column grouping stays";
}

TEST_F(CMFieldDefinitionsTest, ConditionsOfAGoneChartOrAnInstanceSection)
{
    ComPtr<IGraphObject> chart = addChart(lmDetailGraph, model);
    ComPtr<IFieldDefinitions> conditions = conditionsOf(*chart);
    {
        // The inner block ends instance mode when `instances` goes out of scope, so the Add after
        // it can succeed.
        const ChartInstanceSection instances(*reportHeader());
        EXPECT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Region}").get()), E_ACCESSDENIED);
        // The chart has no condition yet, so position 1 does not exist. The answer is still
        // E_ACCESSDENIED and not DISP_E_BADINDEX: the mode decides before the position does.
        EXPECT_EQ(conditions->Delete(AnalysisVariant(1).get()), E_ACCESSDENIED);
    }
    ASSERT_EQ(conditions->Add(AnalysisVariant(u"{Orders.Region}").get()), S_OK);
    ChartConditionsObjectArgument which(chart.get());
    // Pays for the reference that `which` releases at its end. Without it, `which` and `chart`
    // would both release the same one.
    chart->AddRef();
    ASSERT_EQ(sectionAt(positionOf(reportHeader()))->DeleteObject(which.get()), S_OK);
    // The collection object outlives its chart. Its count still answers S_OK with 0, while Add,
    // get_Parent and get_Item answer E_POINTER.
    EXPECT_EQ(countOf(*conditions), 0);
    EXPECT_EQ(conditions->Add(AnalysisVariant(u"{Orders.City}").get()), E_POINTER);
    IReportObject* parent = nullptr;
    EXPECT_EQ(conditions->get_Parent(&parent), E_POINTER);
    IFieldDefinition* item = nullptr;
    EXPECT_EQ(conditions->get_Item(1, &item), E_POINTER);
}

} // namespace
