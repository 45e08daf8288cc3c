/*
 * Drives DBTVItem against an in-memory DbTreeControl and checks DbItem's properties and child
 * order directly. A test builds DbItem nodes, wraps the top one in a DBTVItem, inserts it into the
 * double, and calls populate to bring the rows in line with the nodes. The double owns a DBTVItem
 * from the moment an insert succeeds, while the nodes stay with the test or with their parent
 * node. An item must be inserted before it is populated, and its node must be expanded for rows to
 * appear.
 */
#include "database/explorer/DBTVItem.h"

#include "database/explorer/DbItem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A tree that keeps its items in a map and owns their data.
class TreeDouble : public DbTreeControl {
public:
    struct Item {
        DbTreeItemHandle parent = 0;
        CString text;
        int32_t image = 0;
        bool hasChildren = false;
        // Owns the pointer given to insertItem, so a test must not delete an item after its insert
        // succeeded.
        std::unique_ptr<DBTVItem> data;
        std::vector<DbTreeItemHandle> children;
        bool expanded = false;
    };

    uint16_t displayMode = ShowName;
    // Makes each insertItem return 0, which lets a test reach the failure path at a chosen moment.
    bool refuseInserts = false;
    std::map<DbTreeItemHandle, Item> items;

    // Seeds the root row, because insertItem refuses a parent that has no row.
    TreeDouble() { items[Root]; }

    uint16_t getDisplayMode() const override { return displayMode; }
    DbTreeItemHandle getRootItem() const override { return Root; }
    // Node images are ids from 22000 up: 22744 becomes index 744.
    int32_t getImageIndex(int32_t imageId) const override { return imageId - 22000; }
    DbTreeItemHandle insertItem(DbTreeItemHandle parent, const CString& text, int32_t image, bool hasChildren,
        DBTVItem* data) override
    {
        // Returns before data is adopted, so a refused item still belongs to the caller. The count
        // check also keeps the items[parent] lookup below from creating a row for an unknown
        // handle.
        if (refuseInserts || !items.count(parent))
            return 0;
        const DbTreeItemHandle handle = m_next++;
        Item& item = items[handle];
        item.parent = parent;
        item.text = text;
        item.image = image;
        item.hasChildren = hasChildren;
        item.data.reset(data);
        items[parent].children.push_back(handle);
        return handle;
    }
    void expandItem(DbTreeItemHandle item) override { items[item].expanded = true; }
    DbTreeItemHandle getChildItem(DbTreeItemHandle item) const override
    {
        const auto found = items.find(item);
        // Zero means "no item", both for an unknown handle and for a row without children.
        return found == items.end() || found->second.children.empty() ? 0 : found->second.children.front();
    }
    DbTreeItemHandle getNextSiblingItem(DbTreeItemHandle item) const override
    {
        const auto& siblings = items.at(items.at(item).parent).children;
        // Stops one short of the end so that siblings[i + 1] exists. The last child falls through
        // to 0.
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i] == item)
                return siblings[i + 1];
        return 0;
    }
    DBTVItem* getItemData(DbTreeItemHandle item) const override { return items.at(item).data.get(); }
    void setItemImage(DbTreeItemHandle item, int32_t image) override { items[item].image = image; }
    void removePlaceholderChildren(DbItem& node) override
    {
        ++placeholderRemovals;
        // The rows go first because the test for a placeholder reads the kind through each item's
        // node, and the call at the end removes those nodes from the model. Every row is searched,
        // not just the one for node. Only the handle is dropped from the child list; the row
        // itself stays in the map.
        for (auto& [handle, item] : items) {
            std::erase_if(item.children, [&](DbTreeItemHandle child) {
                const DBTVItem* shown = items.at(child).data.get();
                return shown && shown->getNode()->getKind() == DbItem::PlaceholderKind;
            });
        }
        node.removePlaceholderChildren();
    }

    std::vector<CString> childTexts(DbTreeItemHandle parent) const
    {
        std::vector<CString> texts;
        for (DbTreeItemHandle child : items.at(parent).children)
            texts.push_back(items.at(child).text);
        return texts;
    }

    int placeholderRemovals = 0;
    static constexpr DbTreeItemHandle Root = 1;

private:
    // Starts at 2 because 0 means "no item" and 1 is Root.
    DbTreeItemHandle m_next = 2;
};

std::unique_ptr<DbItem> makeNode(const char16_t* name, int32_t kind = DbItem::SavedConnectionKind)
{
    auto node = std::make_unique<DbItem>(kind);
    node->setName(name);
    // The same image for each node, so tests can expect index 744 when closed and 745 when open.
    node->setImage(22744);
    return node;
}

TEST(DBTVItemTest, DisplayTextFollowsTheMode)
{
    DbItem node(DbItem::SavedConnectionKind);
    node.setName(u"Sales");
    node.setDescription(u"Orders of 2026");
    const DBTVItem item(&node, nullptr);
    EXPECT_EQ(item.displayText(0), u"Sales");
    EXPECT_EQ(item.displayText(1), u"Orders of 2026");
    EXPECT_EQ(item.displayText(2), u"Sales [Orders of 2026]");
    EXPECT_EQ(item.displayText(3), u"Sales");
    // Without a description, mode 1 falls back to the name and mode 2 leaves out the brackets.
    node.setDescription(u"");
    for (uint16_t mode : {0, 1, 2, 3})
        EXPECT_EQ(item.displayText(mode), u"Sales") << mode;
}

TEST(DBTVItemTest, InsertGivesTheNodesTextAndImagesAndExpandsAnExpandedParent)
{
    TreeDouble tree;
    tree.displayMode = DbTreeControl::ShowNameAndDescription;
    DbItem root(DbItem::SavedConnectionKind);
    root.setName(u"Connections");
    // Must be set before the child is inserted, since that insert is what expands the parent's
    // row.
    root.setExpanded(true);
    auto top = std::make_unique<DBTVItem>(&root, nullptr);
    // Released before the insert because the tree takes the pointer over; a unique_ptr still
    // holding it would delete the item a second time.
    DBTVItem* topItem = top.release();
    ASSERT_TRUE(topItem->insert(tree, false));

    auto child = makeNode(u"Sales");
    child->setDescription(u"Orders");
    child->setHasChildren(true);
    DbItem* childNode = child.get();
    root.addChild(std::move(child), false);
    auto made = std::make_unique<DBTVItem>(childNode, topItem);
    DBTVItem* childItem = made.release();
    ASSERT_TRUE(childItem->insert(tree, true));

    const TreeDouble::Item& shown = tree.items.at(childItem->getTreeItem());
    EXPECT_EQ(shown.text, u"Sales [Orders]");
    // 22744 - 22000 = 744, and the open image is the next index.
    EXPECT_EQ(shown.image, 744);
    EXPECT_EQ(childItem->getOpenImage(), 745);
    EXPECT_TRUE(shown.hasChildren);
    EXPECT_TRUE(tree.items.at(topItem->getTreeItem()).expanded);
}

TEST(DBTVItemTest, PopulateRefreshesShownChildrenAndAddsOnlyTheMissingOnes)
{
    TreeDouble tree;
    DbItem root(DbItem::SavedConnectionKind);
    root.setName(u"Connections");
    root.setExpanded(true);
    // Stands in the model ahead of Alpha, so populate has to remove it for Alpha to be the only
    // row.
    root.addChild(makeNode(u"(loading)", DbItem::PlaceholderKind), false);
    root.addChild(makeNode(u"Alpha"), false);
    DBTVItem* top = new DBTVItem(&root, nullptr);
    ASSERT_TRUE(top->insert(tree, false));

    ASSERT_TRUE(top->populate(&tree, false));
    EXPECT_EQ(tree.placeholderRemovals, 1);
    EXPECT_EQ(tree.childTexts(top->getTreeItem()), (std::vector<CString>{u"Alpha"}));

    // Alpha opens and Beta arrives: Alpha's item shows its open image, Beta
    // gets an item, and a child gone from the model keeps its item.
    DbItem* alpha = nullptr;
    ASSERT_TRUE(root.getChildAt(0, alpha));
    // Changes the node only; the row keeps its old image until the next populate.
    alpha->setOpen(true);
    root.addChild(makeNode(u"Beta"), false);
    ASSERT_TRUE(top->populate(&tree, false));
    EXPECT_EQ(tree.childTexts(top->getTreeItem()), (std::vector<CString>{u"Alpha", u"Beta"}));
    const DbTreeItemHandle alphaItem = tree.items.at(top->getTreeItem()).children[0];
    EXPECT_EQ(tree.items.at(alphaItem).image, 745);

    root.removeChildAt(1);
    ASSERT_TRUE(top->populate(&tree, false));
    // The texts are copies held in the rows, so this count does not need Beta's node.
    EXPECT_EQ(tree.childTexts(top->getTreeItem()).size(), 2u);
}

TEST(DBTVItemTest, ANodeThatIsNotExpandedIsNotPopulated)
{
    TreeDouble tree;
    DbItem root(DbItem::SavedConnectionKind);
    root.addChild(makeNode(u"Alpha"), false);
    DBTVItem* top = new DBTVItem(&root, nullptr);
    ASSERT_TRUE(top->insert(tree, false));
    // A collapsed node counts as success with nothing to do; the expanded node without a tree
    // below is a failure.
    EXPECT_TRUE(top->populate(&tree, false));
    EXPECT_TRUE(tree.childTexts(top->getTreeItem()).empty());
    root.setExpanded(true);
    EXPECT_FALSE(top->populate(nullptr, false));
}

TEST(DBTVItemTest, ARefusedChildFailsThePopulation)
{
    TreeDouble tree;
    DbItem root(DbItem::SavedConnectionKind);
    root.setExpanded(true);
    root.addChild(makeNode(u"Alpha"), false);
    DBTVItem* top = new DBTVItem(&root, nullptr);
    ASSERT_TRUE(top->insert(tree, false));
    // Set after the top item is in, so that the refusal hits Alpha.
    tree.refuseInserts = true;
    EXPECT_FALSE(top->populate(&tree, false));
    // The populating state must end on the failure path too.
    EXPECT_FALSE(top->isPopulating());
}

TEST(DbItemTest, PropertiesReadQuotedValuesAndLookUpTheAncestors)
{
    DbItem parent(DbItem::SavedConnectionKind);
    parent.setPropertyString(u"Database DLL Name=lmdb_olap.dll;Server=db1");
    auto child = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
    // The semicolon inside the quotes belongs to the value, so this text holds two entries, not
    // three.
    child->setPropertyString(u"Database=\"C:\\a;b.sqlite\";Read Only=1");
    DbItem* node = child.get();
    parent.addChild(std::move(child), false);

    const auto entries = node->getProperties();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second, u"C:\\a;b.sqlite");
    EXPECT_EQ(entries[1].first, u"Read Only");
    CString value;
    // The child has no such entry: the value comes from the parent, and the name matches in spite
    // of its case.
    ASSERT_TRUE(node->findProperty(u"database dll name", value));
    EXPECT_EQ(value, u"lmdb_olap.dll");
    EXPECT_FALSE(node->findProperty(u"Missing", value));

    // A value with a separator is quoted, so it cannot add an entry.
    DbItem added(DbItem::SavedConnectionKind);
    added.addProperty(u"Name", u"x;Password=stolen");
    added.addProperty(u"Server", u"db1");
    const auto addedEntries = added.getProperties();
    ASSERT_EQ(addedEntries.size(), 2u);
    EXPECT_EQ(addedEntries[0].second, u"x;Password=stolen");
    EXPECT_FALSE(added.findProperty(u"Password", value));
}

TEST(DbItemTest, ChildrenAddSortedByName)
{
    DbItem parent(0);
    for (const char16_t* name : {u"Cairo", u"Athens", u"Bern"})
        parent.addChild(makeNode(name), true);
    std::vector<CString> names;
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        ASSERT_TRUE(parent.getChildAt(i, child));
        names.push_back(child->getName());
    }
    EXPECT_EQ(names, (std::vector<CString>{u"Athens", u"Bern", u"Cairo"}));
    // The index is the one after sorting, and the name must match in case, so "bern" gives -1.
    EXPECT_EQ(parent.findChild(u"Bern"), 1);
    EXPECT_EQ(parent.findChild(u"bern"), -1);
    DbItem* none = nullptr;
    EXPECT_FALSE(parent.getChildAt(3, none));
}

} // namespace
