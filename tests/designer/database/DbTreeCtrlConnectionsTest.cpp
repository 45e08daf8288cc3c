// Connections rebuilt from what an explorer item stores: a file item opens
// its file, a path holding ";" adds no property of its own, a favorite from
// the repository is marked so, a driver named by an item must be on the
// engine's list, and "Add Command" leads the contents of a connection that
// can run commands.
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBDatabaseConnection.h"
#include "engines/queryengine/IQECollection.h"
#include "platform/user/MessageBox.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

// The tests store properties in an item, have createItemConnection build an engine connection from
// them, and look at that connection before or instead of connecting it. The two helpers read it in
// different ways: propertyOf gives a value, while hasProperty tells whether the entry exists at
// all.
class DbTreeCtrlConnectionsTest : public ExplorerTreeTest {
protected:
    static CString propertyOf(IQEConnection* connection, const char16_t* name)
    {
        CString value;
        // The result of the call is not looked at, so an absent property and an empty one can look
        // alike here. Checks for absence use hasProperty.
        DBDatabaseConnection(nullptr, connection).getStringProperty(name, value);
        return value;
    }
    // Whether the connection's bag has the property, read from the bag itself.
    static bool hasProperty(IQEConnection* connection, const char16_t* name)
    {
        ComPtr<IQECollection> bag;
        // A connection that hands out no property collection counts as not having the property.
        if (FAILED(connection->getLogonProperties(bag.out())) || !bag)
            return false;
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        // The key owns this string, and VariantClear frees it once the lookup is done. The result
        // is kept in found beforehand, so the clean-up comes before the return.
        key.bstrVal = SysAllocString(name);
        ComPtr<IDispatch> entry;
        const HRESULT found = bag->getItem(key, entry.out());
        VariantClear(&key);
        // Finding an entry is not enough: it also has to offer the property interface.
        return SUCCEEDED(found) && ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty);
    }
};

TEST_F(DbTreeCtrlConnectionsTest, AFileItemOpensItsFolderEntryAsTheDataFileAndNothingElse)
{
    const std::u16string path = makeDatabase("file.sqlite", "create table t(a);");
    DbTreeCtrl& explorer = makeTree();
    // No node is shown in this test, so the tree is initialised but not filled.
    ASSERT_TRUE(explorer.initialise());
    DbItem item(DbItem::SavedConnectionKind);
    item.setProperty(u"Datasource Type", u"File");
    // For an item of type "File", this entry holds the full path of the file, and it arrives in
    // the connection as "Database".
    item.setProperty(u"Directory", CString(path));
    // Put in only to be left out: the connection must not take it over.
    item.setProperty(u"Server", u"ignored");
    ComPtr<IQEConnection> connection;
    ASSERT_TRUE(explorer.createItemConnection(item, connection));
    ASSERT_TRUE(connection);
    EXPECT_EQ(propertyOf(connection.get(), u"Database"), CString(path));
    EXPECT_FALSE(hasProperty(connection.get(), u"Server")) << "a file item copies no other property";
    // Connecting shows that the path arrived in a form the driver can open, not just that the text
    // matches.
    EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
}

TEST_F(DbTreeCtrlConnectionsTest, AFileNameHoldingASemicolonOpensThatFileAndAddsNoPropertyOfItsOwn)
{
    // The file name looks like stored text. Written without quotes and split at the semicolon, it
    // would give a database ending in "a" and a second pair that names "x.db" as the driver.
    const std::u16string path = makeDatabase("a;Database DLL=x.db", "create table named(a);");
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.initialise());
    // A file item rebuilt from what it stores, and a file chosen under "Database Files".
    DbItem item(DbItem::SavedConnectionKind);
    item.setProperty(u"Datasource Type", u"File");
    item.setProperty(u"Directory", CString(path));
    ComPtr<IQEConnection> connection;
    ASSERT_TRUE(explorer.createItemConnection(item, connection));
    EXPECT_FALSE(hasProperty(connection.get(), u"Database DLL"));
    BSTR driver = nullptr;
    ASSERT_EQ(connection->getDriverName(&driver), S_OK);
    // The driver's name is compared without regard to letter case.
    EXPECT_EQ(CString(std::u16string_view(driver, SysStringLen(driver))).CompareNoCase(u"lmdb_sqlite.dll"), 0);
    SysFreeString(driver);
    BSTR text = nullptr;
    ASSERT_EQ(connection->getConnectionText(&text), S_OK);
    // SysStringLen gives 0 for a null string, so a missing text becomes an empty one here.
    const CString written(std::u16string_view(text ? text : u"", SysStringLen(text)));
    SysFreeString(text);
    // The semicolon at the end of the search text matters: the path itself contains "Database
    // DLL=x.db", and only a following separator would make it a pair of its own.
    EXPECT_EQ(written.Find(u"Database DLL=x.db;"), -1) << written.ToUtf8();
    EXPECT_NE(written.Find(u"Database="), -1) << "the path is no secret: " << written.ToUtf8();
    EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
    // Chosen under "Database Files", the same file opens with the engine's own driver.
    DbItem& files = addFolder(root(), u"Database Files");
    // The second way in: here the path comes straight from the caller and not from a stored item,
    // and it has to survive being written into the new item's property text.
    ASSERT_TRUE(explorer.openDatabaseFile(files, CString(path)));
    DbItem* opened = nullptr;
    ASSERT_TRUE(files.getChildAt(0, opened));
    EXPECT_EQ(opened->getDatabaseDllName().CompareNoCase(u"lmdb_sqlite.dll"), 0);
    CString named;
    // Reading the path back by name shows that the stored text is split in the right places, since
    // a wrong split would cut it at its semicolon.
    EXPECT_TRUE(opened->getProperty(u"Database", named)) << opened->getPropertyString().ToUtf8();
    EXPECT_EQ(named, CString(path));
}

TEST_F(DbTreeCtrlConnectionsTest, StoredPropertiesTravelIntoTheConnectionAndARepositoryFavoriteIsMarked)
{
    const std::u16string path = makeDatabase("stored.sqlite", "create table t(a);");
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.initialise());
    // The flag created is the result expected from createItemConnection, and marked tells whether
    // the connection should carry "Refreshed From Repository".
    struct Case {
        const char* name;
        CString properties;
        bool created;
        bool marked;
    };
    // The paths are quoted as the property text requires. An empty repository address counts as
    // none, and a driver given by a path or by an unknown name makes the whole item fail, even
    // where a usable database is named next to it.
    const Case cases[] = {
        {"plain", u"Database=" + DbItem::quoteValue(CString(path)) + u";Read Only=False", true, false},
        {"repository", u"Repository URI=repo://sales/1;Database=" + DbItem::quoteValue(CString(path)), true, true},
        {"empty uri", u"Repository URI=;Database=" + DbItem::quoteValue(CString(path)), true, false},
        {"driver on the list", u"Database DLL=lmdb_sqlite.dll;Database=" + DbItem::quoteValue(CString(path)), true,
            false},
        {"a path as driver", u"Database DLL=/tmp/evil.so;Database=" + DbItem::quoteValue(CString(path)), false, false},
        {"unknown driver", u"Database DLL=lmdb_other.dll", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbItem item(DbItem::SavedConnectionKind);
        item.setName(u"Saved");
        item.setPropertyString(c.properties);
        ComPtr<IQEConnection> connection;
        EXPECT_EQ(explorer.createItemConnection(item, connection), c.created);
        // A refused item must leave the pointer null, and with no connection there is nothing
        // further to check.
        if (!c.created) {
            EXPECT_FALSE(connection);
            continue;
        }
        ASSERT_TRUE(connection);
        EXPECT_EQ(propertyOf(connection.get(), u"Database"), CString(path));
        // Presence is checked here, not the value, because a favorite that is not from the
        // repository must lack the entry altogether.
        EXPECT_EQ(hasProperty(connection.get(), u"Refreshed From Repository"), c.marked);
        if (c.marked) {
            EXPECT_EQ(propertyOf(connection.get(), u"Repository URI"), CString(u"repo://sales/1"));
        }
    }
    // An item with its connection already copies nothing.
    const ComPtr<IQEConnection> open = connect(path);
    // This item is built on the driver info of an open connection, unlike the ones above, which
    // hold only stored text.
    DbItem connected(infoOf(open.get()).get());
    ComPtr<IQEConnection> fresh;
    ASSERT_EQ(engine->newConnection(fresh.out()), S_OK);
    EXPECT_EQ(explorer.copyItemPropertiesToConnection(connected, fresh), 0u);
}

TEST_F(DbTreeCtrlConnectionsTest, AddCommandLeadsTheContentsOnlyOfAConnectionThatCanRunCommands)
{
    struct Case {
        const char* name;
        // Null means that the property is never set on the item, which has to give the same
        // contents as "False".
        const char16_t* canExecute;
        std::vector<CString> children;
    };
    const Case cases[] = {
        {"can", u"True", {u"Add Command", u"a", u"b"}},
        {"cannot", u"False", {u"a", u"b"}},
        {"not said", nullptr, {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty cache and a new tree, so no item of the case before is
        // reused.
        if (tree)
            tree->DestroyWindow();
        tree.reset();
        releaseExplorerItemCache();
        // A database of its own: the engine shares an open connection to the same file.
        const std::u16string path =
            makeDatabase((std::string(c.name) + ".sqlite").c_str(), "create table b(a); create table a(a);");
        // The folder is in the cache before the tree is filled, because the tree reuses a root
        // that already exists.
        DbItem& favorites = addFolder(root(), u"Favorites");
        DbTreeCtrl& explorer = makeTree();
        ASSERT_TRUE(explorer.fillTree());
        auto saved = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        saved->setName(u"Saved");
        saved->setProperty(u"Database", CString(path));
        if (c.canExecute)
            saved->setProperty(u"Can Execute Command", c.canExecute);
        // The reference is taken before the move, after which the folder owns the item.
        DbItem& item = *saved;
        favorites.addChild(std::move(saved), false);
        ASSERT_TRUE(explorer.fillConnectionItem(item));
        EXPECT_EQ(childNames(item), c.children);
        // Each case expects at least the two tables, so front has an element to return.
        if (c.children.front() == u"Add Command") {
            DbItem* first = nullptr;
            item.getChildAt(0, first);
            EXPECT_EQ(first->getKind(), DbItem::AddCommandKind);
            EXPECT_EQ(first->getImage(), DbTreeCtrl::AddCommandImage);
            // The command entry is a leaf: it is there to be acted on, not opened.
            EXPECT_FALSE(first->getHasChildren());
        }
    }
}

} // namespace
