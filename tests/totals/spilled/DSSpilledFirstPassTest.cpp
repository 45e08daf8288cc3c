// A first pass spilled group by group as the records arrive in group order
// ends in the same image as a finished in-memory tree of the same records
// spills into, while holding no more than one first-level group in memory.
#include "totals/spilled/DSSpilledFirstPass.h"

#include "data/values/DSValueTextServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/tree/DSTotallerNode.h"
#include "tests/totals/TotalsTestSupport.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// One record as the tests make it: the texts of its region, city and shop keys, outermost first,
// and its amount. Both sides of a comparison are filled from the same row.
struct FirstPassRow {
    std::u16string keys[3];
    double amount;
};

// `count` rows in group order; a group of level L changes every
// `spans[L - 1]` records.
std::vector<FirstPassRow> firstPassRows(uint32_t count, const uint32_t (&spans)[3])
{
    // Group numbers run through the whole pass and don't restart inside a parent, and the spans
    // needn't divide each other. With spans {2000, 150, 7}, records 1950 to 2099 share city number
    // 13, but the region changes at record 2000, so the same city key turns up under two regions.
    std::vector<FirstPassRow> rows;
    for (uint32_t i = 0; i < count; ++i) {
        FirstPassRow row;
        for (int l = 0; l < 3; ++l) {
            // The number is written as two characters, like two digits in base 400, so keys have
            // equal length and rise in code unit order with the group number. Record 4321 with a
            // span of 7 is in group 617, which gives 617 / 400 = 1 and 617 % 400 = 217, so the key
            // is "g", U+0101, U+01D9.
            const uint32_t group = i / spans[l];
            row.keys[l] = u"g" + std::u16string(1, static_cast<char16_t>(0x100 + group / 400)) +
                          std::u16string(1, static_cast<char16_t>(0x100 + group % 400));
        }
        // The test for 11 comes first, so record 33 has amount 0 although it is also a multiple of
        // 3; record 9 has 4.5 and record 10 has 1. Zeros, halves and tenths are mixed because the
        // results are later compared exactly, and tenths have no exact binary form.
        row.amount = i % 11 == 0 ? 0.0 : i % 3 == 0 ? i * 0.5 : i * 0.1;
        rows.push_back(row);
    }
    return rows;
}

// Counts the group itself and, by recursion, the groups below it; a group without a subgroup node
// counts as 1. A region with two cities of three shops each gives 1 + 2 + 6 = 9.
uint32_t heldBelow(const DSSubtotaller& group)
{
    uint32_t count = 1;
    if (const DSSubgroupNode* node = group.getSubgroupNode())
        for (uint32_t i = 0; i < node->getChildCount(); ++i)
            count += heldBelow(*node->getChild(i));
    return count;
}

// Makes paths comparable and readable in failure messages. Only the first `depth` indices are
// used, so whatever stands behind them can't cause a difference; the empty path of the report
// gives "[]", the first child of the third region "[2,0]".
std::string livePathText(const DSGroupPath& path)
{
    std::string text = "[";
    for (uint16_t d = 0; d < path.depth; ++d)
        text += (d ? "," : "") + std::to_string(path.indices[d]);
    return text + "]";
}

// The same group, or none on both sides.
void expectSameLiveGroup(const DSTotallerNodeBase* expected, const DSTotallerNodeBase* live, const std::string& where)
{
    // Presence is compared before anything is read through the pointers. Once it agrees, a null
    // `expected` means both are null, and that counts as a match.
    ASSERT_EQ(live != nullptr, expected != nullptr) << where;
    if (!expected)
        return;
    ASSERT_EQ(livePathText(live->getPath()), livePathText(expected->getPath())) << where;
    ASSERT_EQ(live->getLevel(), expected->getLevel()) << where;
    ASSERT_EQ(live->getFirstPosition(), expected->getFirstPosition()) << where;
    ASSERT_EQ(live->getRecordCount(), expected->getRecordCount()) << where;
}

// What the live node of a pass that has taken some records answers, against
// the node of a finished tree of the same records, for a group and its
// neighbours; then the same for every child. `spilledNodes` counts the
// live nodes answered from the spilled levels.
void expectSameLiveSubtree(const DSTotallerNodeBase& expected, const DSTotallerNodeBase& live, const std::string& what,
                       uint32_t& spilledNodes)
{
    // The expected path names the group in messages, so a failure can be located even when the
    // live node reports a wrong path.
    const std::string where = what + " " + livePathText(expected.getPath());
    // The node's dynamic type is what tells the levels in the file from those still in memory; the
    // callers see both through the same base class.
    const bool spilled = dynamic_cast<const DSSpilledTotallerNode*>(&live) != nullptr;
    spilledNodes += spilled ? 1 : 0;
    expectSameLiveGroup(&expected, &live, where);
    ASSERT_EQ(live.getFirstRecordNumber(), expected.getFirstRecordNumber()) << where;
    ASSERT_EQ(live.isMergedGroup(), expected.isMergedGroup()) << where;
    std::u16string expectedName, name;
    ASSERT_EQ(expected.getGroupName(expectedName), Status::Ok) << where;
    ASSERT_EQ(live.getGroupName(name), Status::Ok) << where;
    ASSERT_TRUE(name == expectedName) << where;
    ASSERT_EQ(live.hasChildren(), expected.hasChildren()) << where;
    ASSERT_EQ(live.getChildCount(), expected.getChildCount()) << where;

    using Step = uint32_t (DSTotallerNodeBase::*)(std::unique_ptr<DSTotallerNodeBase>&) const;
    // The same five moves are made from both nodes. A move that leads nowhere, such as the
    // previous sibling of a first child, is no error: the status must be Ok and the node null on
    // both sides.
    const std::pair<const char*, Step> steps[] = {
        {"next sibling", &DSTotallerNodeBase::getNextSibling},
        {"previous sibling", &DSTotallerNodeBase::getPreviousSibling},
        {"next group", &DSTotallerNodeBase::getNextGroup},
        {"previous group", &DSTotallerNodeBase::getPreviousGroup},
        {"parent", &DSTotallerNodeBase::getParentNode},
    };
    for (const auto& [stepName, step] : steps) {
        std::unique_ptr<DSTotallerNodeBase> expectedNext, liveNext;
        ASSERT_EQ((expected.*step)(expectedNext), Status::Ok) << where << " " << stepName;
        ASSERT_EQ((live.*step)(liveNext), Status::Ok) << where << " " << stepName;
        // A fatal failure in here leaves only the helper, and the loop goes on with the next step.
        // The recursion is stopped further down, where the fatal state is asked for after each
        // child.
        expectSameLiveGroup(expectedNext.get(), liveNext.get(), where + " " + stepName);
    }

    // Summaries of closed groups; an open group's are finished only at the
    // end of the pass.
    std::unique_ptr<DSSummaryUnion> held, read;
    ASSERT_EQ(expected.copySummaryUnion(held), Status::Ok) << where;
    ASSERT_EQ(live.copySummaryUnion(read), Status::Ok) << where;
    // The equal counts are needed before the loop, which takes its indices from the finished
    // tree's union alone. For an in-memory node the union itself tells whether its results can be
    // compared yet.
    if (spilled || read->isKindTwoOrFour()) {
        ASSERT_EQ(read->getSummaryCount(), held->getSummaryCount()) << where;
        for (uint16_t s = 0; s < held->getSummaryCount(); ++s) {
            // The definition taken from the finished tree is used to ask both unions, so a result
            // is matched by its field and not by its place in the live union.
            const RDFieldDefinition* summary = held->getSummaryFieldDefinition(s);
            double expectedValue = 0, value = 0;
            bool expectedNull = true, isNull = true;
            ASSERT_EQ(held->getResultAsDouble(summary, expectedValue, expectedNull), Status::Ok) << where;
            ASSERT_EQ(read->getResultAsDouble(summary, value, isNull), Status::Ok) << where << " summary " << s;
            ASSERT_EQ(isNull, expectedNull) << where << " summary " << s;
            // Compared without a tolerance: a summary must come back from the file as the very
            // same double, and so must the value that stands beside a null flag.
            ASSERT_EQ(value, expectedValue) << where << " summary " << s;
        }
    }

    for (uint32_t i = 0; i < expected.getChildCount(); ++i) {
        std::unique_ptr<DSTotallerNodeBase> expectedChild, liveChild;
        ASSERT_EQ(expected.getChildNode(i, expectedChild), Status::Ok) << where;
        ASSERT_EQ(live.getChildNode(i, liveChild), Status::Ok) << where << " child " << i;
        ASSERT_NE(liveChild, nullptr) << where << " child " << i;
        expectSameLiveSubtree(*expectedChild, *liveChild, what, spilledNodes);
        // An ASSERT in the recursive call returns from that call only. Without this check each
        // level above would go on through its remaining children and bury the first difference
        // under later ones.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // One index past the last child must be refused and must leave the pointer null. The error
    // this raises is cleared, so it doesn't stay behind for the checks that follow.
    std::unique_ptr<DSTotallerNodeBase> past;
    EXPECT_NE(live.getChildNode(expected.getChildCount(), past), Status::Ok) << where;
    EXPECT_EQ(past, nullptr) << where;
    (void)ClearCurrentError();
}

// Builds a report grouped by region, city and shop with summaries on the amount. The report is
// shared by the cases inside one test, so a change a case makes to groups or summaries stays for
// the later cases of that test.
class SpilledFirstPassTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The text services are set for the whole program, so the earlier ones are kept for
        // TearDown to put back.
        m_previousTexts = SetDSValueTextServices(&m_texts);
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Sales", u"Amount", RDFieldDefinition::NumberType);
        const char16_t* names[] = {u"Region", u"City", u"Shop"};
        // Group pairs are numbered from 0, so region is pair 0 here, while the totals count the
        // report as level 0 and region as level 1.
        for (uint16_t level = 0; level < 3; ++level) {
            m_keys[level] = m_report.addDatabaseField(u"Sales", names[level], RDFieldDefinition::StringType);
            auto* group = new RDGroupAreaPair(level, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(m_keys[level], 0, 0));
        }
        // A sum and a count at the report and the first two group levels.
        for (uint16_t level = 0; level < 3; ++level) {
            // Level 0 is the report, level 1 takes pair 0 (region) and level 2 takes pair 1
            // (city). Shops get no summary here; the percentage cases add theirs to pair 2.
            RDAreaPair* pair = level == 0 ? m_report.definition->getReportAreaPair()
                                          : m_report.definition->getGroupAreaPair(static_cast<uint16_t>(level - 1));
            for (const int32_t operation : {0, 6}) {
                RDSummaryFieldDefinition* made = nullptr;
                ASSERT_EQ(m_report.fields->createSummaryField(pair, m_amount, operation, nullptr, 0, made, 0, -1, 0),
                          Status::Ok);
                made->addUse();
            }
        }
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, since the services in use until now are the
        // member `m_texts`.
        SetDSValueTextServices(m_previousTexts);
        ReportTest::TearDown();
    }

    // Describes the report definition as it stands at the call, so groups and summaries have to be
    // changed before it. The caller gets one reference and drops it with release(). A failure is
    // reported with EXPECT, because ASSERT can't be used in a function that returns a value;
    // callers therefore check for null.
    DSTotallerInfo* makeInfo()
    {
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        return info;
    }

    static void fill(TestRecord& record, const FirstPassRow& row, RDFieldDefinition* const (&keys)[3],
                     RDFieldDefinition* amount)
    {
        for (int l = 0; l < 3; ++l)
            record.set(keys[l], textBytes(row.keys[l]));
        // The field takes the amount in hundredths: an amount of 4.5 goes in as 450.
        record.set(amount, numberBytes(row.amount * 100.0));
    }

    spilledtest::GroupValueTexts m_texts;
    DSValueTextServices* m_previousTexts = nullptr;
    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_keys[3] = {};
};

// Feeds the same records to an in-memory tree and to the spilled pass, spills the finished tree in
// one go and compares the two images byte for byte. Sampled look-ups on the pass's result are then
// compared with the tree itself, which also covers reading the image back.
TEST_F(SpilledFirstPassTest, EndsInTheImageTheFinishedTreeSpillsInto)
{
    struct Case {
        const char* name;
        uint32_t rows;
        uint32_t spans[3];
        // Before the case, a percentage of the shops' sum of the group of
        // this level is added for good (-1 none).
        int16_t percentageOf;
    };
    // The order matters. Percentage fields added by a case stay in the report, so the plain cases
    // come first and the percentage of the report, which makes the pass hold its whole tree, comes
    // last.
    const Case cases[] = {
        {"3 levels, 10,000 records", 10000, {2000, 150, 7}, -1},
        {"every record its own shop", 3000, {500, 40, 1}, -1},
        {"one group at every level", 900, {900, 900, 900}, -1},
        {"one record", 1, {1, 1, 1}, -1},
        {"no records", 0, {1, 1, 1}, -1},
        {"percentages of the region", 4000, {1000, 90, 5}, 1},
        {"percentages of the city", 4000, {1000, 90, 5}, 2},
        {"percentages of the report", 4000, {1000, 90, 5}, 0},
    };
    // Stays true once set, because the field that causes it is never taken out again; a case
    // placed after that one would hold the whole tree as well.
    bool ofReport = false;
    for (const auto& c : cases) {
        if (c.percentageOf >= 0) {
            RDSummaryFieldDefinition* made = nullptr;
            // The summary sits at pair 2, the shops, while `percentageOf` is a totals level: 0 is
            // the report, 1 the region, 2 the city.
            ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getGroupAreaPair(2), m_amount, 0,
                                                          nullptr, 0, made, 0, c.percentageOf, 1),
                      Status::Ok)
                << c.name;
            made->addUse();
            ofReport = ofReport || c.percentageOf == 0;
        }
        const std::vector<FirstPassRow> rows = firstPassRows(c.rows, c.spans);
        DSTotallerInfo* info = makeInfo();
        ASSERT_NE(info, nullptr) << c.name;
        std::unique_ptr<DSTotaller> tree;
        ASSERT_EQ(DSTotaller::create(info, true, tree), Status::Ok) << c.name;
        std::unique_ptr<DSSpilledFirstPass> pass;
        ASSERT_EQ(DSSpilledFirstPass::create(info, pass), Status::Ok) << c.name;
        // Both totallers are used long after this, so they rely on references of their own and not
        // on the one from makeInfo().
        info->release();
        // Percentages of the report's total are complete only at the end.
        ASSERT_EQ(pass->holdsWholeTree(), ofReport) << c.name;

        uint32_t mostHeld = 0;
        uint64_t mostBytes = 0;
        for (const FirstPassRow& row : rows) {
            // Two records with equal contents, so that nothing one totaller does to its record can
            // reach the other.
            TestRecord inTree, inPass;
            fill(inTree, row, m_keys, m_amount);
            fill(inPass, row, m_keys, m_amount);
            ASSERT_EQ(tree->accumulateRecord(inTree), Status::Ok) << c.name;
            ASSERT_EQ(pass->accumulateRecord(inPass), Status::Ok) << c.name;
            // The peaks are taken after each record, so they show what is held between records and
            // not what a single call may need for a moment.
            mostHeld = std::max(mostHeld, pass->getHeldGroupCount());
            mostBytes = std::max(mostBytes, pass->getHeldSummaryBytes());
        }
        ASSERT_EQ(tree->finishPass(), Status::Ok) << c.name;

        // In memory at most: the report, the first-level group before the
        // one being filled (emptied) and the largest first-level subtree.
        uint32_t largest = 0;
        // Without records there may be no subgroup node and `largest` stays 0. With a single
        // record it is 3 (region, city and shop), so at most 5 groups may be held.
        if (const DSSubgroupNode* groups = tree->getRoot()->getSubgroupNode())
            for (uint32_t i = 0; i < groups->getChildCount(); ++i)
                largest = std::max(largest, heldBelow(*groups->getChild(i)));
        if (!ofReport) {
            EXPECT_LE(mostHeld, largest + 2) << c.name;
        }

        std::unique_ptr<DSSpilledTotaller> fromTree, fromPass;
        ASSERT_EQ(DSSpilledTotaller::spill(*tree, fromTree), Status::Ok) << c.name;
        ASSERT_EQ(pass->finishPass(fromPass), Status::Ok) << c.name;
        ASSERT_NE(fromPass, nullptr) << c.name;
        // After finishPass() the totals belong to the returned object, and the pass no longer has
        // an in-memory partner.
        EXPECT_EQ(pass->getPartner(), nullptr) << c.name;
        std::vector<uint8_t> treeImage, passImage;
        ASSERT_EQ(fromTree->readImage(treeImage), Status::Ok) << c.name;
        ASSERT_EQ(fromPass->readImage(passImage), Status::Ok) << c.name;
        ASSERT_EQ(passImage.size(), treeImage.size()) << c.name;
        // Compared as one truth value, so a difference doesn't print both images byte by byte.
        EXPECT_TRUE(passImage == treeImage) << c.name;
        if (c.rows == 10000) {
            // Most of the summary values were out of memory all along.
            ASSERT_GT(treeImage.size(), 0u);
            // The summary bytes held at any sampled moment must stay under a quarter of the
            // image's size. Only the large case has enough groups for such a ratio to mean
            // something.
            EXPECT_LT(mostBytes * 4, treeImage.size()) << c.name;
        }

        // And so the answers agree with the tree's.
        ASSERT_EQ(fromPass->getRecordCount(), tree->getRecordCount()) << c.name;
        // Levels 0 to 3 are the report and the three group levels; level 4 lies below the shops,
        // and there too both sides must give the same number.
        for (uint16_t l = 0; l < 5; ++l)
            EXPECT_EQ(fromPass->getGroupCount(l), tree->getGroupCount(l)) << c.name << " level " << l;
        // A step of 13 has no common factor with shops of 7 records, so the samples fall on every
        // place within a shop. For 10,000 records that makes 770 positions, 0 to 9997.
        for (uint32_t position = 0; position < tree->getRecordCount(); position += 13) {
            uint32_t expected = 0, number = 0;
            DSRecordLocation state;
            ASSERT_EQ(tree->locateRecord(position, expected, state), Status::Ok) << c.name;
            ASSERT_EQ(fromPass->locateRecord(position, number), Status::Ok) << c.name << " " << position;
            EXPECT_EQ(number, expected) << c.name << " " << position;
            for (uint16_t l = 1; l < 4; ++l) {
                DSGroupPath treePath, passPath;
                CString treeName;
                std::u16string name;
                ASSERT_TRUE(tree->isPositionInGroup(l, position, &treePath, &treeName)) << c.name;
                // The name is asked for at level 1 only; at the other levels the null pointer
                // checks that a caller may leave it out.
                ASSERT_TRUE(fromPass->isPositionInGroup(l, position, &passPath, l == 1 ? &name : nullptr))
                    << c.name << " " << position << " level " << l;
                ASSERT_EQ(passPath.depth, treePath.depth) << c.name;
                for (uint16_t d = 0; d < treePath.depth; ++d)
                    EXPECT_EQ(passPath.indices[d], treePath.indices[d]) << c.name << " " << position;
                if (l == 1) {
                    EXPECT_EQ(name, std::u16string(reinterpret_cast<const char16_t*>(treeName.GetString()),
                                                   static_cast<size_t>(treeName.GetLength())))
                        << c.name << " " << position;
                }
            }
        }
    }
}

// Stops the running pass at chosen record counts and compares its answers, node by node and
// position by position, with a tree built and finished from just those records. After the last
// record the finished totals are compared with a tree of all of them.
TEST_F(SpilledFirstPassTest, AnswersWhileItRunsAsATreeOfTheRecordsSoFar)
{
    struct Case {
        const char* name;
        uint32_t spans[3];
        std::vector<uint32_t> stops;
    };
    // The stops lie around the point where a region closes. After 2000 records the first region is
    // full but still open, as nothing has followed it, so 0 records are spilled; after 2001 it is
    // 2000, and after 7777 it is 7777 - 1 = 7776, 7776 / 2000 = 3, so 6000.
    const Case cases[] = {
        {"3 levels", {2000, 150, 7}, {1, 2000, 2001, 2500, 7777}},
        // Enough cities that their summary values move out to their own
        // file before the pass ends.
        {"many cities", {5000, 2, 1}, {5001, 7777}},
    };
    for (const Case& c : cases) {
        const std::vector<FirstPassRow> rows = firstPassRows(10000, c.spans);
        DSTotallerRecordReader reader;
        // Gives a group's name from the number of a record in it. Levels count from 1, so level 1
        // reads keys[0]; the report and numbers past the last row are refused. The rows are
        // captured by reference and have to outlive every totaller that holds this reader.
        reader.groupName = [&rows](uint16_t level, uint32_t number, CString& text) {
            if (level == 0 || level > 3 || number >= rows.size())
                return static_cast<uint32_t>(Status::NotSupported);
            text = rows[number].keys[level - 1].c_str();
            return static_cast<uint32_t>(Status::Ok);
        };
        DSTotallerInfo* info = makeInfo();
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSTotaller> full;
        ASSERT_EQ(DSTotaller::create(info, true, full), Status::Ok);
        std::unique_ptr<DSSpilledFirstPass> pass;
        ASSERT_EQ(DSSpilledFirstPass::create(info, pass), Status::Ok);
        pass->setRecordReader(reader);
        ASSERT_TRUE(pass->getPartner()->hasSpilledPartner());
        for (uint32_t i = 0; i < rows.size(); ++i) {
            TestRecord inFull, inPass;
            fill(inFull, rows[i], m_keys, m_amount);
            fill(inPass, rows[i], m_keys, m_amount);
            ASSERT_EQ(full->accumulateRecord(inFull), Status::Ok);
            ASSERT_EQ(pass->accumulateRecord(inPass), Status::Ok);
            const uint32_t stop = i + 1;
            // `stop` counts the records taken so far, so a stop of 1 is checked right after the
            // record with index 0.
            if (std::find(c.stops.begin(), c.stops.end(), stop) == c.stops.end())
                continue;
            const std::string what = std::string(c.name) + " after " + std::to_string(stop) + " records";
            // A finished tree of the records so far.
            std::unique_ptr<DSTotaller> tree;
            // A new tree is needed at each stop, since a tree has to be finished before it can be
            // compared and `full` must go on taking records.
            ASSERT_EQ(DSTotaller::create(info, true, tree), Status::Ok);
            for (uint32_t r = 0; r < stop; ++r) {
                TestRecord inTree;
                fill(inTree, rows[r], m_keys, m_amount);
                ASSERT_EQ(tree->accumulateRecord(inTree), Status::Ok);
            }
            ASSERT_EQ(tree->finishPass(), Status::Ok);
            ASSERT_EQ(pass->getRecordCount(), stop) << what;
            // The closed first-level groups are spilled, the open one in
            // memory.
            EXPECT_EQ(pass->getSpilledExtent(), (stop - 1) / c.spans[0] * c.spans[0]) << what;

            std::unique_ptr<DSTotallerNode> root;
            std::unique_ptr<DSTotallerNodeBase> liveRoot;
            // The default path has depth 0 and stands for the report, so the walk from here covers
            // the whole tree.
            ASSERT_EQ(tree->getNodeForPath(DSGroupPath{}, root), Status::Ok);
            ASSERT_EQ(pass->getNodeForPath(DSGroupPath{}, liveRoot), Status::Ok) << what;
            ASSERT_NE(liveRoot, nullptr);
            uint32_t spilledNodes = 0;
            expectSameLiveSubtree(*root, *liveRoot, what, spilledNodes);
            if (HasFatalFailure())
                return;
            // Spilled nodes must turn up exactly when a second region has begun: none after 2000
            // records, some after 2001.
            EXPECT_EQ(spilledNodes > 0, stop > c.spans[0]) << what;

            for (uint32_t position = 0; position < stop; ++position) {
                const std::string at = what + " position " + std::to_string(position);
                uint32_t expected = 0, number = 0;
                DSRecordLocation state;
                ASSERT_EQ(tree->locateRecord(position, expected, state), Status::Ok);
                ASSERT_EQ(pass->locateRecord(position, number), Status::Ok) << at;
                ASSERT_EQ(number, expected) << at;
                for (uint16_t l = 0; l < 4; ++l) {
                    DSGroupPath treePath, livePath;
                    CString treeName;
                    std::u16string name;
                    // The answers are compared, not required to be true, together with the path
                    // and name each side hands out.
                    ASSERT_EQ(pass->isPositionInGroup(l, position, &livePath, &name),
                              tree->isPositionInGroup(l, position, &treePath, &treeName))
                        << at << " level " << l;
                    ASSERT_EQ(livePathText(livePath), livePathText(treePath)) << at << " level " << l;
                    ASSERT_TRUE(name == spilledtest::spilledTotallerText(treeName)) << at << " level " << l;
                    ASSERT_EQ(pass->hasFollowingGroup(position, l), tree->hasFollowingGroup(position, l))
                        << at << " level " << l;
                    std::unique_ptr<DSTotallerNode> treeNode;
                    std::unique_ptr<DSTotallerNodeBase> liveNode;
                    ASSERT_EQ(tree->getNodeForRecord(l, position, treeNode), Status::Ok);
                    ASSERT_EQ(pass->getNodeForRecord(l, position, liveNode), Status::Ok) << at;
                    expectSameLiveGroup(treeNode.get(), liveNode.get(), at + " level " + std::to_string(l));
                    // Positions before the extent lie in regions that have left memory, so the
                    // partner is asked only about the open one. After 2500 records these are
                    // positions 2000 to 2499.
                    if (position < pass->getSpilledExtent())
                        continue;
                    // The partner's own look-ups find its groups under
                    // their paths in the whole tree.
                    std::unique_ptr<DSTotallerNode> inMemory, byPath;
                    ASSERT_EQ(pass->getPartner()->getNodeForRecord(l, position, inMemory), Status::Ok) << at;
                    expectSameLiveGroup(treeNode.get(), inMemory.get(), at + " in memory, level " + std::to_string(l));
                    // The path comes from the finished tree and counts the spilled regions too.
                    // After 2500 records the open region is the second, with index 1, though the
                    // regions before it are no longer in memory.
                    ASSERT_EQ(pass->getPartner()->getNodeForPath(treePath, byPath), Status::Ok) << at;
                    expectSameLiveGroup(treeNode.get(), byPath.get(), at + " in memory by path, level " + std::to_string(l));
                }
            }
            uint32_t number = 0;
            // Positions run from 0 to stop - 1, so `stop` itself is refused, as is level 4, which
            // lies below the shops.
            EXPECT_NE(pass->locateRecord(stop, number), Status::Ok) << what;
            std::unique_ptr<DSTotallerNodeBase> none;
            EXPECT_NE(pass->getNodeForRecord(4, 0, none), Status::Ok) << what;
            EXPECT_NE(pass->getNodeForRecord(1, stop, none), Status::Ok) << what;
            EXPECT_EQ(none, nullptr) << what;
            (void)ClearCurrentError();
        }
        // Released only now, because each stop creates another tree from the same info.
        info->release();
        // Finished, the totals answer as the whole tree's.
        ASSERT_EQ(full->finishPass(), Status::Ok);
        std::unique_ptr<DSSpilledTotaller> finished;
        ASSERT_EQ(pass->finishPass(finished), Status::Ok) << c.name;
        ASSERT_NE(finished, nullptr);
        std::unique_ptr<DSTotallerNodeBase> gone;
        // Once finished, the pass refuses look-ups, even for the report; they go to the returned
        // totals.
        EXPECT_NE(pass->getNodeForPath(DSGroupPath{}, gone), Status::Ok) << c.name;
        (void)ClearCurrentError();
        // The finished totals are an object of their own and are given the reader themselves.
        finished->setRecordReader(reader);
        spilledtest::expectSameAnswers(*full, *finished, std::string(c.name) + ", finished", false);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(SpilledFirstPassTest, RefusesWhatItCannotSpillOrDoAgain)
{
    struct Case {
        const char* name;
        int32_t sortDirection;
        uint32_t status;
    };
    const Case cases[] = {
        {"ascending groups", 0, Status::Ok},
        {"groups in original order", RDGroupOptions::OriginalOrder, Status::NotSupported},
    };
    for (const auto& c : cases) {
        // Sets the city level anew in each case, as the report carries the options over from the
        // case before.
        m_report.definition->getGroupAreaPair(1)->setGroupOptions(RDGroupOptions(m_keys[1], 0, c.sortDirection));
        DSTotallerInfo* info = makeInfo();
        ASSERT_NE(info, nullptr) << c.name;
        std::unique_ptr<DSSpilledFirstPass> pass;
        EXPECT_EQ(DSSpilledFirstPass::create(info, pass), c.status) << c.name;
        // The reference is dropped whether or not create() succeeded; a refused create() leaves it
        // with the caller.
        info->release();
        (void)ClearCurrentError();
        if (c.status != Status::Ok) {
            EXPECT_EQ(pass, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(pass, nullptr) << c.name;
        const uint32_t spans[3] = {4, 2, 1};
        TestRecord record;
        fill(record, firstPassRows(1, spans)[0], m_keys, m_amount);
        ASSERT_EQ(pass->accumulateRecord(record), Status::Ok) << c.name;
        std::unique_ptr<DSSpilledTotaller> made;
        ASSERT_EQ(pass->finishPass(made), Status::Ok) << c.name;
        EXPECT_EQ(made->getRecordCount(), 1u) << c.name;
        std::unique_ptr<DSSpilledTotaller> again;
        // A pass can be finished once. The second call must be refused without handing out totals,
        // and after it further records are refused as well.
        EXPECT_EQ(pass->finishPass(again), Status::NotSupported) << c.name;
        EXPECT_EQ(again, nullptr) << c.name;
        EXPECT_EQ(pass->accumulateRecord(record), Status::NotSupported) << c.name;
        (void)ClearCurrentError();
    }
    std::unique_ptr<DSSpilledFirstPass> none;
    // A null info is answered with a status, and the result stays null.
    EXPECT_EQ(DSSpilledFirstPass::create(nullptr, none), Status::NotSupported);
    EXPECT_EQ(none, nullptr);
    (void)ClearCurrentError();
}

// Checks the decision alone. A totaller spills if the setting isn't `never`, its records come in
// group order, no level is in original order, and either the view allows it or the setting is
// `always`. Forcing thus overrides the view but neither of the other two conditions.
TEST_F(SpilledFirstPassTest, ATotallerSpillsWhenRecordsInfoAndViewAllowItUnlessForced)
{
    using Spilling = DSTotaller::Spilling;
    struct Case {
        const char* name;
        Spilling setting;
        bool sequential;
        bool originalOrder;
        bool viewAllows;
        bool spills;
    };
    const Case cases[] = {
        {"all allow", Spilling::whenAllowed, true, false, true, true},
        {"the view refuses", Spilling::whenAllowed, true, false, false, false},
        {"records out of group order", Spilling::whenAllowed, false, false, true, false},
        {"a level in original order", Spilling::whenAllowed, true, true, true, false},
        {"forced on over the view", Spilling::always, true, false, false, true},
        {"forced on, records out of order", Spilling::always, false, false, true, false},
        {"forced on, info refuses", Spilling::always, true, true, true, false},
        {"forced off", Spilling::never, true, false, true, false},
    };
    // The setting is shared by all totallers, so it is put back after each case. No ASSERT stands
    // between setting and restoring it, so a failed check can't leave it changed for other tests.
    const Spilling before = DSTotaller::getSpilling();
    for (const auto& c : cases) {
        // Written in both directions, so a case without original order undoes the one before it.
        m_report.definition->getGroupAreaPair(1)->setGroupOptions(
            RDGroupOptions(m_keys[1], 0, c.originalOrder ? RDGroupOptions::OriginalOrder : 0));
        DSTotallerInfo* info = makeInfo();
        ASSERT_NE(info, nullptr) << c.name;
        std::unique_ptr<DSTotaller> totaller;
        ASSERT_EQ(DSTotaller::create(info, c.sequential, totaller), Status::Ok) << c.name;
        info->release();
        // Set after the totaller was created, so the decision has to follow the setting at the
        // time of the question and not at creation.
        DSTotaller::setSpilling(c.setting);
        EXPECT_EQ(totaller->mustSpillTotaller(c.viewAllows), c.spills) << c.name;
        // Asking whether to spill must not start it: the totaller still has no spilled partner
        // afterwards.
        EXPECT_FALSE(totaller->hasSpilledPartner()) << c.name;
        DSTotaller::setSpilling(before);
    }
}

} // namespace
