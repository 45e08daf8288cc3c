// Data nodes kept in key order, hung by group paths and removed with their
// data sources; data sets prepared for their range, counting their own data
// sources, and their change check handing one change to every data source.
#include "data/sources/manager/DSDataSet.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/GroupPath.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/sources/source/FakeDataSource.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small trees of data nodes over fake data sources, then hangs root nodes in a data set and
// runs its change check. Group paths come from the helper here, whose levels count from 1. The
// check asks its questions of a services object; the scripted one answers from preset fields and
// writes its steps down as strings, so that a compared list fixes their order too. The fixtures
// own sources, roots and set separately, because nodes and sets only watch what they refer to, and
// several tests let one of them go before the others.
GroupPath nodePath(std::initializer_list<uint32_t> keys)
{
    GroupPath path;
    path.setCount(static_cast<uint16_t>(keys.size()));
    uint16_t level = 1;
    for (const uint32_t key : keys)
        path.setEntry(level++, key);
    return path;
}

// Gives the keys in the order the node stores them, without sorting, so a comparison also tests
// the order.
std::vector<uint32_t> childKeys(const DSDataNode& node)
{
    std::vector<uint32_t> keys;
    for (int32_t i = 0; i < node.getChildCount(); ++i)
        keys.push_back(node.getChild(i)->getKey());
    return keys;
}

// Keeps the data sources for the whole test. Nodes made as locals in a test body are gone before
// the fixture's members are.
class DataNodeTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    FakeDataSource* source()
    {
        // Each call adds a source of its own. Earlier pointers stay good when the vector grows,
        // because it moves only the unique pointers.
        m_sources.push_back(std::make_unique<FakeDataSource>(DSDataSource::KindDataSource, nullptr, nullptr));
        return m_sources.back().get();
    }
    // A node of a new data source at `level` with `key`.
    std::unique_ptr<DSDataNode> node(uint32_t key, uint16_t level)
    {
        return std::make_unique<DSDataNode>(source(), key, level);
    }

    TestModule m_module;
    std::vector<std::unique_ptr<FakeDataSource>> m_sources;
};

TEST_F(DataNodeTest, ChildrenStayInKeyOrderAndAreFoundByBinarySearch)
{
    DSDataNode root(source(), 0, 0);
    // Added out of order on purpose: 9, 2, 5 must end up as 2, 5, 9.
    for (const uint32_t key : {9u, 2u, 5u})
        ASSERT_NE(root.addChild(node(key, 1)), nullptr);
    EXPECT_EQ(childKeys(root), (std::vector<uint32_t>{2, 5, 9}));
    struct Case {
        uint32_t key;
        bool found;
        int32_t position;
    };
    // For a missing key the position is the place where it would be inserted: 4 belongs before 5,
    // at 1, and 12 goes behind the last child, at 3.
    for (const Case& c : {Case{4, false, 1}, Case{5, true, 1}, Case{1, false, 0}, Case{9, true, 2},
             Case{12, false, 3}}) {
        // No valid position is -1, so one that is never set fails the comparison.
        int32_t position = -1;
        DSDataNode* found = root.findChild(c.key, position);
        EXPECT_EQ(found != nullptr, c.found) << c.key;
        EXPECT_EQ(position, c.position) << c.key;
    }
    EXPECT_EQ(root.findChild(5)->getParent(), &root);
}

TEST_F(DataNodeTest, InsertNodeFollowsThePathAndSkipsNoLevel)
{
    DSDataNode root(source(), 0, 0);
    struct Case {
        std::initializer_list<uint32_t> path;
        uint16_t level;
        bool inserted;
    };
    // The order of the rows matters, as all go into one tree: {7, 4} needs the 7 of the first row,
    // and {7, 4, 1} needs the 4.
    const Case cases[] = {
        {{7}, 1, true},
        {{3}, 1, true},
        {{7, 4}, 2, true},
        {{7, 4, 1}, 3, true},
        {{8, 1}, 2, false},     // level 1 holds no node 8
        {{7, 9, 1, 2}, 4, false}, // two levels missing below 7
        {{}, 0, false},         // the root's own level
    };
    for (const Case& c : cases) {
        // The key is the last entry of the path, or 0 for the empty path, which has none.
        std::unique_ptr<DSDataNode> made = node(c.path.size() ? *(c.path.end() - 1) : 0, c.level);
        // Remembered here because insertNode empties the unique pointer when it takes the node.
        DSDataNode* expected = made.get();
        DSDataNode* inserted = nullptr;
        // Finding no place is no error: the status is Ok and only the null result tells of it.
        ASSERT_EQ(root.insertNode(made, nodePath(c.path), inserted), Status::Ok);
        EXPECT_EQ(inserted != nullptr, c.inserted) << c.path.size();
        if (c.inserted) {
            EXPECT_EQ(inserted, expected);
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(root.findNode(nodePath(c.path), false), expected);
        } else {
            EXPECT_EQ(made.get(), expected) << "the caller keeps what was not taken";
        }
    }
    // The refused rows left nothing behind, neither an 8 nor a node made to fill the gap.
    EXPECT_EQ(childKeys(root), (std::vector<uint32_t>{3, 7}));
    EXPECT_EQ(root.findChild(7)->findChild(4)->getParent(), root.findChild(7));
}

TEST_F(DataNodeTest, NoNodeIsRefused)
{
    DSDataNode root(source(), 0, 0);
    EXPECT_EQ(root.addChild(nullptr), nullptr);
    std::unique_ptr<DSDataNode> none;
    // Starts as a real node, so the test sees the call set it to null.
    DSDataNode* inserted = &root;
    // A missing node is an error, unlike a node without a place, which gives Ok.
    EXPECT_EQ(root.insertNode(none, nodePath({1}), inserted), Status::NotSupported);
    EXPECT_EQ(inserted, nullptr);
    EXPECT_EQ(root.getChildCount(), 0);
}

TEST_F(DataNodeTest, FindNodeGivesTheDeepestNodeOnlyWhenPartialIsAllowed)
{
    DSDataNode root(source(), 0, 0);
    DSDataNode* seven = root.addChild(node(7, 1));
    DSDataNode* four = seven->addChild(node(4, 2));
    // An empty path names the node the search starts from.
    EXPECT_EQ(root.findNode(nodePath({}), false), &root);
    EXPECT_EQ(root.findNode(nodePath({7, 4}), false), four);
    EXPECT_EQ(root.findNode(nodePath({7, 4, 2}), false), nullptr);
    EXPECT_EQ(root.findNode(nodePath({7, 4, 2}), true), four);
    // Level 1 matches and level 2 does not, so the search ends at 7. With {6} below not even level
    // 1 matches, which leaves the root.
    EXPECT_EQ(root.findNode(nodePath({7, 5}), true), seven);
    EXPECT_EQ(root.findNode(nodePath({6}), true), &root);
    EXPECT_EQ(seven->findNode(nodePath({7, 4}), false), four) << "a node starts at its own level";
}

TEST_F(DataNodeTest, ADataSourceGoingTakesItsNodeAndTheSubtreeAlong)
{
    DSDataNode root(source(), 0, 0);
    DSDataNode* seven = root.addChild(node(7, 1));
    DSDataNode* four = seven->addChild(node(4, 2));
    // Fetched now, because node 4 no longer exists once the source of its parent has gone.
    FakeDataSource* leafSource = static_cast<FakeDataSource*>(four->getDataSource());
    root.addChild(node(8, 1));
    FakeDataSource* sevenSource = static_cast<FakeDataSource*>(seven->getDataSource());
    // The one dependent is the node itself.
    EXPECT_EQ(leafSource->getDependentCount(), 1);

    // Only the owner's pointer is emptied and the vector keeps its length, so the loop stays
    // valid. The source's end deletes node 7 and, with it, node 4.
    for (auto& held : m_sources) {
        if (held.get() == sevenSource)
            held.reset();
    }
    EXPECT_EQ(childKeys(root), (std::vector<uint32_t>{8}));
    EXPECT_EQ(leafSource->getDependentCount(), 0) << "the deleted subtree no longer watches";

    // A node without parent stays with its holder and forgets its source.
    FakeDataSource* rootSource = static_cast<FakeDataSource*>(root.getDataSource());
    for (auto& held : m_sources) {
        if (held.get() == rootSource)
            held.reset();
    }
    EXPECT_EQ(root.getDataSource(), nullptr);
    // Child 8 has a source of its own and stays under the root.
    EXPECT_EQ(root.getChildCount(), 1);
}

TEST_F(DataNodeTest, ParametersComeFromTheDataSource)
{
    RDReportDocument document;
    auto* parameters = new DSDataSourceParameters(&document, nullptr);
    FakeDataSource withParameters(DSDataSource::KindDataSource, parameters, nullptr);
    // Declared after its source, so it goes first. The name hides the fixture's node() in this
    // test.
    DSDataNode node(&withParameters, 0, 0);
    EXPECT_EQ(node.getParameters(), parameters);
    // A node without a source answers null and does not follow the missing pointer.
    DSDataNode empty(nullptr, 0, 0);
    EXPECT_EQ(empty.getParameters(), nullptr);
}

// What a data set's change check asks, scripted and recorded.
class ScriptedSetServices : public DSDataSetCheckServices {
public:
    uint32_t checkReport(DSReportState&, uint16_t argument, DSStateChange& change) override
    {
        calls.push_back("check " + std::to_string(argument));
        change = reported;
        // Set whatever the status is, so a failing check is told apart by its status alone.
        completed = true;
        return checkStatus;
    }
    bool hasCompletedCheck(const DSReportState&) const override { return completed; }
    bool isTotallerDescriptionChanged(const DSReportState&) const override { return totallerChanged; }
    void markTotallerRebuild() override { calls.push_back("rebuild totaller"); }
    void dropTotallerData(DSReportState&) override { calls.push_back("drop totals"); }
    bool hasConversionPlan(const DSReportState&) const override { return plan; }
    uint32_t checkConversionMask(DSReportState&, uint32_t mask, uint32_t& answer) override
    {
        // Masks go to a list of their own and not into calls, so a compared call list does not
        // show that the state was asked.
        masks.push_back(mask);
        answer = maskAnswer;
        return 0;
    }
    void reportLoadFailure(DSReportState&, uint32_t status) override
    {
        calls.push_back("load failed " + std::to_string(status));
    }
    bool setDocumentWideFlag(bool value) override
    {
        calls.push_back(value ? "document-wide on" : "document-wide off");
        // The former value is returned, which lets the caller put back what it found.
        const bool before = documentWide;
        documentWide = value;
        return before;
    }
    uint32_t loadSavedData(DSDataSource& dataSource) override
    {
        calls.push_back("load " + std::to_string(static_cast<FakeDataSource&>(dataSource).marker));
        // Fails for one marker only. The cast holds because every data source in these tests is a
        // FakeDataSource.
        return static_cast<FakeDataSource&>(dataSource).marker == failingLoad ? loadStatus : 0;
    }
    uint32_t handleReportChanges(DSDataSource& dataSource, DSReportState&, const DSStateChange& change) override
    {
        calls.push_back("handle " + std::to_string(static_cast<FakeDataSource&>(dataSource).marker));
        // Keeps a copy, so the change can be looked at after the check has returned.
        handed.push_back(change);
        return 0;
    }

    DSStateChange reported;
    uint32_t checkStatus = 0;
    bool completed = false;
    bool totallerChanged = false;
    bool plan = false;
    // 1 accepts the mask and 0 refuses it.
    uint32_t maskAnswer = 1;
    bool documentWide = true;
    // Matches no marker used here, so every load succeeds unless a test picks one to fail.
    uint32_t failingLoad = 0xFFFFFFFF;
    uint32_t loadStatus = 0;
    std::vector<std::string> calls;
    std::vector<uint32_t> masks;
    std::vector<DSStateChange> handed;
};

// Owns report, set, sources and roots side by side. Roots and sources are stored in the order of
// the addRoot calls, so index 1 belongs to the second call.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        m_report = std::make_unique<reporttest::TestReport>();
        ASSERT_EQ(m_report->definition->createDefaultAreaPairs(), Status::Ok);
        // The set covers levels 0 to 1.
        m_set = std::make_unique<DSDataSet>(0, 1, m_report->definition, DSDataSet::FirstSetKind);
    }
    void TearDown() override
    {
        // Roots go while the set and their sources still exist, and the report goes last, as the
        // set was made from its definition. Left to themselves the members would end in another
        // order, with the sources before the set.
        m_roots.clear();
        m_set.reset();
        m_sources.clear();
        m_report.reset();
    }
    // A root of the set over a new data source marked `marker`.
    FakeDataSource* addRoot(uint32_t marker, DSDataSourceParameters* parameters = nullptr,
        DSDataSource* base = nullptr)
    {
        m_sources.push_back(std::make_unique<FakeDataSource>(DSDataSource::KindDataSource, parameters, base));
        FakeDataSource* made = m_sources.back().get();
        made->marker = marker;
        m_roots.push_back(std::make_unique<DSRootDataNode>(made, 0, 0, m_set.get()));
        // The set gets a plain pointer and m_roots keeps the ownership. EXPECT is used because
        // ASSERT cannot return from a method that gives a value.
        EXPECT_TRUE(m_set->addRootNode(m_roots.back().get()));
        return made;
    }

    TestModule m_module;
    std::unique_ptr<reporttest::TestReport> m_report;
    std::unique_ptr<DSDataSet> m_set;
    std::vector<std::unique_ptr<FakeDataSource>> m_sources;
    std::vector<std::unique_ptr<DSDataNode>> m_roots;
};

TEST_F(DataSetTest, PrepareMakesTheViewAndTheStateForTheRange)
{
    EXPECT_TRUE(m_set->needsPreparation());
    EXPECT_TRUE(m_set->reachesDetails()) << "a report without groups has its details at level 1";
    ASSERT_EQ(m_set->prepare(), Status::Ok);
    EXPECT_FALSE(m_set->needsPreparation());
    ASSERT_NE(m_set->getDefinitionInterface(), nullptr);
    DSReportState* state = m_set->getReportState();
    ASSERT_NE(state, nullptr);
    // The state is built over the set's own view, the one limited to the range.
    EXPECT_EQ(state->getDefinitionInterface(), m_set->getDefinitionInterface());
    EXPECT_EQ(m_set->getDefinitionInterface()->getLastLevel(), 1);
    EXPECT_TRUE(m_set->getDefinitionInterface()->reachesDetail());
    EXPECT_EQ(state->getLastGroupLevel(), 1);
    EXPECT_TRUE(state->reachesDetails());

    m_set->setLevelRange(0, 0);
    EXPECT_EQ(state->getLastGroupLevel(), 0) << "a state made already hears the range at once";
    EXPECT_FALSE(state->reachesDetails());

    // The state pointer taken above must not be used from here on.
    m_set->releaseReportState();
    EXPECT_EQ(m_set->getReportState(), nullptr);
    EXPECT_TRUE(m_set->needsPreparation());
    ASSERT_EQ(m_set->prepare(), Status::Ok);
    EXPECT_NE(m_set->getReportState(), nullptr);
}

TEST_F(DataSetTest, OwnOnlyCountsTheDataSourcesThatReadTheirOwnData)
{
    FakeDataSource* report = addRoot(1);
    auto* drillDown = new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, nodePath({2}), 0);
    // The third argument makes the first source the base of this one, so it reads no data of its
    // own and drops out of the own-only count.
    addRoot(2, new DSDataSourceParameters(m_report->document, drillDown), report);
    FakeDataSource* third = addRoot(3);
    EXPECT_EQ(m_set->getNumberOfDataSources(false), 3);
    EXPECT_EQ(m_set->getNumberOfDataSources(true), 2);
    // With own-only the index counts just those sources: 0 is the first and 1 is already the
    // third. Index 2 is then past the end and gives null, as -1 does.
    EXPECT_EQ(m_set->getDataSourceNode(1, true)->getDataSource(), third);
    EXPECT_EQ(m_set->getDataSourceNode(1, false)->getDataSource()->getBaseDataSource(), report);
    EXPECT_EQ(m_set->getDataSourceNode(2, true), nullptr);
    EXPECT_EQ(m_set->getDataSourceNode(-1, false), nullptr);
}

TEST_F(DataSetTest, RootsLeaveTheSetWhenTheyOrTheirDataSourcesGo)
{
    addRoot(1);
    addRoot(2);
    addRoot(3);
    m_roots[1].reset();
    ASSERT_EQ(m_set->getRootNodeCount(), 2);
    // The set closes the gap: the third root has moved from index 2 to 1.
    EXPECT_EQ(static_cast<FakeDataSource*>(m_set->getRootNode(1)->getDataSource())->marker, 3u);
    m_sources[0].reset(); // a root node's data source goes: the node leaves the set
    ASSERT_EQ(m_set->getRootNodeCount(), 1);
    // The node itself lives on in m_roots, without a source.
    EXPECT_EQ(m_roots[0]->getDataSource(), nullptr);
    EXPECT_TRUE(m_set->removeRootNode(m_roots[2].get()));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(m_set->removeRootNode(m_roots[2].get()));
    EXPECT_EQ(m_set->getRootNodeCount(), 0);
}

TEST_F(DataSetTest, ARootOutlivingItsSetForgetsIt)
{
    FakeDataSource* dataSource = addRoot(1);
    auto* root = static_cast<DSRootDataNode*>(m_roots[0].get());
    EXPECT_EQ(root->getDataSet(), m_set.get());
    // Ends the set before its root, the reverse of what TearDown does.
    m_set.reset();
    EXPECT_EQ(root->getDataSet(), nullptr);
    // The set was the root's watcher, and no watcher may stay registered after its end.
    EXPECT_EQ(root->getDependentCount(), 0);

    // A new set takes the root; its data source going takes it out again.
    DSDataSet other(0, 1, m_report->definition, DSDataSet::FurtherSetKind);
    ASSERT_TRUE(other.addRootNode(root));
    EXPECT_EQ(root->getDataSet(), &other);
    for (auto& held : m_sources) {
        if (held.get() == dataSource)
            held.reset();
    }
    // The root goes with its source from the set it is in now, not from the one it was made for.
    EXPECT_EQ(other.getRootNodeCount(), 0);
    EXPECT_FALSE(other.addRootNode(nullptr));
}

TEST_F(DataSetTest, TheChangeGoesToEveryDataSourceAndAHeldCheckGivesAnEmptyOne)
{
    addRoot(1);
    addRoot(2);
    ScriptedSetServices services;
    // A single preset change, which must reach both sources unaltered.
    services.reported.set(DSStateChange::Sorting, 1);
    ASSERT_EQ(m_set->checkForDataSourceChanges(5, false, services), Status::Ok);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 5", "handle 1", "handle 2"}));
    ASSERT_EQ(services.handed.size(), 2u);
    EXPECT_EQ(services.handed[1].get(DSStateChange::Sorting), 1);
    EXPECT_FALSE(m_set->needsCheck());

    services.calls.clear();
    services.handed.clear();
    // The earlier check still holds, so the report is not compared again. The sources are visited
    // all the same, with an empty change, although the script would still report Sorting.
    ASSERT_EQ(m_set->checkForDataSourceChanges(5, false, services), Status::Ok);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"handle 1", "handle 2"}));
    ASSERT_EQ(services.handed.size(), 2u);
    EXPECT_FALSE(services.handed[0].isAnyChange());

    m_set->setNeedsCheck(true);
    services.calls.clear();
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, false, services), Status::Ok);
    EXPECT_EQ(services.calls.front(), "check 0") << "a recheck compares afresh";
}

TEST_F(DataSetTest, AFailingCheckHandsNothingOn)
{
    addRoot(1);
    ScriptedSetServices services;
    services.checkStatus = 29706;
    // The status of the failed check comes back unchanged.
    EXPECT_EQ(m_set->checkForDataSourceChanges(0, false, services), 29706u);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0"}));
    // The check is still due, so the next call compares again and does not take the failed one as
    // done.
    EXPECT_TRUE(m_set->needsCheck());
}

TEST_F(DataSetTest, AChangedTotallerDescriptionOnLoadRebuildsTheTotaller)
{
    addRoot(1);
    ScriptedSetServices services;
    services.totallerChanged = true;
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, false, services), Status::Ok);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0", "handle 1"})) << "only a load looks";
    m_set->setNeedsCheck(true);
    services.calls.clear();
    services.handed.clear();
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, true, services), Status::Ok);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0", "rebuild totaller", "drop totals", "handle 1"}));
    // The script reported no change at all; the check itself adds this one before it hands the
    // change on.
    EXPECT_EQ(services.handed.at(0).get(DSStateChange::TotallerInfoChanged), 1);
}

TEST_F(DataSetTest, TheLayoutMaskNamesWhatDidNotChange)
{
    struct Case {
        DSStateChange::Word changed;
        bool plan;
        uint32_t mask;
    };
    // The mask starts at 31, all five bits, and each changed part clears its own: database fields
    // 1, recurring formulas 2, constant database fields 4, constant formulas 8, summaries 16.
    // Changed constant database fields thus give 31 - 4 = 27. A conversion plan keeps the two
    // database bits set but not that of the constant formulas, and linking clears none.
    const Case cases[] = {
        {DSStateChange::Linking, false, 31},
        {DSStateChange::DatabaseFields, false, 30},
        {DSStateChange::DatabaseFields, true, 31},
        {DSStateChange::ConstantDatabaseFields, false, 27},
        {DSStateChange::ConstantDatabaseFields, true, 31},
        {DSStateChange::ConstantFormulas, true, 23},
        {DSStateChange::RecurringFormulas, false, 29},
        {DSStateChange::SummaryFields, false, 15},
    };
    FakeDataSource* first = addRoot(1);
    first->unicodeConverted = false;
    for (const Case& c : cases) {
        // New for each case, so that the list holds just the one mask of this pass.
        ScriptedSetServices services;
        services.reported.set(c.changed, 1);
        services.plan = c.plan;
        // Without this the check of the case before would still hold, and the new change would not
        // be read.
        m_set->setNeedsCheck(true);
        ASSERT_EQ(m_set->checkForDataSourceChanges(0, false, services), Status::Ok);
        ASSERT_EQ(services.masks.size(), 1u);
        EXPECT_EQ(services.masks[0], c.mask) << c.changed << " " << c.plan;
    }
    first->unicodeConverted = true;
    ScriptedSetServices converted;
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, false, converted), Status::Ok);
    EXPECT_TRUE(converted.masks.empty()) << "converted records are not asked about";
}

TEST_F(DataSetTest, AMaskTheStateRefusesEndsTheCheck)
{
    addRoot(1)->unicodeConverted = false;
    ScriptedSetServices services;
    services.maskAnswer = 0;
    // A refusal is not a failure: the status is Ok, but nothing is loaded or handed on, even
    // though a load was asked for.
    EXPECT_EQ(m_set->checkForDataSourceChanges(0, true, services), Status::Ok);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0"}));
}

TEST_F(DataSetTest, ALoadReadsEverySavedDataWithTheDocumentWideFlagOff)
{
    addRoot(1)->unicodeConverted = false;
    addRoot(2);
    ScriptedSetServices services;
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, true, services), Status::Ok);
    // Only the first source is marked as unconverted, yet both are loaded. The flag goes off once
    // before the first load and back on after the last, before any source handles the change.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0", "document-wide off", "load 1", "load 2",
                                  "document-wide on", "handle 1", "handle 2"}));
    EXPECT_TRUE(services.documentWide);
}

TEST_F(DataSetTest, AFailedLoadIsReportedAndStops)
{
    addRoot(1)->unicodeConverted = false;
    addRoot(2);
    addRoot(3);
    ScriptedSetServices services;
    services.failingLoad = 2;
    services.loadStatus = 29729;
    EXPECT_EQ(m_set->checkForDataSourceChanges(0, true, services), 29729u);
    // The third source is never loaded and none handles the change. The flag is put back before
    // the failure is reported, so the early end does not leave it off.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0", "document-wide off", "load 1", "load 2",
                                  "document-wide on", "load failed 29729"}));
}

TEST_F(DataSetTest, ADataSourceThatEndsANodeWhileHandlingIsNotVisitedTwice)
{
    addRoot(1);
    addRoot(2);
    addRoot(3);
    class EndingServices : public ScriptedSetServices {
    public:
        uint32_t handleReportChanges(DSDataSource& dataSource, DSReportState& state,
            const DSStateChange& change) override
        {
            // Destroys the second root in the middle of the walk, while the first is being
            // handled. The third then moves down to index 1, and the walk must still reach it
            // exactly once.
            if (static_cast<FakeDataSource&>(dataSource).marker == 1)
                ending->reset();
            return ScriptedSetServices::handleReportChanges(dataSource, state, change);
        }
        // Points to the owning pointer and not to the node, since only a reset of the owner ends
        // the node.
        std::unique_ptr<DSDataNode>* ending = nullptr;
    } services;
    services.ending = &m_roots[1];
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, false, services), Status::Ok);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0", "handle 1", "handle 3"}));
}

TEST_F(DataSetTest, WithoutRootsTheCheckStillComparesTheReport)
{
    ScriptedSetServices services;
    services.reported.set(DSStateChange::Grouping, 1);
    ASSERT_EQ(m_set->checkForDataSourceChanges(0, false, services), Status::Ok);
    // There is no source to hand the change to, but the changed grouping still drops the totals.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"check 0", "drop totals"}));
    // The set keeps the change, so it can be asked for after the check.
    EXPECT_EQ(m_set->getLastChange().get(DSStateChange::Grouping), 1);
}

} // namespace
