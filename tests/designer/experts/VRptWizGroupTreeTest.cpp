// The report wizard's group tree: three nested groups expanded from code
// while it rebuilds reach the page with no expansion message and end up
// open; by hand, a click on an expand button is refused and raises no
// message either; windows are told apart by handle.
#include "designer/experts/VRptWizGroupTree.h"

#include "tests/widgets/trees/TreeTestFixture.h"

#include <vector>

namespace {

constexpr DWORD groupTreeTestStyle = WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES;

class VRptWizGroupTreeTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        ASSERT_TRUE(tree.create(groupTreeTestStyle, RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200}, &owner,
            7, FALSE));
        country = tree.insertItem(u"Country", -1);
        city = tree.insertItem(country, u"City", -1);
        customer = tree.insertItem(city, u"Customer", -1);
        pump();
        owner.received.clear();
    }
    std::vector<TreeTestMessage> expansionMessages() const
    {
        std::vector<TreeTestMessage> found;
        for (const TreeTestMessage& each : owner.received) {
            if (each.message >= CSTN_ITEMEXPANDING && each.message <= CSTN_ITEMCOLLAPSED)
                found.push_back(each);
        }
        return found;
    }

    VRptWizGroupTree tree;
    HTREEITEM country = nullptr;
    HTREEITEM city = nullptr;
    HTREEITEM customer = nullptr;
};

TEST_F(VRptWizGroupTreeTest, ARebuiltTreeOpenedFromCodeRaisesNoExpansionMessage)
{
    tree.setRebuilding(1);
    tree.Expand(country, TVE_EXPAND);
    tree.Expand(city, TVE_EXPAND);
    tree.setRebuilding(0);
    pump();
    EXPECT_TRUE(tree.isExpanded(country));
    EXPECT_TRUE(tree.isExpanded(city));
    EXPECT_TRUE(expansionMessages().empty());
}

TEST_F(VRptWizGroupTreeTest, AnExpansionByHandIsRefusedUnannounced)
{
    EXPECT_EQ(tree.onItemExpanding(country, TRUE), TRUE);
    // The expand button of the first row, a click as a person gives it.
    driver.clickAt(atRow(0, 10));
    pump();
    EXPECT_FALSE(tree.isExpanded(country));
    EXPECT_TRUE(expansionMessages().empty());
    tree.setRebuilding(1);
    EXPECT_EQ(tree.onItemExpanding(country, TRUE), FALSE);
    tree.setRebuilding(0);
}

TEST_F(VRptWizGroupTreeTest, WindowsDifferByHandleWithNoneAsHandleZero)
{
    CWnd none;
    EXPECT_FALSE(VRptWizGroupTree::isDifferentWindow(nullptr, nullptr));
    EXPECT_FALSE(VRptWizGroupTree::isDifferentWindow(nullptr, &none));
    EXPECT_FALSE(VRptWizGroupTree::isDifferentWindow(&tree, &tree));
    EXPECT_TRUE(VRptWizGroupTree::isDifferentWindow(&tree, &owner));
    EXPECT_TRUE(VRptWizGroupTree::isDifferentWindow(nullptr, &tree));
}

} // namespace
