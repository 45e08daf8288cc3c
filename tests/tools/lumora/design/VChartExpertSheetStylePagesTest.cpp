// The chart expert on the country chart of the orders-country-charts
// sample, its Type page clicked as a person would: the sheet holds the
// real style pages, and OK gives the style the chosen type, subtype and
// orientation, with the automatic titles worked out from the Data page.
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "designer/experts/VChartExpertAxesPage.h"
#include "designer/experts/VChartExpertDataOlapOptions.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartExpertOptionsPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "designer/experts/VChartExpertTextPage.h"
#include "designer/experts/VChartExpertTypePage.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/ChartHighlightingItem.h"
#include "fields/objects/HighlightingItemList.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Runs the whole chart expert on charts already stored in a report, with scripted clicks on its
// style pages. Each test copies the chart's style, initializes a sheet with that copy and the
// stored definition, runs the dialog to OK or Cancel, and then inspects the style or the Data
// page. The sheet works on the style it is given, so a fresh copy per run keeps one case from
// affecting the next. One fixture uses a database sample and the other an OLAP sample with its
// cube.
class VChartExpertSheetStylePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database layer and its path are set up before the sample report is written and
        // opened.
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-country-charts.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
    }
    RDChartObject& chart()
    {
        return *dynamic_cast<RDChartObject*>(m_document.getReportDefinition()->getChartObjectAt(0));
    }

    // Being declared first, the dialog resources are created before the document and released
    // after it.
    formatdialogtest::FormatDialogResources m_resources;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
};

TEST_F(VChartExpertSheetStylePagesTest, TheTypePageInTheSheetGivesTheStyleItsChoice)
{
    RDChartObject& country = chart();
    // The expert edits this copy, so the chart in the report keeps its own style.
    RDChartStyle style(*country.getStyle());
    // The title is marked automatic yet holds an outdated text; only a title worked out afresh at
    // OK can replace it.
    style.setTitleByDefault(RDChartStyle::TitleText, 1);
    style.setTitle(CString(u"old"));
    VChartExpertSheet sheet;
    sheet.initialize(&country, country.getValueGridDefinition(), style, m_document.getReportDefinition());
    // The getters return general page types, so the casts prove that the sheet holds the chart
    // expert's own pages.
    EXPECT_NE(dynamic_cast<VChartExpertTypePage*>(sheet.getTypePage()), nullptr);
    EXPECT_NE(dynamic_cast<VChartExpertAxesPage*>(sheet.getAxesPage()), nullptr);
    EXPECT_NE(dynamic_cast<VChartExpertOptionsPage*>(sheet.getOptionsPage()), nullptr);
    EXPECT_NE(dynamic_cast<VChartExpertTextPage*>(sheet.getTextPage()), nullptr);

    // Line, its fourth subtype (markers at the data points), horizontal.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(sheet, "pick 17387 Line\nclick 17417\nclick 17389\nclick 1\n"), IDOK);
    EXPECT_EQ(style.graphType, 1u);
    EXPECT_EQ(style.graphSubtype, 13u);
    EXPECT_EQ(style.graphDirection, 0);
    // The automatic title joins the charted value and the on-change field: Sum of @Amount and
    // country.
    EXPECT_EQ(style.getTitle(RDChartStyle::TitleText).ToUtf8(), "Sum of @Amount / country")
        << "the automatic title from the Data page's answers";
}

// The sheet's page-disabling flag: the same clicks on the Options page
// change the colour mode, or nothing once the pages are disabled.
TEST_F(VChartExpertSheetStylePagesTest, DisabledPagesTakeNoClicks)
{
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "enabled");
        RDChartObject& country = chart();
        RDChartStyle style(*country.getStyle());
        // The sample has to start at 0, or the enabled run could not show a change to 1 and the
        // disabled run could not show that nothing happened.
        ASSERT_EQ(style.graphColour, 0u);
        VChartExpertSheet sheet;
        sheet.initialize(&country, country.getValueGridDefinition(), style, m_document.getReportDefinition());
        sheet.setPagesDisabled(disabled);
        // Starting on the Options page spares the script a tab click, so its first step already
        // acts on that page.
        sheet.m_startPageId = VChartExpertOptionsPage::TemplateId;
        // Disabling covers the pages and not the sheet's own buttons, so OK still returns IDOK in
        // both runs.
        ASSERT_EQ(formatdialogtest::RunFormatDialog(sheet, "click 17421\nclick 1\n"), IDOK);
        EXPECT_EQ(style.graphColour, disabled ? 0u : 1u);
    }
}

// Opening the Options page brings the colour highlighting in line with the
// Data page's choice: an item on the chart's group field stays, one on a
// field the chart does not plot goes; opening the Type page leaves both.
TEST_F(VChartExpertSheetStylePagesTest, TheOptionsPageDropsHighlightingTheDataCannotColour)
{
    RDChartObject& country = chart();
    // The cast to the standard definition gives access to the group's condition field, which the
    // first case highlights.
    auto* grid = dynamic_cast<RDStandardValueGridDefinition*>(country.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getGroupCount(), 1);
    // The order number stands for a field the chart does not plot; its single group is on another
    // field.
    RDFieldDefinition* orderId = nullptr;
    auto* fields = dynamic_cast<RDFieldManager*>(m_document.getReportDefinition()->getFieldManager());
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->findOrCreateDatabaseFieldByName(CString(u"orders.order_id"), orderId), 0u);
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        UINT startPage;
        // The number of highlighting items expected after the dialog closes, out of the one put
        // in.
        int32_t kept;
    };
    const Case cases[] = {
        {"the group field on Options", grid->getGroupConditionField(0), VChartExpertOptionsPage::TemplateId, 1},
        {"another field on Options", orderId, VChartExpertOptionsPage::TemplateId, 0},
        {"another field on Type", orderId, VChartExpertTypePage::TemplateId, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.field, nullptr);
        // Each case needs its own copy, since opening the Options page can remove the item from
        // the style.
        RDChartStyle style(*country.getStyle());
        HighlightingItemList items;
        ASSERT_TRUE(items.add(new ChartHighlightingItem(c.field)));
        style.setHighlightingItems(&items);
        // The style keeps items of its own: emptying the local list leaves its count at 1, as the
        // next assertion shows.
        items.deleteAll();
        ASSERT_EQ(style.getHighlightingItemCount(), 1);
        VChartExpertSheet sheet;
        sheet.initialize(&country, country.getValueGridDefinition(), style, m_document.getReportDefinition());
        sheet.m_startPageId = c.startPage;
        // The dialog is cancelled, so a dropped item can only have gone when the page opened and
        // not through OK.
        ASSERT_EQ(formatdialogtest::RunFormatDialog(sheet, "click 2\n"), IDCANCEL);
        // The order number's item goes from 1 to 0 on Options and stays at 1 on Type, so the start
        // page alone makes the difference.
        EXPECT_EQ(style.getHighlightingItemCount(), c.kept);
    }
}

class VChartExpertSheetOlapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap-chart.rpt", m_folder.path(), m_report));
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(m_report.string())));
    }
    RDChartObject& chart()
    {
        return *dynamic_cast<RDChartObject*>(m_document.getReportDefinition()->getChartObjectAt(0));
    }

    formatdialogtest::FormatDialogResources m_resources;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // The path is built from m_folder, which therefore has to be declared above it; the document
    // comes last and is destroyed before the folder.
    std::filesystem::path m_report = m_folder.path() / "sales-olap-chart.rpt";
    RDReportDocument m_document;
};

TEST_F(VChartExpertSheetOlapTest, ScatterBubbleStockAndGanttLeaveOnlyTheAdvancedLayout)
{
    RDChartObject& olap = chart();
    {
        // This first run leaves the type alone and shows that the OLAP layout is available, so a
        // refusal in the loop below must come from the type picked there.
        RDChartStyle style(*olap.getStyle());
        VChartExpertSheet sheet;
        sheet.initialize(&olap, olap.getValueGridDefinition(), style, m_document.getReportDefinition());
        // The page objects outlive their windows, so the Data page can still be questioned after
        // Cancel.
        ASSERT_EQ(formatdialogtest::RunFormatDialog(sheet, "click 2\n"), IDCANCEL);
        // The page hands out its OLAP options through a general type, and the cast checks that the
        // chart expert's own version is in place.
        auto* layout = dynamic_cast<VChartExpertDataOlapOptions*>(sheet.getDataPage()->getOlapOptions());
        ASSERT_NE(layout, nullptr) << "the sheet's OLAP layout";
        EXPECT_TRUE(layout->isAvailable()) << "the chart's stored layout on the sample's grid";
        EXPECT_TRUE(sheet.getDataPage()->isOlapLayoutAvailable()) << "a bar chart";
    }
    // A new style and sheet for each type start again from the stored chart, so one pick does not
    // carry over to the next.
    for (const char* type : {"XY Scatter", "Bubble", "Stock", "Gantt"}) {
        RDChartStyle style(*olap.getStyle());
        VChartExpertSheet sheet;
        sheet.initialize(&olap, olap.getValueGridDefinition(), style, m_document.getReportDefinition());
        // Picking the type is enough to change the layouts on offer; the script then cancels and
        // never clicks OK.
        const std::string steps = "pick 17387 " + std::string(type) + "\nclick 2\n";
        ASSERT_EQ(formatdialogtest::RunFormatDialog(sheet, steps), IDCANCEL);
        VChartExpertDataPage* data = sheet.getDataPage();
        // The chart and its grid are the same as in the first run, so the answer turns from true
        // to false through the type alone.
        EXPECT_FALSE(data->isOlapLayoutAvailable()) << type;
        EXPECT_FALSE(data->isGroupLayoutAvailable()) << type;
        EXPECT_FALSE(data->isCrossTabLayoutAvailable()) << type;
    }
}

} // namespace
