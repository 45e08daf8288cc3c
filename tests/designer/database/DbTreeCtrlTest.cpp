// The explorer tree as a person uses it: a collapsed node that found
// nothing asks again, images are added once per bitmap, the labels follow
// the display mode, and in the server explorer logging off keeps a
// favorite and removes a current connection, and the nodes show their
// pictures.
#include "designer/database/DbTreeCtrl.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/gdi/Drawing.h"
#include "platform/user/Painting.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

#include <algorithm>

namespace {

using namespace explorertest;

// Clicks and types on a real tree and then compares three views of the same node: the DbItem, the
// tree item that shows it, and the pixels painted for it. Rows are counted from the top over the
// visible items, so each click depends on which nodes are expanded at that moment.
class DbTreeCtrlTest : public ExplorerTreeTest {
protected:
    // Where a click lands on the label of the item in `row` at `depth`.
    static POINT treeLabelAt(int row, int depth) { return atRow(row, 19 * (depth + 1) + 6); }
    // Pumps after the click, so the selection is settled when the caller looks at it.
    void clickLabel(int row, int depth)
    {
        driver.clickAt(treeLabelAt(row, depth));
        pump();
    }
    // A connection item under `parent` over a connected connection.
    DbItem& addConnection(DbItem& parent, const ComPtr<IQEConnection>& connection, const char16_t* name)
    {
        // The item is made from the connection's info, then gets its name, kind and picture. The
        // kind is set afterwards, so it is a saved connection whatever the info made it.
        auto item = std::make_unique<DbItem>(infoOf(connection.get()).get());
        item->setName(name);
        item->setKind(DbItem::SavedConnectionKind);
        item->setImage(22744);
        DbItem& added = *item;
        parent.addChild(std::move(item), false);
        return added;
    }
    // The 16 x 16 pixels left of the item's label as the tree was last
    // painted, read from the owner's image.
    std::vector<COLORREF> iconPixels(HTREEITEM item)
    {
        RECT label{};
        // An item without a rectangle gives an empty list, which the callers must not mistake for
        // a blank picture.
        if (!tree->getItemRect(item, &label, TRUE))
            return {};
        // The picture is centred on the label's height: with a label 20 pixels high it starts (20
        // - 16) / 2 = 2 pixels below the top.
        POINT corner{label.left - 18, label.top + (label.bottom - label.top - 16) / 2};
        // The label's corner is in the tree's coordinates but the image belongs to the owner
        // window, so it goes to the screen first and the window's own corner is then taken off.
        ClientToScreen(tree->m_hWnd, &corner);
        RECT window{};
        GetWindowRect(owner.m_hWnd, &window);
        HDC image = renderer.imageOf(owner.m_hWnd);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back(GetPixel(image, corner.x - window.left + x, corner.y - window.top + y));
        return pixels;
    }
    // Pixels in a colour: neither the tree's white nor the greys of its lines and buttons.
    static long colouredPixels(const std::vector<COLORREF>& pixels)
    {
        // A grey has three equal parts, so one unequal pair is enough for a colour: (128, 128,
        // 128) is not counted, (255, 255, 0) is, because green and blue differ.
        return std::count_if(pixels.begin(), pixels.end(), [](COLORREF pixel) {
            return GetRValue(pixel) != GetGValue(pixel) || GetGValue(pixel) != GetBValue(pixel);
        });
    }
};

TEST_F(DbTreeCtrlTest, CollapsingANodeThatFoundNothingDropsThePlaceholderSoTheNextExpansionAsksAgain)
{
    DbItem& folder = addFolder(root(), u"Current Connections");
    DbItem& sales = addFolder(folder, u"Sales");
    DbTreeCtrl& explorer = makeTree();
    // Added twice on purpose; the second call must find the first placeholder and leave it alone.
    explorer.addPlaceholder(sales);
    explorer.addPlaceholder(sales);
    ASSERT_EQ(childNames(sales), (std::vector<CString>{u"...no items found..."})) << "one placeholder only";
    ASSERT_TRUE(explorer.fillTree());
    pump();
    const HTREEITEM shownFolder = explorer.GetRootItem();
    const HTREEITEM shownSales = explorer.GetChildItem(shownFolder);
    ASSERT_EQ(treeTexts(shownSales), (std::vector<CString>{u"...no items found..."}));

    // Row 1 is "Sales" under its folder. At depth 1 the click lands at x = 19 * 2 + 6 = 44.
    clickLabel(1, 1);
    ASSERT_EQ(explorer.getDbItem(explorer.GetSelectedItem()), &sales);
    driver.key(VK_LEFT);
    pump();
    EXPECT_FALSE(explorer.isExpanded(shownSales));
    // The placeholder must go from the item and from the tree alike. If it stayed, the node would
    // seem to have a child, and the next expansion would not ask again.
    EXPECT_EQ(sales.getChildCount(), 0);
    EXPECT_EQ(explorer.GetChildItem(shownSales), nullptr);
    EXPECT_FALSE(sales.isExpanded());

    // A node with a real child keeps its children when it is collapsed.
    auto orders = std::make_unique<DbItem>(DbItem::TableKind);
    orders->setName(u"Orders");
    sales.addChild(std::move(orders), false);
    // Marked as expanded before its children are shown again, so the item and the tree agree when
    // the keys arrive.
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
    // Both tables use one bitmap, so only two different pictures are needed for three nodes.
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
    // Asking again for a known bitmap gives the same index and adds nothing, which the unchanged
    // count below confirms.
    EXPECT_EQ(explorer.getImageIndex(DbTreeCtrl::TableImage), explorer.getImageIndex(DbTreeCtrl::TableImage));
    EXPECT_EQ(explorer.getImageCount(), 4);
    EXPECT_NE(explorer.getImageIndex(DbTreeCtrl::TableImage), explorer.getImageIndex(DbTreeCtrl::FolderImage));
    // This folder's label is not its item name: the item is still called "Metadata / Query", so
    // looking it up by the shown text would fail.
    EXPECT_EQ(treeTexts(nullptr), (std::vector<CString>{u"Lens View / Query"}));
    EXPECT_EQ(treeTexts(explorer.GetRootItem()), (std::vector<CString>{u"Orders", u"Stock"}));

    // "Orders" has no description and falls back to its bare name in every mode, without empty
    // brackets. "Stock" has one and changes with the mode.
    const struct {
        uint16_t mode;
        std::vector<CString> texts;
    } cases[] = {{DbTreeControl::ShowName, {u"Orders", u"Stock"}},
        {DbTreeControl::ShowDescription, {u"Orders", u"Goods in store"}},
        {DbTreeControl::ShowNameAndDescription, {u"Orders", u"Stock [Goods in store]"}}};
    for (const auto& each : cases) {
        // Destroys the tree made before, so `explorer` must not be used from here on, nor `again`
        // once the next round begins.
        tree.reset();
        DbTreeCtrl& again = makeTree();
        ASSERT_TRUE(again.initialise());
        // The mode is set between initialise and showChildren, so the labels are made under it
        // from the start.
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
    // Only the favorite's reference is kept, because this item must still exist after the removal;
    // the other one is destroyed by it.
    DbItem& favorite = addConnection(favorites, favoriteConnection, u"Sample");
    addConnection(current, currentConnection, u"Stock");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode, true);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    ASSERT_EQ(treeTexts(nullptr), (std::vector<CString>{u"Favorites", u"Current Connections"}));

    // Rows: Favorites, Sample, Current Connections, Stock.
    clickLabel(1, 1);
    // With Control held the click adds "Stock" to the selection and keeps "Sample" selected.
    holding(VK_CONTROL, [&] { driver.clickAt(treeLabelAt(3, 1)); });
    bool canLogOn = false;
    bool canLogOff = false;
    explorer.getSelectionLogonState(canLogOn, canLogOff);
    // Both selected connections are open, so there is something to log off and nothing to log on.
    EXPECT_FALSE(canLogOn);
    EXPECT_TRUE(canLogOff);
    EXPECT_TRUE(explorer.isSelectedKindPresent(DbItem::SavedConnectionKind));
    EXPECT_FALSE(explorer.isSelectedKindPresent(DbItem::TableKind));
    // The child is matched by its connection, not by its name, so the other connection is not
    // found in the same folder.
    EXPECT_TRUE(explorer.hasChildForConnection(favorites, infoOf(favoriteConnection.get()).get()));
    EXPECT_FALSE(explorer.hasChildForConnection(favorites, infoOf(currentConnection.get()).get()));

    // One call, two outcomes, decided by the folder each item is in: both connections are closed,
    // but only the current connection loses its item.
    explorer.removeSelectedItems();
    pump();
    EXPECT_EQ(childNames(favorites), (std::vector<CString>{u"Sample"}));
    EXPECT_FALSE(favorite.hasInfo()) << "the saved entry stays without its connection";
    EXPECT_EQ(childNames(current), (std::vector<CString>{}));
    EXPECT_EQ(treeTexts(explorer.GetRootItem()), (std::vector<CString>{u"Sample"}));
    // Starts with the opposite of the expected state, so a getState that wrote nothing could not
    // pass.
    LONG state = QEConnectionConnected;
    ASSERT_EQ(currentConnection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    ASSERT_EQ(favoriteConnection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    explorer.getSelectionLogonState(canLogOn, canLogOff);
    // "Sample" is still selected and now closed, so the two answers have changed places.
    EXPECT_TRUE(canLogOn);
    EXPECT_FALSE(canLogOff);
}

TEST_F(DbTreeCtrlTest, MixedLogonStatesOfferBothAndRemovingTheTargetCollapsesAnEmptyParent)
{
    const ComPtr<IQEConnection> open = connect(FromUtf8(LUMORA_SAMPLE_DATABASE));
    const ComPtr<IQEConnection> closed = connect(makeDatabase("closed.sqlite", "create table t(id integer);"));
    // Closed before its item is made, so the two items differ only in the state of their
    // connections.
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
    // Each answer needs just one selected item it applies to, so a mixed selection offers both.
    EXPECT_TRUE(canLogOn);
    EXPECT_TRUE(canLogOff);

    // The lower row goes first: removing row 2 leaves "Open" in row 1, where the next click
    // expects it.
    clickLabel(2, 1);
    ASSERT_EQ(explorer.getDbItem(explorer.getTargetItem())->getName(), CString(u"Closed"));
    explorer.removeTargetItem();
    clickLabel(1, 1);
    explorer.removeTargetItem();
    pump();
    EXPECT_EQ(current.getChildCount(), 0);
    // Taking the last child away also clears the expanded mark; a parent left expanded without
    // children would not be expanded anew.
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
    // Both items share one connection, so whether the label can be edited depends only on the
    // folder they are in.
    addConnection(favorites, closed, u"Saved");
    addConnection(history, closed, u"Used");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    // Rows: Current Connections (the server explorer always has it), Favorites, Saved, History, Used.
    clickLabel(2, 1);
    EXPECT_TRUE(explorer.isEditableItem(explorer.GetSelectedItem(), false));
    EXPECT_FALSE(explorer.isConnectionLoggedOn(*explorer.getDbItem(explorer.GetSelectedItem())));
    clickLabel(4, 1);
    EXPECT_FALSE(explorer.isEditableItem(explorer.GetSelectedItem(), true));
    clickLabel(1, 0);
    EXPECT_FALSE(explorer.isEditableItem(explorer.GetSelectedItem(), true));

    // A copy is passed, and the ASSERT after the call checks that it still holds a connection
    // before its state is read.
    ComPtr<IQEConnection> connection = closed;
    EXPECT_TRUE(explorer.logonConnection(connection));
    ASSERT_TRUE(connection);
    LONG state = QEConnectionNotConnected;
    ASSERT_EQ(connection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionConnected);
    // The item was not touched by the logon; it reads as logged on because it refers to the same
    // connection.
    EXPECT_TRUE(explorer.isConnectionLoggedOn(*favorites.findChildByName(u"Saved")));
    ComPtr<IQEConnection> none;
    // An empty pointer is refused and not followed.
    EXPECT_FALSE(explorer.logonConnection(none));
}

} // namespace

TEST_F(DbTreeCtrlTest, FoldersConnectionsTablesAndThePlaceholderEachShowTheirOwnPicture)
{
    DbItem& folder = addFolder(root(), u"Current Connections");
    const std::u16string path = makeDatabase("pictures.sqlite", "create table t(a);");
    DbItem& open = addConnection(folder, connect(path), u"pictures.sqlite");
    // An open connection shows the second picture of its pair.
    open.setOpen(true);
    // Expanded so that the table below it is visible and has a picture to read.
    open.setExpanded(true);
    auto table = std::make_unique<DbItem>(DbItem::TableKind);
    table->setName(u"Orders");
    table->setImage(DbTreeCtrl::TableImage);
    open.addChild(std::move(table), false);
    // "Closed" refers to the item only: its connection has just been opened, but setOpen was not
    // called, so the first picture of the pair is shown.
    addConnection(folder, connect(path), u"closed.sqlite");
    // A second folder, deeper in the tree, to compare with the first one.
    DbItem& empty = addFolder(folder, u"Empty");
    DbTreeCtrl& explorer = makeTree();
    explorer.addPlaceholder(empty);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    // Paints at once, children included, because iconPixels reads the image as last painted.
    RedrawWindow(owner.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    const HTREEITEM shownFolder = explorer.GetRootItem();
    const HTREEITEM shownOpen = explorer.GetChildItem(shownFolder);
    const HTREEITEM shownTable = explorer.GetChildItem(shownOpen);
    // Siblings stand in the order they were added: the open connection, the closed one, then the
    // empty folder. The name check below guards against reading the wrong row.
    const HTREEITEM shownClosed = explorer.GetNextSiblingItem(shownOpen);
    const HTREEITEM shownEmpty = explorer.GetNextSiblingItem(shownClosed);
    ASSERT_NE(shownTable, nullptr);
    ASSERT_NE(shownEmpty, nullptr);
    ASSERT_EQ(explorer.getDbItem(shownClosed)->getName(), CString(u"closed.sqlite"));
    const std::vector<COLORREF> folderIcon = iconPixels(shownFolder);
    const std::vector<COLORREF> openIcon = iconPixels(shownOpen);
    const std::vector<COLORREF> closedIcon = iconPixels(shownClosed);
    const std::vector<COLORREF> tableIcon = iconPixels(shownTable);
    const std::vector<COLORREF> emptyIcon = iconPixels(shownEmpty);
    const std::vector<COLORREF> placeholderIcon = iconPixels(explorer.GetChildItem(shownEmpty));
    for (const auto* icon : {&folderIcon, &openIcon, &closedIcon, &tableIcon})
        EXPECT_GT(colouredPixels(*icon), 20) << "a blank picture where a node's should be";
    // The placeholder's dotted frame is grey, but not blank.
    ASSERT_FALSE(placeholderIcon.empty());
    // Counts the pixels equal to the first one. If all 256 were equal the picture would be blank,
    // so at least one has to differ.
    EXPECT_LT(std::count(placeholderIcon.begin(), placeholderIcon.end(), placeholderIcon.front()),
        static_cast<long>(placeholderIcon.size()));
    // The same picture at another depth and in another row must match pixel for pixel, which also
    // shows that the square is cut out at the right place in both.
    EXPECT_EQ(folderIcon, emptyIcon);
    EXPECT_NE(folderIcon, closedIcon);
    EXPECT_NE(openIcon, closedIcon);
    EXPECT_NE(closedIcon, tableIcon);
    EXPECT_NE(placeholderIcon, emptyIcon);
}
