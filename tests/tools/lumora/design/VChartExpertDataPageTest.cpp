// The chart expert's Data page and its Group layout on sample reports:
// the layout a new chart starts in, the placements offered, a read-only
// area holding OK back, the chart types that allow only the Advanced
// layout, a chart based on a cross-tab, and the definitions built.
#include "designer/experts/VChartExpertDataPage.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"
#include "designer/experts/VAnalysisExpertDataGroupOptions.h"
#include "designer/experts/VChartExpertSheet.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDArea.h"
#include "tests/tools/lumora/design/ChartExpertTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using chartexperttest::ChartExpertReportTest;
using formatdialogtest::RunFormatDialog;

// Checks the Data page in two ways: by calling its methods directly, and by running the sheet as a
// dialog where the OK button or enabled controls matter. The fixture's newChart builds a style and
// sheet for an open report and returns the page, whose layout options then list what can be
// charted at a placement. A report must be opened, and its groups and summaries added, before
// newChart is called. Layouts are numbered 0 Advanced, 1 Group, 2 Cross-Tab and 3 OLAP. The
// definition that getResult builds belongs to the test.
std::vector<std::string> chartDataPlacementTexts(const VAnalysisExpertDataPage& page)
{
    std::vector<std::string> texts;
    for (const VAnalysisExpertDataPage::Placement& entry : page.placementEntries())
        texts.push_back(entry.text.ToUtf8() + " = " + std::to_string(entry.level));
    return texts;
}

// The order of the names is kept, so comparing the lists also checks the order in which they are
// offered.
std::vector<std::string> chartDataTexts(const std::vector<CString>& names)
{
    std::vector<std::string> texts;
    for (const CString& name : names)
        texts.push_back(name.ToUtf8());
    return texts;
}

// The sheet with what the Data page showed when OK was clicked.
class ChartDataSeenSheet : public VChartExpertSheet {
public:
    // Both flags start at the opposite of what the cross-tab test expects, so it fails if the
    // handler never reads the controls.
    bool placementEnabledAtOk = true;
    bool crossTabButtonEnabledAtOk = false;

protected:
    // The controls exist only while the dialog is open, so their state is read as OK arrives,
    // before the base class handles the command and can close the window.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // A page that was never shown has no window to ask, and the flags then keep their starting
        // values.
        if (id == IDOK && getDataPage()->m_hWnd) {
            HWND page = getDataPage()->m_hWnd;
            placementEnabledAtOk = ::IsWindowEnabled(::GetDlgItem(page, VAnalysisExpertDataPage::PlacementCombo));
            crossTabButtonEnabledAtOk = ::IsWindowEnabled(::GetDlgItem(page, VAnalysisExpertDataPage::CrossTabButton));
        }
        return VChartExpertSheet::OnCmdMsg(id, code);
    }
};

class VChartExpertDataPageTest : public ChartExpertReportTest {
protected:
    std::unique_ptr<RDChartStyle> m_style;
    std::unique_ptr<VChartExpertSheet> m_sheet;
    // Each call replaces the sheet of the call before, so a page reference taken earlier must not
    // be used afterwards.
    VChartExpertDataPage& newChart(RDReportObject* object = nullptr)
    {
        m_style = std::make_unique<RDChartStyle>(&definition());
        m_sheet = std::make_unique<VChartExpertSheet>();
        m_sheet->initialize(object, nullptr, *m_style, &definition());
        return *m_sheet->getDataPage();
    }
    RDReportObject* crossTab() { return definition().getCrossTabObjectAt(0); }
};

TEST_F(VChartExpertDataPageTest, AReportWithoutGroupsOffersOnlyOncePerReportAndStartsInAdvanced)
{
    open("customer-orders.rpt");
    VChartExpertDataPage& page = newChart();
    EXPECT_EQ(page.getLayout(), 0);
    // The Group layout charts the summaries of groups, and this report has no group to take them
    // from.
    EXPECT_FALSE(page.isGroupLayoutAvailable());
    EXPECT_FALSE(page.isLayoutEnabled(1));
    EXPECT_EQ(chartDataPlacementTexts(page), (std::vector<std::string>{"Once per report = 0"}));
}

TEST_F(VChartExpertDataPageTest, OrdersByCountryStartsInGroupWithTheFirstGroupsSummaries)
{
    open("orders-by-country.rpt");
    VChartExpertDataPage& page = newChart();
    EXPECT_EQ(page.getLayout(), 1);
    EXPECT_EQ(page.getPlacementLevel(), 0);
    EXPECT_EQ(chartDataPlacementTexts(page),
        (std::vector<std::string>{"Once per report = 0", "For each customers.country = 1"}));
    VAnalysisExpertDataGroupOptions& group = *page.getGroupOptions();
    // The argument is a placement level; the On change of and Show lists are worked out again for
    // a chart placed there.
    group.refreshOnChange(0);
    // At once per report the chart can show one bar per country, or countries subdivided by
    // company, and the first form is preselected.
    EXPECT_EQ(chartDataTexts(group.getOnChangeTexts()), (std::vector<std::string>{"country", "country and company"}));
    EXPECT_EQ(group.getOnChangeIndex(), 0);
    EXPECT_EQ(chartDataTexts(group.getShowNames()), (std::vector<std::string>{"Sum of @Amount", "Count of line_number"}));
    // With no choice made, the first summary in the Show list is the one charted.
    EXPECT_EQ(page.getValuesDescription().ToUtf8(), "Sum of @Amount");
    EXPECT_TRUE(page.isComplete());
}

TEST_F(VChartExpertDataPageTest, TheInnermostGroupIsNeverAGroupPlacement)
{
    open("orders-by-country.rpt");
    VChartExpertDataPage& page = newChart();
    ASSERT_EQ(page.getLayout(), 1);
    EXPECT_EQ(chartDataPlacementTexts(page),
        (std::vector<std::string>{"Once per report = 0", "For each customers.country = 1"}));
    page.selectPlacement(1);
    VAnalysisExpertDataGroupOptions& group = *page.getGroupOptions();
    // Inside a country only company is left to chart, and with no group below it there is no
    // subdivided form.
    EXPECT_EQ(chartDataTexts(group.getOnChangeTexts()), (std::vector<std::string>{"company"}));
    // Group indexes count from 0 while placement levels count from 1: level 1 is inside country,
    // which is index 0, so the group charted there is the next one in, index 1.
    EXPECT_EQ(group.getOnChangeGroup(), 1);
    EXPECT_EQ(group.getChartedGroup(), 1);
    // Placed in the innermost group's area, the layout has nothing to chart.
    group.refreshOnChange(2);
    // Level 2 would need a group with index 2, and the report's two groups end at index 1.
    EXPECT_TRUE(group.getOnChangeTexts().empty());
    EXPECT_FALSE(group.isAvailable());
    // The Advanced layout needs no deeper group to summarize, so company, the innermost group,
    // becomes a valid placement at level 2.
    page.selectLayout(0);
    EXPECT_EQ(chartDataPlacementTexts(page), (std::vector<std::string>{"Once per report = 0",
                                                 "For each customers.country = 1", "For each customers.company = 2"}));
}

TEST_F(VChartExpertDataPageTest, OncePerReportOffersTheOuterGroupAloneOrSubdividedByTheNext)
{
    open("orders-by-country.rpt");
    VChartExpertDataPage& page = newChart();
    VAnalysisExpertDataGroupOptions& group = *page.getGroupOptions();
    group.refreshOnChange(0);
    EXPECT_EQ(page.getOnChangeCount(), 1);
    // Both choices are list positions: 1 is country and company here, and Count of line_number in
    // the Show list below.
    group.selectOnChange(1);
    group.selectShow(1);
    EXPECT_EQ(page.getOnChangeCount(), 2);
    EXPECT_EQ(page.getOnChangeName(1).ToUtf8(), "company");
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 9;
    int16_t inHeader = 0;
    // No dialog runs in this test, so the Data page is marked as visited by hand before the result
    // is requested.
    m_sheet->setVisitedDataPage();
    ASSERT_EQ(m_sheet->getResult(grid, level, inHeader), 0u);
    const std::unique_ptr<RDValueGridDefinitionBase> built(grid);
    auto* groups = dynamic_cast<RDGroupValueGridDefinition*>(built.get());
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->getGroupCount(), 2);
    auto* charted = dynamic_cast<RDSummaryFieldDefinition*>(groups->getSummaryField(0));
    ASSERT_NE(charted, nullptr);
    EXPECT_EQ(charted->getDisplayName().ToUtf8(), "Count of line_number");
    // The summary has to come from the inner group, pair 1, because the subdivided chart needs one
    // value for each company within a country; country's own count would be too coarse.
    EXPECT_EQ(charted->getAreaPair(), definition().getGroupAreaPair(1));
    EXPECT_EQ(level, 0);
    EXPECT_EQ(inHeader, 1);
}

// Country gets no summary here and company gets one, so a value exists only per company within a
// country.
TEST_F(VChartExpertDataPageTest, OnlyTheSecondGroupsSummariesGiveTheSubdividedForm)
{
    open("customer-orders.rpt");
    addGroup("customers.country");
    RDGroupAreaPair* company = addGroup("customers.company");
    addSum(company, "customers.credit_limit");
    VChartExpertDataPage& page = newChart();
    ASSERT_EQ(page.getLayout(), 1);
    VAnalysisExpertDataGroupOptions& group = *page.getGroupOptions();
    // The charted group is the one whose summaries supply the values, company at index 1; the
    // on-change group is where the categories start, country at index 0.
    EXPECT_EQ(group.getChartedGroup(), 1);
    EXPECT_EQ(group.getOnChangeGroup(), 0);
    group.refreshOnChange(0);
    // Country alone is not offered, as it has no summary to show.
    EXPECT_EQ(chartDataTexts(group.getOnChangeTexts()), (std::vector<std::string>{"country and company"}));
    EXPECT_EQ(page.getOnChangeCount(), 2);
}

TEST_F(VChartExpertDataPageTest, ASummaryNotInUseIsNeverOffered)
{
    open("orders-by-country.rpt");
    RDGroupAreaPair* country = definition().getGroupAreaPair(0);
    // The false argument leaves the new summary with a use count of 0, which is confirmed below
    // before the lists are compared.
    RDSummaryFieldDefinition* unused = addSum(country, "order_lines.quantity", false);
    ASSERT_NE(unused, nullptr);
    ASSERT_EQ(unused->getUseCount(), 0);
    VChartExpertDataPage& page = newChart();
    const std::vector<std::string> placed{"Sum of @Amount", "Count of line_number"};
    EXPECT_EQ(chartDataTexts(page.getGroupOptions()->getShowNames()), placed);
    unused->addUse();
    // The Show list is not live: it has to be refreshed before the summary that now counts as used
    // can appear, after the two placed ones.
    page.getGroupOptions()->refreshOnChange(0);
    std::vector<std::string> all = placed;
    all.push_back("Sum of quantity");
    EXPECT_EQ(chartDataTexts(page.getGroupOptions()->getShowNames()), all);
    // This gives back the use added above, so the count returns to 0 before the document goes.
    unused->releaseUse();
}

TEST_F(VChartExpertDataPageTest, AReadOnlyHeaderHoldsOkBackUntilFooterIsChosen)
{
    open("orders-by-country.rpt");
    // A new chart here starts once per report in the header, so making the report header read-only
    // blocks the default placement.
    definition().getReportAreaPair()->getHeaderArea()->getAreaOptions().setReadOnly(1);
    {
        // The inner scope ends this reference before the next newChart destroys the sheet it came
        // from.
        VChartExpertDataPage& page = newChart();
        EXPECT_FALSE(page.isComplete());
        page.setInFooter(true);
        EXPECT_TRUE(page.isComplete());
    }
    newChart();
    // With the header still chosen, OK does not end the dialog as accepted, so the run comes back
    // as IDCANCEL.
    EXPECT_EQ(RunFormatDialog(*m_sheet, std::string(chartexperttest::DataTab) + "click 1\n"), IDCANCEL);
    newChart();
    // This run starts from a fresh sheet and differs from the one above only by the click before
    // OK.
    ASSERT_EQ(RunFormatDialog(*m_sheet, std::string(chartexperttest::DataTab) + "click 17389\nclick 1\n"), IDOK);
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 9;
    // The start value is 1 because 0 is expected, so an output that is never written would show.
    int16_t inHeader = 1;
    ASSERT_EQ(m_sheet->getResult(grid, level, inHeader), 0u);
    delete grid;
    EXPECT_EQ(level, 0);
    EXPECT_EQ(inHeader, 0);
}

TEST_F(VChartExpertDataPageTest, TypesWithoutCategoriesAllowOnlyTheAdvancedLayout)
{
    open("orders-crosstab.rpt");
    struct Case {
        uint32_t type;
        bool group, crossTab;
    };
    // Types 0 and 11 keep the Group and Cross-Tab layouts, while 7, 9, 10 and 13 lose both;
    // Advanced stays enabled and OLAP disabled for each type tried.
    for (const Case& c : {Case{0, true, true}, Case{7, false, false}, Case{9, false, false}, Case{10, false, false},
             Case{13, false, false}, Case{11, true, true}}) {
        VChartExpertDataPage& page = newChart();
        // The type is written straight into the style, which does not tell the page, so the
        // availability has to be worked out again by the next call.
        m_style->graphType = c.type;
        page.updateLayoutAvailability();
        EXPECT_TRUE(page.isLayoutEnabled(0)) << c.type;
        EXPECT_EQ(page.isLayoutEnabled(1), c.group) << c.type;
        EXPECT_EQ(page.isLayoutEnabled(2), c.crossTab) << c.type;
        EXPECT_FALSE(page.isLayoutEnabled(3)) << c.type;
    }
}

TEST_F(VChartExpertDataPageTest, AChartOnTheCrossTabOpensInCrossTabWithItsPlacementFixed)
{
    open("orders-crosstab.rpt");
    ASSERT_NE(crossTab(), nullptr);
    m_style = std::make_unique<RDChartStyle>(&definition());
    // The sheet is built here and not by newChart, because the test needs the subclass that
    // records the controls at OK.
    ChartDataSeenSheet sheet;
    sheet.initialize(crossTab(), nullptr, *m_style, &definition());
    VChartExpertDataPage& page = *sheet.getDataPage();
    EXPECT_EQ(page.getLayout(), 2);
    EXPECT_EQ(chartDataPlacementTexts(page), (std::vector<std::string>{"Once per report = 0"}));
    ASSERT_EQ(RunFormatDialog(sheet, std::string(chartexperttest::DataTab) + "click 1\n"), IDOK);
    // The chart goes where its cross-tab is, so the placement list is locked, while the layout
    // button stays usable.
    EXPECT_FALSE(sheet.placementEnabledAtOk);
    EXPECT_TRUE(sheet.crossTabButtonEnabledAtOk);
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 9;
    int16_t inHeader = 0;
    ASSERT_EQ(sheet.getResult(grid, level, inHeader), 0u);
    const std::unique_ptr<RDValueGridDefinitionBase> built(grid);
    auto* chart = dynamic_cast<RDCrossTabValueGridDefinition*>(built.get());
    ASSERT_NE(chart, nullptr);
    // The definition refers to the report's own cross-tab object, not to a copy of it.
    EXPECT_EQ(chart->getGridObject(), crossTab());
    EXPECT_EQ(level, 0);
    EXPECT_EQ(inHeader, 1);
}

TEST_F(VChartExpertDataPageTest, TheAdvancedLayoutBuildsADetailDefinitionAtItsPlacement)
{
    open("orders-by-country.rpt");
    VChartExpertDataPage& page = newChart();
    // The layout is set before the placement because the placements offered depend on it.
    page.selectLayout(0);
    page.selectPlacement(1);
    page.setInFooter(true);
    VAnalysisExpertDataDetailOptions& advanced = *page.getDetailOptions();
    // Adding takes two steps: the selection is set first, then the add call moves the selected
    // field into its list, once for the category and once for the value.
    advanced.setFieldSelection({field("customers.company")});
    ASSERT_EQ(advanced.addOnChangeFields(), 0u);
    advanced.setFieldSelection({field("order_lines.quantity")});
    ASSERT_EQ(advanced.addValues(), 0u);
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 9;
    int16_t inHeader = 1;
    m_sheet->setVisitedDataPage();
    ASSERT_EQ(m_sheet->getResult(grid, level, inHeader), 0u);
    const std::unique_ptr<RDValueGridDefinitionBase> built(grid);
    auto* detail = dynamic_cast<RDDetailValueGridDefinition*>(built.get());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getGroupCount(), 1);
    EXPECT_EQ(detail->getSummaryCount(), 1);
    EXPECT_EQ(detail->getLevel(), 1);
    EXPECT_EQ(level, 1);
    // Choosing the footer comes out as 0 in the header flag.
    EXPECT_EQ(inHeader, 0);
}

} // namespace
