// A connection's contents: its stored properties (secrets dropped, values
// quoted, booleans as invariant text), the history it joins, and its
// tables straight under it when they share one category, else in category
// folders in category order.
#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/explorer/PersistentConnection.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

// The database options are a single object for the whole process, and the tests change it in
// place. SetUp therefore keeps a copy of its values, and TearDown writes them back before the rest
// of the fixture goes. A test sets its options first and then calls listed, which returns a filled
// item that belongs to the test and not to the explorer's cache.
class DbTreeCtrlContentsTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        options = DBManagerOptions::getInstance();
        ASSERT_NE(options, nullptr);
        saved = *options;
    }
    void TearDown() override
    {
        *options = saved;
        ExplorerTreeTest::TearDown();
    }
    // The connection's item, listed with the fetch options of the database options.
    std::unique_ptr<DbItem> listed(const std::u16string& path)
    {
        DbTreeCtrl& explorer = makeTree();
        EXPECT_TRUE(explorer.initialise());
        const ComPtr<IQEConnection> connection = connect(path);
        const ComPtr<IQEDriverInfo> info = infoOf(connection.get());
        auto item = std::make_unique<DbItem>(info.get());
        // The order counts: the listing is prepared before the refresh that reads the driver's
        // contents, and the children are fetched only after it. Options changed later than this do
        // not affect the item returned.
        explorer.prepareTableListing();
        EXPECT_EQ(info->refresh(), S_OK);
        ComPtr<IQECollection> children;
        EXPECT_EQ(info->getChildren(children.out()), S_OK);
        explorer.listTables(*item, children.get());
        return item;
    }

    DBManagerOptions* options = nullptr;
    DBManagerValues saved;
};

TEST_F(DbTreeCtrlContentsTest, OneCategoryListsDirectlyAndSeveralGoInFoldersInCategoryOrder)
{
    const std::u16string viewsOnly = makeDatabase("views.sqlite",
        "create table hidden(id integer, name text);"
        "create view zeta as select id from hidden; create view alpha as select name from hidden;");
    // With base tables left out, only the two views remain. That is one category, so they stand
    // directly under the item without a folder.
    options->tableFetchOptions.includeBaseTable = 0;
    std::unique_ptr<DbItem> views = listed(viewsOnly);
    // The views were created as zeta and then alpha, so the expected list also shows that they are
    // sorted.
    EXPECT_EQ(childNames(*views), (std::vector<CString>{u"alpha", u"zeta"}));
    DbItem* first = nullptr;
    ASSERT_TRUE(views->getChildAt(0, first));
    EXPECT_EQ(first->getKind(), DbItem::TableKind);
    EXPECT_EQ(first->getImage(), DbTreeCtrl::TableImage);
    EXPECT_FALSE(first->getHasChildren());

    // A view named before every table still comes in the second folder.
    options->tableFetchOptions.includeBaseTable = 1;
    // listed makes a tree of its own on each call, so the earlier one is given up first. The items
    // in views belong to the test and are not affected.
    tree.reset();
    std::unique_ptr<DbItem> both = listed(viewsOnly);
    // The same file now gives three entries in two categories, which is what brings in the
    // folders.
    EXPECT_EQ(childNames(*both), (std::vector<CString>{u"Tables", u"Views"}));
    DbItem* tables = both->findChildByName(u"Tables");
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->getKind(), DbItem::CategoryKind);
    EXPECT_EQ(tables->getImage(), DbTreeCtrl::CategoryImage);
    EXPECT_EQ(childNames(*tables), (std::vector<CString>{u"hidden"}));
    EXPECT_EQ(childNames(*both->findChildByName(u"Views")), (std::vector<CString>{u"alpha", u"zeta"}));
}

TEST_F(DbTreeCtrlContentsTest, TheSampleListsItsTablesSortedOrInTheEnginesOrder)
{
    options->sortTableNames = 1;
    std::unique_ptr<DbItem> sample = listed(FromUtf8(LUMORA_SAMPLE_DATABASE));
    EXPECT_EQ(childNames(*sample),
        (std::vector<CString>{u"customers", u"employees", u"order_lines", u"orders", u"products"}));
    // The sample has five tables, as listed above, so 2 can only come from the maximum. Only the
    // count is checked, not which two are kept.
    options->tableFetchOptions.nTablesMax = 2;
    tree.reset();
    EXPECT_EQ(listed(FromUtf8(LUMORA_SAMPLE_DATABASE))->getChildCount(), 2) << "the fetch options' maximum";
}

TEST_F(DbTreeCtrlContentsTest, TheStoredTextDropsSecretsAndQuotesValuesAndTheHistoryRefusesTheQueryDriver)
{
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.initialise());
    const ComPtr<IQEConnection> connection = connect(FromUtf8(LUMORA_SAMPLE_DATABASE));
    // This is the connection's own collection, so the password added to it further down becomes
    // part of the connection.
    ComPtr<IQECollection> bag;
    ASSERT_EQ(connection->getLogonProperties(bag.out()), S_OK);
    const ComPtr<IQEDriverInfo> info = infoOf(connection.get());
    DbItem item(info.get());
    // The second argument decides whether the connection also joins the history. With false, only
    // the item is filled, so the history is still empty for the checks below.
    explorer.fillItemFromConnection(item, false);
    CString value;
    ASSERT_TRUE(item.getProperty(u"Database DLL", value));
    EXPECT_EQ(value, CString(u"lmdb_sqlite.dll"));
    EXPECT_EQ(item.getDatabaseDllName(), CString(u"lmdb_sqlite.dll"));
    ASSERT_TRUE(item.getProperty(u"Database", value));
    EXPECT_EQ(value, CString(FromUtf8(LUMORA_SAMPLE_DATABASE)));
    // Every secret of the bag is there by name, without its value.
    LONG count = 0;
    ASSERT_EQ(bag->getCount(&count), S_OK);
    // The collection is walked by zero-based index. Each name has to be found in the item, secret
    // or not, and for a secret only the value has to be missing.
    for (LONG i = 0; i < count; ++i) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = i;
        ComPtr<IDispatch> entry;
        ASSERT_EQ(bag->getItem(key, entry.out()), S_OK);
        const auto property = ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty);
        ASSERT_TRUE(property);
        LONG attributes = 0;
        property->getAttributes(&attributes);
        BSTR name = nullptr;
        property->getName(&name);
        const CString propertyName(std::u16string_view(name, SysStringLen(name)));
        SysFreeString(name);
        CString stored;
        ASSERT_TRUE(item.getProperty(propertyName, stored)) << propertyName.ToUtf8();
        if (attributes & QEPropertySecret) {
            EXPECT_TRUE(stored.IsEmpty()) << propertyName.ToUtf8();
        }
    }
    // A secret added to the connection is stored by name alone.
    ComPtr<IQEProperty> password;
    ASSERT_EQ(engine->newProperty(password.out()), S_OK);
    password->setName(u"Password");
    VARIANT secretValue;
    VariantInit(&secretValue);
    secretValue.vt = VT_BSTR;
    // The value holds a semicolon, so if it were written out without quotes it would also upset
    // the pairs that follow it.
    secretValue.bstrVal = SysAllocString(u"top;secret");
    password->setValue(secretValue);
    VariantClear(&secretValue);
    password->setAttributes(QEPropertySecret);
    ASSERT_EQ(bag->add(password.get()), S_OK);
    // The item is filled a second time because the first filling took place before the password
    // was added.
    explorer.fillItemFromConnection(item, false);
    // Find returns a negative number when the text does not occur.
    EXPECT_LT(item.getPropertyString().Find(u"top;secret"), 0);
    ASSERT_TRUE(item.getProperty(u"Password", value));
    EXPECT_TRUE(value.IsEmpty());
    ASSERT_TRUE(item.getProperty(u"Database DLL", value)) << "the pairs after the secret read whole";

    // The query driver's connections (an item without a connection keeps
    // its own driver) never enter the history; others do.
    for (const char16_t* dll : {u"LMDB_QUERY.DLL", u"lmdb_dictionary.dll", u"lmdb_Lensview.dll"}) {
        DbItem queried(DbItem::SavedConnectionKind);
        queried.setName(u"Queried");
        queried.setPropertyString(u"Database DLL=lmdb_query.dll");
        queried.setDatabaseDllName(dll);
        explorer.fillItemFromConnection(queried, true);
        DbItem history(DbItem::FolderKind);
        LoadConnectionHistory(history);
        EXPECT_EQ(history.getChildCount(), 0) << CString(dll).ToUtf8();
    }
    // This item is built on the live connection, which by now holds the password.
    DbItem plain(info.get());
    plain.setName(u"Sample");
    explorer.fillItemFromConnection(plain, true);
    DbItem history(DbItem::FolderKind);
    LoadConnectionHistory(history);
    // Exactly one entry is expected, under the item's own name, which also confirms that none of
    // the three refused items was stored late.
    EXPECT_EQ(childNames(history), (std::vector<CString>{u"Sample"}));
    // The history keeps no secret either.
    DbItem* entry = nullptr;
    ASSERT_TRUE(history.getChildAt(0, entry));
    // The password was in the connection when this entry was stored, so its absence shows that the
    // way into the history drops it as well.
    EXPECT_LT(entry->getPropertyString().Find(u"top;secret"), 0);
    EXPECT_FALSE(explorer.canExecuteCommand(plain)) << "the engine offers no command property";
}

} // namespace

namespace {

TEST_F(DbTreeCtrlContentsTest, AFavoriteKeepsInvariantValuesSoItOpensUnderAnyLanguage)
{
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.initialise());
    const ComPtr<IQEConnection> connection = connect(FromUtf8(LUMORA_SAMPLE_DATABASE));
    ComPtr<IQECollection> bag;
    ASSERT_EQ(connection->getLogonProperties(bag.out()), S_OK);
    // One flag is on and the other off, so both texts, "True" and "False", are covered. They are
    // added before the item is filled, since that call is what turns the connection's properties
    // into text.
    for (const bool on : {true, false}) {
        ComPtr<IQEProperty> flag;
        ASSERT_EQ(engine->newProperty(flag.out()), S_OK);
        flag->setName(on ? u"Read Only" : u"UseDSNProperties");
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BOOL;
        // An automation boolean has its own constants: VARIANT_TRUE is -1, not 1.
        value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
        flag->setValue(value);
        ASSERT_EQ(bag->add(flag.get()), S_OK);
    }
    const ComPtr<IQEDriverInfo> info = infoOf(connection.get());
    DbItem item(info.get());
    // The name holds a semicolon and quotation marks, characters with a meaning in the stored
    // text, and has to come back from the favorites unchanged.
    item.setName(u"Sample; \"main\"");
    explorer.fillItemFromConnection(item, false);
    CString value;
    ASSERT_TRUE(item.getProperty(u"Read Only", value));
    EXPECT_EQ(value, CString(u"True"));
    ASSERT_TRUE(item.getProperty(u"UseDSNProperties", value));
    EXPECT_EQ(value, CString(u"False"));
    ASSERT_TRUE(PersistentConnection::addToFavorites(&item));

    DbItem favorites(DbItem::FolderKind);
    favorites.setName(u"Favorites");
    // The favorites are loaded into a separate folder, so what is compared below comes from
    // storage and not from the item in memory.
    ASSERT_TRUE(LoadFavoriteConnections(favorites));
    ASSERT_EQ(childNames(favorites), (std::vector<CString>{u"Sample; \"main\""}));
    DbItem* saved = nullptr;
    ASSERT_TRUE(favorites.getChildAt(0, saved));
    EXPECT_TRUE(saved->isFavorite());
    // The reloaded values are compared with those of the first item. That covers the database path
    // and the driver too, so saving and loading must change none of the four.
    for (const char16_t* name : {u"Read Only", u"UseDSNProperties", u"Database", u"Database DLL"}) {
        CString original;
        CString reopened;
        ASSERT_TRUE(item.getProperty(name, original)) << CString(name).ToUtf8();
        ASSERT_TRUE(saved->getProperty(name, reopened)) << CString(name).ToUtf8();
        EXPECT_EQ(reopened, original) << CString(name).ToUtf8();
    }
    CString dll;
    // The driver is worked out from the stored item alone, without a tree or an open connection.
    EXPECT_TRUE(DbTreeCtrl::resolveStoredDriver(*saved, dll));
    EXPECT_EQ(dll, CString(u"lmdb_sqlite.dll"));
}

} // namespace
