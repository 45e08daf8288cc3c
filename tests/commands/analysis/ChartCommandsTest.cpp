// The chart commands through the document's history: where the insert puts
// a new chart (the placement rule, the section it makes and takes back, the
// section kept), what the format command's snapshot brings back on each
// undo and redo, the layout it asks of the chart engine, the edited graph's
// automatic subtitle, and a format that fails part way.
#include "analysis/chart/ChartGraphHolder.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "commands/analysis/RDChangeAnalysisObjectCommand.h"
#include "commands/analysis/RDChangeChartObjectCommand.h"
#include "commands/analysis/RDChangeChartTemplateCommand.h"
#include "commands/analysis/RDInsertChartObjectCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "platform/kernel/GlobalMemory.h"
#include "report/datasources/DSChartInterface.h"
#include "report/sections/RDArea.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using namespace objectcommandstest;

// A chart interface that records the layouts asked of it and answers each
// graph's subtitle from a table.
class ChartCmdRecordingInterface : public DSChartInterface {
public:
    using DSChartInterface::DSChartInterface;
    // Keeps only the request, in the order asked. The key and the size are ignored and nothing is
    // laid out.
    void layoutChart(IChartKey*, int32_t, int32_t, uint32_t request) override { layouts.push_back(request); }
    // Answers for whichever graph is current at the time of the call. A graph without an entry has
    // an empty subtitle, and looking it up does not add one.
    CString getSubTitle() override
    {
        auto found = subtitles.find(getCurrentGraph());
        return found == subtitles.end() ? CString() : found->second;
    }
    // Notes the handle when a graph is let go, which lets a test see the moment the last holder of
    // a graph gives it up.
    void releaseGraph(ChartGraphHandle graph) override { released.push_back(graph); }
    std::vector<uint32_t> layouts;
    std::map<ChartGraphHandle, CString> subtitles;
    std::vector<ChartGraphHandle> released;
    // The interface made most recently, not owned here. It is good only while the document that
    // owns that interface lives, so tests reach it through bridge().
    static inline ChartCmdRecordingInterface* last = nullptr;
};

// Installed before the report is made, whose document makes its chart
// interface on first request.
class ChartCmdInterfaceInstalled {
public:
    ChartCmdInterfaceInstalled()
        : m_previous(DSChartInterface::setMaker([](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
              auto made = std::make_unique<ChartCmdRecordingInterface>(definition);
              // Noted before the ownership passes to the caller, since the typed pointer is out of
              // reach afterwards.
              ChartCmdRecordingInterface::last = made.get();
              return made;
          }))
    {
    }
    ~ChartCmdInterfaceInstalled() { DSChartInterface::setMaker(m_previous); }
    // Not copyable, because each copy would put the previous maker back when it ends, the first of
    // them too early.
    ChartCmdInterfaceInstalled(const ChartCmdInterfaceInstalled&) = delete;
    ChartCmdInterfaceInstalled& operator=(const ChartCmdInterfaceInstalled&) = delete;

private:
    DSChartInterface::Maker m_previous;
};

// The order of the bases matters: the maker is installed before ObjectCommandsTest is constructed
// and put back after it is destroyed, so a report made in that base gets the recording interface.
class ChartCommandsTest : public ChartCmdInterfaceInstalled, public ObjectCommandsTest {
protected:
    // Asking the document first is what makes the interface when there is none yet, and with it
    // sets the pointer returned here.
    ChartCmdRecordingInterface& bridge()
    {
        EXPECT_NE(document->getChartInterface(), nullptr);
        return *ChartCmdRecordingInterface::last;
    }
    RDArea* reportHeaderArea() { return reportHeader()->getArea(); }
    // Gives a new grid at each call, which the caller takes over: the placement test holds its own
    // in a unique_ptr, the others hand theirs to a command.
    RDValueGridDefinitionBase* crossTabGrid(RDCrossTabObject* grid)
    {
        return new RDCrossTabValueGridDefinition(&report.definition(), grid, 0, 0, 0);
    }
    RDChartStyle* style(uint32_t type, uint16_t direction)
    {
        auto* made = new RDChartStyle(&report.definition());
        made->graphType = type;
        made->graphSubtype = 0;
        made->graphDirection = direction;
        return made;
    }
    // Runs the insert and then looks for the chart, because the command may have put it into a
    // section it made and not into the one passed in. The search goes through the report header's
    // sections from the top and stops at the first chart; it gives null when there is none.
    RDChartObject* insertChart(RDValueGridDefinitionBase* grid, RDSection* section, uint16_t keep)
    {
        auto* command = new RDInsertChartObjectCommand(document, grid, style(0, 1), section,
            RECT{0, 0, 2880, 1440}, keep);
        EXPECT_EQ(document->executeCommand(command), Status::Ok);
        RDChartObject* chart = nullptr;
        for (int32_t i = 0; i < reportHeaderArea()->getSectionCount() && !chart; ++i) {
            RDSection* candidate = reportHeaderArea()->getSection(i);
            for (int32_t j = 0; j < candidate->getObjectCount() && !chart; ++j)
                chart = dynamic_cast<RDChartObject*>(candidate->getObject(j));
        }
        return chart;
    }
};

TEST_F(ChartCommandsTest, ThePlacementRuleChoosesTheSectionOrAsksForANewOne)
{
    RDSection* first = reportHeader();
    RDCrossTabObject* grid = crossTab(first, RECT{0, 0, 2000, 1000});
    std::unique_ptr<RDValueGridDefinitionBase> onGrid(crossTabGrid(grid));
    std::unique_ptr<RDValueGridDefinitionBase> onGroups(new RDGroupValueGridDefinition(&report.definition()));
    // A second, empty section below the grid's.
    ASSERT_EQ(document->executeCommand(new RDInsertSectionCommand(document, reportHeaderArea(), 1)), Status::Ok);
    RDSection* second = reportHeaderArea()->getSection(1);
    // The index goes in and comes out: index is what the rule is given, indexAfter what it leaves
    // there. An answer of 1 asks for a new section, 0 takes the chosen one.
    struct Case {
        const char* what;
        RDValueGridDefinitionBase* definition;
        const RDArea* area;
        uint16_t index;
        int16_t flag;
        uint16_t answer;
        uint16_t indexAfter;
        RDSection* section;
    };
    // In the first case the grid is in section 0, so its chart belongs above it: the index goes
    // from 1 to 0 and no section is chosen. With index 2 the rule looks at section 1, the one
    // before it; being empty it is taken, and the index stays 2. Flagged, the same section is
    // still reported but a new one is asked for. In the footer the cross-tab's own place no longer
    // counts.
    const Case cases[] = {
        {"a cross-tab chart above its grid in the area's first section", onGrid.get(), reportHeaderArea(), 1, 0, 1, 0,
            nullptr},
        {"a group chart: the first section holds the grid", onGroups.get(), reportHeaderArea(), 0, 0, 1, 0, first},
        {"an empty section before the index", onGroups.get(), reportHeaderArea(), 2, 0, 0, 2, second},
        {"the same section flagged", onGroups.get(), reportHeaderArea(), 2, 1, 1, 2, second},
        {"a cross-tab chart in another area", onGrid.get(), reportFooter()->getArea(), 0, 0, 0, 0, reportFooter()},
    };
    for (const Case& c : cases) {
        // Set for every case, 0 included, so the flagged case does not leak into the one after it.
        second->setPlacementFlag(c.flag);
        // A marker that is neither null nor a real section: the case expecting null passes only if
        // the rule really writes its answer. It is compared but not followed.
        RDSection* chosen = reinterpret_cast<RDSection*>(1);
        uint16_t index = c.index;
        EXPECT_EQ(RDChangeAnalysisObjectCommand::choosePlacementSection(c.definition, c.area, chosen, index), c.answer)
            << c.what;
        EXPECT_EQ(index, c.indexAfter) << c.what;
        EXPECT_EQ(chosen, c.section) << c.what;
    }
    second->setPlacementFlag(0);
}

TEST_F(ChartCommandsTest, InsertingMakesASectionAboveATakenOneAndUndoTakesItOutAgain)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    ASSERT_EQ(reportHeaderArea()->getSectionCount(), 1);
    // The last argument, 0, lets the command make a section. The header already holds the grid, so
    // the chart gets a new section at index 0 and the grid moves down to index 1.
    RDChartObject* chart = insertChart(crossTabGrid(grid), reportHeader(), 0);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(reportHeaderArea()->getSectionCount(), 2);
    EXPECT_EQ(chart->getSection(), reportHeaderArea()->getSection(0)) << "above the grid";
    EXPECT_EQ(grid->getSection(), reportHeaderArea()->getSection(1));
    EXPECT_EQ(bridge().layouts, std::vector<uint32_t>{RDInsertChartObjectCommand::NewChartLayout});
    const std::vector<int32_t> heard = report.view.hints();
    EXPECT_NE(std::find(heard.begin(), heard.end(), 1028), heard.end()) << "the section made";

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Undo has to take out the section as well as the chart; removing the chart alone would leave
    // an empty section and a count of 2.
    EXPECT_EQ(reportHeaderArea()->getSectionCount(), 1);
    EXPECT_EQ(reportHeader()->getObjectCount(), 1) << "the grid alone";
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    ASSERT_EQ(reportHeaderArea()->getSectionCount(), 2);
    // Looks the chart up again by its place and type and does not compare it with the earlier
    // pointer, as the undo came in between.
    EXPECT_NE(dynamic_cast<RDChartObject*>(reportHeaderArea()->getSection(0)->getObject(0)), nullptr);
}

TEST_F(ChartCommandsTest, InsertingWithTheSectionKeptNeverMakesOne)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    // The same insert as in the test before except for the last argument: with 1 the chart shares
    // the header with the grid, and undo has only the chart to take out.
    RDChartObject* chart = insertChart(crossTabGrid(grid), reportHeader(), 1);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(reportHeaderArea()->getSectionCount(), 1);
    EXPECT_EQ(chart->getSection(), reportHeader());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(reportHeaderArea()->getSectionCount(), 1);
    ASSERT_EQ(reportHeader()->getObjectCount(), 1);
    EXPECT_EQ(reportHeader()->getObject(0), grid);
}

TEST_F(ChartCommandsTest, UndoRedoUndoOfAFormatBringsTheSameDefinitionAndStyleFromOneBlock)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1100, 2880, 2540});
    // The old style has type 0 and the new one type 3, and the grids differ in kind too, so each
    // check below can tell which definition is showing.
    chart->getStyle()->graphType = 0;
    auto* newGrid = new RDGroupValueGridDefinition(&report.definition());
    auto* command = new RDChangeChartObjectCommand(document, chart, newGrid, style(3, 1), reportHeader());
    ASSERT_EQ(document->executeCommand(command), Status::Ok);

    std::vector<std::vector<uint8_t>> blocks;
    // Copies the snapshot's bytes instead of keeping the handle, because the command's snapshot
    // changes with each step. The pointer from GlobalLock is good only until the unlock. A failed
    // assertion here leaves the lambda only, not the test.
    const auto keep = [&] {
        HGLOBAL block = command->getSnapshot();
        ASSERT_NE(block, nullptr);
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        blocks.emplace_back(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
    };
    // Fetches the object at index 1 afresh each time, the grid being at index 0, so the check
    // holds even if a step has put another chart object in its place.
    const auto shows = [&](uint32_t kind, uint32_t type) {
        auto* now = dynamic_cast<RDChartObject*>(reportHeader()->getObject(1));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->getValueGridKind(), kind);
        EXPECT_EQ(now->getStyle()->graphType, type);
    };
    shows(RDValueGridDefinitionBase::GroupKind, 3);
    keep();
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    shows(RDValueGridDefinitionBase::CrossTabKind, 0);
    keep();
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    shows(RDValueGridDefinitionBase::GroupKind, 3);
    keep();
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    shows(RDValueGridDefinitionBase::CrossTabKind, 0);
    keep();
    // The blocks were taken after perform, undo, redo and undo. The snapshot holds whichever side
    // is not showing, so blocks 0 and 2 hold the old definition and blocks 1 and 3 the new one. A
    // step that lost something on the way would make a pair differ.
    EXPECT_EQ(blocks[0], blocks[2]) << "the old definition with its instances, the same after each perform";
    EXPECT_EQ(blocks[1], blocks[3]) << "the new definition alone, the same after each undo";
    EXPECT_NE(blocks[0], blocks[1]);
}

TEST_F(ChartCommandsTest, AnOrientationFlipAsksForTheDefaultElementsAgain)
{
    struct Case {
        uint16_t oldDirection;
        uint16_t newDirection;
        uint32_t request;
    };
    // An unchanged direction asks for 6, in whichever direction the chart is. A change either way
    // asks for 14, which is 6 with the bit of value 8 added.
    const Case cases[] = {{1, 1, 6}, {0, 0, 6}, {1, 0, 14}, {0, 1, 14}};
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    for (const Case& c : cases) {
        RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1100, 2880, 2540});
        chart->getStyle()->graphDirection = c.oldDirection;
        // Emptied for each case, so the single request expected below is this command's own. After
        // the undo the count must still be 1.
        bridge().layouts.clear();
        ASSERT_EQ(document->executeCommand(new RDChangeChartObjectCommand(document, chart, crossTabGrid(grid),
                      style(0, c.newDirection), reportHeader())),
            Status::Ok);
        EXPECT_EQ(bridge().layouts, std::vector<uint32_t>{c.request}) << c.oldDirection << " to " << c.newDirection;
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(bridge().layouts.size(), 1u) << "undo asks for no layout";
    }
}

TEST_F(ChartCommandsTest, AnEditedGraphKeepsTheAutomaticSubtitleOnlyWithTheSameSubtitle)
{
    struct Case {
        const char16_t* oldSubtitle;
        const char16_t* newSubtitle;
        uint16_t automatic;
        uint16_t expected;
    };
    // The mark survives only when it was set and both graphs give the same subtitle: 1 with equal
    // texts stays 1, 1 with "Edited" becomes 0, and 0 stays 0 even with equal texts, so an edit
    // never turns the automatic subtitle on.
    const Case cases[] = {{u"By country", u"By country", 1, 1}, {u"By country", u"Edited", 1, 0},
        {u"By country", u"By country", 0, 0}};
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    for (const Case& c : cases) {
        RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1100, 2880, 2540});
        RDChartStyle* chartStyle = chart->getStyle();
        chartStyle->setTitleByDefault(RDChartStyle::SubTitleText, c.automatic);
        ChartGraphHolder* oldHolder = chartStyle->getGraphHolder();
        // The clone has a handle of its own, so the table can give it a subtitle that differs from
        // the old graph's.
        auto* edited = new ChartGraphHolder(bridge().cloneGraph(oldHolder->graph()), &bridge());
        bridge().subtitles[oldHolder->graph()] = c.oldSubtitle;
        bridge().subtitles[edited->graph()] = c.newSubtitle;
        auto* command = new RDChangeChartTemplateCommand(document, chart, edited);
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        EXPECT_EQ(command->getNewAutomaticSubtitle(), c.expected);
        EXPECT_EQ(chartStyle->getGraphHolder(), edited);
        EXPECT_EQ(chartStyle->isTitleByDefault(RDChartStyle::SubTitleText), c.expected);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(chartStyle->getGraphHolder(), oldHolder);
        EXPECT_EQ(chartStyle->isTitleByDefault(RDChartStyle::SubTitleText), c.automatic);
        // An automatic subtitle is derived again from the chart's data.
        if (!c.automatic) {
            EXPECT_EQ(chartStyle->getTitle(RDChartStyle::SubTitleText), CString(c.oldSubtitle));
        }
    }
}

TEST_F(ChartCommandsTest, AnEditedGraphComesBackOnRedoAndBothGraphsLiveAsLongAsTheCommand)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1100, 2880, 2540});
    RDChartStyle* chartStyle = chart->getStyle();
    // With the automatic subtitle off, the title read back is the shown graph's own text, which
    // lets each step below tell the two graphs apart by it.
    chartStyle->setTitleByDefault(RDChartStyle::SubTitleText, 0);
    ChartGraphHolder* oldHolder = chartStyle->getGraphHolder();
    const ChartGraphHandle oldGraph = oldHolder->graph();
    auto* edited = new ChartGraphHolder(bridge().cloneGraph(oldGraph), &bridge());
    // The handles are noted as plain values, because the edited graph's holder is gone by the time
    // the released list is compared at the end.
    const ChartGraphHandle editedGraph = edited->graph();
    bridge().subtitles[oldGraph] = u"By country";
    bridge().subtitles[editedGraph] = u"Edited";
    // Only announcements after this point are counted below; setting up the grid and the chart may
    // have caused some already.
    const size_t heardBefore = report.view.heard.size();
    ASSERT_EQ(document->executeCommand(new RDChangeChartTemplateCommand(document, chart, edited)), Status::Ok);
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, u"Edit Chart");
    // While the edited graph shows, the style and the command each hold it. The old holder has
    // lost the style's reference and lives on through the command, which is what lets undo bring
    // back the very same holder.
    EXPECT_EQ(edited->count(), 2u) << "the style's and the command's";
    EXPECT_EQ(oldHolder->count(), 1u) << "the command's alone";

    struct Step {
        const char* what;
        bool undo;
        ChartGraphHolder* shown;
        const char16_t* subtitle;
    };
    const Step steps[] = {{"undo", true, oldHolder, u"By country"}, {"redo", false, edited, u"Edited"},
        {"undo again", true, oldHolder, u"By country"}};
    for (const Step& step : steps) {
        ASSERT_EQ(step.undo ? document->undoCommand() : document->redoCommand(), Status::Ok) << step.what;
        EXPECT_EQ(chartStyle->getGraphHolder(), step.shown) << step.what;
        EXPECT_EQ(chartStyle->getTitle(RDChartStyle::SubTitleText), CString(step.subtitle)) << step.what;
        EXPECT_TRUE(bridge().released.empty()) << step.what << ": the command keeps both graphs";
    }
    const std::vector<int32_t> heard = report.view.hints();
    // One announcement for the perform and one for each of the three steps makes 4.
    EXPECT_EQ(std::count(heard.begin() + static_cast<std::ptrdiff_t>(heardBefore), heard.end(), 1004), 4)
        << "perform, undo, redo and undo each announce the chart";

    // Without the command only the graph the style shows is kept.
    document->getCommandHistory().clearCommandHistory();
    // The last step was an undo, so the style holds the old graph and only the command held the
    // edited one. Clearing the history drops that last reference and releases the edited graph,
    // while the old one stays with a count of 1. The edited pointer must not be used from here on.
    EXPECT_EQ(bridge().released, std::vector<ChartGraphHandle>{editedGraph});
    EXPECT_EQ(chartStyle->getGraphHolder(), oldHolder);
    EXPECT_EQ(oldHolder->count(), 1u);
}

TEST_F(ChartCommandsTest, AnEditWithoutAGraphIsRefusedAndLeavesNothingInTheHistory)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1100, 2880, 2540});
    ChartGraphHolder* shown = chart->getStyle()->getGraphHolder();
    // The refusal has to come before anything changes: the style keeps its holder, and a count of
    // 1 shows that the refused command left no reference behind.
    EXPECT_EQ(document->executeCommand(new RDChangeChartTemplateCommand(document, chart, nullptr)),
        Status::NotSupported);
    CString name;
    EXPECT_FALSE(document->getUndoCommandName(name));
    EXPECT_EQ(chart->getStyle()->getGraphHolder(), shown);
    EXPECT_EQ(shown->count(), 1u);
}

TEST_F(ChartCommandsTest, AFormatThatFailsPartWayTakesBackTheSectionItMade)
{
    // A group chart whose summary is gone cannot be kept in a snapshot.
    auto* broken = new RDGroupValueGridDefinition(&report.definition());
    // The null summary makes the old definition impossible to snapshot, which is how the test gets
    // the format to fail after it has begun.
    broken->addSummaryField(nullptr);
    RDReportDefinition* definition = &report.definition();
    auto* chart = new RDChartObject(reportFooter(), new RDChartDefinition(definition, broken, style(0, 1)));
    reportFooter()->addObject(chart);
    chart->setBounds(RECT{0, 0, 2880, 1440});
    // The target holds an object: a section is made for the chart there.
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 2000, 1000});
    ASSERT_EQ(reportHeaderArea()->getSectionCount(), 1);
    // Which error comes back is left open; what counts is that the report is as before. The header
    // held one section, got a second for the chart, and must be back at one, with the chart still
    // in the footer.
    EXPECT_NE(document->executeCommand(
                  new RDChangeChartObjectCommand(document, chart, crossTabGrid(grid), style(0, 1), reportHeader())),
        Status::Ok);
    EXPECT_EQ(reportHeaderArea()->getSectionCount(), 1);
    EXPECT_EQ(chart->getSection(), reportFooter());
}

} // namespace
