// The chart expert's Data page on the OLAP chart sample with its grid
// moved into a group: the grid fixes where the chart goes, both when the
// expert starts from the grid and when a person switches to the OLAP
// layout later, and the built definition keeps that placement.
#include "analysis/chart/RDChartStyle.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "resources/ModuleResources.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tests/tools/lumora/design/ChartExpertTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using formatdialogtest::RunFormatDialog;

// Drives the chart expert with scripted clicks and reads back the definition it builds. The
// fixture opens the sample, adds a group on the Region formula and holds the document, style and
// sheet that the helpers share. A test moves the grid first if it needs to, then creates the
// sheet, runs the dialog, and last asks for the result, which checks the page's answer against the
// finished definition. Placement levels count groups from the outside: 0 is once per report, 1 is
// the first group.
std::vector<std::string> olapPlacementTexts(const VAnalysisExpertDataPage& page)
{
    std::vector<std::string> texts;
    for (const VAnalysisExpertDataPage::Placement& entry : page.placementEntries())
        texts.push_back(entry.text.ToUtf8() + " = " + std::to_string(entry.level));
    return texts;
}

class VChartExpertDataPageOlapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old handle is saved before the first assertion, because TearDown restores it even
        // when SetUp stops early.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        // A failed ASSERT inside a helper only returns from that helper, so the wrapper is what
        // stops SetUp here.
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap-chart.rpt", m_folder.path(), m_report));
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(m_report.string())));
        ASSERT_EQ(report().getOlapGridObjectCount(), 1);
        auto* fields = static_cast<RDFieldManager*>(report().getFieldManager());
        RDFormulaFieldDefinition* region = nullptr;
        ASSERT_EQ(fields->createFormulaField(CString(u"Region"), region, RDFormulaFieldDefinition::ReportFormula), 0u);
        RDGroupOptions byRegion(region, 0, RDGroupOptions::Ascending);
        ASSERT_EQ(m_document.executeCommand(new RDInsertGroupAreaPairCommand(&m_document, byRegion, 0, 0, 0)), 0u);
        ASSERT_EQ(report().getNGroups(), 1);
    }
    void TearDown() override { AfxSetResourceHandle(m_previousResources); }

    RDReportDefinition& report() { return *m_document.getReportDefinition(); }
    // The grid is looked up in the report on each call, so the answer follows the report's present
    // contents.
    RDOlapGridObject* grid() { return dynamic_cast<RDOlapGridObject*>(report().getOlapGridObjectAt(0)); }
    // The grid from the report header into the header of the Region group.
    void moveGridIntoTheGroup()
    {
        // The pointer is fetched once, before the removal, because grid() finds the object through
        // the report and the grid is in no section between the two steps.
        RDOlapGridObject* olap = grid();
        RDSection* groupHeader = report().getSection(RDSectionOptions::GroupKind, 0, 0, true);
        ASSERT_NE(groupHeader, nullptr);
        ASSERT_GE(olap->getSection()->removeObject(olap), 0);
        ASSERT_GE(groupHeader->addObject(olap), 0);
        // Containing group numbers start at 1, with 0 for a grid outside the groups, so group
        // index 0 above gives number 1 here.
        ASSERT_EQ(olap->getContainingGroupNumber(), 1);
    }
    VChartExpertSheet& newChart(RDReportObject* object)
    {
        m_style = std::make_unique<RDChartStyle>(&report());
        m_sheet = std::make_unique<VChartExpertSheet>();
        // The null second argument is the place of a stored definition, which a new chart does not
        // have yet.
        m_sheet->initialize(object, nullptr, *m_style, &report());
        return *m_sheet;
    }
    // OK's result: the placement and the OLAP definition's own level.
    void expectResultAt(uint16_t expected)
    {
        RDValueGridDefinitionBase* built = nullptr;
        // The 9 here and the 0 below differ from the values expected at the end, so a result that
        // leaves either one unwritten fails.
        uint16_t level = 9;
        int16_t inHeader = 0;
        m_sheet->setVisitedDataPage();
        ASSERT_EQ(m_sheet->getResult(built, level, inHeader), 0u);
        // The caller owns the built definition; taking it over at once frees it even when a later
        // assertion returns early.
        const std::unique_ptr<RDValueGridDefinitionBase> owned(built);
        auto* olap = dynamic_cast<RDOlapValueGridDefinition*>(owned.get());
        ASSERT_NE(olap, nullptr);
        EXPECT_EQ(olap->getGridObject(), grid());
        EXPECT_EQ(level, expected);
        // The level is given twice, once as an output and once inside the definition, and the two
        // must agree.
        EXPECT_EQ(olap->getLevel(), expected);
        EXPECT_EQ(inHeader, 1);
    }

    HINSTANCE m_previousResources = nullptr;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // Declaration order matters: this path and the registry folder are built from m_folder, and
    // the document, declared later, is destroyed before the folder.
    fs::path m_report = m_folder.path() / "sales-olap-chart.rpt";
    RDReportDocument m_document;
    std::unique_ptr<RDChartStyle> m_style;
    std::unique_ptr<VChartExpertSheet> m_sheet;
};

TEST_F(VChartExpertDataPageOlapTest, AChartStartedFromTheGridSitsInTheGridsGroup)
{
    ASSERT_NO_FATAL_FAILURE(moveGridIntoTheGroup());
    VChartExpertDataPage& page = *newChart(grid()).getDataPage();
    // Layout 3 is the OLAP layout, entered without a click because the chart was started from the
    // grid.
    EXPECT_EQ(page.getLayout(), 3);
    EXPECT_EQ(page.getPlacementLevel(), 1);
    EXPECT_EQ(page.getOlapOptions()->getPlacementLevel(), 1);
    // Once per report is missing from the list: the grid's group is the only place left to choose.
    EXPECT_EQ(olapPlacementTexts(page), (std::vector<std::string>{"For each @Region = 1"}));
    // The script holds one step a line; control 1 is IDOK, so the dialog is accepted with the
    // placement untouched.
    ASSERT_EQ(RunFormatDialog(*m_sheet, std::string(chartexperttest::DataTab) + "click 1\n"), IDOK);
    expectResultAt(1);
}

// A new chart started from no object opens in the Advanced layout, where a
// person may place it anywhere; the OLAP button then moves it to where the
// grid is: into the grid's group, or back to once per report.
TEST_F(VChartExpertDataPageOlapTest, ClickingTheOlapButtonPlacesTheChartWhereTheGridIs)
{
    struct Case {
        bool gridInGroup;
        const char* placementPicked;
        uint16_t expected;
    };
    // The cases with the grid in the report header come first, because the document is shared by
    // the loop and nothing moves the grid back.
    for (const Case& c : {Case{false, "Once per report", 0}, Case{false, "For each @Region", 0},
             Case{true, "Once per report", 1}, Case{true, "For each @Region", 1}}) {
        SCOPED_TRACE(std::string(c.gridInGroup ? "grid in the group, " : "grid in the report header, ")
            + c.placementPicked);
        // Only the third case moves the grid; in the fourth it already reports group 1, and the
        // move is skipped.
        if (c.gridInGroup && grid()->getContainingGroupNumber() == 0) {
            ASSERT_NO_FATAL_FAILURE(moveGridIntoTheGroup());
        }
        VChartExpertDataPage& page = *newChart(nullptr).getDataPage();
        ASSERT_EQ(page.getLayout(), 0);
        ASSERT_TRUE(page.isLayoutEnabled(3));
        // The placement is picked before the OLAP button is clicked, so the click has a choice to
        // override: Once per report starts at level 0 and ends at 1 with the grid in the group,
        // while For each @Region goes from 1 to 0 with the grid in the header.
        const std::string steps = std::string(chartexperttest::DataTab) + "pick "
            + std::to_string(VAnalysisExpertDataPage::PlacementCombo) + " " + c.placementPicked + "\nclick "
            + std::to_string(VAnalysisExpertDataPage::OlapButton) + "\nclick 1\n";
        ASSERT_EQ(RunFormatDialog(*m_sheet, steps), IDOK);
        EXPECT_EQ(page.getLayout(), 3);
        EXPECT_EQ(page.getPlacementLevel(), c.expected);
        expectResultAt(c.expected);
    }
}

} // namespace
