/*
 * Shows nodes of a database model in a real tree control through an adapter and checks both sides.
 * A DBTVItem joins the two: it refers to a DbItem, enters the tree through the adapter, and on
 * populate() brings in the node's children. The test reads the tree back through its own handles,
 * adds a child to a node already shown, populates that node again and clears the adapter last.
 */
#include "widgets/trees/CSDbTreeAdapter.h"

#include "TreeTestFixture.h"

#include "database/explorer/DBTVItem.h"
#include "database/explorer/DbItem.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<DbItem> dbAdapterTestNode(const char16_t* name, int32_t kind = DbItem::SavedConnectionKind)
{
    auto node = std::make_unique<DbItem>(kind);
    node->setName(name);
    node->setImage(22744);
    return node;
}

class CSDbTreeAdapterTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200}, &owner, 11, FALSE));
    }
    std::vector<CString> childTexts(HTREEITEM item) const
    {
        std::vector<CString> texts;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            texts.push_back(tree.getItemText(child));
        return texts;
    }

    CSTreeCtrl tree;
};

TEST_F(CSDbTreeAdapterTest, TheExplorersItemsFillARealTreeAndPlaceholdersGoWhenTheirNodeIsRead)
{
    CSDbTreeAdapter adapter(tree);
    adapter.setDisplayMode(DbTreeControl::ShowNameAndDescription);
    // The nodes carry image number 22744 and the tree wants an index, so with this mapping the
    // item for Sales must report image 3.
    adapter.setImageIndex(22744, 3);
    DbItem root(DbItem::SavedConnectionKind);
    root.setName(u"Connections");
    root.setExpanded(true);
    auto sales = dbAdapterTestNode(u"Sales");
    sales->setDescription(u"Orders of 2026");
    sales->setExpanded(true);
    sales->setHasChildren(true);
    // Kept because root takes over the unique_ptr below, while the test still adds a child to this
    // node and counts its children later.
    DbItem* salesNode = sales.get();
    salesNode->addChild(dbAdapterTestNode(u"...", DbItem::PlaceholderKind), false);
    root.addChild(std::move(sales), false);
    root.addChild(dbAdapterTestNode(u"Stock"), false);

    auto top = std::make_unique<DBTVItem>(&root, nullptr);
    DBTVItem* topItem = top.get();
    ASSERT_TRUE(topItem->insert(adapter, false));
    // Given up only after insert() has succeeded; if the assertion ends the test first, the
    // unique_ptr still frees the item.
    top.release();
    ASSERT_TRUE(topItem->populate(&adapter, true));
    const HTREEITEM topTree = reinterpret_cast<HTREEITEM>(topItem->getTreeItem());
    EXPECT_EQ(tree.getItemText(topTree), CString(u"Connections"));
    // Sales has a description and shows it in brackets; Stock has none and shows its bare name.
    EXPECT_EQ(childTexts(topTree), (std::vector<CString>{u"Sales [Orders of 2026]", u"Stock"}));
    const HTREEITEM salesTree = tree.GetChildItem(topTree);
    int image = 0;
    int selectedImage = 0;
    tree.GetItemImage(salesTree, image, selectedImage);
    EXPECT_EQ(image, 3);
    EXPECT_TRUE(tree.isExpanded(topTree)) << "the expanded parent node's item";
    EXPECT_EQ(childTexts(salesTree), (std::vector<CString>{u"..."}));
    EXPECT_EQ(adapter.getItemData(topItem->getTreeItem()), topItem);

    // Once the node is read, its placeholder goes from the model and the tree.
    salesNode->addChild(dbAdapterTestNode(u"Orders"), false);
    DBTVItem* salesItem = adapter.getItemData(reinterpret_cast<DbTreeItemHandle>(salesTree));
    ASSERT_NE(salesItem, nullptr);
    ASSERT_TRUE(salesItem->populate(&adapter, true));
    EXPECT_EQ(childTexts(salesTree), (std::vector<CString>{u"Orders"}));
    EXPECT_EQ(salesNode->getChildCount(), 1);

    // Read before clear(), so that topItem need not be touched afterwards.
    const DbTreeItemHandle topHandle = topItem->getTreeItem();
    adapter.clear();
    EXPECT_EQ(tree.getCount(), 0u);
    EXPECT_EQ(adapter.getItemData(topHandle), nullptr);
}

} // namespace
