// The grid manager: one chart or map grid per printing, kept across data
// refreshes, and the grids stream of the saved data with the rule that
// drops detail-flagged grids of older files.
#include "data/records/DSDataContext.h"
#include "totals/instances/DSAnalysisManagersInstallation.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/instances/DSGridManager.h"
#include "totals/instances/DSObjectInstanceManager.h"
#include "tests/totals/instances/InstanceTestHost.h"
#include "tests/totals/instances/SavedDataFileFixture.h"

#include <gtest/gtest.h>

using namespace instancetest;

namespace {

// Checks how DSGridManager hands out, drops, stores and reloads value grids, and then which
// managers a data source manager makes once a host maker is installed. The fixture ties one
// manager to one test host. The tests steer the host's public fields, such as the current data
// source, generations, group instance and file version, and read back grid counts, grid addresses
// and the host's fill count. Tests that store grids load them into a second manager on the same
// host. The installation tests swap the maker and put the previous one back in each pass.
class GridManagerTest : public SavedDataFileTest {
protected:
    TestHost m_host;
    DSDataContext m_context;
    // Takes the host by reference, so it has to stay declared after m_host: members are built in
    // this order and destroyed in reverse.
    DSGridManager m_manager{*m_report.document, m_host};
};

TEST_F(GridManagerTest, AGroupInstanceHasOneGridPerObject)
{
    TestObject& chart = m_host.addObject(DSInstanceKind::Chart, 2, 0);
    TestObject& map = m_host.addObject(DSInstanceKind::Map, 2, 1);
    TestObject& crossTab = m_host.addObject(DSInstanceKind::CrossTab, 2, 2);
    m_host.generations[m_host.current] = 4;

    // The first request creates and fills the grid and stamps it with the data source's
    // generation, 4 here. The repeat below returns the same address and leaves the fill count at
    // 1.
    DSGridValueBase* first = m_manager.getValueGrid(m_context, chart);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isMap());
    EXPECT_EQ(first->getGeneration(), 4);
    EXPECT_EQ(m_manager.getValueGrid(m_context, chart), first);
    EXPECT_EQ(m_host.fills, 1);
    DSGridValueBase* mapGrid = m_manager.getValueGrid(m_context, map);
    ASSERT_NE(mapGrid, nullptr);
    EXPECT_TRUE(mapGrid->isMap());
    // A cross-tab gets null here, and no grid is added for it, as the count of 3 further down
    // confirms.
    EXPECT_EQ(m_manager.getValueGrid(m_context, crossTab), nullptr);

    // Moving to another group instance makes a second grid for the same chart while the first one
    // stays: two chart grids and one map grid make 3.
    m_host.groupInstance = 8;
    DSGridValueBase* next = m_manager.getValueGrid(m_context, chart);
    EXPECT_NE(next, first);
    EXPECT_EQ(m_manager.getGridCount(), 3);

    // Rejection is a mark on the report object, so both chart grids go in one call. From here on
    // first and next must not be used; mapGrid stays valid until the last removal.
    chart.rejected = true;
    m_manager.removeRejectedGrids();
    EXPECT_EQ(m_manager.getGridCount(), 1);
    EXPECT_EQ(m_manager.getGridAt(0), mapGrid);
    // The chart has no grids left, so this call must change nothing and leave the map's grid
    // alone.
    m_manager.removeObjectGrids(&chart);
    EXPECT_EQ(m_manager.getGridCount(), 1);
    m_manager.removeDataSourceGrids(m_host.current);
    EXPECT_EQ(m_manager.getGridCount(), 0);
}

TEST_F(GridManagerTest, StaleGridsArePurgedAndMovedGridsFollow)
{
    TestObject& chart = m_host.addObject(DSInstanceKind::Chart, 2, 0);
    m_host.generations[m_host.current] = 1;
    DSGridValueBase* old = m_manager.getValueGrid(m_context, chart);
    // A different group instance keeps the two requests apart, so the grid of generation 1 and the
    // grid of generation 2 are both held when the purge runs.
    m_host.groupInstance = 9;
    m_host.generations[m_host.current] = 2;
    DSGridValueBase* fresh = m_manager.getValueGrid(m_context, chart);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(fresh, nullptr);
    // With true, a grid whose generation equals the data source's present one survives: generation
    // 1 goes, generation 2 stays.
    m_manager.purgeStaleGrids(m_host.current, true);
    ASSERT_EQ(m_manager.getGridCount(), 1);
    EXPECT_EQ(m_manager.getGridAt(0), fresh);

    DSDataSourceBase* other = m_host.dataSources[1].get();
    m_host.generations[other] = 6;
    // Moving rewrites the key's data source and takes over that source's generation, so fresh goes
    // from 2 to 6 without being made anew.
    m_manager.moveGrids(m_host.current, other);
    EXPECT_EQ(fresh->getKey()->getDataSource(), other);
    EXPECT_EQ(fresh->getGeneration(), 6);
    // The grid's generation 6 is the current one for this source, yet it goes: with false, being
    // up to date does not save a grid.
    m_manager.purgeStaleGrids(other, false);
    EXPECT_EQ(m_manager.getGridCount(), 0);
}

TEST_F(GridManagerTest, GridsRoundTripThroughTheGridsStream)
{
    TestObject& chart = m_host.addObject(DSInstanceKind::Chart, 2, 0);
    TestObject& map = m_host.addObject(DSInstanceKind::Map, 2, 1);
    DSGridValueBase* chartGrid = m_manager.getValueGrid(m_context, chart);
    ASSERT_NE(chartGrid, nullptr);
    chartGrid->accumulate(0, 0, 1, 3.0);
    chartGrid->setKeyMapEntry(4, true, 0);
    ASSERT_NE(m_manager.getValueGrid(m_context, map), nullptr);
    m_report.document->setObjectCounter(12);

    const reporttest::Bytes records = contents([&](CSRecordArchive& archive) {
        if (uint32_t status = m_manager.store(archive))
            return status;
        // The sentinel follows the manager's records. Reading it back after the load proves that
        // the load consumed exactly what store wrote, no more and no less.
        return reporttest::writeSentinel(archive);
    });
    const std::optional<std::string> listed = listedStreams();
    if (!listed) {
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    } else {
        // The object counter set to 12 above shows up in the listed entry.
        EXPECT_EQ(*listed, "AnalysisGridsStream 12l\n");
    }

    // Shares document and host with the first manager, so loaded grids can be tied to the very
    // same chart object. The first manager stays alive because its chartGrid is compared below.
    DSGridManager reloaded(*m_report.document, m_host);
    auto read = reader(records);
    ASSERT_EQ(reloaded.load(*read), Status::Ok);
    reporttest::expectSentinel(*read);
    ASSERT_EQ(reloaded.getGridCount(), 2);
    DSGridValueBase* grid = reloaded.getGridAt(0);
    EXPECT_FALSE(grid->isMap());
    EXPECT_EQ(grid->getReportObject(), &chart);
    EXPECT_EQ(grid->getLabelText(0, 0, false), CString(u"1998: East : 12.5"));
    EXPECT_EQ(grid->getNumber(0, 0, 1), 3.0);
    EXPECT_EQ(grid->getValueCount(), 2);
    EXPECT_EQ(grid->getLabelIndex(4, true), 0u);
    // The flag is part of the map's key: entry 4 was set for true only, so 4 with false has to
    // give the missing marker.
    EXPECT_EQ(grid->getLabelIndex(4, false), DSGridValueBase::MissingLabelIndex);
    // Starts at -1 so that a result of 0 shows the index was really written.
    int32_t index = -1;
    EXPECT_TRUE(grid->findRowLabel(u"East", index, false));
    EXPECT_EQ(index, 0);
    ASSERT_NE(grid->getKey(), nullptr);
    EXPECT_TRUE(grid->getKey()->isEqualKey(*chartGrid->getKey()));
    EXPECT_TRUE(reloaded.getGridAt(1)->isMap());
    EXPECT_EQ(reloaded.getGridAt(1)->getRowLabel(0), CString(u"East"));
    // The same place finds the loaded grid without filling again.
    EXPECT_EQ(reloaded.getValueGrid(m_context, chart), grid);
    EXPECT_EQ(m_host.fills, 2);
}

TEST_F(GridManagerTest, OlderFilesDropDetailFlaggedGridsInMemoryOnly)
{
    TestObject& detail = m_host.addObject(DSInstanceKind::Chart, 2, 0);
    TestObject& plain = m_host.addObject(DSInstanceKind::Chart, 2, 1);
    detail.detailFlagged = true;
    ASSERT_NE(m_manager.getValueGrid(m_context, detail), nullptr);
    ASSERT_NE(m_manager.getValueGrid(m_context, plain), nullptr);
    // Both grids are written. Each case below reads these same bytes, so a differing count can
    // come only from the version the host reports.
    const reporttest::Bytes records = contents([&](CSRecordArchive& archive) { return m_manager.store(archive); });

    struct Case {
        uint16_t major;
        uint16_t minor;
        int32_t grids;
    };
    // The limit is version 10.2, compared by major number first: 9.5 drops the flagged grid
    // despite its higher minor number, and 11.0 keeps it despite its lower one. Going back to 10.1
    // and 10.2 at the end shows that dropping a grid in one load leaves nothing behind for the
    // next.
    const Case cases[] = {{10, 1, 1}, {9, 5, 1}, {10, 2, 2}, {11, 0, 2}, {10, 1, 1}, {10, 2, 2}};
    for (const Case& c : cases) {
        m_host.fileMajor = c.major;
        m_host.fileMinor = c.minor;
        DSGridManager reloaded(*m_report.document, m_host);
        auto read = reader(records);
        ASSERT_EQ(reloaded.load(*read), Status::Ok);
        EXPECT_EQ(reloaded.getGridCount(), c.grids) << c.major << "." << c.minor;
        // The unflagged grid was stored second, so it is the last one whether one or two grids
        // were loaded.
        EXPECT_EQ(reloaded.getGridAt(reloaded.getGridCount() - 1)->getReportObject(), &plain);
    }
}

TEST_F(GridManagerTest, AMissingNumberRecordLoadsNothing)
{
    // Only the sentinel is written, with no grid records before it. The load has to succeed with
    // no grids and leave that foreign record unread for its owner.
    const reporttest::Bytes records = contents([](CSRecordArchive& archive) { return reporttest::writeSentinel(archive); });
    auto read = reader(records);
    EXPECT_EQ(m_manager.load(*read), Status::Ok);
    EXPECT_EQ(m_manager.getGridCount(), 0);
    reporttest::expectSentinel(*read);
}

} // namespace

namespace {

std::shared_ptr<DSAnalysisInstanceHost> makeTestHost(RDReportDocument*)
{
    return std::make_shared<TestHost>();
}

TEST(AnalysisManagersInstallationTest, EachDocumentGetsBothManagersOnFirstRequest)
{
    struct Case {
        DSAnalysisHostMaker maker;
        bool made;
    };
    const Case cases[] = {{&makeTestHost, true}, {nullptr, false}};
    for (const Case& c : cases) {
        // The maker has to be in place before the managers are requested. The call returns the
        // maker it replaces, which is kept to be restored.
        const DSAnalysisHostMaker previous = InstallDSAnalysisManagers(c.maker);
        reporttest::TestReport report;
        DSDataSourceManager manager(report.document);
        DSGridRecordsManager* instances = manager.getObjectInstanceManager();
        DSGridRecordsManager* grids = manager.getGridManager();
        // With a null maker the cast must give null. Comparing both sides as bool lets one loop
        // cover both cases.
        EXPECT_EQ(dynamic_cast<DSObjectInstanceManager*>(instances) != nullptr, c.made);
        EXPECT_EQ(dynamic_cast<DSGridManager*>(grids) != nullptr, c.made);
        EXPECT_EQ(manager.getObjectInstanceManager(), instances) << "made once";
        EXPECT_EQ(dynamic_cast<DSObjectInstanceOperations*>(instances) != nullptr, c.made);
        // The installed maker outlives the test, so it is put back in each pass. The checks above
        // are EXPECT, not ASSERT, so a failed one still gets here.
        InstallDSAnalysisManagers(previous);
    }
}

// A host whose saved cross-tab grids name no fields.
class StreamContextHost : public TestHost, public DSGridStreamContext {
public:
    // The host is its own stream context, so the context lives exactly as long as the host does.
    const DSGridStreamContext* getGridStreamContext() const override { return this; }
    // Answers false and leaves both output words unwritten, so they hold nothing to read.
    bool referenceOf(const RDFieldDefinition*, uint16_t&, uint16_t&) const override { return false; }
    RDFieldDefinition* fieldOf(uint16_t, uint16_t) const override { return nullptr; }
    const DSGridObjectView* gridObjectOf(uint16_t) const override { return nullptr; }
    DSSummaryInfoList* summaryInfosOf(uint16_t) const override { return nullptr; }
};

std::shared_ptr<DSAnalysisInstanceHost> makeStreamContextHost(RDReportDocument*)
{
    return std::make_shared<StreamContextHost>();
}

TEST(AnalysisManagersInstallationTest, ACrossTabGridManagerComesWithEveryHost)
{
    // A host that does not name the grids' fields leaves it to the report.
    struct Case {
        DSAnalysisHostMaker maker;
        bool made;
    };
    const Case cases[] = {{&makeStreamContextHost, true}, {&makeTestHost, true}, {nullptr, false}};
    for (const Case& c : cases) {
        const DSAnalysisHostMaker previous = InstallDSAnalysisManagers(c.maker);
        reporttest::TestReport report;
        DSDataSourceManager manager(report.document);
        DSGridRecordsManager* crossTabs = manager.getCrossTabGridManager();
        EXPECT_EQ(dynamic_cast<DSCrossTabGridManager*>(crossTabs) != nullptr, c.made);
        EXPECT_EQ(manager.getCrossTabGridManager(), crossTabs) << "made once";
        // The cross-tab grid manager and the chart and map grid manager depend on the same maker:
        // with a null one, neither is made.
        EXPECT_EQ(manager.getGridManager() != nullptr, c.maker != nullptr);
        InstallDSAnalysisManagers(previous);
    }
}

} // namespace
