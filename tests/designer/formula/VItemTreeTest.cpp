/*
 * Runs a tree control that gets its items on demand from a source, here a small fake that records
 * each expansion it is asked for. Creating the tree has the source fill the top level; opening an
 * item with the children mark has it add that item's children, once. The fake can be told to fail
 * at either step, and the tests then check the tree's state and the message shown. Mouse clicks
 * are driven through the fixture, with messages pumped before results are read.
 */
#include "designer/formula/VItemTree.h"

#include "designer/formula/VItemSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/widgets/trees/TreeTestFixture.h"

#include <string>
#include <vector>

namespace {

// A top level of "Branch" (children mark, no child yet) and "Leaf"; each
// expansion it is asked for adds two children, or fails as the test says.
class ItemTreeTestSource : public VItemSource {
public:
    uint32_t insertRootItems(CSTreeCtrl& tree) override
    {
        if (rootStatus)
            return ReportError(rootStatus);
        // Both items go in with the children mark; the leaf's is taken off again below.
        branch = tree.insertItem(u"Branch", -1, TRUE);
        leaf = tree.insertItem(u"Leaf", -1, TRUE);
        tree.setItemHasChildren(leaf, FALSE);
        return 0;
    }
    uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override
    {
        // Noted before the failure check, so a refused expansion counts as asked too.
        asked.push_back(tree.getItemText(item).ToUtf8());
        if (expandStatus)
            return ReportError(expandStatus);
        tree.insertItem(item, u"First", -1);
        tree.insertItem(item, u"Second", -1);
        return 0;
    }

    uint32_t rootStatus = 0;
    uint32_t expandStatus = 0;
    std::vector<std::string> asked;
    HTREEITEM branch = nullptr;
    HTREEITEM leaf = nullptr;
};

class ItemTreeTest : public TreeTestFixture {
protected:
    // The message sink is shared between tests, so messages left by an earlier one would upset the
    // counts taken from shown().
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        GetHeadlessMessageSink().clear();
    }
    BOOL create()
    {
        const BOOL made = tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
            RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200}, &owner, 7, FALSE);
        pump();
        return made;
    }
    void clickButtonOfRow(int row)
    {
        driver.clickAt(atRow(row, 19 - 9));
        pump();
    }
    std::vector<std::string> childrenOf(HTREEITEM item) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
            texts.push_back(tree.getItemText(child).ToUtf8());
        return texts;
    }

    TestModule module;
    // Must stay ahead of the tree, which is built from it: members are constructed in order of
    // declaration and destroyed in reverse.
    ItemTreeTestSource source;
    VItemTree tree{source};
};

// The three clicks open, close and reopen the branch. The reopening finds the children already
// there, so the source is asked once and there are two children, not four.
TEST_F(ItemTreeTest, TheSourceFillsTheTopLevelAndIsAskedOnceForABranchClickedOpenTwice)
{
    ASSERT_TRUE(create());
    EXPECT_EQ(tree.getCount(), 2u);
    clickButtonOfRow(0);
    EXPECT_TRUE(tree.isExpanded(source.branch));
    EXPECT_EQ(childrenOf(source.branch), (std::vector<std::string>{"First", "Second"}));
    clickButtonOfRow(0);
    EXPECT_FALSE(tree.isExpanded(source.branch));
    clickButtonOfRow(0);
    EXPECT_TRUE(tree.isExpanded(source.branch));
    EXPECT_EQ(source.asked, (std::vector<std::string>{"Branch"}));
    EXPECT_EQ(childrenOf(source.branch).size(), 2u);
}

TEST_F(ItemTreeTest, AnItemWithoutTheChildrenMarkNeverAsksTheSource)
{
    ASSERT_TRUE(create());
    // Expanded by a direct call instead of a click, so it is the tree itself that must hold back
    // from asking.
    tree.expandItem(source.leaf, TRUE);
    pump();
    EXPECT_TRUE(source.asked.empty());
    EXPECT_EQ(tree.getChildItem(source.leaf), nullptr);
}

TEST_F(ItemTreeTest, AFailedExpansionIsShownOverTheTreeAndLeavesTheBranchClosedAndEmpty)
{
    ASSERT_TRUE(create());
    // Set after create(), so that the top level is filled normally and just the expansion fails.
    source.expandStatus = Status::NotSupported;
    clickButtonOfRow(0);
    EXPECT_FALSE(tree.isExpanded(source.branch));
    EXPECT_EQ(tree.getChildItem(source.branch), nullptr);
    const auto& shown = GetHeadlessMessageSink().shown();
    ASSERT_EQ(shown.size(), 1u);
    // The message is owned by the tree's window, which exists by now; when creation fails, as in
    // the next test, the owner is null.
    EXPECT_EQ(shown[0].owner, tree.m_hWnd);
}

TEST_F(ItemTreeTest, ATopLevelTheSourceCannotFillFailsTheCreationAfterShowingWhy)
{
    // Must be set before create(), because the top level is filled during creation.
    source.rootStatus = Status::NotSupported;
    EXPECT_FALSE(create());
    const auto& shown = GetHeadlessMessageSink().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, nullptr);
}

} // namespace
