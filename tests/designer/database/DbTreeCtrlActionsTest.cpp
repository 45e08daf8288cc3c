// The explorer's actions on a report: a double-click on a table adds it in
// the database expert (a second time too) and only clears the selection in
// the set-location tree; the add button adds the tables of a chosen
// connection that the report lacks and the chosen tables; "Make New
// Connection" logs a new connection on at once; "Remove from Report" asks
// the host to take the table out, and a refusal keeps its mark.
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBLogonHost.h"
#include "database/connections/QEEngineComponent.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

using namespace explorertest;

// Records what the tree asks of its owner. It takes nothing out of the data interface itself, so
// the tree has only the returned flag to tell it whether the removal went through.
class ActionsOwner : public DbTreeOwner {
public:
    void itemsMarked() override { ++marked; }
    bool removeTableFromReport(DBDatabaseTable& table) override
    {
        // Keeps the alias rather than the table, so a test can compare names without depending on
        // how long the table lives.
        asked.push_back(table.getAlias());
        return allowRemoval;
    }
    int marked = 0;
    std::vector<CString> asked;
    bool allowRemoval = true;
};

// Answers a logon without any dialog: it puts the preset path into the connection's "Database"
// property and counts the call. A property call that returns 0 counts as OK, anything else as a
// cancelled logon.
class ActionsLogonHost : public IDBLogonHost {
public:
    int runLogonDialog(DBDatabaseConnection& connection, const CString&, CString&) override
    {
        ++asked;
        return connection.setStringProperty(u"Database", database, 0) == 0 ? DBLogonOk : DBLogonCancel;
    }
    CString database;
    int asked = 0;
};

// Runs the explorer against a real data interface and an SQLite engine. The registry, the engine
// component, the item cache and the logon host are shared beyond one test, so setup starts from a
// cleared state and teardown puts it back.
class DbTreeCtrlActionsTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), 0u);
        // Ownership passes to the fixture only after creation is known to have succeeded.
        data.reset(made);
        // The report's own engine session is held so that a test can list the connections the
        // engine still keeps.
        data->getEngineSession(reportEngine);
        ASSERT_TRUE(reportEngine);
        previousHost = SetLogonHost(&logon);
    }
    void TearDown() override
    {
        // The installed host is a member of this fixture, so the pointer to it must be gone before
        // the fixture is.
        SetLogonHost(previousHost);
        // The window goes first, then the control, then the cached items, and the data interface
        // last, because the control was built on a plain pointer to it.
        if (tree)
            tree->DestroyWindow();
        tree.reset();
        releaseExplorerItemCache();
        data.reset();
        reportEngine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ExplorerTreeTest::TearDown();
    }
    // The returned reference is good until the tree is made anew or torn down. `notified` receives
    // the tree's requests, while `owner` is the parent window.
    DbTreeCtrl& makeReportTree(int32_t mode, bool multiSelect = false)
    {
        tree = std::make_unique<DbTreeCtrl>(data.get(), mode, &notified);
        EXPECT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
            RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 260}, &owner, 21, multiSelect ? TRUE : FALSE));
        return *tree;
    }
    // A favorite of the database under "Favorites", its tables listed.
    DbItem& listedConnection(DbTreeCtrl& explorer, const std::u16string& path)
    {
        DbItem& favorites = addFolder(root(), u"Favorites");
        auto saved = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        saved->setName(u"Sales");
        saved->setProperty(u"Database", CString(path));
        saved->setExpanded(true);
        // Taken before the move below: `saved` is empty afterwards, but the item lives on under
        // its folder.
        DbItem& item = *saved;
        favorites.addChild(std::move(saved), false);
        // The order matters: the tree is built with the new favorite in it, the favorite's tables
        // are then read, and only then can they be shown as rows to click.
        EXPECT_TRUE(explorer.fillTree());
        EXPECT_TRUE(explorer.fillConnectionItem(item));
        EXPECT_TRUE(explorer.showChildren(item));
        pump();
        return item;
    }
    // Aliases come in the interface's order, so comparisons also check the order in which tables
    // were added.
    std::vector<CString> reportAliases() const
    {
        std::vector<CString> aliases;
        for (int32_t i = 0; i < data->getNumberOfTables(); ++i)
            aliases.push_back(data->getTableAlias(i));
        return aliases;
    }
    void doubleClickOn(DbItem& item)
    {
        driver.doubleClickAt(ownerPointOf(*tree, item));
        pump();
    }
    // A new tree of `mode` over a report without tables.
    DbTreeCtrl& makeEmptyReportTree(int32_t mode)
    {
        if (tree)
            tree->DestroyWindow();
        tree.reset();
        releaseExplorerItemCache();
        // The data interface is kept from case to case, so tables added by the previous one are
        // taken out here. Index 0 is removed each time because the rest move up.
        while (data->getNumberOfTables() > 0)
            EXPECT_EQ(data->removeTable(data->getTables().getTable(0)), 0u);
        return makeReportTree(mode);
    }

    std::unique_ptr<DBDataInterface> data;
    ComPtr<IQEEngine> reportEngine;
    ActionsOwner notified;
    ActionsLogonHost logon;
    IDBLogonHost* previousHost = nullptr;
};

TEST_F(DbTreeCtrlActionsTest, ADoubleClickedTableJoinsTheReportAgainEachTimeInTheDatabaseExpertOnly)
{
    const std::u16string path = makeDatabase("actions.sqlite", "create table orders(id); create table stock(id);");
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<CString> aliases;
    };
    // The same two double-clicks are run in each mode. In the database expert the first gives
    // "orders" and the second "orders_1"; the other modes leave the report empty.
    const Case cases[] = {
        {"database expert", DbTreeCtrl::DatabaseExpertMode, {u"orders", u"orders_1"}},
        {"set location", DbTreeCtrl::SetLocationMode, {}},
        {"server explorer", DbTreeCtrl::ServerExplorerMode, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbTreeCtrl& explorer = makeEmptyReportTree(c.mode);
        DbItem& connection = listedConnection(explorer, path);
        DbItem* orders = connection.findChildByName(u"orders");
        ASSERT_NE(orders, nullptr);
        doubleClickOn(*orders);
        // The server explorer is left out of this check; only its effect on the report is tested.
        if (c.mode != DbTreeCtrl::ServerExplorerMode) {
            EXPECT_EQ(explorer.GetSelectedItem(), nullptr) << "the selection is cleared";
        }
        doubleClickOn(*orders);
        EXPECT_EQ(reportAliases(), c.aliases);
    }
}

TEST_F(DbTreeCtrlActionsTest, RemoveFromReportAsksTheHostForTheReportsTableAndARefusalKeepsTheMark)
{
    const std::u16string path = makeDatabase("remove.sqlite", "create table orders(id); create table stock(id);");
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "the host takes it out" : "the host refuses");
        // Both rounds share one owner, so the first round's request must not be counted in the
        // second.
        notified.asked.clear();
        notified.allowRemoval = allowed;
        DbTreeCtrl& explorer = makeEmptyReportTree(DbTreeCtrl::DatabaseExpertMode);
        DbItem& connection = listedConnection(explorer, path);
        // "stock" goes in first so that "orders" is not the report's first table; a request for
        // the wrong one would record "stock".
        explorer.addItemToReport(connection.findChildByName(u"stock"), true);
        explorer.addItemToReport(connection.findChildByName(u"orders"), true);
        DbItem* orders = connection.findChildByName(u"orders");
        ASSERT_TRUE(orders && orders->isOpen());
        driver.rightClickAt(ownerPointOf(explorer, *orders));
        // The letter picks the command from the menu that the right-click opened.
        driver.type(u"r");
        pump();
        EXPECT_EQ(notified.asked, (std::vector<CString>{u"orders"}));
        // The open state is the mark: allowed gives false, refused gives true.
        EXPECT_EQ(orders->isOpen(), !allowed);
    }
}

TEST_F(DbTreeCtrlActionsTest, TheAddButtonAddsTheMissingTablesOfAConnectionAndTheChosenTables)
{
    const std::u16string path =
        makeDatabase("button.sqlite", "create table a(id); create table b(id); create table c(id);");
    DbTreeCtrl& explorer = makeReportTree(DbTreeCtrl::DatabaseExpertMode, true);
    DbItem& connection = listedConnection(explorer, path);
    DbItem* b = connection.findChildByName(u"b");
    DbItem* c = connection.findChildByName(u"c");
    ASSERT_TRUE(b && c);
    explorer.addItemToReport(b, true);
    ASSERT_EQ(reportAliases(), (std::vector<CString>{u"b"}));
    // Adding a table the report has does nothing unless forced.
    explorer.addItemToReport(b, false);
    EXPECT_EQ(reportAliases(), (std::vector<CString>{u"b"}));
    // Adding "b" above may already have raised the count, so only the growth from here on is
    // checked.
    const int before = notified.marked;

    // Starts from an empty selection, so that exactly the connection, "b" and "c" are chosen.
    explorer.selectItem(nullptr, TRUE);
    explorer.SetItemSelected(explorer.findTreeItem(connection));
    explorer.SetItemSelected(explorer.findTreeItem(*b));
    explorer.SetItemSelected(explorer.findTreeItem(*c));
    explorer.addSelectionToReport();
    // The connection adds only what is missing, "a" and "c", since "b" is already there. The two
    // chosen tables are then added regardless, and as both names are now taken they become "b_1"
    // and "c_1".
    EXPECT_EQ(reportAliases(), (std::vector<CString>{u"b", u"a", u"c", u"b_1", u"c_1"}));
    EXPECT_EQ(explorer.GetFirstSelectedItem(), nullptr) << "the selection is cleared";
    EXPECT_GT(notified.marked, before);
}

TEST_F(DbTreeCtrlActionsTest, MakeNewConnectionLogsANewConnectionOnAtOnceEvenWithConnectionsOpen)
{
    const std::u16string first = makeDatabase("first.sqlite", "create table t(a);");
    const std::u16string second = makeDatabase("second.sqlite", "create table u(a);");
    DbTreeCtrl& explorer = makeReportTree(DbTreeCtrl::DatabaseExpertMode);
    ASSERT_TRUE(explorer.fillTree());
    DbItem& creating = *GetExplorerItemCache().root->findItem(false, u"Create New Connection", 1);
    ASSERT_TRUE(explorer.expandItem(creating, 0, true));
    DbItem* sqlite = creating.findChildByDll(u"lmdb_sqlite.dll");
    ASSERT_NE(sqlite, nullptr);
    // The two databases hold different tables, "t" and "u", so the table list tells which one a
    // connection reached.
    logon.database = CString(first);
    ASSERT_TRUE(explorer.expandItem(*sqlite, 0, true));
    ASSERT_EQ(logon.asked, 1);
    // Both levels are marked expanded before the rows are built, so that the action under the
    // driver has a row to double-click.
    creating.setExpanded(true);
    sqlite->setExpanded(true);
    ASSERT_TRUE(explorer.showChildren(creating));
    pump();

    DbItem* action = nullptr;
    ASSERT_TRUE(sqlite->getChildAt(0, action));
    ASSERT_EQ(action->getName(), CString(u"Make New Connection"));
    logon.database = CString(second);
    doubleClickOn(*action);
    EXPECT_EQ(logon.asked, 2);
    // The action, the connection from the first logon and the new one, which is therefore child 2.
    ASSERT_EQ(sqlite->getChildCount(), 3);
    DbItem* made = nullptr;
    sqlite->getChildAt(2, made);
    EXPECT_EQ(childNames(*made), (std::vector<CString>{u"u"}));
    EXPECT_EQ(treeTexts(explorer.findTreeItem(*sqlite)).size(), 3u) << "the driver's children shown again";
}

TEST_F(DbTreeCtrlActionsTest, F5KeepsTheConnectionsTheReportReadsOpenAndClosesTheOthers)
{
    const std::u16string used = makeDatabase("used.sqlite", "create table orders(id);");
    const std::u16string idle = makeDatabase("idle.sqlite", "create table stock(id);");
    DbTreeCtrl& explorer = makeReportTree(DbTreeCtrl::DatabaseExpertMode);
    DbItem& sales = listedConnection(explorer, used);
    auto other = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
    other->setName(u"Idle");
    other->setProperty(u"Database", CString(idle));
    DbItem& idleItem = *other;
    sales.getParent()->addChild(std::move(other), false);
    // Filling the item opens its connection, yet no table of it joins the report; that is the only
    // difference from "Sales" that matters here.
    ASSERT_TRUE(explorer.fillConnectionItem(idleItem));
    ASSERT_TRUE(explorer.showChildren(*sales.getParent()));
    explorer.addItemToReport(sales.findChildByName(u"orders"), true);
    ASSERT_EQ(reportAliases(), (std::vector<CString>{u"orders"}));
    // The info's reference is taken over, not added to, so it is released when the lambda ends. An
    // item without info gives an empty pointer.
    const auto connectionOf = [](const DbItem& item) {
        const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
        ComPtr<IQEConnection> connection;
        if (info)
            info->getConnection(connection.out());
        return connection;
    };
    // Both connections are held from before the refresh, so their state can still be asked for
    // after the tree has let go of an item.
    const ComPtr<IQEConnection> usedConnection = connectionOf(sales);
    const ComPtr<IQEConnection> idleConnection = connectionOf(idleItem);
    ASSERT_TRUE(usedConnection && idleConnection);

    explorer.SetFocus();
    driver.key(0x74);
    pump();
    // Begins as the opposite of the first expected value, and holds "connected" before the second
    // query, so neither check can pass on a value left unwritten.
    LONG state = QEConnectionNotConnected;
    ASSERT_EQ(usedConnection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionConnected) << "the report reads it";
    ASSERT_EQ(idleConnection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    // The idle connection went back to the engine with its item; the
    // report's stays in the engine's list.
    ComPtr<IQECollection> listed;
    ASSERT_EQ(reportEngine->getConnections(listed.out()), S_OK);
    LONG count = 0;
    ASSERT_EQ(listed->getCount(&count), S_OK);
    std::vector<IUnknown*> kept;
    for (LONG i = 0; i < count; ++i) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = i;
        ComPtr<IDispatch> entry;
        ASSERT_EQ(listed->getItem(key, entry.out()), S_OK);
        // The reference is released at once; the bare pointer is kept for comparison only and must
        // not be called through.
        kept.push_back(ComPtr<IUnknown>::query(entry.get(), IID_IUnknown).get());
    }
    // COM promises one IUnknown pointer per object, whereas pointers to its other interfaces may
    // differ, so list entries and connections are compared through it.
    const auto identity = [](IQEConnection* connection) {
        return ComPtr<IUnknown>::query(connection, IID_IUnknown).get();
    };
    EXPECT_NE(std::find(kept.begin(), kept.end(), identity(usedConnection.get())), kept.end());
    EXPECT_EQ(std::find(kept.begin(), kept.end(), identity(idleConnection.get())), kept.end());
}

} // namespace
