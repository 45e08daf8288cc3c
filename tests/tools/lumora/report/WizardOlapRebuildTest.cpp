// An OLAP report built by `lumora new --wizard` over the sample cube, then
// taken up again: the second build gives the earlier grid the new view
// instead of adding one beside it, in a report header merged into one
// section, taking the grid out of the earlier state's list; merging the
// grid's section carries its heading along; a chart of the grid is read
// back and kept, the one chart, with its data and style.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/report/SavedChartPrints.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/report/WizardStateCommands.h"
#include "tools/lumora/report/WizardStateFile.h"
#include "tools/reportsamples/DatabaseSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test starts from a report that the command line has built in a temporary folder and that is
// then opened for editing. A test inserts sections or a chart, reads the report back into a wizard
// record, names the earlier grid, runs the builder again and inspects the live definition. The
// accessors go through m_document on each call, so they follow the document when a test replaces
// it. Pointers to grids, sections and charts are borrowed from the open document.
class WizardOlapRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_folder.path() / "registry");
        fs::create_directories(m_folder.path() / "cubes");
        fs::create_directories(m_folder.path() / "database");
        fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", m_folder.path() / "cubes" / "sales.xml");
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "database" / "sample.sqlite");
        m_state.kind = ReportWizardInfo::OlapKind;
        m_state.hasOlap = true;
        // The cube and the database are named by paths relative to the temporary folder, matching
        // the copies made above.
        m_state.olap = {"cubes/sales.xml", "database/sample.sqlite", "Sales", {"Time"}, {"Geography"}, {}};
        const fs::path state = m_folder.path() / "state.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the command reads it.
        std::ofstream(state) << WriteWizardStateFile(m_state);
        std::string printed;
        // A fatal failure here leaves m_document null, but GoogleTest then skips the test body, so
        // the accessors never dereference it.
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "new", m_file.string(), "--wizard", state.string()}, printed), 0)
            << printed;
        m_document = MakeHostDocument();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(m_file.string()), CSDoc::OpenReadWrite, FALSE), 0u);
    }
    RDReportDefinition& definition() { return *m_document->getReportDefinition(); }
    RDArea* reportHeader() { return definition().getReportAreaPair()->getHeaderArea(); }
    // Collects the grids in the definition's own order. The vector is new on each call, so a list
    // taken before a build does not show what the build adds. An entry that is not an
    // RDOlapGridObject is left out, not returned as null.
    std::vector<RDOlapGridObject*> grids()
    {
        std::vector<RDOlapGridObject*> found;
        for (int32_t i = 0; i < definition().getOlapGridObjectCount(); ++i) {
            if (auto* grid = dynamic_cast<RDOlapGridObject*>(definition().getOlapGridObjectAt(i)))
                found.push_back(grid);
        }
        return found;
    }
    // The heading, each of its labels with it, stands in the grid's section
    // and lays out there (the layout reads the section).
    static void expectHeadingFollowsGrid(RDOlapGridObject& grid)
    {
        auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(grid.getSectionHeading());
        // This assertion leaves only the helper; the calling test goes on with its next step.
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getSection(), grid.getSection());
        for (int32_t i = 0; i < heading->getElementCount(); ++i) {
            // An element may have no label, and is then passed over.
            if (const RDReportObject* label = heading->getElement(i)->label) {
                EXPECT_EQ(label->getSection(), grid.getSection());
            }
        }
        // No result is compared here: the point is that both layouts can run once the grid and its
        // heading have changed section.
        heading->arrangeRows();
        grid.layout();
    }
    // Returns 0 on success. A new builder serves each build, so nothing is carried from one to the
    // next except through the document and `info`, which the build may change: it takes a reused
    // grid out of the earlier state's list.
    uint32_t build(ReportWizardInfo& info)
    {
        ReportWizardBuilder builder(*m_document, definition());
        return builder.build(info);
    }
    // The report read back and filled from the state, the OLAP report
    // naming `grid` as its earlier one.
    void readBack(ReportWizardInfo& info, RDOlapGridObject* grid)
    {
        // The kind is set before the report is read. Since a failed ASSERT only returns from this
        // method, callers wrap it in ASSERT_NO_FATAL_FAILURE so as not to go on with a half-filled
        // record.
        info.kind = ReportWizardInfo::OlapKind;
        ASSERT_EQ(info.readFromReport(m_document.get()), 1);
        std::string error;
        ASSERT_TRUE(FillWizardInfo(m_state, *m_document, info, error)) << error;
        // Set last, when reading and filling have both succeeded.
        info.olapReport->previousGrid = grid;
    }
    RDChartObject* onlyChart() { return OnlyChartOf(definition()); }
    // The helper gets m_document itself, by reference. Take charts and grids from the definition
    // anew after this call instead of keeping earlier pointers.
    void saveAndPrint(std::string& charted, std::string& state)
    {
        SaveAndPrintChart(m_document, m_file, charted, state);
    }

    // Must stay the first member: the initializers of m_file and m_registry below read its path.
    TemporaryFolder m_folder;
    fs::path m_file = m_folder.path() / "olap.rpt";
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ReportHost m_host;
    // Declared after the folder, the registry setting and the host, so it is destroyed before
    // them.
    std::unique_ptr<RDReportDocument> m_document;
    // Outlives SetUp because later records are filled from it. Changing it alters each later fill
    // in the same test, but not other tests, which get a fixture of their own.
    WizardStateFile m_state;
};

TEST_F(WizardOlapRebuildTest, ARebuildChangesTheEarlierGridInAHeaderMergedIntoOneSection)
{
    const std::vector<RDOlapGridObject*> built = grids();
    ASSERT_EQ(built.size(), 1u);
    // Name and counts are copied now because the rebuild changes this very grid, and they could
    // not be read from it afterwards.
    const CString name = built[0]->getName();
    const int32_t rows = built[0]->getRowCount();
    const int32_t columns = built[0]->getColumnCount();
    // Index 1 puts the new section below the grid's, so the grid stays in section 0. Index 0, used
    // further down, puts it above and moves the grid to section 1.
    ASSERT_EQ(m_document->executeCommand(new RDInsertSectionCommand(m_document.get(), reportHeader(), 1)), 0u);
    ASSERT_EQ(reportHeader()->getSectionCount(), 2);
    ASSERT_EQ(built[0]->getSection(), reportHeader()->getSection(0)) << "the grid stands in the upper section";

    // Taken up again with the dimensions the other way round: the same grid
    // shows them, none is added.
    ReportWizardInfo again;
    again.kind = ReportWizardInfo::OlapKind;
    ASSERT_EQ(again.readFromReport(m_document.get()), 1);
    // Exchanges rows and columns for this rebuild and also for the third one, which fills from the
    // same state.
    std::swap(m_state.olap.rows, m_state.olap.columns);
    std::string error;
    ASSERT_TRUE(FillWizardInfo(m_state, *m_document, again, error)) << error;
    again.olapReport->previousGrid = built[0];
    ASSERT_EQ(build(again), 0u) << GetCurrentError()->getDetail().ToUtf8();
    EXPECT_EQ(reportHeader()->getSectionCount(), 1) << "without a chart there the header is one section";
    const std::vector<RDOlapGridObject*> rebuilt = grids();
    ASSERT_EQ(rebuilt.size(), 1u) << "the earlier grid is changed, not joined by a second";
    EXPECT_EQ(rebuilt[0]->getName(), name);
    EXPECT_EQ(rebuilt[0]->getSection(), reportHeader()->getSection(0));
    // The counts trade places: a grid of 5 rows and 3 columns would come back with 3 rows and 5
    // columns.
    EXPECT_EQ(rebuilt[0]->getRowCount(), columns) << "the grid shows the new view";
    EXPECT_EQ(rebuilt[0]->getColumnCount(), rows);

    // A grid in the lower section is merged up with its heading.
    ASSERT_EQ(m_document->executeCommand(new RDInsertSectionCommand(m_document.get(), reportHeader(), 0)), 0u);
    ASSERT_EQ(rebuilt[0]->getSection(), reportHeader()->getSection(1));
    ReportWizardInfo third;
    third.kind = ReportWizardInfo::OlapKind;
    ASSERT_EQ(third.readFromReport(m_document.get()), 1);
    ASSERT_TRUE(FillWizardInfo(m_state, *m_document, third, error)) << error;
    third.olapReport->previousGrid = rebuilt[0];
    ASSERT_EQ(build(third), 0u) << GetCurrentError()->getDetail().ToUtf8();
    EXPECT_EQ(reportHeader()->getSectionCount(), 1);
    ASSERT_EQ(grids().size(), 1u);
    EXPECT_EQ(grids()[0]->getSection(), reportHeader()->getSection(0));
    expectHeadingFollowsGrid(*grids()[0]);
}

TEST_F(WizardOlapRebuildTest, MergingTheGridsSectionUpMovesItsHeadingAndUndoAndRedoFollow)
{
    ASSERT_EQ(grids().size(), 1u);
    // The reference is held across merge, undo and redo, which keep the grid object. Its section
    // does not last in the same way, so it is looked up by index each time.
    RDOlapGridObject& grid = *grids()[0];
    ASSERT_NE(grid.getSectionHeading(), nullptr);
    ASSERT_EQ(m_document->executeCommand(new RDInsertSectionCommand(m_document.get(), reportHeader(), 0)), 0u);
    ASSERT_EQ(grid.getSection(), reportHeader()->getSection(1));
    // Both values must be taken before the merge, which changes the grid's position and leaves one
    // section of the two.
    const int32_t top = grid.getTopLeft().y;
    const int32_t upperHeight = reportHeader()->getSection(0)->getHeight();

    ASSERT_EQ(m_document->executeCommand(
                  new RDMergeSectionCommand(m_document.get(), reportHeader()->getSection(0), false, false)),
        0u);
    ASSERT_EQ(reportHeader()->getSectionCount(), 1);
    EXPECT_EQ(grid.getSection(), reportHeader()->getSection(0));
    // The lower section's contents land beneath the upper one's: with a top of 100 and an upper
    // height of 300, the grid ends at 400.
    EXPECT_EQ(grid.getTopLeft().y, top + upperHeight);
    expectHeadingFollowsGrid(grid);

    // Takes back the merge alone; the inserted section stays, hence two sections again.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    ASSERT_EQ(reportHeader()->getSectionCount(), 2);
    EXPECT_EQ(grid.getSection(), reportHeader()->getSection(1)) << "undo makes the lower section anew";
    EXPECT_EQ(grid.getTopLeft().y, top);
    expectHeadingFollowsGrid(grid);

    ASSERT_EQ(m_document->redoCommand(), 0u);
    ASSERT_EQ(reportHeader()->getSectionCount(), 1);
    EXPECT_EQ(grid.getSection(), reportHeader()->getSection(0));
    expectHeadingFollowsGrid(grid);
    // Saved and opened again, the merged header holds the grid.
    const fs::path saved = m_folder.path() / "merged.rpt";
    ASSERT_TRUE(m_document->OnSaveDocument(CString::FromUtf8(saved.string())));
    // The assignment destroys the former document, so `grid` must not be used from here on; the
    // checks below fetch the grid again.
    m_document = MakeHostDocument();
    ASSERT_EQ(m_document->openDocument(CString::FromUtf8(saved.string()), CSDoc::OpenReadWrite, FALSE), 0u);
    ASSERT_EQ(grids().size(), 1u);
    EXPECT_EQ(grids()[0]->getSection(), reportHeader()->getSection(0));
}

TEST_F(WizardOlapRebuildTest, TheSnapshotListsTheGridsAndTheRebuildTakesOutTheOneItShows)
{
    ASSERT_EQ(grids().size(), 1u);
    RDOlapGridObject* built = grids()[0];
    ReportWizardInfo again;
    ASSERT_NO_FATAL_FAILURE(readBack(again, built));
    ASSERT_NE(again.previousState, nullptr);
    // The snapshot holds pointers to the live objects, so the comparison is by identity.
    EXPECT_EQ(again.previousState->olapGrids, (std::vector<RDReportObject*>{built}));
    ASSERT_EQ(build(again), 0u) << GetCurrentError()->getDetail().ToUtf8();
    EXPECT_TRUE(again.previousState->olapGrids.empty()) << "the grid shown again is no longer the earlier state's";
    // The same pointer shows that the grid was reused, not replaced by an equal one.
    EXPECT_EQ(grids(), (std::vector<RDOlapGridObject*>{built}));

    // A grid the earlier state does not list is not taken up: the build
    // places a grid of its own beside it.
    ReportWizardInfo unlisted;
    ASSERT_NO_FATAL_FAILURE(readBack(unlisted, built));
    // previousGrid still names the grid; only the list is emptied. Naming a grid is thus not
    // enough for reuse: the earlier state has to list it too.
    unlisted.previousState->olapGrids.clear();
    ASSERT_EQ(build(unlisted), 0u) << GetCurrentError()->getDetail().ToUtf8();
    ASSERT_EQ(grids().size(), 2u);
    // The earlier grid keeps its place at the front, and the new one follows it.
    EXPECT_EQ(grids()[0], built);
}

TEST_F(WizardOlapRebuildTest, AnOlapChartReadBackIsKeptInPlaceWithItsDataAndStyle)
{
    // A bar chart of the grid's years in the report footer.
    ASSERT_EQ(grids().size(), 1u);
    auto data = std::make_unique<RDOlapValueGridDefinition>(&definition());
    data->setGridObject(grids()[0]);
    // Names and levels are parallel lists of two entries each. The same pairs are expected in the
    // record's copy and in the chart after the rebuild.
    data->setDimensionNames({CString(u"Time"), CString()});
    data->setDimensionLevels({1, 0});
    RDSection* footer = definition().getSection(RDSectionOptions::ReportKind, 0, 0, false);
    ASSERT_NE(footer, nullptr);
    static constexpr SampleChartTitles titles{u"Sales by year", u"Year", u"Sales"};
    // Ownership of the data passes to the call, so `data` is empty afterwards and the checks go
    // through the chart.
    ASSERT_EQ(AddSampleBarChart(definition(), footer, std::move(data), 120, false, &titles), 0u);
    std::string charted;
    std::string state;
    ASSERT_NO_FATAL_FAILURE(saveAndPrint(charted, state));
    // The first and last newline differ only when there are at least two. One row, "a\n", finds
    // position 1 both ways and fails; "a\nb\n" finds 1 and 3 and passes.
    ASSERT_NE(charted.find('\n'), charted.rfind('\n')) << "a row a year: " << charted;

    {
        // The record goes before the document does.
        RDChartObject* chart = onlyChart();
        RDOlapGridObject* grid = grids()[0];
        ReportWizardInfo again;
        ASSERT_NO_FATAL_FAILURE(readBack(again, grid));
        EXPECT_EQ(again.chartExists, 1);
        EXPECT_EQ(again.chart.existingChart, chart);
        // The style is compared by pointer: the record refers to the chart's own style, whereas
        // the chart's data is copied.
        EXPECT_EQ(again.chart.chartStyle, chart->getChartDefinition()->getStyle());
        EXPECT_EQ(again.chart.placementGroup, 0);
        EXPECT_EQ(again.chart.inHeader, 0) << "the chart stands in the report footer";
        auto* copy = dynamic_cast<RDOlapValueGridDefinition*>(again.chart.chartDefinition);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, chart->getValueGridDefinition()) << "the record holds a copy of the chart's data";
        // The copy is a separate definition but still points at the same grid in the report.
        EXPECT_EQ(copy->getGridObject(), grid);
        EXPECT_EQ(copy->getDimensionNamesList(), (std::vector<CString>{CString(u"Time"), CString()}));
        EXPECT_EQ(copy->getDimensionLevels(), (std::vector<uint32_t>{1, 0}));

        ASSERT_EQ(build(again), 0u) << GetCurrentError()->getDetail().ToUtf8();
        ASSERT_EQ(onlyChart(), chart) << "the chart is changed in place, not lost or joined by a second";
        auto* shown = dynamic_cast<RDOlapValueGridDefinition*>(chart->getValueGridDefinition());
        ASSERT_NE(shown, nullptr);
        // The rebuild reuses the grid, so the chart's data has to refer to the one now in the
        // definition.
        EXPECT_EQ(shown->getGridObject(), grids()[0]);
        EXPECT_EQ(shown->getDimensionNamesList(), (std::vector<CString>{CString(u"Time"), CString()}));
        EXPECT_EQ(shown->getDimensionLevels(), (std::vector<uint32_t>{1, 0}));
        const RDChartStyle* style = chart->getChartDefinition()->getStyle();
        EXPECT_EQ(style->graphType, 0);
        EXPECT_EQ(style->getTitle(RDChartStyle::TitleText), CString(u"Sales by year"));
        EXPECT_EQ(chart->getSection(), definition().getSection(RDSectionOptions::ReportKind, 0, 0, false));
    }
    // Saved, the report charts what it charted and reads back as before.
    std::string chartedAgain;
    std::string stateAgain;
    ASSERT_NO_FATAL_FAILURE(saveAndPrint(chartedAgain, stateAgain));
    // Both texts are compared whole with those from before the rebuild, so any difference in
    // charted rows or in the state read back fails here.
    EXPECT_EQ(chartedAgain, charted);
    EXPECT_EQ(stateAgain, state);
}

} // namespace
