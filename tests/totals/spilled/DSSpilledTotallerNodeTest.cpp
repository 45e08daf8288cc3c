// Nodes over a spilled image answer what the nodes of the in-memory tree
// it was spilled from answer, group by group, after a load and after the
// image went through its saved form and was loaded again.
#include "totals/spilled/DSSpilledTotallerNode.h"

#include "data/values/DSValueTextServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledImageStore.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"
#include "totals/tree/DSTotallerNode.h"
#include "tests/totals/TotalsTestSupport.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

using SpilledTotallerNodeTest = spilledtest::SalesReportTest;

// Where a node navigation led on either side: none on both, or the same
// group.
void expectSameTarget(const std::unique_ptr<DSTotallerNode>& tree, const std::unique_ptr<DSSpilledTotallerNode>& spilled,
                      const std::string& what)
{
    // Both pointers have to be null or both set, and that has to hold before anything below
    // dereferences them. A failed ASSERT leaves just this helper, so a caller that goes on to use
    // the nodes has to look at HasFatalFailure itself.
    ASSERT_EQ(tree == nullptr, spilled == nullptr) << what;
    if (!tree)
        return;
    ASSERT_EQ(spilled->getLevel(), tree->getLevel()) << what;
    ASSERT_EQ(spilled->getFirstPosition(), tree->getFirstPosition()) << what;
    ASSERT_EQ(spilled->getRecordCount(), tree->getRecordCount()) << what;
    ASSERT_EQ(spilled->getPath().depth, tree->getPath().depth) << what;
    // The depths were found equal just above, so the tree's depth bounds both paths. Entries at or
    // past the depth are not part of the path and are left out of the comparison.
    for (uint16_t d = 0; d < tree->getPath().depth; ++d)
        ASSERT_EQ(spilled->getPath().indices[d], tree->getPath().indices[d]) << what << " path " << d;
}

// Every answer of the two nodes of one group agrees; then their children.
void expectSameSubtree(const DSTotallerNode& tree, const DSSpilledTotallerNode& spilled, const std::string& where,
                       uint32_t& visited)
{
    // Counted before the first check, so a group that is entered counts even when a comparison
    // then fails. The caller starts the count at 0 and holds it against the sum of the group
    // counts of the levels.
    ++visited;
    ASSERT_EQ(spilled.getLevel(), tree.getLevel()) << where;
    ASSERT_EQ(spilled.getFirstPosition(), tree.getFirstPosition()) << where;
    ASSERT_EQ(spilled.getRecordCount(), tree.getRecordCount()) << where;
    ASSERT_EQ(spilled.getFirstRecordNumber(), tree.getFirstRecordNumber()) << where;
    ASSERT_EQ(spilled.getRangeCount(), tree.getRangeCount()) << where;
    // The range counts have to match first: the tree's count drives the loop, and a surplus range
    // on the spilled side would otherwise go unasked.
    for (uint32_t r = 0; r < tree.getRangeCount(); ++r) {
        uint32_t treeFirst = 0, treeCount = 0, spilledFirst = 0, spilledCount = 0;
        ASSERT_EQ(tree.getRange(r, treeFirst, treeCount), Status::Ok);
        ASSERT_EQ(spilled.getRange(r, spilledFirst, spilledCount), Status::Ok) << where << " range " << r;
        ASSERT_EQ(spilledFirst, treeFirst) << where << " range " << r;
        ASSERT_EQ(spilledCount, treeCount) << where << " range " << r;
    }
    ASSERT_EQ(spilled.isMergedGroup(), tree.isMergedGroup()) << where;
    ASSERT_EQ(spilled.getChildCount(), tree.getChildCount()) << where;
    ASSERT_EQ(spilled.getHierarchyLevel(), tree.getHierarchyLevel()) << where;
    ASSERT_EQ(spilled.getHierarchyChildCount(), tree.getHierarchyChildCount()) << where;
    // Names are compared for the report and the first-level groups. Deeper groups need not have
    // one: the navigation test below asks a level 3 group for its name and gets NotSupported.
    if (tree.getLevel() <= 1) {
        CString treeName;
        ASSERT_EQ(tree.getGroupName(treeName), Status::Ok) << where;
        std::u16string name;
        ASSERT_EQ(spilled.getGroupName(name), Status::Ok) << where;
        // The length is passed along with the characters, so the whole text is compared and not
        // just the part up to a first zero character.
        ASSERT_EQ(name, std::u16string(reinterpret_cast<const char16_t*>(treeName.GetString()),
                                       static_cast<size_t>(treeName.GetLength())))
            << where;
    }

    const DSSummaryUnion& held = tree.getSummaries();
    // The tree lends out a reference to the union it holds, while the spilled node builds a new
    // one from the image, owned here and released when this call returns.
    std::unique_ptr<DSSummaryUnion> read;
    ASSERT_EQ(spilled.copySummaryUnion(read), Status::Ok) << where;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getSummaryCount(), held.getSummaryCount()) << where;
    for (uint16_t s = 0; s < held.getSummaryCount(); ++s) {
        // The tree's own field definition is the key for both unions, so the copy read from the
        // image has to answer to the same definition object and not merely hold equal numbers.
        const RDFieldDefinition* summary = held.getSummaryFieldDefinition(s);
        double expected = 0, got = 0;
        bool expectedNull = true, gotNull = true;
        ASSERT_EQ(held.getResultAsDouble(summary, expected, expectedNull), Status::Ok);
        ASSERT_EQ(read->getResultAsDouble(summary, got, gotNull), Status::Ok) << where << " summary " << s;
        ASSERT_EQ(gotNull, expectedNull) << where << " summary " << s;
        // The doubles are compared exactly, without a tolerance. A summary has to come through the
        // image, and in some cases through the saved form, with no rounding at all.
        ASSERT_EQ(got, expected) << where << " summary " << s;
    }

    // One pair of pointers serves all navigations below. Each step replaces what the step before
    // left, so the comparison has to follow its two calls directly.
    std::unique_ptr<DSTotallerNode> treeNext;
    std::unique_ptr<DSSpilledTotallerNode> spilledNext;
    ASSERT_EQ(tree.getNextSibling(treeNext), Status::Ok);
    ASSERT_EQ(spilled.getNextSibling(spilledNext), Status::Ok) << where;
    expectSameTarget(treeNext, spilledNext, where + " next sibling");
    ASSERT_EQ(tree.getPreviousSibling(treeNext), Status::Ok);
    ASSERT_EQ(spilled.getPreviousSibling(spilledNext), Status::Ok) << where;
    expectSameTarget(treeNext, spilledNext, where + " previous sibling");
    ASSERT_EQ(tree.getNextGroup(treeNext), Status::Ok);
    ASSERT_EQ(spilled.getNextGroup(spilledNext), Status::Ok) << where;
    expectSameTarget(treeNext, spilledNext, where + " next group");
    ASSERT_EQ(tree.getPreviousGroup(treeNext), Status::Ok);
    ASSERT_EQ(spilled.getPreviousGroup(spilledNext), Status::Ok) << where;
    expectSameTarget(treeNext, spilledNext, where + " previous group");
    ASSERT_EQ(tree.getParentNode(treeNext), Status::Ok);
    ASSERT_EQ(spilled.getParentNode(spilledNext), Status::Ok) << where;
    expectSameTarget(treeNext, spilledNext, where + " parent");
    // The child holding the group's last position.
    if (tree.getRecordCount() != 0 && tree.hasChildren()) {
        // The subtraction needs at least one record, hence the check on the count; with none it
        // would name the position before the group, or wrap at position 0. A group that starts at
        // position 2 and has 10 records ends at 2 + 10 - 1 = 11.
        const uint32_t last = tree.getFirstPosition() + tree.getRecordCount() - 1;
        ASSERT_EQ(tree.getChildNodeForPosition(last, treeNext), Status::Ok);
        ASSERT_EQ(spilled.getChildNodeForPosition(last, spilledNext), Status::Ok) << where;
        expectSameTarget(treeNext, spilledNext, where + " child at the last position");
    }

    for (uint32_t c = 0; c < tree.getChildCount(); ++c) {
        std::unique_ptr<DSTotallerNode> treeChild;
        std::unique_ptr<DSSpilledTotallerNode> spilledChild;
        ASSERT_EQ(tree.getChildNode(c, treeChild), Status::Ok);
        ASSERT_EQ(spilled.getChildNode(c, spilledChild), Status::Ok) << where << " child " << c;
        // The label grows by one child index for each step down, so a failure at "one record/0/0"
        // names the first child of the report's first child. The same counter goes down the whole
        // recursion.
        expectSameSubtree(*treeChild, *spilledChild, where + "/" + std::to_string(c), visited);
        // A fatal failure inside the recursive call ends that call alone. Without this check the
        // loop would go on to the remaining children and bury the first difference under later
        // ones.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Each case builds a tree, copies it into an image, writes that to a stream and loads a second
// image from there. In some cases the bytes pass through store and expand in between. The trees
// are then compared twice: downwards from the root, and along each level below the report.
TEST_F(SpilledTotallerNodeTest, EveryNodeAnswersAsTheTreeDoesAfterALoadAndAfterTheSavedForm)
{
    struct Case {
        const char* name;
        uint32_t rows;
        bool ordered;
        bool sequential;
        bool throughSavedForm;
    };
    const Case cases[] = {
        {"in group order, loaded", 10000, true, true, false},
        {"in group order, saved and loaded", 10000, true, true, true},
        {"spread, sorted after the pass, saved and loaded", 3000, false, false, true},
        {"one record", 1, true, true, false},
    };
    for (const auto& c : cases) {
        auto totaller = totalRows(spilledtest::salesRows(c.rows, c.ordered), c.sequential);
        ASSERT_NE(totaller, nullptr) << c.name;
        // Four levels: the report at level 0 and the group levels 1 to 3. The image that is loaded
        // later has to be made with the same number, and the loops over the levels below end at
        // it.
        DSSpilledImage image(4);
        ASSERT_EQ(DSSpilledTreeCopy::copyTree(*totaller, image), Status::Ok) << c.name;
        CSMemFile spill;
        ASSERT_EQ(image.write(spill), Status::Ok) << c.name;
        // Base and length say where the image lies in its stream. They are variables because
        // expand sets them anew once the image has moved to another stream.
        uint32_t base = image.getBase();
        uint32_t length = image.getLength();
        // Declared outside the block below because the stream pointer may end up on it and is used
        // until the end of the case. The saved file can go at the end of that block, as the image
        // has been expanded out of it by then.
        CSMemFile expanded;
        CSFileBase* stream = &spill;
        if (c.throughSavedForm) {
            CSMemFile saved;
            // A few bytes go in first, so the saved form does not have the file to itself. Reading
            // it back has to rely on the start that store reports and not on offset 0.
            const uint8_t before[3] = {7, 7, 7};
            ASSERT_EQ(saved.write(before, 3), Status::Ok);
            uint32_t start = 0, storedLength = 0;
            // The same cipher has to serve store and expand; a saved form written with the cipher
            // on is refused when it is read with the cipher off.
            const DSSpilledImageCipher cipher = DSSpilledImageCipher::fromSettings(true);
            ASSERT_EQ(DSSpilledImageStore::store(spill, base, length, saved, cipher, start, storedLength), Status::Ok)
                << c.name;
            // Five bytes here against three in the saved file, so an offset carried over from one
            // file to the other would not fit by chance.
            const uint8_t padding[5] = {1, 2, 3, 4, 5};
            ASSERT_EQ(expanded.write(padding, 5), Status::Ok);
            // Base and length come back as the place of the image in the expanded file. The values
            // from the first spill no longer apply, which is why the stream is switched along with
            // them.
            ASSERT_EQ(DSSpilledImageStore::expand(saved, start, storedLength, expanded, cipher, 64u << 20, base,
                                                  length),
                      Status::Ok)
                << c.name;
            stream = &expanded;
        }
        // A fresh image, so the nodes answer from what was read back and not from what the first
        // image still holds in memory.
        DSSpilledImage loaded(4);
        ASSERT_EQ(loaded.load(*stream, base, length), Status::Ok) << c.name;

        std::unique_ptr<DSTotallerNode> treeRoot;
        // An empty path has depth 0 and leads to the report itself, the counterpart of the root
        // made from the image.
        ASSERT_EQ(totaller->getNodeForPath(DSGroupPath{}, treeRoot), Status::Ok);
        std::unique_ptr<DSSpilledTotallerNode> spilledRoot;
        ASSERT_EQ(DSSpilledTotallerNode::makeRoot(loaded, *stream, totaller->getTotallerInfo(), spilledRoot),
                  Status::Ok);
        uint32_t visited = 0;
        expectSameSubtree(*treeRoot, *spilledRoot, c.name, visited);
        ASSERT_FALSE(HasFatalFailure()) << c.name;
        // The walk enters the report once, so level 0 has to add exactly 1 to this sum. A group
        // the walk left out or entered twice makes the two numbers differ, even if every node that
        // was visited agreed.
        uint32_t groups = 0;
        for (uint16_t l = 0; l < 4; ++l)
            groups += totaller->getGroupCount(l);
        EXPECT_EQ(visited, groups) << c.name;

        // Each level walked forward by next group and back by previous
        // group meets the tree's groups in the same order.
        for (uint16_t l = 1; l < 4; ++l) {
            std::unique_ptr<DSTotallerNode> treeNode;
            std::unique_ptr<DSSpilledTotallerNode> spilledNode;
            // Position 0 lies in the first group of any level, so both walks set out from the
            // start of the level.
            ASSERT_EQ(totaller->getNodeForRecord(l, 0, treeNode), Status::Ok);
            ASSERT_EQ(DSSpilledTotallerNode::makeForPosition(loaded, *stream, totaller->getTotallerInfo(), l, 0,
                                                             spilledNode),
                      Status::Ok);
            // These keep the last group reached. The forward loop ends with its current node null,
            // and the walk back needs a node to start from.
            std::unique_ptr<DSTotallerNode> treeLast;
            std::unique_ptr<DSSpilledTotallerNode> spilledLast;
            while (treeNode) {
                expectSameTarget(treeNode, spilledNode, std::string(c.name) + " walking level " + std::to_string(l));
                // The tree alone drives the loop. This check makes sure the spilled node is there
                // as well before it is dereferenced below.
                ASSERT_FALSE(HasFatalFailure());
                std::unique_ptr<DSTotallerNode> treeNext;
                std::unique_ptr<DSSpilledTotallerNode> spilledNext;
                ASSERT_EQ(treeNode->getNextGroup(treeNext), Status::Ok);
                ASSERT_EQ(spilledNode->getNextGroup(spilledNext), Status::Ok);
                // The current node has to move into the last one before the next node takes its
                // place; the other way round the group just compared would be lost.
                treeLast = std::move(treeNode);
                spilledLast = std::move(spilledNode);
                treeNode = std::move(treeNext);
                spilledNode = std::move(spilledNext);
            }
            // The loop ended because the tree ran out of groups. The image has to run out at the
            // same step, or it holds a group too many on this level.
            ASSERT_EQ(spilledNode, nullptr) << c.name;
            // The way back begins with the group the forward walk ended on, so that one is
            // compared a second time before the first step to a previous group.
            while (treeLast) {
                expectSameTarget(treeLast, spilledLast, std::string(c.name) + " back on level " + std::to_string(l));
                ASSERT_FALSE(HasFatalFailure());
                std::unique_ptr<DSTotallerNode> treePrevious;
                std::unique_ptr<DSSpilledTotallerNode> spilledPrevious;
                ASSERT_EQ(treeLast->getPreviousGroup(treePrevious), Status::Ok);
                ASSERT_EQ(spilledLast->getPreviousGroup(spilledPrevious), Status::Ok);
                treeLast = std::move(treePrevious);
                spilledLast = std::move(spilledPrevious);
            }
            ASSERT_EQ(spilledLast, nullptr) << c.name;
        }
    }
}

TEST_F(SpilledTotallerNodeTest, NavigationPastTheGroupsFailsWithItsCause)
{
    // The 400 records take the positions 0 to 399, so 400 is the first position past them in the
    // cases below.
    auto totaller = totalRows(spilledtest::salesRows(400, true), true);
    ASSERT_NE(totaller, nullptr);
    DSSpilledImage image(4);
    ASSERT_EQ(DSSpilledTreeCopy::copyTree(*totaller, image), Status::Ok);
    CSMemFile spill;
    ASSERT_EQ(image.write(spill), Status::Ok);
    DSSpilledImage loaded(4);
    ASSERT_EQ(loaded.load(spill, image.getBase(), image.getLength()), Status::Ok);
    std::unique_ptr<DSSpilledTotallerNode> root;
    ASSERT_EQ(DSSpilledTotallerNode::makeRoot(loaded, spill, totaller->getTotallerInfo(), root), Status::Ok);
    std::unique_ptr<DSSpilledTotallerNode> city;
    // A group from the middle of the report. One of the cases takes 1 off its first position,
    // which for a group starting at 0 would wrap to 0xFFFFFFFF and no longer test the side before
    // the group.
    ASSERT_EQ(DSSpilledTotallerNode::makeForPosition(loaded, spill, totaller->getTotallerInfo(), 2, 160, city),
              Status::Ok);
    ASSERT_NE(city, nullptr);

    struct Case {
        const char* name;
        const DSSpilledTotallerNode* node;
        bool byPosition;
        uint32_t argument;
        uint32_t cause;
    };
    // The nodes are borrowed from root and city, which live to the end of the test. Indices and
    // positions are taken just outside the valid range: with n children the valid indices end at n
    // - 1, so n itself has to fail.
    const Case cases[] = {
        {"child index at the child count", root.get(), false, root->getChildCount(), DSTotallerStatus::PathOutOfRange},
        {"child index far past", city.get(), false, 0xFFFFFFFFu, DSTotallerStatus::PathOutOfRange},
        {"position past the report", root.get(), true, 400, DSTotallerStatus::PositionPastRecords},
        {"position before the group", city.get(), true, city->getFirstPosition() - 1,
         DSTotallerStatus::PositionPastRecords},
        {"position after the group", city.get(), true, city->getFirstPosition() + city->getRecordCount(),
         DSTotallerStatus::PositionPastRecords},
    };
    for (const auto& c : cases) {
        std::unique_ptr<DSSpilledTotallerNode> node;
        // Both calls report the same general status, and the actual reason sits in the current
        // error as its root cause. It is read right after the call, while the error still belongs
        // to this case.
        const uint32_t status = c.byPosition ? c.node->getChildNodeForPosition(c.argument, node)
                                             : c.node->getChildNode(c.argument, node);
        EXPECT_EQ(status, DSTotallerStatus::NodeNavigationFailed) << c.name;
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), c.cause) << c.name;
        EXPECT_EQ(node, nullptr) << c.name;
    }
    // The deepest level has no children and its groups no stored names.
    std::unique_ptr<DSSpilledTotallerNode> shop;
    ASSERT_EQ(DSSpilledTotallerNode::makeForPosition(loaded, spill, totaller->getTotallerInfo(), 3, 10, shop),
              Status::Ok);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->hasChildren());
    EXPECT_EQ(shop->getChildCount(), 0u);
    std::u16string name;
    EXPECT_EQ(shop->getGroupName(name), Status::NotSupported);
    // A position past the records is no failure for makeForPosition: it returns Ok and leaves the
    // node null. getChildNodeForPosition treats such a position as an error, as the cases above
    // show.
    std::unique_ptr<DSSpilledTotallerNode> none;
    EXPECT_EQ(DSSpilledTotallerNode::makeForPosition(loaded, spill, totaller->getTotallerInfo(), 2, 400, none),
              Status::Ok);
    EXPECT_EQ(none, nullptr);
    // The image has the levels 0 to 3, so level 4 is the first one missing. Unlike a position past
    // the end, that is a failure.
    EXPECT_EQ(DSSpilledTotallerNode::makeForPosition(loaded, spill, totaller->getTotallerInfo(), 4, 0, none),
              DSTotallerStatus::NodeNavigationFailed);
}

// A hand-made image of one level whose second group is merged from three
// runs of records.
TEST(SpilledTotallerNodeRanges, AMergedGroupAnswersItsRunsFromTheRangeRecords)
{
    DSSpilledImage image(2);
    // The words of a group are its first record number, its first position and its record count,
    // then a fourth word that is None here. The report covers 12 records, the 2 of the plain group
    // and the 10 of the merged one.
    const uint32_t report[4] = {0, 0, 12, DSSpilledImageFormat::None};
    ASSERT_EQ(image.level(0).groups.append(report), Status::Ok);
    const uint32_t plain[4] = {40, 0, 2, DSSpilledImageFormat::None};
    ASSERT_EQ(image.level(1).groups.append(plain), Status::Ok);
    // Each run gives its first record number, its first position and its length. The runs take the
    // positions 2 to 4, 5 to 8 and 9 to 11 without a gap, while the record numbers jump from 100
    // to 7 and on to 300.
    const uint32_t runs[3][3] = {{100, 2, 3}, {7, 5, 4}, {300, 9, 3}};
    for (const auto& run : runs) {
        const uint32_t words[4] = {run[0], run[1], run[2], DSSpilledImageFormat::None};
        ASSERT_EQ(image.level(1).ranges.append(words), Status::Ok);
    }
    // With the flag bits set, the first word is not a record number: the group's first record has
    // to come out as 100, from its first run. The group starts at position 2, behind the plain
    // group, and its 10 records are the 3 + 4 + 3 of the runs.
    const uint32_t merged[4] = {0 | DSSpilledImageFormat::MergedBit | DSSpilledImageFormat::MergeFlagBit, 2, 10, 2};
    ASSERT_EQ(image.level(1).groups.append(merged), Status::Ok);
    CSMemFile spill;
    ASSERT_EQ(image.write(spill), Status::Ok);
    DSSpilledImage loaded(2);
    ASSERT_EQ(loaded.load(spill, image.getBase(), image.getLength()), Status::Ok);
    std::unique_ptr<DSSpilledTotallerNode> root;
    ASSERT_EQ(DSSpilledTotallerNode::makeRoot(loaded, spill, nullptr, root), Status::Ok);
    ASSERT_EQ(root->getChildCount(), 2u);

    struct Case {
        uint32_t child;
        bool merged;
        uint32_t firstRecord;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    };
    // A plain group answers a single range made from its own words. A merged one gives its runs in
    // the order they were appended and not by record number, so 7 stays between 100 and 300.
    const Case cases[] = {
        {0, false, 40, {{40, 2}}},
        {1, true, 100, {{100, 3}, {7, 4}, {300, 3}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<DSSpilledTotallerNode> node;
        ASSERT_EQ(root->getChildNode(c.child, node), Status::Ok);
        EXPECT_EQ(node->isMergedGroup(), c.merged) << c.child;
        EXPECT_EQ(node->getFirstRecordNumber(), c.firstRecord) << c.child;
        ASSERT_EQ(node->getRangeCount(), c.ranges.size()) << c.child;
        for (uint32_t r = 0; r < c.ranges.size(); ++r) {
            uint32_t first = 0, count = 0;
            ASSERT_EQ(node->getRange(r, first, count), Status::Ok);
            EXPECT_EQ(first, c.ranges[r].first) << c.child << " range " << r;
            EXPECT_EQ(count, c.ranges[r].second) << c.child << " range " << r;
        }
        // The range count itself is one past the last index and has to be turned down, for the
        // plain group at 1 and for the merged one at 3.
        uint32_t first = 0, count = 0;
        EXPECT_EQ(node->getRange(static_cast<uint32_t>(c.ranges.size()), first, count), Status::NotSupported);
        // Positions inside the merged group find it, by its runs too.
        for (uint32_t position = node->getFirstPosition(); position < node->getFirstPosition() + node->getRecordCount();
             ++position) {
            std::unique_ptr<DSSpilledTotallerNode> found;
            ASSERT_EQ(root->getChildNodeForPosition(position, found), Status::Ok);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getIndex(), node->getIndex()) << position;
        }
    }
    // Names are not stored on this image: the plain group's is made from
    // its first record through the reader, the group of others' needs the
    // level's info, and without a reader no name is made.
    DSTotallerRecordReader reader;
    // The text ends in the last digit of the record number, so record 40 gives "record 0". A name
    // in this form proves that the reader was asked and with which number.
    reader.groupName = [](uint16_t level, uint32_t number, CString& text) {
        text = u"record ";
        text += static_cast<char16_t>(u'0' + number % 10);
        return level == 1 ? Status::Ok : Status::NotSupported;
    };
    struct NameCase {
        uint32_t child;
        bool withReader;
        uint32_t status;
        std::u16string name;
    };
    // The merged group gets no name even with a reader. Named from its first record, 100, it would
    // come out as "record 0" and not as NotSupported.
    const NameCase names[] = {
        {0, true, Status::Ok, u"record 0"},
        {0, false, Status::NotSupported, u""},
        {1, true, Status::NotSupported, u""},
    };
    for (const auto& c : names) {
        // The reader goes to the root before the child is fetched, and the child gets it from
        // there. The root is given a pointer, so the reader has to outlive its use.
        root->setRecordReader(c.withReader ? &reader : nullptr);
        std::unique_ptr<DSSpilledTotallerNode> node;
        ASSERT_EQ(root->getChildNode(c.child, node), Status::Ok);
        // Filled beforehand, so a call that fails has to empty the name; one that merely left it
        // alone would be noticed.
        std::u16string name = u"left over";
        EXPECT_EQ(node->getGroupName(name), c.status) << c.child << " " << c.withReader;
        EXPECT_EQ(name, c.name) << c.child << " " << c.withReader;
    }
    // The report has an empty name and Ok as its status, unlike the groups that cannot be named,
    // which give an empty name together with NotSupported.
    std::u16string reportName = u"left over";
    EXPECT_EQ(root->getGroupName(reportName), Status::Ok);
    EXPECT_EQ(reportName, u"");

    // A group without summary infos copies an empty union.
    std::unique_ptr<DSSummaryUnion> copy;
    ASSERT_EQ(root->copySummaryUnion(copy), Status::Ok);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSummaryCount(), 0u);
}

} // namespace
