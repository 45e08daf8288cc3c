// What every data source shares: attachments and the deletion at the last
// one, the master and linked links, the children of earlier runs, the
// triggered alerts, and the event-loop poll throttled by the clock.
#include "data/sources/source/DSDataSourceBase.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSDrillDownParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/data/sources/source/FakeDataSource.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

// Installs its own makers for data sources and managers around each test, then checks attachments,
// links, run numbers, alerts and polling from the outside, by counts and return values. Listed
// sources come through the document's manager, which owns them and holds one attachment;
// standalone ones are built directly and owned by the test's unique_ptr. The document is created
// after both makers are set and dropped before they are put back, so its manager is the test's
// own. Poll tests drive time through a host whose clock the test sets by hand.
DSDataSource* makeBaseTestDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base, DSDataSet&)
{
    return new FakeDataSource(kind, parameters, base);
}

std::unique_ptr<DSDataSourceManager> makeBaseTestManager(RDReportDocument* document)
{
    return std::make_unique<DSEngineDataSourceManager>(document);
}

class DataSourceBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // Each setter returns the maker it replaces. TearDown puts both back, otherwise later
        // tests in the same process would still get the fakes.
        m_previousSource = SetDSDataSourceMaker(&makeBaseTestDataSource);
        m_previousManager = DSDataSourceManager::setMaker(&makeBaseTestManager);
        m_document = std::make_unique<RDReportDocument>();
    }
    void TearDown() override
    {
        m_document.reset();
        DSDataSourceManager::setMaker(m_previousManager);
        SetDSDataSourceMaker(m_previousSource);
    }
    DSEngineDataSourceManager& manager()
    {
        // The cast is unchecked and holds because SetUp installs a manager maker that builds
        // exactly this type.
        return *static_cast<DSEngineDataSourceManager*>(m_document->getDataSourceManager());
    }
    // A data source the manager lists.
    DSDataSource* listed()
    {
        DSDataSourceParameters parameters(m_document.get(), nullptr);
        DSDataSource* made = nullptr;
        // ASSERT macros need a void function, so a failure is only recorded here and the caller
        // may get null. The manager owns the result; callers must not delete it.
        EXPECT_EQ(manager().getOrCreateDataSource(parameters, made), Status::Ok);
        return made;
    }
    // Starts with no attachments. Tests read a count of 0 from such a source after its last link
    // is dropped, so releasing it does not delete it and the unique_ptr stays the owner.
    static std::unique_ptr<DSDataSource> standalone()
    {
        return std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    }

    // Declared first, so it is built before the document and destroyed after it.
    TestModule m_module;
    DSDataSourceMaker m_previousSource = nullptr;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
};

// The same count is traced for each kind of link: 1 from the manager, 2 with the holder, 3 with
// the extra attachment, 2 once the link is dropped, 1 after the explicit release, then deletion by
// the tidy.
TEST_F(DataSourceBaseTest, AListedDataSourceOutlivesItsHoldersUntilTheManagersTidy)
{
    enum class Link { Child, Master, Linked };
    for (const Link link : {Link::Child, Link::Master, Link::Linked}) {
        SCOPED_TRACE(static_cast<int>(link));
        DSDataSource* held = listed();
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(manager().getDataSourceCount(), 1);
        EXPECT_EQ(held->getAttachCount(), DSEngineDataSourceManager::ListedAttachment) << "the manager's own";
        // The watcher turns null when the source is deleted, so the test can ask about it without
        // touching a dead pointer.
        DSDataSourceWatcher watcher(held);
        auto holder = standalone();
        switch (link) {
        case Link::Child:
            holder->addChildDataSource(held);
            break;
        case Link::Master:
            holder->setMasterDataSource(held);
            break;
        case Link::Linked:
            holder->setLinkedDataSource(held);
            break;
        }
        EXPECT_EQ(held->getAttachCount(), 2u);
        // A second hold keeps it through the first release.
        held->addAttachment();
        switch (link) {
        case Link::Child:
            // The first argument acts as an age in runs: 0 releases even a child added in the
            // current run, while 1 spares it.
            holder->releaseSubreportDataSources(0, nullptr);
            break;
        case Link::Master:
            holder->setMasterDataSource(nullptr);
            break;
        case Link::Linked:
            holder->setLinkedDataSource(nullptr);
            break;
        }
        ASSERT_NE(watcher.getDataSource(), nullptr);
        EXPECT_EQ(held->getAttachCount(), 2u);
        held->releaseAttachment();
        ASSERT_NE(watcher.getDataSource(), nullptr) << "the manager still holds it";
        EXPECT_EQ(held->getAttachCount(), 1u);
        EXPECT_EQ(manager().getDataSourceCount(), 1);
        // After this call held dangles and only the watcher may be asked. The emptied list also
        // lets the next kind of link start from a count of 1.
        EXPECT_EQ(manager().deleteUnusedDataSources(), Status::Ok);
        EXPECT_EQ(watcher.getDataSource(), nullptr) << "nothing but the manager attached it: the tidy deletes it";
        EXPECT_EQ(manager().getDataSourceCount(), 0);
    }
}

TEST_F(DataSourceBaseTest, AHeldDataSourceSurvivesTheManagersTidy)
{
    DSDataSource* held = listed();
    ASSERT_NE(held, nullptr);
    DSDataSourceWatcher watcher(held);
    auto holder = standalone();
    holder->setMasterDataSource(held);
    // The count is 2 here, manager and holder, so the tidy passes over the source. Once the link
    // is dropped it is 1 and the same call deletes it.
    EXPECT_EQ(manager().deleteUnusedDataSources(), Status::Ok);
    ASSERT_NE(watcher.getDataSource(), nullptr) << "its holder attaches it";
    holder->setMasterDataSource(nullptr);
    EXPECT_EQ(manager().deleteUnusedDataSources(), Status::Ok);
    EXPECT_EQ(watcher.getDataSource(), nullptr);
}

TEST_F(DataSourceBaseTest, ADataSourceGoneAwayLeavesItsHolders)
{
    auto parent = standalone();
    auto child = standalone();
    auto master = standalone();
    parent->addChildDataSource(child.get());
    EXPECT_EQ(parent->getChildCount(), 1);
    // Destroyed while still linked: the parent has to forget the child by itself, or it would keep
    // a dangling pointer. The master below is dropped the same way.
    child.reset();
    EXPECT_EQ(parent->getChildCount(), 0) << "the child's notice removes it";
    parent->setMasterDataSource(master.get());
    master.reset();
    EXPECT_EQ(parent->getMaster(), nullptr);
}

TEST_F(DataSourceBaseTest, TheLinkedDataSourceNeverDoublesTheMaster)
{
    auto source = standalone();
    auto other = standalone();
    source->setLinkedDataSource(other.get());
    EXPECT_EQ(other->getAttachCount(), 1u);
    // The source is already linked, so its one attachment moves from the link to the master.
    source->setMasterDataSource(other.get());
    EXPECT_EQ(source->getMaster(), other.get());
    EXPECT_EQ(source->getLinkedDataSource(), nullptr) << "the link became the master";
    EXPECT_EQ(other->getAttachCount(), 1u) << "no second attachment";
    // The opposite order: linking what is already the master is ignored, so the link stays empty
    // and the count stays 1.
    source->setLinkedDataSource(other.get());
    EXPECT_EQ(source->getLinkedDataSource(), nullptr);
    EXPECT_EQ(other->getAttachCount(), 1u);
    // getMaster returns the stored link, other, while getMasterDataSource goes by the parameters,
    // so the two differ here.
    EXPECT_EQ(source->getMasterDataSource(), source.get()) << "without parameters it is its own master";
    source->setMasterDataSource(nullptr);
    EXPECT_EQ(other->getAttachCount(), 0u);
}

TEST_F(DataSourceBaseTest, ChildrenOfAnEarlierRunAreReleased)
{
    auto parent = standalone();
    auto early = standalone();
    auto late = standalone();
    parent->renewDataSourceNumber();
    parent->addChildDataSource(early.get());
    EXPECT_EQ(early->getParentNumber(), parent->getDataSourceNumber());
    const uint16_t before = parent->getDataSourceNumber();
    // The sum is an int, so the cast is needed for the comparison to hold when the 16-bit number
    // wraps from 65535 to 0.
    EXPECT_EQ(parent->renewDataSourceNumber(), static_cast<uint16_t>(before + 1));
    parent->addChildDataSource(late.get());
    // early carries the previous run's number and is one run behind, so it goes; late carries the
    // current one and stays.
    parent->releaseSubreportDataSources(1, nullptr);
    ASSERT_EQ(parent->getChildCount(), 1);
    EXPECT_EQ(parent->getChild(0), late.get());
    EXPECT_EQ(early->getAttachCount(), 0u);
    EXPECT_EQ(late->getAttachCount(), 1u);
    parent->renewDataSourceNumber();
    // Gives the remaining child the parent's new number, so that it no longer counts as belonging
    // to an earlier run.
    parent->propagateDataSourceNumber();
    EXPECT_EQ(late->getParentNumber(), parent->getDataSourceNumber());
}

TEST_F(DataSourceBaseTest, APathIsConvertedBackByTheParametersPath)
{
    GroupPath base;
    base.setCount(2);
    base.setEntry(1, 10);
    base.setEntry(2, 3);
    // The base path {10, 3} works as an offset per level, counted from 1: 1 + 10 = 11 and 2 + 3 =
    // 5, while level 3 has no offset.
    auto* drillDown = new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, base, 0);
    DSDataSource drilled(DSDataSourceBase::KindDrillDown, new DSDataSourceParameters(m_document.get(), drillDown),
        nullptr);
    GroupPath in;
    in.setCount(3);
    in.setEntry(1, 1);
    in.setEntry(2, 2);
    in.setEntry(3, 7);
    GroupPath out;
    drilled.convertGroupPathBack(in, out);
    EXPECT_EQ(out.getCount(), 3);
    EXPECT_EQ(out.getEntry(1), 11u);
    EXPECT_EQ(out.getEntry(2), 5u);
    EXPECT_EQ(out.getEntry(3), 7u) << "below the parameters' path the key stays";
    auto plain = standalone();
    // out still holds 11, 5, 7 from the call above, so equality with in shows that it is
    // overwritten even when there is nothing to convert.
    plain->convertGroupPathBack(in, out);
    EXPECT_EQ(out, in);
}

TEST_F(DataSourceBaseTest, RunNumbersComeFromTheTopLevelDocument)
{
    DSDataSource* first = listed();
    first->setDocument(m_document.get());
    auto second = standalone();
    second->setDocument(m_document.get());
    const uint16_t a = first->renewDataSourceNumber();
    const uint16_t b = second->renewDataSourceNumber();
    EXPECT_EQ(b, static_cast<uint16_t>(a + 1)) << "one counter for the whole document";
    // Stamps the instances with the current run number, a; the next renewal moves past it, which
    // makes a out of date.
    first->stampObjectInstances();
    EXPECT_EQ(first->getInstanceStamp(), a);
    first->renewDataSourceNumber();
    EXPECT_TRUE(first->isInstanceOutOfDate(a));
}

TEST_F(DataSourceBaseTest, TriggeredAlertsAreCountedOnceEach)
{
    // Declared before the sources, which keep pointers to the alerts, so the alerts are destroyed
    // last.
    RDReportAlert alerts[7];
    auto source = standalone();
    auto child = standalone();
    source->addChildDataSource(child.get());
    EXPECT_FALSE(source->addTriggeredAlert(nullptr));
    EXPECT_TRUE(source->addTriggeredAlert(&alerts[0]));
    // A repeat is accepted too, but raises the trigger count of the existing entry instead of
    // adding another.
    EXPECT_TRUE(source->addTriggeredAlert(&alerts[0]));
    EXPECT_EQ(source->getTriggeredAlertCount(false), 1);
    EXPECT_EQ(source->getAlertTriggerCount(&alerts[0], false), 2u);
    source->addTriggeredAlert(&alerts[1]);
    source->addTriggeredAlert(&alerts[2]);
    for (int i = 3; i < 7; ++i)
        child->addTriggeredAlert(&alerts[i]);
    EXPECT_EQ(source->getTriggeredAlertCount(true), 7);
    int32_t index = 5;
    // The index is rewritten by the call: 5 less the source's own 3 alerts leaves 2, the position
    // within the child. It must be set again before the next lookup.
    EXPECT_EQ(source->getTriggeredAlert(index, true), &alerts[5]) << "the child's third";
    EXPECT_EQ(index, 2);
    index = 5;
    EXPECT_EQ(source->getTriggeredAlert(index, false), nullptr);
    EXPECT_TRUE(source->isAlertTriggered(&alerts[4], true));
    EXPECT_FALSE(source->isAlertTriggered(&alerts[4], false));
    EXPECT_EQ(source->getAlertTriggerCount(&alerts[4], true), 1u);
    EXPECT_FALSE(source->removeTriggeredAlert(&alerts[4], false));
    EXPECT_TRUE(source->removeTriggeredAlert(&alerts[4], true));
    EXPECT_FALSE(child->isAlertTriggered(&alerts[4], false));
    alerts[0].setAlertMessage(u"over budget");
    source->clearTriggeredAlerts();
    EXPECT_EQ(source->getTriggeredAlertCount(false), 0);
    EXPECT_TRUE(alerts[0].getAlertMessage().IsEmpty());
    source->releaseSubreportDataSources(0, nullptr);
}

TEST_F(DataSourceBaseTest, ThePollIsThrottledByTheInjectedClock)
{
    struct Poll {
        uint32_t now;
        bool force;
        // The running total of pumps expected after this poll, not the pumps of this poll alone.
        int pumps;
    };
    // The interval is 250 ms, measured from the tick of the last pump to the
    // tick the previous poll read; a tick below the last pump's counts as
    // due (the clock wrapped).
    const Poll polls[] = {
        {1000, false, 1}, // 1000 since the start
        {1100, false, 1}, // 0 since the pump at 1000
        {1300, false, 1}, // 100
        {1400, false, 2}, // 300
        {1401, true, 3},  // forced
        {10, false, 3},   // 1 since the pump at 1400
        {20, false, 4},   // 10 is below 1400
    };
    TestHost host;
    auto source = standalone();
    source->setProcessingHost(&host);
    // The first poll only reads the clock.
    host.now = 1000;
    EXPECT_FALSE(source->pollForCancel(false));
    EXPECT_EQ(host.steps, 0);
    EXPECT_EQ(source->getCurrentTick(), 1000u);
    // A pump is marked with the tick the poll before it read. The forced one at 1401 is marked
    // 1400, so the poll at 10 sees 1401 - 1400 = 1 and stays quiet; the poll at 20 sees 10, below
    // 1400, and pumps.
    for (const Poll& poll : polls) {
        SCOPED_TRACE(poll.now);
        host.now = poll.now;
        EXPECT_FALSE(source->pollForCancel(poll.force));
        EXPECT_EQ(host.steps, poll.pumps);
        EXPECT_EQ(source->getCurrentTick(), poll.now) << "the tick is read at every poll";
    }
    EXPECT_EQ(source->getPumpCount(), 4u);
}

TEST_F(DataSourceBaseTest, TwoPollsWithinTheIntervalPumpOnceButCheckTheLimitsBoth)
{
    class LimitedSource : public DSDataSource {
    public:
        LimitedSource() : DSDataSource(KindDataSource, nullptr, nullptr) {}
        bool checkProcessingLimits(uint32_t, bool, bool) override
        {
            ++checks;
            // Zero means no limit; otherwise the check answers true from the given call onward.
            return limitAt != 0 && checks >= limitAt;
        }
        int checks = 0;
        int limitAt = 0;
    };
    TestHost host;
    LimitedSource source;
    source.setProcessingHost(&host);
    host.now = 500;
    // This pump is marked 0, the tick read so far. The poll at 600 therefore sees 500 - 0 and
    // pumps, marking 500; those at 650 and 700 see 100 and 150, short of 250.
    EXPECT_FALSE(source.pollForCancel(true));
    host.now = 600;
    EXPECT_FALSE(source.pollForCancel(false)) << "500 ms after the forced pump's tick";
    EXPECT_EQ(host.steps, 2);
    for (const uint32_t now : {650u, 700u}) {
        host.now = now;
        EXPECT_FALSE(source.pollForCancel(false));
        EXPECT_EQ(source.getCurrentTick(), now);
    }
    EXPECT_EQ(host.steps, 2) << "within 250 ms of the pump at 500";
    EXPECT_EQ(source.checks, 4);
    source.limitAt = 5;
    // A limit cancels: a single-pass read keeps its records, so the answer
    // withdraws the cancel and marks the data incomplete.
    EXPECT_FALSE(source.pollForCancel(false));
    EXPECT_TRUE(source.isIncomplete());
    EXPECT_EQ(source.checks, 5);
}

TEST_F(DataSourceBaseTest, APumpStopsOnceCancelled)
{
    class Busy : public TestHost {
    public:
        // Always reports more work, so only the cancel can end the pump's loop.
        bool runEventLoopStep(RDReportDocument* document) override
        {
            TestHost::runEventLoopStep(document);
            return true;
        }
    };
    Busy host;
    auto source = standalone();
    source->setProcessingHost(&host);
    // Makes the cancel stand, so the poll answers true. Without it the answer could be withdrawn
    // and the data marked incomplete, as with the limit above.
    source->setDiscardOnCancel(true);
    host.onStep = [&] {
        if (host.steps == 3)
            source->setCancelled(true, false);
    };
    EXPECT_TRUE(source->pollForCancel(true));
    EXPECT_EQ(host.steps, 3);
    EXPECT_EQ(source->getPumpDepth(), 0);
}

TEST_F(DataSourceBaseTest, TheManagerMakesReadingDataSourcesAndStoredOnesForAFilesData)
{
    static int readingsMade = 0;
    // A static lets the captureless lambda count, but keeps its value when the test is repeated in
    // one process, hence the reset.
    readingsMade = 0;
    InstallReadingDataSources([](DSDataSource&, DSDataSet&) -> std::unique_ptr<DSDataSourceReading> {
        ++readingsMade;
        return std::make_unique<TestReading>();
    });
    DSDataSource* made = listed();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<FakeDataSource*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<DSStoredDataSource*>(made), nullptr);
    EXPECT_NE(made->getReading(), nullptr);
    EXPECT_EQ(readingsMade, 1);
    DSDataSet* set = nullptr;
    ASSERT_EQ(manager().findDataSetForDataSource(*made, set), Status::Ok);
    EXPECT_EQ(made->getDefinition(), set->getDefinitionInterface());
    EXPECT_EQ(made->getReportState(), set->getReportState());
    EXPECT_NE(made->getReportState(), nullptr);
    {
        // While this scope lives, the maker builds stored sources; it ends with the block.
        const DSStoredDataScope stored;
        DSDataSource* loaded = MakeDSDataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr, *set);
        EXPECT_NE(dynamic_cast<DSStoredDataSource*>(loaded), nullptr) << "what a file brought is kept as it was";
        // Made directly and not listed by the manager, so the test has to delete it.
        delete loaded;
    }
    EXPECT_EQ(readingsMade, 1);
    InstallReadingDataSources(nullptr);
    // Installing the readings replaced the fixture's maker, so it is set again here.
    SetDSDataSourceMaker(&makeBaseTestDataSource);
}

TEST_F(DataSourceBaseTest, ADataSourceGivenNothingToReadHasNothingToDo)
{
    auto source = standalone();
    EXPECT_EQ(source->startBackgroundProcessing(), Status::Ok);
    EXPECT_FALSE(source->hasData(true));
    EXPECT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::NotSupported);
    ClearCurrentError();
}

} // namespace
