// The analysis-object update commands as their owners run them: a group
// change keeps the charts and maps fed by the report's groups, in report
// order, and its undo gives back each one's definition and instance data
// exactly; a chart's colour highlighting follows its data when the chart
// moves into another area pair, and undo gives the items back.
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "commands/analysis/RDUpdateAnalysisObjectsCommand.h"
#include "commands/analysis/RDUpdateChartFormatColorCommand.h"
#include "commands/analysis/RDUpdateGroupChartMapCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/groups/RDReorderGroupAreaPairCommand.h"
#include "fields/objects/HighlightingItemList.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/records/RecordFormat.h"
#include "tests/analysis/chart/ChartTestSupport.h"
#include "tests/commands/objects/ObjectCommandMakersInstalled.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// The object-instance manager as the analysis objects reach it: one number
// per object stands for its saved instances.
class AocInstanceDouble : public DSGridRecordsManager, public DSObjectInstanceOperations {
public:
    // Zero is the success status here, so the calls these tests do not observe succeed without
    // touching the table.
    uint32_t store(CSRecordArchive&) override { return 0; }
    uint32_t load(CSRecordArchive&) override { return 0; }
    uint32_t passToInstances(const CSObject*, int32_t) override { return 0; }
    // A discarded object leaves the table altogether, so storing it afterwards writes -1, the same
    // as for an object that never had an entry.
    uint32_t discardInstances(const CSObject* object, int32_t) override
    {
        values.erase(object);
        return 0;
    }
    uint32_t resetInstances(const CSObject*, bool) override { return 0; }
    // Looks the object up with find, so that storing does not add an entry. An absent object is
    // written as -1 and the archive always gets exactly one long, which keeps it in step with
    // restoreInstances when several objects share one archive.
    uint32_t storeInstances(const CSObject* object, CSArchive& archive) override
    {
        const auto found = values.find(object);
        return archive.writeLongSafe(found == values.end() ? -1 : found->second);
    }
    uint32_t restoreInstances(const CSObject* object, CSArchive& archive) override
    {
        // The table changes only after the read has succeeded, so a failing archive leaves the
        // object's number as it was. An object stored as absent comes back with an entry of -1,
        // not as absent.
        int32_t value = 0;
        if (uint32_t status = archive.readLongSafe(value))
            return status;
        values[object] = value;
        return 0;
    }
    uint32_t takeOlapGridValues(const CString&, const CSObject*, void*, bool) override { return 0; }

    // Keyed by the object's address, and not owning it. The tests write it directly to plant or
    // wipe a number; reading a missing key with the index operator adds a 0, which is why they
    // plant numbers other than 0.
    std::map<const CSObject*, int32_t> values;
};

// Matches the maker type the data source manager takes. Only the instances member is filled in;
// the other managers stay as the structure's defaults leave them.
DSAnalysisManagers aocMakeManagers(RDReportDocument*)
{
    DSAnalysisManagers managers;
    managers.instances = std::make_unique<AocInstanceDouble>();
    return managers;
}

// An owner of the update as the group commands are: the update is set up
// before the group change and performed after it, and undone after the
// change is taken back.
class AocGroupChangeOwner : public RDReportCommand {
public:
    // Takes over the group change passed in and makes its own update for the same document. Both
    // live as long as this command, which the tests rely on when they read the update's counts
    // after the document has run it.
    AocGroupChangeOwner(RDReportDocument* document, RDReportCommand* change)
        : RDReportCommand(document), m_change(change), m_update(new RDUpdateAnalysisObjectsCommand(document))
    {
    }
    BOOL isUndoable() const override { return TRUE; }
    // Both setups run before either perform, so the update keeps the charts and maps as they are
    // under the old group order. Setting it up after the change's perform would keep the reordered
    // state and leave undo with nothing to go back to.
    uint32_t setup() override
    {
        if (uint32_t status = m_change->setup())
            return status;
        return m_update->setup();
    }
    uint32_t perform() override
    {
        if (uint32_t status = m_change->perform())
            return status;
        return m_update->perform();
    }
    // Runs in the same order as perform, not in reverse: the groups go back first, so the update
    // gives its kept definitions back to a report whose groups are again those they were kept
    // under. If the change fails to undo, the update is not tried.
    uint32_t undo() override
    {
        if (uint32_t status = m_change->undo())
            return status;
        return m_update->undo();
    }
    RDUpdateAnalysisObjectsCommand& updateCommand() const { return *m_update; }

private:
    std::unique_ptr<RDReportCommand> m_change;
    std::unique_ptr<RDUpdateAnalysisObjectsCommand> m_update;
};

class AnalysisObjectUpdateCommandsTest : public charttest::ChartReport {
protected:
    void SetUp() override
    {
        // The maker is set before the base SetUp, so that anything made there through it already
        // gets the double. The previous maker is kept for TearDown.
        m_previousManagers = DSDataSourceManager::setAnalysisManagersMaker(&aocMakeManagers);
        charttest::ChartReport::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base is taken down while the double's maker is still set, and
        // only then does the previous maker return, so later tests in the same program do not get
        // the double.
        charttest::ChartReport::TearDown();
        DSDataSourceManager::setAnalysisManagersMaker(m_previousManagers);
    }

    // Depends on the maker set in SetUp: the cast finds the double because that maker supplied the
    // report's instance manager.
    AocInstanceDouble& instances()
    {
        auto* manager = report.document->getDataSourceManager()->getObjectInstanceManager();
        return *dynamic_cast<AocInstanceDouble*>(manager);
    }
    // A grid of the first `groups` report groups summing the amount at the
    // innermost, as the grid takes its summary again after a group change.
    RDGroupValueGridDefinition* innermostGrid(int32_t groups)
    {
        // For two groups this adds the options of groups 0 and 1 and sums the amount at group 1.
        // There must be at least one group, since the summary is taken at group(groups - 1). The
        // caller takes the grid over, here by putting it into a chart or map definition.
        auto* grid = new RDGroupValueGridDefinition(report.definition);
        for (int32_t n = 0; n < groups; ++n)
            EXPECT_EQ(grid->addGroup(group(n)->getGroupOptions()), Status::Ok);
        grid->addSummaryField(summary(group(groups - 1), amount));
        return grid;
    }
    // A chart of the first `groups` report groups whose one item compares
    // `compared`.
    RDChartObject* groupChart(int32_t groups, RDSection* section, RDFieldDefinition* compared)
    {
        // With a null field the chart gets no highlighting at all, which the tests use for charts
        // that should need no colour command.
        RDChartObject* chart = chartIn(definitionOn(innermostGrid(groups)), section);
        if (compared) {
            HighlightingItemList items;
            auto* item = new ChartHighlightingItem(compared);
            item->riserColour = 0xFF;
            item->setFirstValue(MakeHighlightingNumber(0));
            EXPECT_TRUE(items.add(item));
            chart->getStyle()->setHighlightingItems(&items);
            // The local items are deleted once the style has been given them, so the style has to
            // hold copies of its own; the tests later read the item back from the style.
            items.deleteAll();
        }
        return chart;
    }
    // The definition's copy form, the object's whole definition.
    static std::vector<uint8_t> definitionBytes(RDAnalysisObject* object)
    {
        // Two of these byte strings compare equal only if the whole definition is the same, so a
        // test can check an exact undo without naming each property. Charts and maps are written
        // by different calls, so only strings of the same object are compared.
        CSMemFile file(1024);
        {
            CSArchive archive(&file, CArchive::store, 4096);
            // Starts as a failure, so an object whose definition is neither a chart's nor a map's
            // fails the check below instead of yielding an empty string that would equal another
            // empty one.
            uint32_t status = Status::NotSupported;
            if (auto* chart = dynamic_cast<RDChartDefinition*>(object->getDefinition()))
                status = chart->storeLegacyValueGrid(archive);
            else if (auto* map = dynamic_cast<RDMapDefinition*>(object->getDefinition()))
                status = map->storeCopy(archive);
            EXPECT_EQ(status, Status::Ok);
            EXPECT_EQ(RecordFormat::closeArchive(archive), Status::Ok);
        }
        // Measured after the inner block, once the archive is closed: until then the last bytes
        // may still sit in its 4096-byte buffer and not in the file. The bytes are copied out
        // because the memory file ends with this function.
        const auto length = static_cast<size_t>(file.getFileObject()->GetLength());
        return std::vector<uint8_t>(file.data(), file.data() + length);
    }
    // The numbers are positions in the present order, looked up when this is called. With groups
    // A, B, C the list {2, 0, 1} gives C, A, B, and the same list used again after that reorder
    // starts from C, A, B and gives another order.
    std::vector<RDGroupAreaPair*> groupsInOrder(std::initializer_list<int32_t> order) const
    {
        std::vector<RDGroupAreaPair*> pairs;
        for (int32_t n : order)
            pairs.push_back(group(n));
        return pairs;
    }
    // Gives null for a chart on another kind of grid. The tests call it afresh for each check and
    // keep no grid pointer across an undo or redo.
    static RDGroupValueGridDefinition* groupGridOf(const RDChartObject* chart)
    {
        return dynamic_cast<RDGroupValueGridDefinition*>(chart->getValueGridDefinition());
    }

    // A member, so it is in place before SetUp and goes only after TearDown.
    commandstest::ObjectCommandMakersInstalled m_makers;

private:
    DSDataSourceManager::AnalysisManagersMaker m_previousManagers = nullptr;
};

// The first chart covers two groups and highlights the region, the second covers one group without
// highlighting, and the detail chart is not fed by the groups at all. Between them they separate
// what is kept, what needs a colour command and what is left alone.
TEST_F(AnalysisObjectUpdateCommandsTest, UndoOfAGroupReorderGivesBackEachGroupChartsDefinitionAndInstancesExactly)
{
    RDSection* footer = sectionOf(reportPair(), false);
    RDChartObject* first = groupChart(2, footer, groupFields[1]);
    RDChartObject* second = groupChart(1, footer, nullptr);
    RDChartObject* detail = chartIn(definitionOn(detailGrid(1, 1, false)), footer);
    instances().values[first] = 11;
    instances().values[second] = 22;
    instances().values[detail] = 33;
    const std::vector<uint8_t> firstBefore = definitionBytes(first);
    const std::vector<uint8_t> secondBefore = definitionBytes(second);

    // The document's history takes the command over; the bare pointer is kept only to read the
    // counts while the command is still there.
    auto* owner = new AocGroupChangeOwner(report.document,
        new RDReorderGroupAreaPairCommand(report.document, groupsInOrder({2, 0, 1})));
    ASSERT_EQ(report.document->executeCommand(owner), Status::Ok);
    // The two group charts are kept, the detail chart is not; only the chart
    // with highlighting has a colour command.
    EXPECT_EQ(owner->updateCommand().getKeptObjectCount(), 2);
    EXPECT_EQ(owner->updateCommand().getColourCommandCount(), 1);
    // The charted series is now the country, which the item does not compare.
    EXPECT_EQ(groupGridOf(first)->getGroupConditionField(1), groupFields[0]);
    EXPECT_EQ(first->getStyle()->getHighlightingItemCount(), 0);
    // Wiped so that the 11 and 22 found after undo can only have come from the kept state. The
    // detail chart keeps its 33, which shows that undo does not write to a chart that was not
    // kept.
    instances().values[first] = 0;
    instances().values[second] = 0;

    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    EXPECT_EQ(definitionBytes(first), firstBefore);
    EXPECT_EQ(definitionBytes(second), secondBefore);
    EXPECT_EQ(groupGridOf(first)->getGroupConditionField(1), groupFields[1]);
    ASSERT_EQ(first->getStyle()->getHighlightingItemCount(), 1);
    EXPECT_EQ(first->getStyle()->getHighlightingItems().item(0)->getChartField(), groupFields[1]);
    EXPECT_EQ(instances().values[first], 11);
    EXPECT_EQ(instances().values[second], 22);
    EXPECT_EQ(instances().values[detail], 33);

    // A second round trip: the kept state must serve more than one undo, and redo must drop the
    // highlighting again.
    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    EXPECT_EQ(groupGridOf(first)->getGroupConditionField(1), groupFields[0]);
    EXPECT_EQ(first->getStyle()->getHighlightingItemCount(), 0);
    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    EXPECT_EQ(definitionBytes(first), firstBefore);
}

TEST_F(AnalysisObjectUpdateCommandsTest, AGroupMapIsKeptAndGivenBackWithTheChartsInReportOrder)
{
    RDSection* header = sectionOf(reportPair(), true);
    RDSection* footer = sectionOf(reportPair(), false);
    RDChartObject* chart = groupChart(1, footer, nullptr);
    auto* map = new RDMapObject(header, new RDMapDefinition(report.definition, innermostGrid(1), groupFields[0],
        new RDMapStyle()));
    ASSERT_EQ(header->addObject(map), 1);
    instances().values[map] = 5;
    instances().values[chart] = 6;
    const std::vector<uint8_t> mapBefore = definitionBytes(map);

    // The list {1, 0, 2} swaps the two outer groups, so the map's only group changes from the
    // country to the region.
    auto* owner = new AocGroupChangeOwner(report.document,
        new RDReorderGroupAreaPairCommand(report.document, groupsInOrder({1, 0, 2})));
    ASSERT_EQ(report.document->executeCommand(owner), Status::Ok);
    EXPECT_EQ(owner->updateCommand().getKeptObjectCount(), 2);
    // Asks the map for its grid at each use, because the update or its undo may have given the map
    // a different grid object.
    auto mapGrid = [map] { return dynamic_cast<RDGroupValueGridDefinition*>(map->getValueGridDefinition()); };
    EXPECT_EQ(mapGrid()->getGroupConditionField(0), groupFields[1]);
    // With the table emptied, a number that undo failed to restore would read as 0 instead of 5 or
    // 6.
    instances().values.clear();
    // The map comes first in report order: read in another order, the
    // chart's state would not read back as a map's.
    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    EXPECT_EQ(definitionBytes(map), mapBefore);
    EXPECT_EQ(mapGrid()->getGroupConditionField(0), groupFields[0]);
    EXPECT_EQ(instances().values[map], 5);
    EXPECT_EQ(instances().values[chart], 6);
}

// With nothing kept the command says it is not undoable, yet perform and undo still succeed, so an
// owner can run it without first asking whether the report has charts.
TEST_F(AnalysisObjectUpdateCommandsTest, AReportWithoutChartsOrMapsKeepsNothingAndItsUndoChangesNothing)
{
    RDUpdateAnalysisObjectsCommand update(report.document);
    ASSERT_EQ(update.setup(), Status::Ok);
    EXPECT_EQ(update.getKeptObjectCount(), 0);
    EXPECT_EQ(update.getColourCommandCount(), 0);
    EXPECT_FALSE(update.isUndoable());
    EXPECT_EQ(update.perform(), Status::Ok);
    EXPECT_EQ(update.undo(), Status::Ok);
    CString name;
    update.getName(name);
    EXPECT_EQ(name, CString(u"Reorder Group"));
}

TEST_F(AnalysisObjectUpdateCommandsTest, AnUndoThatFindsAKeptChartGoneSaysNotSupported)
{
    RDSection* footer = sectionOf(reportPair(), false);
    RDChartObject* chart = groupChart(1, footer, nullptr);
    RDUpdateAnalysisObjectsCommand update(report.document);
    ASSERT_EQ(update.setup(), Status::Ok);
    // Taken out behind the command's back, after setup has kept its state, so undo no longer finds
    // the object that state belongs to.
    ASSERT_EQ(footer->removeObject(chart), 1);
    EXPECT_EQ(update.undo(), Status::NotSupported);
    // Put back so that the section holds the chart again when the report is taken down.
    ASSERT_EQ(footer->addObject(chart), 1);
}

TEST_F(AnalysisObjectUpdateCommandsTest, TheGroupChartUpdateKeepsOnlyAGroupChartAndItsUndoGivesItBack)
{
    RDSection* footer = sectionOf(reportPair(), false);
    RDChartObject* grouped = groupChart(2, footer, nullptr);
    RDChartObject* detail = chartIn(definitionOn(detailGrid(1, 1, false)), footer);
    instances().values[grouped] = 8;
    const std::vector<uint8_t> before = definitionBytes(grouped);
    // The state is taken in the constructor: it is there before any setup or perform. The command
    // still says it is not undoable by itself, although its undo works when called directly.
    RDUpdateGroupChartMapCommand keeping(report.document, grouped);
    RDUpdateGroupChartMapCommand notKeeping(report.document, detail);
    EXPECT_TRUE(keeping.hasKeptState());
    EXPECT_EQ(keeping.getKeepStatus(), Status::Ok);
    EXPECT_FALSE(notKeeping.hasKeptState());
    EXPECT_FALSE(keeping.isUndoable());

    ASSERT_EQ(report.definition->reorderGroups(groupsInOrder({2, 1, 0})), Status::Ok);
    instances().values[grouped] = 0;
    bridge().calls.clear();
    ASSERT_EQ(keeping.perform(), Status::Ok);
    EXPECT_TRUE(bridge().called("applyStyle"));
    // The same list {2, 1, 0} puts the groups back, since its numbers are read from the present
    // order: A, B, C became C, B, A, and reversing that gives A, B, C. As in the owner above, the
    // groups return before the update's undo.
    ASSERT_EQ(report.definition->reorderGroups(groupsInOrder({2, 1, 0})), Status::Ok);
    ASSERT_EQ(keeping.undo(), Status::Ok);
    EXPECT_EQ(definitionBytes(grouped), before);
    EXPECT_EQ(instances().values[grouped], 8);
    EXPECT_EQ(notKeeping.undo(), Status::Ok);
}

// A chart in the country group's header charts the regions: its item on the
// region fits there and not in the report header, where it charts the
// countries.
TEST_F(AnalysisObjectUpdateCommandsTest, AChartMovedWhereItsItemNoLongerFitsDropsItsItemsAndUndoGivesThemBack)
{
    RDSection* countryHeader = sectionOf(group(0), true);
    RDChartObject* chart = groupChart(1, countryHeader, groupFields[1]);
    // The grid was given the country's options, yet here its first field is the region: what a
    // group chart charts depends on the section it stands in. That is why a move alone can make
    // its highlighting unfit.
    ASSERT_EQ(groupGridOf(chart)->getGroupConditionField(0), groupFields[1]);
    ASSERT_EQ(chart->getStyle()->getHighlightingItemCount(), 1);
    RDSection* reportHeader = sectionOf(reportPair(), true);

    ASSERT_EQ(report.document->executeCommand(
                  new RDMoveObjectCommand(report.document, chart, reportHeader, 0, 0, nullptr, 0, 0, 0, 0, 0)),
        Status::Ok);
    EXPECT_EQ(chart->getSection(), reportHeader);
    EXPECT_EQ(groupGridOf(chart)->getGroupConditionField(0), groupFields[0]);
    EXPECT_EQ(chart->getStyle()->getHighlightingItemCount(), 0);
    CString name;
    // The history shows the move's name, and the single undo below brings back both the section
    // and the highlighting, so the colour change is part of the move and not an entry of its own.
    ASSERT_TRUE(report.document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Move Object"));

    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    EXPECT_EQ(chart->getSection(), countryHeader);
    ASSERT_EQ(chart->getStyle()->getHighlightingItemCount(), 1);
    EXPECT_EQ(chart->getStyle()->getHighlightingItems().item(0)->getChartField(), groupFields[1]);
    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    EXPECT_EQ(chart->getStyle()->getHighlightingItemCount(), 0);
}

TEST_F(AnalysisObjectUpdateCommandsTest, TheColourCommandKeepsCopiesAndGivesAnEmptyListBackAsNoItems)
{
    RDSection* footer = sectionOf(reportPair(), false);
    RDChartObject* chart = groupChart(1, footer, groupFields[0]);
    RDUpdateChartFormatColorCommand colours(report.document, chart);
    ASSERT_EQ(colours.setup(), Status::Ok);
    ASSERT_EQ(colours.getSavedItems().getSize(), 1);
    // The saved item must be a different object from the style's, because perform may drop the
    // style's items while the saved ones are still needed for undo.
    EXPECT_NE(colours.getSavedItems().item(0), chart->getStyle()->getHighlightingItems().item(0));
    EXPECT_TRUE(colours.isUndoable());
    CString name;
    colours.getName(name);
    EXPECT_EQ(name, CString(u"Move Object"));
    // The item fits the country chart: perform keeps it.
    ASSERT_EQ(colours.perform(), Status::Ok);
    EXPECT_EQ(chart->getStyle()->getHighlightingItemCount(), 1);

    RDChartObject* plain = groupChart(1, footer, nullptr);
    RDUpdateChartFormatColorCommand none(report.document, plain);
    ASSERT_EQ(none.setup(), Status::Ok);
    // Gives the style its own list, which must leave the item in place: the next line copies it
    // from there.
    chart->getStyle()->setHighlightingItems(&chart->getStyle()->getHighlightingItems());
    // The plain chart gets an item after the command saved its empty list, so undo has something
    // to remove. An empty saved list means no items, not that there is nothing to do.
    plain->getStyle()->setHighlightingItems(&chart->getStyle()->getHighlightingItems());
    ASSERT_EQ(none.undo(), Status::Ok);
    EXPECT_EQ(plain->getStyle()->getHighlightingItemCount(), 0);
}

} // namespace
