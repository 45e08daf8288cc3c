// The data engine's data-source manager with test data sources: creating,
// finding and reusing data sources by parameters and group paths,
// invalidation across subreports with one notice per document, the last
// use marking the sets for a check, the change check that checks again at
// most once, the report states' check, linking values as ranges, the
// partial-data question, the data date text, and what report objects ask.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/state/DSReportState.h"
#include "data/values/DSValueTextServices.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/sources/source/FakeDataSource.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Notices counted per document, so that those of a subreport stay apart from those of the main
// report. They stand outside the fixture because the managers that count are made by a free
// function; SetUp empties them.
std::map<const RDReportDocument*, int> invalidationNotices;
std::map<const RDReportDocument*, int> keepSavedDataNotices;

// An engine manager that counts two kinds of document notice and otherwise behaves like its base.
class NoticeCountingManager : public DSEngineDataSourceManager {
public:
    using DSEngineDataSourceManager::DSEngineDataSourceManager;

protected:
    // Does not call the base method, so a notice ends here and no view or listener takes part in
    // the tests.
    void fireDocumentChange(int32_t hint, CSChangeData* record) override
    {
        // An invalidation notice without a change record is not counted, so a count of 1 also
        // shows that the record was passed.
        if (hint == HintDataSourcesInvalidated && record)
            ++invalidationNotices[getDocument()];
        if (hint == HintKeepSavedData)
            ++keepSavedDataNotices[getDocument()];
    }
};

std::unique_ptr<DSDataSourceManager> makeNoticeCountingManager(RDReportDocument* document)
{
    return std::make_unique<NoticeCountingManager>(document);
}

// Stands in for the engine's own maker. The data set is left unused, since a fake gets its data
// from the flags a test sets.
DSDataSource* makeFakeDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base, DSDataSet&)
{
    return new FakeDataSource(kind, parameters, base);
}

// Builds a group path from the outermost group inwards. Entries are numbered from 1: {7, 3} gives
// a count of 2 with 7 at entry 1 and 3 at entry 2. An empty list gives a path without entries.
GroupPath pathOf(std::initializer_list<uint32_t> items)
{
    GroupPath path;
    // The count comes first, so that the entries exist when they are set.
    path.setCount(static_cast<uint16_t>(items.size()));
    uint16_t index = 1;
    for (uint32_t item : items)
        path.setEntry(index++, item);
    return path;
}

class DataSourceManagerTest : public ::testing::Test {
protected:
    // Both makers are installed before the document is made, so that its manager is the counting
    // one and its data sources are fakes.
    void SetUp() override
    {
        ClearCurrentError();
        invalidationNotices.clear();
        keepSavedDataNotices.clear();
        m_previousManager = DSDataSourceManager::setMaker(&makeNoticeCountingManager);
        m_previousSource = SetDSDataSourceMaker(&makeFakeDataSource);
        m_document = std::make_unique<RDReportDocument>();
    }
    void TearDown() override
    {
        // The document goes first, while the makers it worked with are still in place.
        m_document.reset();
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
    }
    DSEngineDataSourceManager& manager(RDReportDocument* document = nullptr)
    {
        // The static_cast rests on the maker installed in SetUp, which gives a
        // NoticeCountingManager to any document made during a test. A null argument means the main
        // document.
        return *static_cast<DSEngineDataSourceManager*>((document ? document : m_document.get())->getDataSourceManager());
    }
    // The whole report read by one set of levels 0 to `last`.
    void useOneRange(uint16_t last)
    {
        DSGroupLevelRanges ranges;
        ASSERT_TRUE(ranges.addPair(0, last));
        // Levels deeper than `last` then belong to no set, and a path that reaches them is
        // refused.
        ASSERT_EQ(manager().applyDataSetRanges(ranges), Status::Ok);
    }
    // The null drill-down makes these the parameters of the report itself.
    std::unique_ptr<DSDataSourceParameters> rootParameters(RDReportDocument* document = nullptr)
    {
        return std::make_unique<DSDataSourceParameters>(document ? document : m_document.get(), nullptr);
    }
    // An empty list still makes drill-down parameters, only without a path. The manager treats
    // that as a case of its own, different from rootParameters.
    std::unique_ptr<DSDataSourceParameters> drillParameters(std::initializer_list<uint32_t> items)
    {
        auto* drillDown = new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, pathOf(items), 0);
        return std::make_unique<DSDataSourceParameters>(m_document.get(), drillDown);
    }
    // Uses the overload for data sources that can be read directly. A drill-down window is not one
    // of them: for it the call gives NotSupported and a null pointer, so use drill() there.
    FakeDataSource* make(const DSDataSourceParameters& parameters, RDReportDocument* document = nullptr)
    {
        DSDataSource* dataSource = nullptr;
        EXPECT_EQ(manager(document).getOrCreateDataSource(parameters, dataSource), Status::Ok);
        return static_cast<FakeDataSource*>(dataSource);
    }
    // The drill-down the manager finds or makes: a window onto its master.
    DSDrillDownDataSource* drill(const DSDataSourceParameters& parameters)
    {
        // The type of this pointer picks the overload that also hands out windows.
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_EQ(manager().getOrCreateDataSource(parameters, dataSource), Status::Ok);
        // A dynamic_cast, because the result may be a fake instead, as with those from
        // listDrillDownFake.
        auto* window = dynamic_cast<DSDrillDownDataSource*>(dataSource);
        EXPECT_NE(window, nullptr) << "a drill-down is held as a window";
        return window;
    }
    // A test data source with drill-down parameters and no path, listed as
    // the manager lists such a drill-down, so that what the manager passes
    // on to it can be seen.
    FakeDataSource* listDrillDownFake()
    {
        // The parameters are copied because the temporary from drillParameters is gone at the end
        // of this statement.
        auto* made = new FakeDataSource(DSDataSource::KindDrillDown,
            DSDataSourceParameters::makeCopy(*drillParameters({})), nullptr);
        DSDataNode* node = nullptr;
        EXPECT_EQ(manager().addDataSource(made, node, true), Status::Ok);
        return made;
    }

    TestModule m_module;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
};

// The cast in manager(), and with it nearly all tests below, depends on this.
TEST_F(DataSourceManagerTest, TheInstalledMakerGivesEveryDocumentTheEngineManager)
{
    ASSERT_NE(dynamic_cast<DSEngineDataSourceManager*>(m_document->getDataSourceManager()), nullptr);
}

// One request builds three things that must agree: the manager's list, its tree of nodes, and the
// set that serves the data source. The test compares the same pointer in each.
TEST_F(DataSourceManagerTest, ParametersWithoutPathMakeOneRootInTheSetOfLevelOne)
{
    const auto parameters = rootParameters();
    FakeDataSource* first = make(*parameters);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getKind(), DSDataSource::KindDataSource);
    EXPECT_EQ(manager().getDataSourceCount(), 1);
    ASSERT_EQ(manager().getRootNodeCount(), 1);
    EXPECT_EQ(manager().getRootNode(0)->getDataSource(), first);
    DSDataSet* set = nullptr;
    ASSERT_EQ(manager().findDataSetForDataSource(*first, set), Status::Ok);
    // The root is read by the set that holds level 1, not by one for level 0 alone.
    EXPECT_TRUE(set->contains(1));
    ASSERT_EQ(set->getRootNodeCount(), 1);
    EXPECT_EQ(set->getRootNode(0)->getDataSource(), first);
    // The fake is built without being passed a manager, yet it knows its manager once it is
    // listed.
    EXPECT_EQ(first->getManager(), &manager());
}

// The second parameters are a separate object, so the match is made on their contents and not on
// their address.
TEST_F(DataSourceManagerTest, TheSameParametersGiveTheSameDataSource)
{
    const auto parameters = rootParameters();
    FakeDataSource* first = make(*parameters);
    const auto again = rootParameters();
    EXPECT_EQ(make(*again), first);
    EXPECT_EQ(manager().findDataSource(*again), first);
    EXPECT_EQ(manager().getDataSourceCount(), 1);
}

// A path is made from the top down. For {7, 3} that is the report, then group 7, then group 3
// under it, each listed and hung in the tree under its group number.
TEST_F(DataSourceManagerTest, APathMakesTheDataSourcesDownToItsLevelOnce)
{
    // One set down to level 5 keeps the whole path inside a single range. A set boundary on the
    // way would give a data source of its own instead of a window.
    useOneRange(5);
    const auto deep = drillParameters({7, 3});
    DSDrillDownDataSource* leaf = drill(*deep);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->getKind(), DSDataSource::KindDrillDown);
    EXPECT_EQ(leaf->getLevel(), 2);
    ASSERT_EQ(manager().getDataSourceCount(), 3) << "the report, its group 7 and the group 3 in it";
    ASSERT_EQ(manager().getRootNodeCount(), 1);
    DSDataNode* root = manager().getRootNode(0);
    ASSERT_NE(root->findChild(7), nullptr);
    DSDataNode* middle = root->findChild(7);
    ASSERT_NE(middle->findChild(3), nullptr);
    EXPECT_EQ(middle->findChild(3)->getDataSource(), leaf);
    // The master is the report and not the window of group 7, although the tree hangs the leaf
    // under group 7.
    EXPECT_EQ(leaf->getMasterSource(), root->getDataSource()) << "a drill-down is a window onto the report's data";
    ASSERT_NE(dynamic_cast<DSDrillDownDataSource*>(middle->getDataSource()), nullptr);
    EXPECT_EQ(static_cast<DSDrillDownDataSource*>(middle->getDataSource())->getMasterSource(), root->getDataSource())
        << "every level's window shows the report's records";

    EXPECT_EQ(drill(*drillParameters({7, 3})), leaf);
    // The shorter path finds the data source made on the way to the longer one, so nothing is
    // added.
    EXPECT_EQ(drill(*drillParameters({7})), middle->getDataSource());
    EXPECT_EQ(manager().getDataSourceCount(), 3);
    DSDataSource* reading = nullptr;
    // This overload promises a data source to read from. It refuses the window with a null result
    // and leaves the count at 3.
    EXPECT_EQ(manager().getOrCreateDataSource(*drillParameters({7, 3}), reading), Status::NotSupported)
        << "a caller that reads through the data source itself is told it is a window";
    EXPECT_EQ(reading, nullptr);
    EXPECT_EQ(manager().getDataSourceCount(), 3);
    // The path {7, 4} shares the report and group 7 with {7, 3}, so the count rises from 3 to 4
    // and not to 6.
    DSDrillDownDataSource* sibling = drill(*drillParameters({7, 4}));
    EXPECT_NE(sibling, leaf);
    EXPECT_EQ(manager().getDataSourceCount(), 4) << "only the new group's data source is made";
}

TEST_F(DataSourceManagerTest, ADrillDownNeedsSavedRecordsBelowIt)
{
    useOneRange(5);
    FakeDataSource* report = make(*rootParameters());
    ASSERT_NE(report, nullptr);
    // The report's data source is made beforehand so that its saved records can be set to none
    // before the drill-down looks at them.
    report->savedRecords = 0;
    DSDataSource* dataSource = nullptr;
    EXPECT_EQ(manager().getOrCreateDataSource(*drillParameters({2}), dataSource),
        DSEngineDataSourceManager::DrillDownWithoutSavedRecords);
    // The refused request leaves nothing behind but the report's data source.
    EXPECT_EQ(manager().getDataSourceCount(), 1);
}

// The set covers levels 0 to 1 and the path {1, 2} reaches beyond it. The count of 0 shows that
// the refusal comes before the upper data sources of the path are made.
TEST_F(DataSourceManagerTest, ALevelOutsideEveryRangeIsRefused)
{
    useOneRange(1);
    DSDataSource* dataSource = nullptr;
    EXPECT_EQ(manager().getOrCreateDataSource(*drillParameters({1, 2}), dataSource),
        DSEngineDataSourceManager::CreateDataSourceFailed);
    EXPECT_EQ(dataSource, nullptr);
    EXPECT_EQ(manager().getDataSourceCount(), 0);
}

// Without a path there is no place in the tree, so the window is listed by itself and found by its
// parameters. It still shows the records of the report, its master.
TEST_F(DataSourceManagerTest, ADrillDownWithoutPathIsARootOfItsOwn)
{
    FakeDataSource* report = make(*rootParameters());
    const auto parameters = drillParameters({});
    DSDrillDownDataSource* drillDown = drill(*parameters);
    ASSERT_NE(drillDown, nullptr);
    EXPECT_EQ(drillDown->getMasterSource(), report);
    EXPECT_EQ(drillDown->getKind(), DSDataSource::KindDrillDown);
    EXPECT_EQ(manager().getRootNodeCount(), 1) << "it hangs in no tree";
    // The search on behalf of a report object finds the same window.
    EXPECT_EQ(manager().findDataSourceForObject(*parameters), drillDown);
    EXPECT_EQ(drill(*drillParameters({})), drillDown);
}

// The set is first brought to a prepared and checked state, so that the change made by the last
// release can be seen. The release before it must change nothing.
TEST_F(DataSourceManagerTest, ReleasingTheLastUseMarksEverySetForACheck)
{
    FakeDataSource* dataSource = make(*rootParameters());
    dataSource->addUse();
    dataSource->addUse();
    DSDataSet* set = manager().getDataSet(0);
    ASSERT_EQ(set->prepare(), Status::Ok);
    // Clears the mark by hand; otherwise the expectation after the last release would hold without
    // the release doing anything.
    set->setNeedsCheck(false);
    dataSource->releaseUse();
    EXPECT_EQ(manager().getDataSourceCount(), 1);
    EXPECT_FALSE(set->needsCheck());
    // The last use deletes the data source and takes its node out of the tree. The pointer is not
    // used after this line.
    dataSource->releaseUse();
    EXPECT_EQ(manager().getDataSourceCount(), 0);
    EXPECT_TRUE(set->needsCheck());
    // The set is not only marked but also has to be prepared anew before it is used again.
    EXPECT_FALSE(set->isPrepared());
    EXPECT_TRUE(manager().isAnalysisNeeded());
    EXPECT_EQ(manager().getRootNodeCount(), 0);
}

TEST_F(DataSourceManagerTest, AHeldDataSourceOutlivesItsLastUse)
{
    FakeDataSource* dataSource = make(*rootParameters());
    dataSource->addUse();
    // A hold is counted apart from the uses: with it in place, the release that takes the uses to
    // zero does not delete.
    dataSource->hold();
    dataSource->releaseUse();
    EXPECT_EQ(manager().getDataSourceCount(), 1);
}

// Used data sources are emptied and kept, while unused ones are deleted, in the main report and in
// its subreport alike.
TEST_F(DataSourceManagerTest, InvalidationCascadesToSubreportsWithOneNoticePerDocument)
{
    auto* subreport = new RDReportDocument(m_document.get(), 0);
    FakeDataSource* used = make(*rootParameters());
    used->addUse();
    used->data = true;
    // Made and left without a use, to be the one that must go.
    drill(*drillParameters({}));
    FakeDataSource* subUsed = make(*rootParameters(subreport), subreport);
    subUsed->addUse();
    subUsed->data = true;
    // The subreport's manager is told that its data is loaded, so that the subreport counts as
    // having something to lose.
    manager(subreport).markDataLoaded(false);
    ASSERT_EQ(manager().getDataSourceCount(), 2);

    EXPECT_EQ(manager().invalidateAllDataSourcesOf(true), Status::Ok);
    EXPECT_EQ(manager().getDataSourceCount(), 1) << "the data source nobody used goes";
    EXPECT_EQ(manager().getDataSource(0), used);
    EXPECT_EQ(used->invalidations, 1);
    EXPECT_FALSE(used->hasData(true));
    EXPECT_EQ(manager(subreport).getDataSourceCount(), 1);
    EXPECT_EQ(subUsed->invalidations, 1);
    // One notice for the main document although two of its data sources were affected: the notice
    // goes out per document and not per data source.
    EXPECT_EQ(invalidationNotices[m_document.get()], 1);
    EXPECT_EQ(invalidationNotices[subreport], 1);
    for (int32_t i = 0; i < manager().getDataSetCount(); ++i)
        EXPECT_TRUE(manager().getDataSet(i)->needsCheck());
}

TEST_F(DataSourceManagerTest, DataSourcesFromALevelOnGo)
{
    useOneRange(5);
    drill(*drillParameters({1, 2}));
    ASSERT_EQ(manager().getDataSourceCount(), 3);
    // Level 2 here takes the data source of the one-item path {1} as well as that of {1, 2}; only
    // the report's, whose own level is 0, stays. The tree follows the list, so the root loses its
    // child.
    manager().deleteDataSourcesFromLevel(2);
    ASSERT_EQ(manager().getDataSourceCount(), 1);
    EXPECT_EQ(manager().getDataSource(0)->getLevel(), 0);
    ASSERT_EQ(manager().getRootNodeCount(), 1);
    EXPECT_EQ(manager().getRootNode(0)->getChildCount(), 0);
}

// A main report without data sources has no data, while for a subreport without any the loaded
// mark decides. Once data sources exist, one without data is enough for a no.
TEST_F(DataSourceManagerTest, ADocumentHasDataWhenEveryDataSourceHasIt)
{
    EXPECT_FALSE(manager().hasDataForDocument()) << "a main report without data sources has none";
    auto* subreport = new RDReportDocument(m_document.get(), 0);
    EXPECT_FALSE(manager(subreport).hasDataForDocument());
    manager(subreport).markDataLoaded(false);
    EXPECT_TRUE(manager(subreport).hasDataForDocument());
    FakeDataSource* first = make(*rootParameters());
    first->data = true;
    EXPECT_TRUE(manager().hasDataForDocument());
    // Adds a second data source that has no data yet, which turns the answer back to false.
    listDrillDownFake();
    EXPECT_FALSE(manager().hasDataForDocument());
}

// The check's environment: a grouping analysis that always splits the
// report into two ranges, a server that cannot group and a database that
// must be verified, counting what it was asked.
class SplittingEnvironment : public DSChangeCheckEnvironment {
public:
    // Applies the split through the manager, as a real analysis would, so that the sets change
    // during the check. The count goes up first, so an analysis that fails is counted too.
    uint32_t analyzeGrouping(DSEngineDataSourceManager& manager, DSDataSource&) override
    {
        ++analyses;
        DSGroupLevelRanges ranges;
        // The ranges 0 to 1 and 1 to 3 meet at level 1. addPair answers false when it could not
        // add a pair.
        if (!ranges.addPair(0, 1) || !ranges.addPair(1, 3))
            return Status::MemoryFull;
        return manager.applyDataSetRanges(ranges);
    }
    // A true answer makes the check give up the split and analyse a second time with grouping
    // overridden.
    uint32_t mustReadAsOneRange(DSEngineDataSourceManager&, DSDataSource&, bool& answer) override
    {
        answer = oneRange;
        return Status::Ok;
    }
    // Decides whether verifyDatabase is called, whose answer then decides how the check goes on.
    bool mustVerify(DSDataSource&) override { return verify; }
    uint32_t verifyDatabase() override
    {
        ++verifications;
        return verifyAnswer;
    }
    // The test sets these before the check and reads the two counters after it.
    bool oneRange = true;
    bool verify = false;
    uint32_t verifyAnswer = 0;
    int analyses = 0;
    int verifications = 0;
};

// The environment's answers, then the analyses, verifications and status the first check must
// show.
struct RecheckCase {
    bool oneRange;
    bool verify;
    uint32_t verifyAnswer;
    int analyses;
    int verifications;
    uint32_t status;
};

class ChangeCheckTest : public DataSourceManagerTest, public ::testing::WithParamInterface<RecheckCase> {};

// Reading as one range and verifying the database can each ask for a second pass, but one outer
// check grants one extra pass at most.
TEST_P(ChangeCheckTest, ChecksAgainAtMostOncePerOuterCheck)
{
    const RecheckCase& c = GetParam();
    SplittingEnvironment environment;
    environment.oneRange = c.oneRange;
    environment.verify = c.verify;
    environment.verifyAnswer = c.verifyAnswer;
    // The manager keeps a pointer to an object on this test's stack. It is taken back at the end,
    // before the object dies, because TearDown still uses the manager.
    manager().setCheckEnvironment(&environment);
    // Held as DSDataSource and not as FakeDataSource, since the check takes the pointer itself and
    // may change it.
    DSDataSource* dataSource = make(*rootParameters());
    dataSource->addUse();
    EXPECT_EQ(manager().checkForDataSourceChanges(dataSource, false), c.status);
    EXPECT_EQ(environment.analyses, c.analyses);
    EXPECT_EQ(environment.verifications, c.verifications);
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(manager().isOverrideGroupBy(), c.oneRange);
    // A second outer check may check again once more.
    environment.analyses = 0;
    EXPECT_EQ(manager().checkForDataSourceChanges(dataSource, false), c.status);
    // Only the one-range answer asks for the second pass again. With verify alone, the first check
    // analyses twice and this one once.
    EXPECT_EQ(environment.analyses, c.oneRange ? 2 : 1);
    manager().setCheckEnvironment(nullptr);
}

// With both reasons present there are still two analyses, not three. A verification the user
// cancels counts as done, so the check goes on and ends with Ok; AccessDenied stops it after one
// analysis and is handed to the caller.
INSTANTIATE_TEST_SUITE_P(Steps, ChangeCheckTest,
    ::testing::Values(RecheckCase{false, false, 0, 1, 0, Status::Ok}, RecheckCase{true, false, 0, 2, 0, Status::Ok},
        RecheckCase{false, true, 0, 2, 1, Status::Ok}, RecheckCase{true, true, 0, 2, 1, Status::Ok},
        RecheckCase{false, true, Status::UserCancelled, 2, 1, Status::Ok},
        RecheckCase{false, true, Status::AccessDenied, 1, 1, Status::AccessDenied}));

// No use is taken on the data source, so the invalidation deletes it. The check then makes it
// again from its parameters and writes the new one into the caller's pointer.
TEST_F(DataSourceManagerTest, AChangedReportStateInvalidatesAndTheDataSourceIsMadeAgain)
{
    class ChangedEnvironment : public DSChangeCheckEnvironment {
    public:
        // Says changed each time it is asked, so the check must come to an end by its own limit
        // and not because the state settles.
        bool reportStateChanged(DSDataSet&) override { return true; }
    } environment;
    manager().setCheckEnvironment(&environment);
    DSDataSource* dataSource = make(*rootParameters());
    EXPECT_EQ(manager().checkForDataSourceChanges(dataSource, false), Status::Ok);
    ASSERT_NE(dataSource, nullptr) << "the check made the deleted data source again";
    EXPECT_EQ(manager().getDataSourceCount(), 1);
    EXPECT_EQ(manager().getDataSource(0), dataSource);
    // The caller had no use before; the single use found here was taken for it by the check.
    EXPECT_EQ(dataSource->getUseCount(), 1) << "the caller's use of the new data source";
    // The new data source is told that the report had changed.
    EXPECT_TRUE(static_cast<FakeDataSource*>(dataSource)->lastChanged);
    EXPECT_EQ(invalidationNotices[m_document.get()], 1);
    // The environment is a local of this test, so the manager must let go of it before the test
    // ends.
    manager().setCheckEnvironment(nullptr);
}

// Covers a request without create, a first read, a second request that needs no read, and a
// cancelled read.
TEST_F(DataSourceManagerTest, AnObjectsDataSourceIsReadOnDemandWithASinkOfItsOwn)
{
    DSDataSourceBase* found = nullptr;
    bool missing = false;
    // Without create, finding nothing is no error: the status is Ok, and `missing` tells the
    // caller that there is no data source.
    ASSERT_EQ(manager().readDataForObject(*rootParameters(), false, found, missing), Status::Ok);
    EXPECT_TRUE(missing) << "none made without create";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(manager().getDataSourceCount(), 0);

    ASSERT_EQ(manager().readDataForObject(*rootParameters(), true, found, missing), Status::Ok);
    EXPECT_FALSE(missing);
    auto* fake = static_cast<FakeDataSource*>(found);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->reads, 1);
    EXPECT_NE(fake->sinkDuringRead, nullptr) << "the read reports to a sink";
    // The sink is lent for the time of the read only. The fake remembers the one it saw, so both
    // moments can be checked.
    EXPECT_EQ(fake->getStatusSink(), nullptr) << "the data source's own sink comes back";

    // With its data whole, it is not read again.
    DSDataSourceBase* again = nullptr;
    ASSERT_EQ(manager().readDataForObject(*rootParameters(), false, again, missing), Status::Ok);
    EXPECT_EQ(again, found);
    EXPECT_EQ(fake->reads, 1);

    // Taking the data away forces another read, and the fake answers that read as cancelled by the
    // user.
    fake->data = false;
    fake->cancelOnRead = true;
    ClearCurrentError();
    EXPECT_EQ(manager().readDataForObject(*rootParameters(), false, again, missing), Status::UserCancelled);
    // The pointer still held the data source from the call before, so the null shows that a failed
    // read clears the result.
    EXPECT_EQ(again, nullptr);
    // The count went from 1 to 2: the read was really tried and not refused beforehand.
    EXPECT_EQ(fake->reads, 2);
}

TEST_F(DataSourceManagerTest, TheSummaryInformationIsThatOfTheServingSetsState)
{
    FakeDataSource* served = make(*rootParameters());
    ASSERT_NE(served, nullptr);
    DSDataSet* set = manager().getDataSet(0);
    ASSERT_NE(set, nullptr);
    // Preparing the set gives it the report state that the summary information is taken from.
    ASSERT_EQ(set->prepare(), Status::Ok);
    ASSERT_NE(set->getReportState(), nullptr);
    EXPECT_EQ(manager().getSummaryInfoList(*served), set->getReportState()->getSummaryInfoList());
    // A data source the manager does not list is served by no set, and so the answer is null
    // rather than an error.
    FakeDataSource stranger(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    EXPECT_EQ(manager().getSummaryInfoList(stranger), nullptr);
}

TEST_F(DataSourceManagerTest, PreparingForPromptingDropsParametersWithoutAValidValue)
{
    FakeDataSource* dataSource = make(*rootParameters());
    ASSERT_NE(dataSource, nullptr);
    ASSERT_NE(dataSource->getParameters(), nullptr);
    // A prompting value as constructed holds no valid value, which makes it the kind of parameter
    // that preparation drops.
    ASSERT_TRUE(dataSource->getParameters()->addParameter(new DSPromptingVarValue()));
    ASSERT_EQ(dataSource->getParameters()->getNumberOfParameters(false, true), 1);
    ASSERT_EQ(manager().prepareAllParametersForPrompting(), Status::Ok);
    EXPECT_EQ(dataSource->getParameters()->getNumberOfParameters(false, true), 0);
}

// The state answers and flags going into one check, followed by the outcome, the notices and the
// invalidations it must show.
struct ReportStateCase {
    const char* name;
    bool stateChanged;
    bool savedData;
    bool keepSavedData;
    bool allowKeep;
    bool cannotBeKept;
    bool changed;
    int keepNotices;
    int invalidations;
};

class ReportStateCheckTest : public DataSourceManagerTest,
                             public ::testing::WithParamInterface<ReportStateCase> {};

// Calls checkReportStates directly with its environment, so the manager keeps no pointer that
// would have to be taken back.
TEST_P(ReportStateCheckTest, AChangedReportEitherLeavesTheSavedDataToTheDocumentOrInvalidates)
{
    const ReportStateCase& c = GetParam();
    class StateEnvironment : public DSChangeCheckEnvironment {
    public:
        // Only the first comparison can say changed. The one that follows an invalidation then
        // finds the state unchanged.
        bool reportStateChanged(DSDataSet&) override { return ++compared == 1 && changedOnce; }
        bool savedDataCannotBeKept(DSDataSet&) override { return cannotBeKept; }
        bool changedOnce = false;
        bool cannotBeKept = false;
        int compared = 0;
    } environment;
    environment.changedOnce = c.stateChanged;
    environment.cannotBeKept = c.cannotBeKept;
    FakeDataSource* dataSource = make(*rootParameters());
    ASSERT_NE(dataSource, nullptr);
    // The use keeps the data source alive through an invalidation, so that its counters can still
    // be read afterwards.
    dataSource->addUse();
    dataSource->data = c.savedData;
    // Starts as the opposite of the expected answer, so the check must write it in all cases, the
    // unchanged one included.
    bool changed = !c.changed;
    EXPECT_EQ(manager().checkReportStates(environment, changed, c.keepSavedData, c.allowKeep), Status::Ok);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(keepSavedDataNotices[m_document.get()], c.keepNotices);
    EXPECT_EQ(invalidationNotices[m_document.get()], c.invalidations);
    EXPECT_EQ(dataSource->invalidations, c.invalidations);
    // Invalidated, the states are compared once more; left to the document,
    // they are not.
    EXPECT_EQ(environment.compared, c.invalidations ? 2 : 1);
    dataSource->releaseUse();
}

// SavedDataMayBeKept is the one case that leaves the choice to the document, with a notice and no
// invalidation. Each case after it turns a single one of its conditions around, and each time the
// data is invalidated instead.
INSTANTIATE_TEST_SUITE_P(Cases, ReportStateCheckTest,
    ::testing::Values(ReportStateCase{"Unchanged", false, true, false, true, false, false, 0, 0},
        ReportStateCase{"SavedDataMayBeKept", true, true, false, true, false, true, 1, 0},
        ReportStateCase{"KeepingNotAllowed", true, true, false, false, false, true, 0, 1},
        ReportStateCase{"StateCannotKeepIt", true, true, false, true, true, true, 0, 1},
        ReportStateCase{"NoSavedDataToKeep", true, false, false, true, false, true, 0, 1},
        ReportStateCase{"KeptByTheCaller", true, true, true, true, false, true, 0, 1}),
    [](const ::testing::TestParamInfo<ReportStateCase>& info) { return std::string(info.param.name); });

// A group value and the range it must become. Type 9 carries a date, 10 a time and 15 both, with
// -1 in a field that does not apply. The same condition number can mean different periods: 3 is a
// half month for a date and a half day for a time.
struct LinkCase {
    int32_t type;
    bool isNull;
    int32_t date;
    int32_t time;
    int32_t condition;
    // 20 is expected for the spans in the table and 34 for the null value.
    uint16_t operatorCode;
    int32_t startDate;
    int32_t startTime;
    int32_t endDate;
    int32_t endTime;
    bool endInclusive;
};

int32_t dayOf(int16_t year, uint16_t month, uint16_t day)
{
    return DateToDayNumber(year, month, day);
}

class LinkRangeTest : public ::testing::TestWithParam<LinkCase> {};

// A span includes its start and as a rule excludes its end, so neighbouring periods meet without a
// gap or an overlap.
TEST_P(LinkRangeTest, AGroupValueBecomesTheSpanOfItsPeriod)
{
    const LinkCase& c = GetParam();
    DSLinkGroupValue value;
    value.type = c.type;
    value.isNull = c.isNull;
    value.date = c.date;
    value.time = c.time;
    value.condition = c.condition;
    DSLinkFieldRange range;
    ASSERT_TRUE(MakeLinkFieldRange(value, range));
    EXPECT_EQ(range.operatorCode, c.operatorCode);
    // For a null value the operator says all, and the fields of the span mean nothing.
    if (c.isNull)
        return;
    EXPECT_TRUE(range.isSpan);
    EXPECT_TRUE(range.startInclusive);
    EXPECT_EQ(range.startDate, c.startDate);
    EXPECT_EQ(range.startTime, c.startTime);
    EXPECT_EQ(range.endDate, c.endDate);
    EXPECT_EQ(range.endTime, c.endTime);
    EXPECT_EQ(range.endInclusive, c.endInclusive);
}

// 5 August 2024 by quarter runs from 1 July up to but not including 1 October. The time 3725 is
// 1:02:05, so its minute is 3720 to 3780. For the afternoon the end would be 86400, which is no
// time of day, so it is 86399 and included. In a date-time, 86000 lies in the hour from 82800,
// whose end becomes second 0 of the next day.
INSTANTIATE_TEST_SUITE_P(Periods, LinkRangeTest,
    ::testing::Values(
        // A day, a half month after the 15th, a month, a quarter, a year.
        LinkCase{9, false, dayOf(2024, 2, 20), -1, 0, 20, dayOf(2024, 2, 20), -1, dayOf(2024, 2, 21), -1, false},
        LinkCase{9, false, dayOf(2024, 2, 20), -1, 3, 20, dayOf(2024, 2, 16), -1, dayOf(2024, 3, 1), -1, false},
        LinkCase{9, false, dayOf(2024, 12, 5), -1, 4, 20, dayOf(2024, 12, 1), -1, dayOf(2025, 1, 1), -1, false},
        LinkCase{9, false, dayOf(2024, 8, 5), -1, 5, 20, dayOf(2024, 7, 1), -1, dayOf(2024, 10, 1), -1, false},
        LinkCase{9, false, dayOf(2024, 8, 5), -1, 7, 20, dayOf(2024, 1, 1), -1, dayOf(2025, 1, 1), -1, false},
        // A minute, and the afternoon, whose end is the last second.
        LinkCase{10, false, -1, 3725, 1, 20, -1, 3720, -1, 3780, false},
        LinkCase{10, false, -1, 50000, 3, 20, -1, 43200, -1, 86399, true},
        // Date-times: by month whole days; by hour in the day; the last hour
        // carried into the next day.
        LinkCase{15, false, dayOf(2024, 2, 20), 5000, 4, 20, dayOf(2024, 2, 1), 0, dayOf(2024, 3, 1), 0, false},
        LinkCase{15, false, dayOf(2024, 2, 20), 5000, 10, 20, dayOf(2024, 2, 20), 3600, dayOf(2024, 2, 20), 7200,
            false},
        LinkCase{15, false, dayOf(2024, 2, 20), 86000, 10, 20, dayOf(2024, 2, 20), 82800, dayOf(2024, 2, 21), 0,
            false},
        LinkCase{9, true, -1, -1, 0, 34, -1, -1, -1, -1, false}));

// A value that is neither date nor time is passed on byte for byte as a single value, not as a
// span.
TEST(LinkRangeOther, AnotherValueIsOneValueAndAnUnknownPeriodIsRefused)
{
    DSLinkGroupValue value;
    value.type = 11;
    value.isNull = false;
    value.bytes = {'a', 0, 0, 0};
    DSLinkFieldRange range;
    ASSERT_TRUE(MakeLinkFieldRange(value, range));
    EXPECT_FALSE(range.isSpan);
    EXPECT_EQ(range.operatorCode, DSLinkFieldRange::OperatorValue);
    EXPECT_EQ(range.bytes, value.bytes);
    value.type = 9;
    // A date with a condition that names no known period is refused with false, rather than
    // falling back to a single day.
    value.condition = 12;
    EXPECT_FALSE(MakeLinkFieldRange(value, range));
}

// The ranges come from the parent's values for each level of the leaf's path, one range per level.
// The group numbers 4 and 9 only say how deep to go.
TEST_F(DataSourceManagerTest, LinkRangesRunFromTheOutermostLevel)
{
    useOneRange(5);
    DSDrillDownDataSource* leaf = drill(*drillParameters({4, 9}));
    ASSERT_NE(leaf, nullptr);
    // The parent is handed in directly, so it need not be listed with the manager.
    FakeDataSource parent(DSDataSource::KindDataSource, nullptr, nullptr);
    DSLinkGroupValue outer;
    outer.type = 11;
    outer.isNull = false;
    outer.bytes = {1};
    DSLinkGroupValue inner;
    inner.type = 11;
    inner.isNull = true;
    // The values are keyed by level from 1, while the resulting ranges are indexed from 0: level 1
    // becomes ranges[0] and level 2 becomes ranges[1].
    parent.linkValues[1] = outer;
    parent.linkValues[2] = inner;
    std::vector<DSLinkFieldRange> ranges;
    ASSERT_EQ(manager().getLinkFieldRanges(*leaf, parent, ranges), Status::Ok);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].operatorCode, DSLinkFieldRange::OperatorValue);
    EXPECT_EQ(ranges[0].bytes, outer.bytes);
    EXPECT_EQ(ranges[1].operatorCode, DSLinkFieldRange::OperatorNull);
}

// Takes the place of the message box: it notes each request and gives the same answer at once, so
// no test waits for a user.
class AnsweringSink : public IHostMessageSink {
public:
    explicit AnsweringSink(int answer) : m_answer(answer) {}
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> shown;

private:
    int m_answer;
};

// How the read ended, what the user would answer, how many boxes must appear, and the resulting
// status.
struct PartialCase {
    bool endedByLimit;
    int answer;
    size_t boxes;
    uint32_t status;
};

class PartialDataTest : public DataSourceManagerTest, public ::testing::WithParamInterface<PartialCase> {};

// Only a read cut short by a limit asks the user. Yes accepts the partial data, and no ends as a
// cancellation.
TEST_P(PartialDataTest, AReadEndedByALimitIsNeverTakenForTheWholeData)
{
    const PartialCase& c = GetParam();
    AnsweringSink sink(c.answer);
    IHostMessageSink* previous = SetHostMessageSink(&sink);
    FakeDataSource* dataSource = make(*rootParameters());
    dataSource->endedByLimit = c.endedByLimit;
    EXPECT_EQ(manager().acceptReadData(*dataSource), c.status);
    // Put back before the assertion below, which may leave the test early; the sink is shared by
    // the process and this one lives on the stack.
    SetHostMessageSink(previous);
    // Guards the reads of shown[0], which need at least one box.
    ASSERT_EQ(sink.shown.size(), c.boxes);
    if (c.boxes > 0) {
        EXPECT_EQ(sink.shown[0].caption, u"Use Data Read So Far");
        EXPECT_EQ(sink.shown[0].text,
            u"Not all the data has been read.\rDo you want to print the report with the data read so far?");
        // The style packs several settings into one number, so buttons and icon are each compared
        // through their own mask.
        EXPECT_EQ(sink.shown[0].style & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(sink.shown[0].style & MB_ICONMASK, MB_ICONQUESTION);
    }
}

// The first case would answer no, so its status Ok, together with zero boxes, shows that the user
// was not asked.
INSTANTIATE_TEST_SUITE_P(Answers, PartialDataTest,
    ::testing::Values(PartialCase{false, IDNO, 0, Status::Ok}, PartialCase{true, IDYES, 1, Status::Ok},
        PartialCase{true, IDNO, 1, Status::UserCancelled}));

TEST_F(DataSourceManagerTest, TheDocumentsReadingLimitsLiveWithItsManager)
{
    EXPECT_EQ(manager().getReadingLimits(), nullptr);
    auto limits = std::make_unique<DSReadingLimits>();
    limits->setRecordLimit(4);
    // Ownership moves to the manager, and from then on the limits are reached through it.
    manager().setReadingLimits(std::move(limits));
    ASSERT_NE(manager().getReadingLimits(), nullptr);
    // The limit is 4 records: 4 still fit and the answer is false, while the fifth goes beyond it
    // and gives true.
    EXPECT_FALSE(CheckReadingLimits(manager().getReadingLimits(), 4, 0, false, true));
    EXPECT_TRUE(CheckReadingLimits(manager().getReadingLimits(), 5, 0, false, true));
}

// Dates as "D" and the day number, so that the test sees which text the
// manager asked for.
class DayNumberTexts : public DSValueTextServices {
public:
    uint32_t formatValueText(int32_t type, const void* value, CString& text, bool& made) override
    {
        // Only type 9, a date, gets a text. For other types `made` is false and `text` is left as
        // it was.
        made = type == 9;
        if (made)
            text = CString(u"D") + CString::FromUtf8(std::to_string(*static_cast<const int32_t*>(value)));
        return 0;
    }
    uint32_t parseValueText(int32_t, const CString&, void*& value) override
    {
        value = nullptr;
        return 0;
    }
    uint32_t parseDateTimeLiteral(const CString&, bool& parsed, int32_t&, int32_t&, int32_t&) override
    {
        parsed = false;
        return 0;
    }
    uint32_t groupDateValue(int32_t, int32_t, int32_t&, int32_t&) override { return 0; }
    uint32_t formatGroupValueText(DSDataValue&, int32_t, const RDFieldFormat*, CString& text) override
    {
        text.Empty();
        return 0;
    }
};

// A date, a time in seconds after midnight, whether to write the seconds, and the text to expect.
struct DateTextCase {
    int32_t date;
    int32_t time;
    bool withSeconds;
    const char16_t* text;
};

class DataDateTextTest : public DataSourceManagerTest, public ::testing::WithParamInterface<DateTextCase> {};

TEST_P(DataDateTextTest, DateTwoBlanksAndTheTimeIn24Hours)
{
    DayNumberTexts texts;
    DSValueTextServices* previous = SetDSValueTextServices(&texts);
    EngineClockReading today;
    today.year = 2026;
    today.month = 12;
    today.day = 29;
    EngineClock::setFixedTime(today);
    // Old content in the text shows that the cases without a result empty it and do not merely
    // leave it alone.
    CString text(u"left over");
    manager().formatDataDateTime(GetParam().date, GetParam().time, text, GetParam().withSeconds);
    EngineClock::useSystemTime();
    // Clock and text services are shared by the process, so both are put back before the
    // expectation is checked.
    SetDSValueTextServices(previous);
    EXPECT_EQ(text, CString(GetParam().text));
}

// 13 * 3600 + 5 * 60 + 7 is written as 13:05 or, with seconds, as 13:05:07. Time 0 is midnight and
// valid, while 86400 is one past the last second of a day and gives no text, as does -1 for either
// value. A date equal to the fixed clock's day is written as "Today" in place of the number.
INSTANTIATE_TEST_SUITE_P(Texts, DataDateTextTest,
    ::testing::Values(DateTextCase{1000, 13 * 3600 + 5 * 60 + 7, false, u"D1000  13:05"},
        DateTextCase{1000, 13 * 3600 + 5 * 60 + 7, true, u"D1000  13:05:07"},
        DateTextCase{1000, 0, true, u"D1000  00:00:00"},
        DateTextCase{DateToDayNumber(2026, 12, 29), 23 * 3600 + 59 * 60, false, u"Today  23:59"},
        DateTextCase{-1, 100, false, u""}, DateTextCase{1000, -1, false, u""}, DateTextCase{1000, 86400, false, u""}));

// The date and the time are both valid here, so the empty text is due to the absent services
// alone.
TEST_F(DataSourceManagerTest, WithoutValueTextsTheDateCannotBeWritten)
{
    DSValueTextServices* previous = SetDSValueTextServices(nullptr);
    CString text(u"x");
    manager().formatDataDateTime(1000, 60, text, false);
    SetDSValueTextServices(previous);
    EXPECT_TRUE(text.IsEmpty());
}

// An operation of the manager and the name under which a fake notes it, so that one test can serve
// all four.
struct PassedOnCase {
    const char* what;
    uint32_t (*run)(DSEngineDataSourceManager&);
};

uint32_t runCommit(DSEngineDataSourceManager& manager)
{
    return manager.commitAllDataSources();
}
uint32_t runRewrite(DSEngineDataSourceManager& manager)
{
    return manager.markAllDataSourcesForRewrite();
}
uint32_t runPrepare(DSEngineDataSourceManager& manager)
{
    // The count is not needed here; it is checked in the test of the save steps.
    int32_t prepared = 0;
    return manager.prepareAllForStore(prepared);
}
uint32_t runTotals(DSEngineDataSourceManager& manager)
{
    return manager.notifyTotalsChangedOfAll();
}

class PassedOnTest : public DataSourceManagerTest, public ::testing::WithParamInterface<PassedOnCase> {};

// Each operation must reach the data sources in list order and stop at the first error, which it
// returns.
TEST_P(PassedOnTest, EveryDataSourceInOrderUntilTheFirstError)
{
    FakeDataSource* first = make(*rootParameters());
    FakeDataSource* second = listDrillDownFake();
    // The search finds the listed fake by its parameters. Since it is no window, the overload for
    // readable data sources hands it out.
    FakeDataSource* third = make(*drillParameters({}));
    ASSERT_EQ(third, second) << "the same drill-down";
    EXPECT_EQ(GetParam().run(manager()), Status::Ok);
    EXPECT_EQ(first->calls, std::vector<std::string>{GetParam().what});
    EXPECT_EQ(second->calls, std::vector<std::string>{GetParam().what});
    first->calls.clear();
    second->calls.clear();
    // The failing fake still notes the call, so a size of 1 shows that it was reached, while the
    // empty list of the second shows that the walk ended there.
    first->failWith = Status::DiskFull;
    EXPECT_EQ(GetParam().run(manager()), Status::DiskFull);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_TRUE(second->calls.empty()) << "the first error stops the walk";
}

// The texts must match the names the fake notes for itself.
INSTANTIATE_TEST_SUITE_P(Operations, PassedOnTest,
    ::testing::Values(PassedOnCase{"commit", &runCommit}, PassedOnCase{"rewrite", &runRewrite},
        PassedOnCase{"prepare", &runPrepare}, PassedOnCase{"totals", &runTotals}));

// The first two calls go through the document's general manager interface, the way the document's
// saving code sees it, and must end at the same data sources.
TEST_F(DataSourceManagerTest, TheSeamsSaveStepsReachEveryDataSource)
{
    FakeDataSource* dataSource = make(*rootParameters());
    EXPECT_EQ(m_document->getDataSourceManager()->prepareSavedData(), Status::Ok);
    EXPECT_EQ(m_document->getDataSourceManager()->commitSavedData(), Status::Ok);
    EXPECT_EQ(dataSource->calls, (std::vector<std::string>{"prepare", "commit"}));
    int32_t prepared = 0;
    EXPECT_EQ(manager().prepareAllForStore(prepared), Status::Ok);
    // The number of data sources prepared comes back through the argument; here it is the one that
    // was made.
    EXPECT_EQ(prepared, 1);
}

// Both the question and the clearing take a flag that says whether subreports are included. The
// change is set on the subreport only, so the two settings of the flag give different answers.
TEST_F(DataSourceManagerTest, TotallerChangesAreAskedOfSubreportsToo)
{
    auto* subreport = new RDReportDocument(m_document.get(), 0);
    EXPECT_FALSE(manager().anyTotallerInfoChanged(true));
    manager(subreport).setTotallerInfoChanged();
    EXPECT_FALSE(manager().anyTotallerInfoChanged(false));
    EXPECT_TRUE(manager().anyTotallerInfoChanged(true));
    // Clears the main report alone, so the change in the subreport is still reported afterwards.
    manager().clearTotallerInfoChanged(false);
    EXPECT_TRUE(manager().anyTotallerInfoChanged(true));
    manager().clearTotallerInfoChanged(true);
    EXPECT_FALSE(manager().anyTotallerInfoChanged(true));
}

// A single data source not yet converted is enough for the answer to become true.
TEST_F(DataSourceManagerTest, UnconvertedSavedDataIsNoticed)
{
    FakeDataSource* dataSource = make(*rootParameters());
    EXPECT_FALSE(manager().anyDataSourceNotConverted());
    dataSource->unicodeConverted = false;
    EXPECT_TRUE(manager().anyDataSourceNotConverted());
}

// No set exists when the question is first asked. The manager makes and prepares one to be able to
// answer, and a second request gives the same interface again.
TEST_F(DataSourceManagerTest, TheFirstDefinitionInterfaceIsThatOfAPreparedFirstSet)
{
    DSReportDefinitionInterface* interface = nullptr;
    ASSERT_EQ(manager().getFirstDefinitionInterface(interface), Status::Ok);
    ASSERT_NE(interface, nullptr);
    ASSERT_EQ(manager().getDataSetCount(), 1);
    EXPECT_TRUE(manager().getDataSet(0)->isPrepared());
    EXPECT_EQ(manager().getDataSet(0)->getDefinitionInterface(), interface);
    DSReportDefinitionInterface* again = nullptr;
    ASSERT_EQ(manager().getFirstDefinitionInterface(again), Status::Ok);
    EXPECT_EQ(again, interface);
}

// A data source stays without loss only if a search with its own parameters leads back to it. A
// duplicate behind the first match fails that test, whether or not it is in use.
TEST_F(DataSourceManagerTest, DataSourcesTheirParametersNoLongerFindGo)
{
    FakeDataSource* report = make(*rootParameters());
    DSDrillDownDataSource* found = drill(*drillParameters({}));
    // Two more drill-downs of the same parameters: the search finds the
    // first one only.
    FakeDataSource* unused = listDrillDownFake();
    FakeDataSource* used = listDrillDownFake();
    // Two uses, so that the first pass takes one and the data source survives it.
    used->addUse();
    used->addUse();
    (void)unused;
    ASSERT_EQ(manager().getDataSourceCount(), 4);
    manager().removeUnmatchedDataSources();
    ASSERT_EQ(manager().getDataSourceCount(), 3) << "the unused duplicate goes";
    EXPECT_EQ(manager().getDataSource(0), report);
    EXPECT_EQ(manager().getDataSource(1), found);
    EXPECT_EQ(manager().getDataSource(2), used);
    EXPECT_EQ(used->getUseCount(), 1) << "the used one loses one use and stays";
    // This pass takes the last use, which deletes the data source, so `used` must not be touched
    // any more. The report and the first drill-down remain.
    manager().removeUnmatchedDataSources();
    EXPECT_EQ(manager().getDataSourceCount(), 2) << "released again, its last use is gone";
}

// A path that crosses from one set into the next cannot be a window. It becomes a data source with
// records of its own, linked to its parent by ranges on the group values.
TEST_F(DataSourceManagerTest, ALinkedDataSourceTakesItsParentsGroupRanges)
{
    // Two sets meeting at level 1: a path of one item reads in the second.
    DSGroupLevelRanges ranges;
    ASSERT_TRUE(ranges.addPair(0, 1));
    ASSERT_TRUE(ranges.addPair(1, 3));
    ASSERT_EQ(manager().applyDataSetRanges(ranges), Status::Ok);
    // One request makes the report's data source as well, which is why the parent can be read from
    // the root node below.
    FakeDataSource* linked = make(*drillParameters({6}));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->getKind(), DSDataSource::KindDataSource) << "a set boundary makes a data source of its own";
    EXPECT_TRUE(linked->isOwnBase());
    ASSERT_EQ(manager().getRootNodeCount(), 1);
    auto* parent = static_cast<FakeDataSource*>(manager().getRootNode(0)->getDataSource());
    DSLinkGroupValue value;
    value.type = 10;
    value.isNull = false;
    value.time = 3725;
    // The time 3725 with condition 2 is grouped by the hour, so the range handed over runs from
    // 3600 to 7200.
    value.condition = 2;
    parent->linkValues[1] = value;
    // Checks the parent, turns its value for level 1 into a range and hands that to the linked
    // data source once.
    ASSERT_EQ(manager().prepareParentDataSource(*linked), Status::Ok);
    EXPECT_EQ(linked->linkHandOvers, 1);
    ASSERT_EQ(linked->linkRanges.size(), 1u);
    EXPECT_EQ(linked->linkRanges[0].startTime, 3600);
    EXPECT_EQ(linked->linkRanges[0].endTime, 7200);
    EXPECT_EQ(parent->checks, 1) << "the parent was checked before it handed its values";

    // For the report's own data source this is Ok with nothing to do, not an error.
    EXPECT_EQ(manager().prepareParentDataSource(*parent), Status::Ok);
    EXPECT_EQ(parent->linkHandOvers, 0) << "the report itself has no parent";
    // It has a path like a linked data source but is not listed with the manager, so no parent can
    // be found for it and the call answers NotSupported.
    FakeDataSource stranger(DSDataSource::KindDataSource,
        new DSDataSourceParameters(m_document.get(), new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr,
                                                           nullptr, pathOf({1}), 0)),
        nullptr);
    EXPECT_EQ(manager().prepareParentDataSource(stranger), Status::NotSupported);
}

} // namespace
