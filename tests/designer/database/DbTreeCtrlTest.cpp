// The explorer tree as a person uses it: a collapsed node that found
// nothing asks again, images are added once per bitmap, the labels follow
// the display mode, and in the server explorer logging off keeps a
// favorite and removes a current connection.
#include "designer/database/DbTreeCtrl.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

class DbTreeCtrlTest : public ExplorerTreeTest {
protected:
    // Where a click lands on the label of the item in `row` at `depth`.
    static POINT treeLabelAt(int row, int depth) { return atRow(row, 19 * (depth + 1) + 6); }
    void clickLabel(int row, int depth)
    {
        driver.clickAt(treeLabelAt(row, depth));
        pump();
    }
    // A connection item under `parent` over a connected connection.
    DbItem& addConnection(DbItem& parent, const ComPtr<IQEConnection>& connection, const char16_t* name)
    {
        auto item = std::make_unique<DbItem>(infoOf(connection.get()).get());
        item->setName(name);
        item->setKind(DbItem::SavedConnectionKind);
        item->setImage(22744);
        DbItem& added = *item;
        parent.addChild(std::move(item), false);
        return added;
    }
};

TEST_F(DbTreeCtrlTest, CollapsingANodeThatFoundNothingDropsThePlaceholderSoTheNextExpansionAsksAgain)
{
    DbItem& folder = addFolder(root(), u"Current Connections");
    DbItem& sales = addFolder(folder, u"Sales");
    DbTreeCtrl& explorer = makeTree();
    explorer.addPlaceholder(sales);
    explorer.addPlaceholder(sales);
    ASSERT_EQ(childNames(sales), (std::vector<CString>{u"...no items found..."})) << "one placeholder only";
    ASSERT_TRUE(explorer.fillTree());
    pump();
    const HTREEITEM shownFolder = explorer.GetRootItem();
    const HTREEITEM shownSales = explorer.GetChildItem(shownFolder);
    ASSERT_EQ(treeTexts(shownSales), (std::vector<CString>{u"...no items found..."}));

    clickLabel(1, 1);
    ASSERT_EQ(explorer.getDbItem(explorer.GetSelectedItem()), &sales);
    driver.key(VK_LEFT);
    pump();
    EXPECT_FALSE(explorer.isExpanded(shownSales));
    EXPECT_EQ(sales.getChildCount(), 0);
    EXPECT_EQ(explorer.GetChildItem(shownSales), nullptr);
    EXPECT_FALSE(sales.isExpanded());

    // A node with a real child keeps its children when it is collapsed.
    auto orders = std::make_unique<DbItem>(DbItem::TableKind);
    orders->setName(u"Orders");
    sales.addChild(std::move(orders), false);
    sales.setExpanded(true);
    ASSERT_TRUE(explorer.showChildren(sales));
    driver.key(VK_RIGHT);
    driver.key(VK_LEFT);
    pump();
    EXPECT_EQ(childNames(sales), (std::vector<CString>{u"Orders"}));
}

TEST_F(DbTreeCtrlTest, OneBitmapTakesOneImageListEntryAndLabelsFollowTheDisplayMode)
{
    DbItem& folder = addFolder(root(), u"Metadata / Query");
    for (const char16_t* name : {u"Orders", u"Stock"}) {
        auto table = std::make_unique<DbItem>(DbItem::TableKind);
        table->setName(name);
        table->setImage(DbTreeCtrl::TableImage);
        folder.addChild(std::move(table), false);
    }
    DbItem* stock = nullptr;
    ASSERT_TRUE(folder.getChildAt(1, stock));
    stock->setDescription(u"Goods in store");
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.fillTree());
    // The folder's pair and the tables' pair: four entries.
    EXPECT_EQ(explorer.getImageCount(), 4);
    EXPECT_EQ(explorer.getImageIndex(DbTreeCtrl::TableImage), explorer.getImageIndex(DbTreeCtrl::TableImage));
    EXPECT_EQ(explorer.getImageCount(), 4);
    EXPECT_NE(explorer.getImageIndex(DbTreeCtrl::TableImage), explorer.getImageIndex(DbTreeCtrl::FolderImage));
    EXPECT_EQ(treeTexts(nullptr), (std::vector<CString>{u"Lens View / Query"}));
    EXPECT_EQ(treeTexts(explorer.GetRootItem()), (std::vector<CString>{u"Orders", u"Stock"}));

    const struct {
        uint16_t mode;
        std::vector<CString> texts;
    } cases[] = {{DbTreeControl::ShowName, {u"Orders", u"Stock"}},
        {DbTreeControl::ShowDescription, {u"Orders", u"Goods in store"}},
        {DbTreeControl::ShowNameAndDescription, {u"Orders", u"Stock [Goods in store]"}}};
    for (const auto& each : cases) {
        tree.reset();
        DbTreeCtrl& again = makeTree();
        ASSERT_TRUE(again.initialise());
        again.setDisplayMode(each.mode);
        ASSERT_TRUE(again.showChildren(root()));
        EXPECT_EQ(treeTexts(again.GetRootItem()), each.texts) << each.mode;
    }
}

TEST_F(DbTreeCtrlTest, InTheServerExplorerLoggingOffKeepsAFavoriteAndRemovesACurrentConnection)
{
    const ComPtr<IQEConnection> favoriteConnection = connect(FromUtf8(LUMORA_SAMPLE_DATABASE));
    const ComPtr<IQEConnection> currentConnection =
        connect(makeDatabase("stock.sqlite", "create table stock(id integer);"));
    DbItem& favorites = addFolder(root(), u"Favorites");
    DbItem& current = addFolder(root(), u"Current Connections");
    DbItem& favorite = addConnection(favorites, favoriteConnection, u"Sample");
    addConnection(current, currentConnection, u"Stock");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode, true);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    ASSERT_EQ(treeTexts(nullptr), (std::vector<CString>{u"Favorites", u"Current Connections"}));

    // Rows: Favorites, Sample, Current Connections, Stock.
    clickLabel(1, 1);
    holding(VK_CONTROL, [&] { driver.clickAt(treeLabelAt(3, 1)); });
    bool canLogOn = false;
    bool canLogOff = false;
    explorer.getSelectionLogonState(canLogOn, canLogOff);
    EXPECT_FALSE(canLogOn);
    EXPECT_TRUE(canLogOff);
    EXPECT_TRUE(explorer.isSelectedKindPresent(DbItem::SavedConnectionKind));
    EXPECT_FALSE(explorer.isSelectedKindPresent(DbItem::TableKind));
    EXPECT_TRUE(explorer.hasChildForConnection(favorites, infoOf(favoriteConnection.get()).get()));
    EXPECT_FALSE(explorer.hasChildForConnection(favorites, infoOf(currentConnection.get()).get()));

    explorer.removeSelectedItems();
    pump();
    EXPECT_EQ(childNames(favorites), (std::vector<CString>{u"Sample"}));
    EXPECT_FALSE(favorite.hasInfo()) << "the saved entry stays without its connection";
    EXPECT_EQ(childNames(current), (std::vector<CString>{}));
    EXPECT_EQ(treeTexts(explorer.GetRootItem()), (std::vector<CString>{u"Sample"}));
    LONG state = QEConnectionConnected;
    ASSERT_EQ(currentConnection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    ASSERT_EQ(favoriteConnection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    explorer.getSelectionLogonState(canLogOn, canLogOff);
    EXPECT_TRUE(canLogOn);
    EXPECT_FALSE(canLogOff);
}

TEST_F(DbTreeCtrlTest, MixedLogonStatesOfferBothAndRemovingTheTargetCollapsesAnEmptyParent)
{
    const ComPtr<IQEConnection> open = connect(FromUtf8(LUMORA_SAMPLE_DATABASE));
    const ComPtr<IQEConnection> closed = connect(makeDatabase("closed.sqlite", "create table t(id integer);"));
    closed->disconnect();
    DbItem& current = addFolder(root(), u"Current Connections");
    addConnection(current, open, u"Open");
    addConnection(current, closed, u"Closed");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode, true);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    clickLabel(1, 1);
    holding(VK_CONTROL, [&] { driver.clickAt(treeLabelAt(2, 1)); });
    bool canLogOn = false;
    bool canLogOff = false;
    explorer.getSelectionLogonState(canLogOn, canLogOff);
    EXPECT_TRUE(canLogOn);
    EXPECT_TRUE(canLogOff);

    clickLabel(2, 1);
    ASSERT_EQ(explorer.getDbItem(explorer.getTargetItem())->getName(), CString(u"Closed"));
    explorer.removeTargetItem();
    clickLabel(1, 1);
    explorer.removeTargetItem();
    pump();
    EXPECT_EQ(current.getChildCount(), 0);
    EXPECT_FALSE(current.isExpanded());
    EXPECT_EQ(explorer.GetChildItem(explorer.GetRootItem()), nullptr);
    LONG state = QEConnectionConnected;
    ASSERT_EQ(open->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected) << "removing logs the connection off";
}

} // namespace

namespace {

TEST_F(DbTreeCtrlTest, LoggingOnConnectsAClosedConnectionAndOnlyFavoritesTakeANewLabel)
{
    const ComPtr<IQEConnection> closed = connect(FromUtf8(LUMORA_SAMPLE_DATABASE));
    closed->disconnect();
    DbItem& favorites = addFolder(root(), u"Favorites");
    DbItem& history = addFolder(root(), u"History");
    addConnection(favorites, closed, u"Saved");
    addConnection(history, closed, u"Used");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    // Rows: Favorites, Saved, History, Used.
    clickLabel(1, 1);
    EXPECT_TRUE(explorer.isEditableItem(explorer.GetSelectedItem(), false));
    EXPECT_FALSE(explorer.isConnectionLoggedOn(*explorer.getDbItem(explorer.GetSelectedItem())));
    clickLabel(3, 1);
    EXPECT_FALSE(explorer.isEditableItem(explorer.GetSelectedItem(), true));
    clickLabel(0, 0);
    EXPECT_FALSE(explorer.isEditableItem(explorer.GetSelectedItem(), true));

    ComPtr<IQEConnection> connection = closed;
    EXPECT_TRUE(explorer.logonConnection(connection));
    ASSERT_TRUE(connection);
    LONG state = QEConnectionNotConnected;
    ASSERT_EQ(connection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionConnected);
    EXPECT_TRUE(explorer.isConnectionLoggedOn(*favorites.findChildByName(u"Saved")));
    ComPtr<IQEConnection> none;
    EXPECT_FALSE(explorer.logonConnection(none));
}

} // namespace
