// The cross-tab wizard's chart as the Chart page edits it: what it can
// change on and be subdivided by for the cross-tab's rows and columns, the
// chart mode and subdivision flag each choice gives, the summaries it can
// show, and what the store writes into the chart info.
#include "designer/experts/VRptWizCrossTabChartPageModel.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VReportWizardDlg.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reporttest;
using Model = VRptWizCrossTabChartPageModel;

// Offers the fields a cross-tab is described from, and an info that holds both the cross-tab and
// its chart. A test calls describe first, then builds a model over info, since the lists of the
// page depend on the cross-tab's rows, columns and summaries.
class VRptWizCrossTabChartPageModelTest : public ReportTest {
protected:
    TestReport report;
    RDFieldDefinition* country = report.addDatabaseField(u"customers", u"Country", RDFieldDefinition::StringType);
    RDFieldDefinition* city = report.addDatabaseField(u"customers", u"City", RDFieldDefinition::StringType);
    RDFieldDefinition* year = report.addDatabaseField(u"orders", u"Year", RDFieldDefinition::NumberType);
    RDFieldDefinition* amount = report.addDatabaseField(u"orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* name = report.addDatabaseField(u"customers", u"Name", RDFieldDefinition::StringType);
    ReportWizardInfo info;

    void TearDown() override
    {
        // Also runs when a test has dropped its chart already, or has stored none.
        VReportWizardDlg::dropChart(info.chart);
        ReportTest::TearDown();
    }
    // Rebuilds the cross-tab from nothing, so it can be called again for each case of a table. The
    // adding calls return 0 on success. A failed ASSERT_EQ leaves this helper, not the test that
    // called it, and needs a function that returns void.
    void describe(std::vector<RDFieldDefinition*> rows, std::vector<RDFieldDefinition*> columns)
    {
        info.crossTab.clear();
        for (RDFieldDefinition* row : rows)
            ASSERT_EQ(info.crossTab.addRowGroup(RDGroupOptions(row, 0, 0), 0xFFFFFFFF, CString()), 0u);
        for (RDFieldDefinition* column : columns)
            ASSERT_EQ(info.crossTab.addColumnGroup(RDGroupOptions(column, 0, 0), 0xFFFFFFFF, CString()), 0u);
        // The order fixes the summary indexes: 0 is Max of Name, 1 is Sum of Amount, 2 is Count of
        // Name. The maximum of a string is not offered for charting, so list entry 0 stands for
        // index 1 and entry 1 for index 2.
        for (auto [field, operation] : {std::pair{name, 4}, std::pair{amount, 0}, std::pair{name, 6}}) {
            CrossTabDescription::SummaryEntry entry;
            entry.field = field;
            entry.operation = operation;
            ASSERT_EQ(info.crossTab.addSummary(entry), 0u);
        }
    }
    static std::vector<CString> texts(const std::vector<Model::Entry>& entries)
    {
        std::vector<CString> found;
        for (const Model::Entry& entry : entries)
            found.push_back(entry.text);
        return found;
    }
};

// The first column is offered before the first row. The subdivisions begin with None, then give
// the first group of the other direction, then the second group of the same one. On Country, with
// rows Country and City and column Year, that makes None, Year, City; on Year it makes None,
// Country, as there is no second column.
TEST_F(VRptWizCrossTabChartPageModelTest, TheListsFollowTheRowsAndColumns)
{
    struct ListCase {
        const char* name;
        std::vector<RDFieldDefinition*> rows;
        std::vector<RDFieldDefinition*> columns;
        // Chosen on change of, -1 for none.
        int32_t onChange;
        std::vector<CString> onChangeTexts;
        std::vector<CString> subdivisions;
    };
    const ListCase cases[] = {
        {"one column, no row", {}, {year}, -1, {u"orders.Year"}, {u"None"}},
        {"two rows and a column, on the first row", {country, city}, {year}, 1, {u"orders.Year", u"customers.Country"},
            {u"None", u"orders.Year", u"customers.City"}},
        {"two rows and a column, on the column", {country, city}, {year}, 0, {u"orders.Year", u"customers.Country"},
            {u"None", u"customers.Country"}},
        {"two rows only", {country, city}, {}, -1, {u"customers.Country"}, {u"None", u"customers.City"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        describe(c.rows, c.columns);
        Model model(info);
        model.setKind(VRptWizChartPageModel::BarChart);
        model.activate();
        // Called with -1 too, in the cases with a single entry to change on.
        model.chooseOnChange(c.onChange);
        EXPECT_EQ(texts(model.onChangeEntries()), c.onChangeTexts);
        EXPECT_EQ(texts(model.subdivisionEntries()), c.subdivisions);
        // Choosing what to change on leaves the subdivision at None.
        EXPECT_EQ(model.getSubdivisionSelection(), 0);
    }
}

// The mode alone does not tell the choices apart. On the row, no subdivision and subdivision by
// the second row both give mode 0, and the flag separates them; subdivision by the column gives
// mode 2. On the column the same three choices give modes 1, 1 and 3.
TEST_F(VRptWizCrossTabChartPageModelTest, EachSubdivisionGivesItsModeAndFlag)
{
    struct ModeCase {
        int32_t onChange;
        int32_t subdivision;
        int32_t mode;
        int16_t flag;
        int32_t shownSubdivision;
        const char16_t* title;
    };
    // With two rows and two columns: on change of the column (entry 0) or of the row (entry 1).
    const ModeCase cases[] = {
        {1, 0, 0, 0, 0, u"Sum of Amount / Country"},
        {1, 1, 2, 1, 1, u"Sum of Amount / Country & Year"},
        {1, 2, 0, 1, 2, u"Sum of Amount / Country & City"},
        {0, 0, 1, 0, 0, u"Sum of Amount / Year"},
        {0, 1, 3, 1, 1, u"Sum of Amount / Year & Country"},
        {0, 2, 1, 1, 2, u"Sum of Amount / Year & Name"},
    };
    // Two groups in both directions are needed for entry 2, the second group of the same
    // direction, to exist on rows as well as on columns.
    describe({country, city}, {year, name});
    for (const ModeCase& c : cases) {
        Model model(info);
        model.setKind(VRptWizChartPageModel::PieChart);
        model.activate();
        model.chooseOnChange(c.onChange);
        model.chooseSubdivision(c.subdivision);
        EXPECT_EQ(model.getMode(), c.mode) << c.onChange << ", " << c.subdivision;
        EXPECT_EQ(model.getSubdivided(), c.flag) << c.onChange << ", " << c.subdivision;
        EXPECT_EQ(model.getSubdivisionSelection(), c.shownSubdivision) << c.onChange << ", " << c.subdivision;
        EXPECT_EQ(model.getShownTitle(), CString(c.title)) << c.onChange << ", " << c.subdivision;
        model.next();
        model.store();
        // The chart info holds the definition by its base type. The cast both reaches the
        // cross-tab members and proves that the store made a definition of this type.
        auto* data = dynamic_cast<RDCrossTabValueGridDefinition*>(info.chart.chartDefinition);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getStoredLayout(), static_cast<uint32_t>(c.mode));
        EXPECT_EQ(data->getSubdivide(), static_cast<uint16_t>(c.flag));
        // No summary was chosen, so the first entry counts: Sum of Amount, which is summary 1 of
        // the cross-tab.
        EXPECT_EQ(data->getSummaryIndex(), 1u);
        // The pie subtype follows the flag, not the mode: 32 when subdivided by either direction,
        // 31 when not.
        EXPECT_EQ(info.chart.chartStyle->graphSubtype, c.flag ? 32u : 31u);
        // Drops the chart so that the next pass begins without a stored one; otherwise its model
        // would start over the choices of this pass.
        VReportWizardDlg::dropChart(info.chart);
    }
}

// The mode is already 1, on change of the column, while no kind is chosen, but the selection reads
// -1 until there is a chart.
TEST_F(VRptWizCrossTabChartPageModelTest, ANewPageChangesOnTheColumnAndShowsTheNumericSummaries)
{
    describe({country}, {year});
    Model model(info);
    EXPECT_EQ(model.getKind(), VRptWizChartPageModel::NoChart);
    model.activate();
    EXPECT_EQ(model.getMode(), 1);
    EXPECT_EQ(model.getSubdivided(), 0);
    EXPECT_EQ(model.getOnChangeSelection(), -1);
    // The kind changes after activate here, and the selection appears at once: entry 0, the Year
    // column, which agrees with mode 1.
    model.setKind(VRptWizChartPageModel::LineChart);
    EXPECT_EQ(model.getOnChangeSelection(), 0);
    EXPECT_EQ(texts(model.summaryEntries()), (std::vector<CString>{u"Sum of orders.Amount", u"Count of customers.Name"}));
    model.chooseSummary(1);
    EXPECT_EQ(model.getShownTitle(), CString(u"Count of Name / Year"));
    model.next();
    model.store();
    EXPECT_EQ(info.chart.include, 1);
    EXPECT_EQ(info.chart.chartStyle->graphType, 1u);
    // Entry 1 of the list is the count, stored as summary 2 because the maximum of Name at index 0
    // is not in the list.
    EXPECT_EQ(dynamic_cast<RDCrossTabValueGridDefinition*>(info.chart.chartDefinition)->getSummaryIndex(), 2u);
    model.setKind(VRptWizChartPageModel::NoChart);
    model.next();
    model.store();
    EXPECT_EQ(info.chart.include, 0);
}

} // namespace
