// The explorer tree's top and its expansion as a person meets them: the
// five top nodes, a driver that starts a new connection or lists the open
// ones under "Make New Connection", the folders that are built again on
// expanding and those that keep their children, and F5 building the whole
// tree from nothing.
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBLogonHost.h"
#include "database/explorer/PersistentConnection.h"
#include "engines/queryengine/IQECollection.h"
#include "foundation/module/PEApp.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

// Answers a logon by naming the database file it was given, and counts.
class BuildingLogonHost : public IDBLogonHost {
public:
    // With database empty, as it starts out, the answer is a cancel and the connection stays
    // untouched. With a path, the logon succeeds only if setting the property returns 0. The count
    // goes up first, so cancelled logons are counted too.
    int runLogonDialog(DBDatabaseConnection& connection, const CString&, CString&) override
    {
        ++asked;
        if (database.IsEmpty() || connection.setStringProperty(u"Database", database, 0) != 0)
            return DBLogonCancel;
        return DBLogonOk;
    }
    CString database;
    int asked = 0;
};

// Each test works the tree through keys sent by the driver, then compares the cached items with
// what the control shows. The logon host is replaced for the length of a test, so a logon is
// answered by the member logon instead of a dialog, and its counter tells how often one was asked
// for. The host and the application's environment are put back in TearDown.
class DbTreeCtrlBuildingTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        // The host is a member of the fixture, so the previous one has to return before the
        // fixture dies, or the global pointer would be left dangling.
        previousHost = SetLogonHost(&logon);
        if (PEApp* app = GetTheApp())
            previousEnvironment = app->getWorkingEnvironment();
    }
    void TearDown() override
    {
        SetLogonHost(previousHost);
        if (PEApp* app = GetTheApp())
            app->setWorkingEnvironment(previousEnvironment);
        ExplorerTreeTest::TearDown();
    }
    // Opens the node with the Right key, as a person does on the selected node.
    void expandByKey(DbItem& item)
    {
        // The item needs a node in the control, so the tests open its parents before they come
        // here.
        const HTREEITEM shown = tree->findTreeItem(item);
        ASSERT_NE(shown, nullptr);
        // The key goes to the focused window and acts on its selected node, so both are set before
        // it is sent. The pump afterwards lets the tree handle it before the test looks at the
        // items.
        tree->SelectItem(shown);
        tree->SetFocus();
        driver.key(VK_RIGHT);
        pump();
    }
    void collapseByKey(DbItem& item)
    {
        // The node should be open at this point: on a closed one, the Left key of a tree view
        // moves the selection to the parent instead.
        const HTREEITEM shown = tree->findTreeItem(item);
        ASSERT_NE(shown, nullptr);
        tree->SelectItem(shown);
        tree->SetFocus();
        driver.key(VK_LEFT);
        pump();
    }
    LONG engineConnectionCount()
    {
        ComPtr<IQECollection> list;
        // Starting at -1 keeps a failed call from passing for an engine without connections.
        LONG count = -1;
        EXPECT_EQ(engine->getConnections(list.out()), S_OK);
        if (list) {
            EXPECT_EQ(list->getCount(&count), S_OK);
        }
        return count;
    }
    DbItem& top(const char16_t* name)
    {
        // The root is looked up afresh on each call because F5 replaces it. References to items
        // taken before that must not be used afterwards.
        DbItem* found = GetExplorerItemCache().root->findItem(false, name, 1);
        EXPECT_NE(found, nullptr) << CString(name).ToUtf8();
        return *found;
    }
    static void addChildNamed(DbItem& parent, const char16_t* name)
    {
        // A leaf that no connection stands behind, used as a marker: a folder that keeps its
        // children still has it after expanding, and one that is built again has lost it.
        auto child = std::make_unique<DbItem>(DbItem::TableKind);
        child->setName(name);
        child->setHasChildren(false);
        parent.addChild(std::move(child), false);
    }

    BuildingLogonHost logon;
    IDBLogonHost* previousHost = nullptr;
    uint16_t previousEnvironment = 0;
};

TEST_F(DbTreeCtrlBuildingTest, FillingFromNothingBuildsTheFiveTopNodesInOrderAndAProjectFolderByEnvironment)
{
    struct Case {
        uint16_t environment;
        std::vector<CString> project;
    };
    // The environment decides only what stands below "Project Data": one folder for lmVB, two for
    // lmVS7, and none for 7, where the node itself is still expected.
    const Case cases[] = {
        {lmVB, {u"Data Environment"}},
        {lmVS7, {u"ADO.NET DataSets", u".NET Objects"}},
        {7, {}},
    };
    // The application object that tells the environment.
    std::unique_ptr<PEApp> application;
    // Made only when the process has no application object yet, and declared outside the loop so
    // that it lasts through all the cases.
    if (!GetTheApp())
        application = std::make_unique<PEApp>();
    ASSERT_NE(GetTheApp(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        GetTheApp()->setWorkingEnvironment(c.environment);
        // Without emptying the cache, the next tree would take over the items of the case before,
        // as the last part of this test shows, and the new environment would not count. The tree
        // is taken down first, since it shows those items.
        if (tree)
            tree->DestroyWindow();
        tree.reset();
        releaseExplorerItemCache();
        DbTreeCtrl& explorer = makeTree();
        ASSERT_TRUE(explorer.fillTree());
        pump();
        const DbItem& root = *GetExplorerItemCache().root;
        // Comparing whole lists checks the order as well as the names.
        EXPECT_EQ(childNames(root), (std::vector<CString>{u"Project Data", u"Current Connections", u"Favorites",
                                        u"History", u"Create New Connection"}));
        EXPECT_EQ(childNames(top(u"Project Data")), c.project);
        EXPECT_EQ(top(u"Project Data").getKind(), DbItem::ProjectDataKind);
        EXPECT_EQ(top(u"Create New Connection").getKind(), DbItem::NewConnectionFolderKind);
        EXPECT_TRUE(top(u"Current Connections").hasInfo()) << "the current connections' source";
        // The checks above read the cached items; this one asks the control itself, which has to
        // show the same five nodes at its top level.
        EXPECT_EQ(treeTexts(nullptr).size(), 5u);
    }
    // A second tree reuses the items; the server explorer opens "Current Connections".
    const DbItem* first = GetExplorerItemCache().root.get();
    // Only the tree goes here and the cache stays. The first root therefore remains alive, and an
    // equal address below does mean the same object.
    tree->DestroyWindow();
    tree.reset();
    DbTreeCtrl& server = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(server.fillTree());
    EXPECT_EQ(GetExplorerItemCache().root.get(), first);
    EXPECT_TRUE(top(u"Current Connections").isExpanded());
}

TEST_F(DbTreeCtrlBuildingTest, ADriverWithoutConnectionsAsksForOneAndWithOneListsItBelowMakeNewConnection)
{
    const std::u16string path = makeDatabase("drivers.sqlite", "create table orders(id);");
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.fillTree());
    pump();
    expandByKey(top(u"Create New Connection"));
    // The driver nodes are looked for only after their folder has been expanded, and this one is
    // found by the file name of its driver, not by its caption.
    DbItem* sqlite = top(u"Create New Connection").findChildByDll(u"lmdb_sqlite.dll");
    ASSERT_NE(sqlite, nullptr);

    // Nothing is open: the logon of a new connection comes at once; a
    // cancelled one lists nothing.
    expandByKey(*sqlite);
    EXPECT_EQ(logon.asked, 1);
    // A driver that has nothing to list gets a placeholder child, so the expanded node is not
    // empty.
    EXPECT_EQ(childNames(*sqlite), (std::vector<CString>{u"...no items found..."}));

    // The node is closed first because the Right key on an open node moves to its first child and
    // expands nothing.
    collapseByKey(*sqlite);
    // From here on the host answers with a path, so the second logon goes through: the count rises
    // from 1 to 2, and the driver has two children, the action and the new connection.
    logon.database = CString(path);
    expandByKey(*sqlite);
    EXPECT_EQ(logon.asked, 2);
    ASSERT_EQ(sqlite->getChildCount(), 2);
    DbItem* action = nullptr;
    DbItem* connection = nullptr;
    sqlite->getChildAt(0, action);
    sqlite->getChildAt(1, connection);
    EXPECT_EQ(action->getName(), CString(u"Make New Connection"));
    EXPECT_EQ(action->getKind(), DbItem::ActionKind);
    EXPECT_EQ(connection->getKind(), DbItem::SavedConnectionKind);
    EXPECT_TRUE(explorer.isConnectionLoggedOn(*connection));
    EXPECT_EQ(childNames(*connection), (std::vector<CString>{u"orders"})) << "filled at once outside mode 2";

    // Open now: the driver lists it again without asking.
    collapseByKey(*sqlite);
    expandByKey(*sqlite);
    // Another logon would have made this 3. The open connection is found and listed instead.
    EXPECT_EQ(logon.asked, 2);
    ASSERT_EQ(sqlite->getChildCount(), 2);
    // The pointer is fetched again because the expansion may have replaced the children, and the
    // one from before may no longer be valid.
    sqlite->getChildAt(0, action);
    EXPECT_EQ(action->getName(), CString(u"Make New Connection"));
    EXPECT_EQ(treeTexts(explorer.findTreeItem(*sqlite)).size(), 2u);
}

TEST_F(DbTreeCtrlBuildingTest, DotNetObjectsKeepTheirChildrenOnExpandingWhileDataSetsAreBuiltAgain)
{
    // As above, an application object is made only if there is none. The environment is set before
    // the tree is filled, because the two folders exist only under lmVS7.
    std::unique_ptr<PEApp> application;
    if (!GetTheApp())
        application = std::make_unique<PEApp>();
    GetTheApp()->setWorkingEnvironment(lmVS7);
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.fillTree());
    pump();
    DbItem& project = top(u"Project Data");
    expandByKey(project);
    DbItem* dataSets = project.findItem(false, u"ADO.NET DataSets", 1);
    DbItem* objects = project.findItem(false, u".NET Objects", 1);
    ASSERT_TRUE(dataSets && objects);
    // Both folders get the same treatment, so only their own rule can make them differ: a marker
    // child goes in, then the folder is opened and closed once.
    for (DbItem* folder : {dataSets, objects}) {
        addChildNamed(*folder, u"Kept");
        expandByKey(*folder);
        collapseByKey(*folder);
    }
    // The second expansion is the one that tells. The objects folder still holds the marker, while
    // the data sets folder has been built again, found nothing and shows the placeholder.
    expandByKey(*objects);
    EXPECT_EQ(childNames(*objects), (std::vector<CString>{u"Kept"}));
    expandByKey(*dataSets);
    EXPECT_EQ(childNames(*dataSets), (std::vector<CString>{u"...no items found..."}));
}

TEST_F(DbTreeCtrlBuildingTest, F5BuildsTheTreeFromNothingAndShowsConnectionsOpenedSince)
{
    const std::u16string path = makeDatabase("later.sqlite", "create table t(a);");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    EXPECT_EQ(top(u"Current Connections").getChildCount(), 0);
    // A connection shown and logged on under "Favorites" is logged off by F5.
    const ComPtr<IQEConnection> shown = connect(makeDatabase("shown.sqlite", "create table s(a);"));
    // The item is built on the driver info of the open connection, so it stands for that very
    // connection and not for a stored description of it. The kind is set afterwards, as this
    // constructor is given none.
    auto saved = std::make_unique<DbItem>(infoOf(shown.get()).get());
    saved->setName(u"Saved");
    saved->setKind(DbItem::SavedConnectionKind);
    top(u"Favorites").addChild(std::move(saved), false);
    top(u"Favorites").setExpanded(true);
    ASSERT_TRUE(explorer.showChildren(top(u"Favorites")));

    // The pointer is held to the end of the test, so the connection is still there when F5 lists
    // what is open.
    const ComPtr<IQEConnection> opened = connect(path);
    explorer.SetFocus();
    // 0x74 is the virtual key code of F5. The focus is set first so that the tree receives the
    // key.
    driver.key(0x74);
    pump();
    ASSERT_NE(GetExplorerItemCache().root, nullptr);
    // Built from nothing: the item added to the old tree alone is gone (a
    // new root may take the old one's freed address, so that tells nothing).
    EXPECT_EQ(top(u"Favorites").findChildByName(u"Saved"), nullptr);
    // The value starts as connected, so a getState that wrote nothing could not pass the check
    // below.
    LONG state = QEConnectionConnected;
    ASSERT_EQ(shown->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    DbItem& current = top(u"Current Connections");
    // Two connections were opened since the first fill, but F5 has logged off the one shown under
    // "Favorites", which leaves exactly one to list.
    ASSERT_EQ(current.getChildCount(), 1) << "the connection opened since the last fill";
    DbItem* listed = nullptr;
    current.getChildAt(0, listed);
    EXPECT_TRUE(explorer.isConnectionLoggedOn(*listed));
    EXPECT_EQ(treeTexts(explorer.findTreeItem(current)).size(), 1u);
}

TEST_F(DbTreeCtrlBuildingTest, ExpandingFavoritesAndHistoryAgainLeavesNoConnectionOfItsOwnBehind)
{
    const std::u16string sales = makeDatabase("sales.sqlite", "create table orders(id);");
    // Three names share one database file, and each goes into both stores, so either folder has
    // three children when it is expanded.
    for (const char16_t* name : {u"Sales", u"Stock", u"Staff"}) {
        DbItem saved(DbItem::SavedConnectionKind);
        saved.setName(name);
        saved.setProperty(u"Database", CString(sales));
        ASSERT_TRUE(PersistentConnection::addToFavorites(&saved));
        ASSERT_TRUE(PersistentConnection::addToHistory(&saved));
    }
    // A connection made elsewhere and not yet connected stays.
    ComPtr<IQEConnection> pending;
    // This connection belongs to no item. It makes the expected count 1 instead of 0, so a cleanup
    // that removed every unconnected connection would show up as well.
    ASSERT_EQ(engine->newConnection(pending.out()), S_OK);
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    ASSERT_EQ(engineConnectionCount(), 1);
    for (const char16_t* folder : {u"Favorites", u"History"}) {
        // Several rounds bring out a connection that is left behind: if each of the three items
        // left one, the count would go 1, 4, 7, 10.
        for (int round = 0; round < 3; ++round) {
            expandByKey(top(folder));
            EXPECT_EQ(top(folder).getChildCount(), 3) << CString(folder).ToUtf8();
            collapseByKey(top(folder));
            EXPECT_EQ(engineConnectionCount(), 1) << CString(folder).ToUtf8() << " round " << round;
        }
    }
    // A favorite connected from the tree keeps its connection while it is
    // open; F5 logs it off and gives it back with its item.
    expandByKey(top(u"Favorites"));
    DbItem* first = nullptr;
    ASSERT_TRUE(top(u"Favorites").getChildAt(0, first));
    // Filling the item connects it, so the engine now holds two: the pending connection and this
    // favorite's.
    ASSERT_TRUE(explorer.fillConnectionItem(*first));
    EXPECT_EQ(engineConnectionCount(), 2);
    explorer.SetFocus();
    driver.key(0x74);
    pump();
    EXPECT_EQ(engineConnectionCount(), 1);
    ComPtr<IQECollection> list;
    ASSERT_EQ(engine->getConnections(list.out()), S_OK);
    // The collection is read by a zero-based index. As a single connection is left, index 0 has to
    // be the pending one.
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = 0;
    ComPtr<IDispatch> left;
    ASSERT_EQ(list->getItem(key, left.out()), S_OK);
    // Pointers to different interfaces of one COM object may differ. Only the IUnknown pointers
    // can be compared to tell whether both are the same object.
    EXPECT_EQ(ComPtr<IUnknown>::query(left.get(), IID_IUnknown).get(),
        ComPtr<IUnknown>::query(pending.get(), IID_IUnknown).get());
}

} // namespace
