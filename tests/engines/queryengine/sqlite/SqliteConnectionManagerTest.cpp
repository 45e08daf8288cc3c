// The SQLite engine's connection manager over the built sample database: its
// driver list, the open connections its folder and drivers list, the tables
// a connection lists as the fetch options choose them (judged against
// SQLite's own catalog, and views told from tables), and the logon
// descriptions of both drivers.
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQELogonDescription.h"
#include "engines/queryengine/common/QEDriver.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace sqlitetest;

namespace {

// Returns null when the engine does not offer the manager source interface, so the tests assert
// the result before they use it.
ComPtr<IQEConnectionManager> managerOfSqliteEngine(IQEEngine* engine)
{
    auto source = ComPtr<IQEConnectionManagerSource>::query(engine, IID_IQEConnectionManagerSource);
    ComPtr<IQEConnectionManager> manager;
    if (source) {
        EXPECT_EQ(source->getConnectionManager(manager.out()), S_OK);
    }
    return manager;
}

// The getter is passed as a member pointer, so one helper reads the name, the description and the
// module name and checks each call's result.
std::u16string sqliteManagerInfoText(IQEDriverInfo* info, HRESULT (IQEDriverInfo::*read)(BSTR*))
{
    BSTR text = nullptr;
    EXPECT_EQ((info->*read)(&text), S_OK);
    return takenText(text);
}

// The infos of the last refresh of `info`.
std::vector<ComPtr<IQEDriverInfo>> sqliteManagerChildren(IQEDriverInfo* info)
{
    std::vector<ComPtr<IQEDriverInfo>> children;
    ComPtr<IQECollection> collection;
    EXPECT_EQ(info->getChildren(collection.out()), S_OK);
    LONG count = 0;
    if (collection)
        collection->getCount(&count);
    for (LONG i = 0; i < count; ++i) {
        VARIANT key = indexKey(i);
        ComPtr<IDispatch> item;
        EXPECT_EQ(collection->getItem(key, item.out()), S_OK);
        // An item that is no driver info becomes a null entry instead of being dropped, so the
        // size still matches the collection's count.
        children.push_back(ComPtr<IQEDriverInfo>::query(item.get(), IID_IQEDriverInfo));
    }
    return children;
}

std::vector<std::u16string> sqliteManagerNames(const std::vector<ComPtr<IQEDriverInfo>>& infos)
{
    std::vector<std::u16string> names;
    // A null entry shows up as a name no table has, which makes a comparison of names fail with a
    // readable message instead of crashing.
    for (const ComPtr<IQEDriverInfo>& info : infos)
        names.push_back(info ? sqliteManagerInfoText(info.get(), &IQEDriverInfo::getName) : u"<none>");
    return names;
}

// The base tables of the sample database SQLite itself lists whose names are
// LIKE `pattern`, in name order, at most `most` of them.
std::vector<std::u16string> sqliteCatalogTables(const char* pattern, int most)
{
    std::vector<std::u16string> names;
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // The underscore is escaped because LIKE takes a bare one as any character; without that the
    // filter would drop more than SQLite's internal tables. LIKE ignores the case of ASCII
    // letters, which the tests' patterns count on, and the order makes LIMIT pick the same first
    // names each time.
    EXPECT_EQ(sqlite3_prepare_v2(database,
                  "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                  "AND name LIKE ?1 ORDER BY name LIMIT ?2",
                  -1, &statement, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(statement, 1, pattern, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, most);
    // A failed prepare leaves the statement null; the loop is then skipped, and finalizing a null
    // statement does nothing.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        names.push_back(FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return names;
}

// The property `name` among the children of `parent` (the description
// itself when `parent` is null).
ComPtr<IQEProperty> sqliteLogonChild(IQECollection* description, IQEProperty* parent, const std::u16string& name)
{
    // With a parent only its children are searched and `description` is not read; the local
    // reference keeps them alive until the lookup is done.
    ComPtr<IQECollection> children;
    if (parent) {
        EXPECT_EQ(parent->getChildProperties(children.out()), S_OK);
    }
    return item<IQEProperty>(parent ? children.get() : description, name, IID_IQEProperty);
}

// Every readable value of the description, its children's too, as text.
void sqliteLogonValues(IQECollection* collection, std::vector<std::u16string>& texts)
{
    // Walks the tree depth first and appends to `texts`, so one vector gathers the whole
    // description.
    LONG count = 0;
    collection->getCount(&count);
    for (LONG i = 0; i < count; ++i) {
        VARIANT key = indexKey(i);
        ComPtr<IDispatch> found;
        collection->getItem(key, found.out());
        auto property = ComPtr<IQEProperty>::query(found.get(), IID_IQEProperty);
        if (!property)
            continue;
        VARIANT value;
        VariantInit(&value);
        // A value that is refused, as a secret one is, or that is not text is passed over, and the
        // walk goes on with the property's other texts.
        if (SUCCEEDED(property->getValue(&value)) && value.vt == VT_BSTR && value.bstrVal)
            texts.emplace_back(value.bstrVal, SysStringLen(value.bstrVal));
        VariantClear(&value);
        // Display names and descriptions are gathered too, since a secret could show up there as
        // well as in a value.
        for (HRESULT (IQEProperty::*read)(BSTR*) : {&IQEProperty::getDisplayName, &IQEProperty::getDescription}) {
            BSTR text = nullptr;
            if (SUCCEEDED((property.get()->*read)(&text)))
                texts.push_back(takenText(text));
        }
        // The recursion ends at properties that hand out no children or an empty collection.
        ComPtr<IQECollection> children;
        if (SUCCEEDED(property->getChildProperties(children.out())) && children)
            sqliteLogonValues(children.get(), texts);
    }
}

// Works on a connection that was never connected as well, which the ODBC test relies on. Returns
// null when the interface is absent.
ComPtr<IQECollection> sqliteLogonDescriptionOf(IQEConnection* connection)
{
    auto logon = ComPtr<IQELogonDescription>::query(connection, IID_IQELogonDescription);
    EXPECT_TRUE(logon);
    ComPtr<IQECollection> description;
    if (logon) {
        EXPECT_EQ(logon->getLogonPropertyDescription(description.out()), S_OK);
    }
    return description;
}

// The properties of the description's first tab.
ComPtr<IQEProperty> sqliteLogonTabProperty(IQECollection* description, const std::u16string& name)
{
    // Goes from the first tab through its `PropInfo_TabProperties` child to the named property. A
    // missing step gives null instead of a crash, and the caller asserts on it.
    VARIANT first = indexKey(0);
    ComPtr<IDispatch> tab;
    EXPECT_EQ(description->getItem(first, tab.out()), S_OK);
    auto tabProperty = ComPtr<IQEProperty>::query(tab.get(), IID_IQEProperty);
    if (!tabProperty)
        return {};
    // The tab must also carry this child; its absence is reported, but the search goes on.
    EXPECT_TRUE(sqliteLogonChild(description, tabProperty.get(), u"PropInfo_Tab"));
    ComPtr<IQEProperty> holder = sqliteLogonChild(description, tabProperty.get(), u"PropInfo_TabProperties");
    return holder ? sqliteLogonChild(description, holder.get(), name) : ComPtr<IQEProperty>();
}

// Each test gets an engine of its own, so connections opened by one test cannot appear in the
// lists another test reads.
class SqliteConnectionManagerTest : public ::testing::Test {
protected:
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
};

TEST_F(SqliteConnectionManagerTest, TheDriverListGivesBothDriversWithTheirInfoTypesAndModules)
{
    ComPtr<IQEConnectionManager> manager = managerOfSqliteEngine(m_engine.get());
    ASSERT_TRUE(manager);
    // Asking twice must give the same object, because options set on the manager are meant to hold
    // for whoever asks for it next.
    EXPECT_EQ(managerOfSqliteEngine(m_engine.get()).get(), manager.get()) << "one manager for the engine";
    ComPtr<IQEDriverList> drivers;
    ASSERT_EQ(manager->getDriverList(drivers.out()), S_OK);
    LONG count = 0;
    ASSERT_EQ(drivers->getCount(&count), S_OK);
    ASSERT_EQ(count, 2);
    // The order is part of what is checked: index 0 is the SQLite driver and index 1 the ODBC one,
    // and the test of open connections counts on the same order.
    const std::u16string modules[] = {u"lmdb_sqlite.dll", u"lmdb_odbc.dll"};
    for (LONG i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        ComPtr<IQEDriverInfo> driver;
        ASSERT_EQ(drivers->getItem(i, driver.out()), S_OK);
        LONG type = -1;
        EXPECT_EQ(driver->getInfoType(&type), S_OK);
        EXPECT_EQ(type, QEInfoDriver);
        EXPECT_EQ(sqliteManagerInfoText(driver.get(), &IQEDriverInfo::getDatabaseDllName), modules[i]);
        EXPECT_FALSE(sqliteManagerInfoText(driver.get(), &IQEDriverInfo::getName).empty());
        EXPECT_FALSE(sqliteManagerInfoText(driver.get(), &IQEDriverInfo::getDescription).empty());
        ComPtr<IQEConnection> none;
        // A driver entry has no connection behind it, which is a success with a null result and
        // not an error.
        EXPECT_EQ(driver->getConnection(none.out()), S_OK);
        EXPECT_FALSE(none);
    }
    ComPtr<IQEDriverInfo> past;
    // With two drivers the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(drivers->getItem(2, past.out()), DISP_E_BADINDEX);
    EXPECT_EQ(drivers->getItem(-1, past.out()), DISP_E_BADINDEX);
}

TEST_F(SqliteConnectionManagerTest, TheFolderAndEachDriverListTheOpenConnectionsOfTheirDriver)
{
    ComPtr<IQEConnection> open = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQEConnection> closed;
    // This connection is created but never connected, so the lists below must leave it out
    // although the engine made it.
    ASSERT_EQ(m_engine->newConnection(closed.out()), S_OK);
    ComPtr<IQEConnectionManager> manager = managerOfSqliteEngine(m_engine.get());
    ASSERT_TRUE(manager);
    ComPtr<IQEDriverInfo> folder;
    ASSERT_EQ(manager->getCurrentConnections(folder.out()), S_OK);
    LONG type = -1;
    folder->getInfoType(&type);
    EXPECT_EQ(type, QEInfoFolder);
    EXPECT_TRUE(sqliteManagerChildren(folder.get()).empty()) << "nothing listed before the first refresh";
    // The children are a snapshot that changes only on refresh, so each change of the connections
    // needs a new one before it can be seen.
    ASSERT_EQ(folder->refresh(), S_OK);
    const std::vector<ComPtr<IQEDriverInfo>> current = sqliteManagerChildren(folder.get());
    ASSERT_EQ(current.size(), 1u) << "the connection that is not connected is left out";
    ComPtr<IQEConnection> behind;
    ASSERT_EQ(current[0]->getConnection(behind.out()), S_OK);
    // The entry leads back to the very connection object that was opened, not to a second one for
    // the same file.
    EXPECT_EQ(behind.get(), open.get());
    current[0]->getInfoType(&type);
    EXPECT_EQ(type, QEInfoConnection);
    EXPECT_EQ(sqliteManagerInfoText(current[0].get(), &IQEDriverInfo::getDatabaseDllName), u"lmdb_sqlite.dll");

    ComPtr<IQEDriverList> drivers;
    ASSERT_EQ(manager->getDriverList(drivers.out()), S_OK);
    // The one open connection belongs to the SQLite driver at index 0; the ODBC driver at index 1
    // has none.
    const size_t expected[] = {1, 0};
    for (LONG i = 0; i < 2; ++i) {
        ComPtr<IQEDriverInfo> driver;
        ASSERT_EQ(drivers->getItem(i, driver.out()), S_OK);
        ASSERT_EQ(driver->refresh(), S_OK);
        EXPECT_EQ(sqliteManagerChildren(driver.get()).size(), expected[i]) << i;
    }
    // The test still holds the connection object here, so it leaves the list because it is
    // disconnected and not because it is gone.
    ASSERT_EQ(open->disconnect(), S_OK);
    ASSERT_EQ(folder->refresh(), S_OK);
    EXPECT_TRUE(sqliteManagerChildren(folder.get()).empty());
}

TEST_F(SqliteConnectionManagerTest, TheFetchOptionsLimitAndFilterTheTablesOfTheSampleDatabase)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQEConnectionManager> manager = managerOfSqliteEngine(m_engine.get());
    ASSERT_TRUE(manager);
    VARIANT handed;
    VariantInit(&handed);
    handed.vt = VT_UNKNOWN;
    // The pointer is only lent: no reference was added for the VARIANT, so it must not be cleared,
    // which would release one too many.
    handed.punkVal = connection.get();
    ComPtr<IQEDriverInfo> info;
    ASSERT_EQ(manager->wrapConnection(handed, info.out()), S_OK);
    ComPtr<IQEFetchOptions> options;
    // The options belong to the manager, and the connection's info reads them when it is
    // refreshed; setting them alone changes no list.
    ASSERT_EQ(manager->getFetchOptions(options.out()), S_OK);
    LONG includes = 0;
    LONG most = 0;
    options->getIncludes(&includes);
    options->getMaximumTables(&most);
    EXPECT_EQ(includes, QEFetchDefaultIncludes);
    EXPECT_EQ(most, 8000);
    struct Case {
        const char* name;
        LONG includes;
        LONG most;
        const char16_t* pattern;
        const char16_t* owner;
        // SQLite's LIKE of the same names; null: no table is listed.
        const char* like;
        int likeMost;
    };
    // A maximum of 0 means no limit, but LIMIT 0 in SQLite would give no rows, so that case asks
    // the catalog for up to 8000. The owner pattern `%` also takes in tables that have no owner,
    // while `dbo` matches none. `O_DERS` must find the same names as `o_ders`, with the underscore
    // standing for one character.
    const Case cases[] = {
        {"the defaults", QEFetchDefaultIncludes, 8000, u"", u"", "%", 8000},
        {"at most two", QEFetchDefaultIncludes, 2, u"", u"", "%", 2},
        {"no limit", QEFetchDefaultIncludes, 0, u"", u"", "%", 8000},
        {"a prefix", QEFetchDefaultIncludes, 8000, u"order%", u"", "order%", 8000},
        {"one character, either case", QEFetchDefaultIncludes, 8000, u"O_DERS", u"", "o_ders", 8000},
        {"a suffix and a limit", QEFetchDefaultIncludes, 1, u"%s", u"", "%s", 1},
        {"a name of none", QEFetchDefaultIncludes, 8000, u"invoices", u"", "invoices", 8000},
        {"every owner", QEFetchDefaultIncludes, 8000, u"", u"%", "%", 8000},
        {"an owner none has", QEFetchDefaultIncludes, 8000, u"", u"dbo", nullptr, 0},
        {"views alone", QEFetchViews, 8000, u"", u"", nullptr, 0},
        {"base tables alone", QEFetchBaseTables, 8000, u"", u"", "%", 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four options are set on each pass, because they keep their values from the case
        // before.
        ASSERT_EQ(options->setIncludes(c.includes), S_OK);
        ASSERT_EQ(options->setMaximumTables(c.most), S_OK);
        ASSERT_EQ(options->setTableNamePattern(c.pattern), S_OK);
        ASSERT_EQ(options->setOwnerNamePattern(c.owner), S_OK);
        ASSERT_EQ(info->refresh(), S_OK);
        const std::vector<ComPtr<IQEDriverInfo>> tables = sqliteManagerChildren(info.get());
        // The expected names come from SQLite's catalog in name order, so the engine's order is
        // checked too: a limit of 2 must give the first two names and not just some two.
        const std::vector<std::u16string> expected
            = c.like ? sqliteCatalogTables(c.like, c.likeMost) : std::vector<std::u16string>();
        EXPECT_EQ(sqliteManagerNames(tables), expected);
        for (const ComPtr<IQEDriverInfo>& table : tables) {
            LONG type = -1;
            table->getInfoType(&type);
            EXPECT_EQ(type, QEInfoTable);
            ComPtr<IQETable> behind;
            // Each listed entry must have a table object behind it whose name is the one shown in
            // the list.
            ASSERT_EQ(table->getTable(behind.out()), S_OK);
            ASSERT_TRUE(behind);
            BSTR name = nullptr;
            behind->getName(&name);
            EXPECT_EQ(takenText(name), sqliteManagerInfoText(table.get(), &IQEDriverInfo::getName));
        }
    }
    // If the catalog query returned nothing, the cases above could pass with two empty lists; the
    // fixed count rules that out.
    EXPECT_EQ(sqliteCatalogTables("%", 8000).size(), 5u) << "the sample's tables";
}

// A database of one table and one view over it.
std::u16string sqliteManagerViewDatabase(const TemporaryFolder& folder)
{
    // The file lies in the caller's folder, which has to outlive each connection to it.
    const std::string path = (folder.path() / "views.sqlite").string();
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    char* failure = nullptr;
    EXPECT_EQ(sqlite3_exec(database,
                  "CREATE TABLE orders (id INTEGER PRIMARY KEY, amount REAL);"
                  "CREATE VIEW large_orders AS SELECT id, amount FROM orders WHERE amount > 100;",
                  nullptr, nullptr, &failure),
        SQLITE_OK)
        << failure;
    sqlite3_free(failure);
    sqlite3_close(database);
    return FromUtf8(path);
}

TEST_F(SqliteConnectionManagerTest, AViewIsAViewToTheFetchOptionsAndWhenTheReportAddsIt)
{
    // Declared before the connection, so it is destroyed after it and the file outlasts its
    // reader.
    TemporaryFolder folder;
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sqliteManagerViewDatabase(folder));
    ComPtr<IQEConnectionManager> manager = managerOfSqliteEngine(m_engine.get());
    ASSERT_TRUE(connection && manager);
    VARIANT handed;
    VariantInit(&handed);
    handed.vt = VT_UNKNOWN;
    handed.punkVal = connection.get();
    ComPtr<IQEDriverInfo> info;
    ASSERT_EQ(manager->wrapConnection(handed, info.out()), S_OK);
    ComPtr<IQEFetchOptions> options;
    ASSERT_EQ(manager->getFetchOptions(options.out()), S_OK);
    // The default options list views and base tables together in name order, so `large_orders`
    // comes before `orders`. This database has no system tables to list.
    const struct {
        LONG includes;
        std::vector<std::u16string> listed;
    } cases[] = {
        {QEFetchDefaultIncludes, {u"large_orders", u"orders"}},
        {QEFetchViews, {u"large_orders"}},
        {QEFetchBaseTables, {u"orders"}},
        {QEFetchSystemTables, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.includes);
        ASSERT_EQ(options->setIncludes(c.includes), S_OK);
        ASSERT_EQ(info->refresh(), S_OK);
        EXPECT_EQ(sqliteManagerNames(sqliteManagerChildren(info.get())), c.listed);
    }
    // A report saved when views were listed as tables still finds its view,
    // which keeps the catalog's kind; a kind of neither is refused.
    for (const LONG asked : {0, 1, 2}) {
        ComPtr<IQETable> table;
        // The name differs in case from the one in the catalog and is still found. The kind asked
        // for only has to be an accepted one; what the table then reports comes from the catalog.
        ASSERT_EQ(connection->addTable(u"", u"", u"LARGE_ORDERS", u"", asked, 0, table.out()), S_OK) << asked;
        LONG kind = 0;
        ASSERT_EQ(table->getKind(&kind), S_OK);
        EXPECT_EQ(kind, QECatalogTable::View) << asked;
    }
    ComPtr<IQETable> table;
    ASSERT_EQ(connection->addTable(u"", u"", u"orders", u"", 1, 0, table.out()), S_OK);
    LONG kind = 0;
    table->getKind(&kind);
    EXPECT_EQ(kind, QECatalogTable::BaseTable);
    ComPtr<IQETable> refused;
    // The table exists and was added just above, so the kind 3 is the only reason for the refusal.
    EXPECT_EQ(connection->addTable(u"", u"", u"orders", u"", 3, 0, refused.out()), E_INVALIDARG);
}

TEST_F(SqliteConnectionManagerTest, OnlyTheEnginesOwnConnectionsAreWrapped)
{
    ComPtr<IQEConnection> own = connectTo(m_engine.get(), sampleDatabase());
    // Both engines open the same file, so the cases differ in which engine owns the connection and
    // not in what it is connected to.
    auto other = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> foreign = connectTo(other.get(), sampleDatabase());
    ComPtr<IQEConnectionManager> manager = managerOfSqliteEngine(m_engine.get());
    ASSERT_TRUE(manager);
    struct Case {
        const char* name;
        VARTYPE vt;
        IQEConnection* connection;
        HRESULT expected;
    };
    // The interface type of the VARIANT makes no difference for the engine's own connection, while
    // a connection of the other engine is refused like a value that is no object.
    for (const Case& c : {Case{"its own, as IUnknown", VT_UNKNOWN, own.get(), S_OK},
             Case{"its own, as IDispatch", VT_DISPATCH, own.get(), S_OK},
             Case{"another engine's", VT_UNKNOWN, foreign.get(), E_INVALIDARG},
             Case{"a number", VT_I4, nullptr, E_INVALIDARG}}) {
        SCOPED_TRACE(c.name);
        VARIANT handed;
        VariantInit(&handed);
        handed.vt = c.vt;
        // The members of a VARIANT share storage, so the one that belongs to `vt` has to be
        // written. The pointers are lent without a reference, hence no clear afterwards.
        if (c.vt == VT_UNKNOWN)
            handed.punkVal = c.connection;
        else if (c.vt == VT_DISPATCH)
            handed.pdispVal = c.connection;
        else
            handed.lVal = 7;
        ComPtr<IQEDriverInfo> info;
        EXPECT_EQ(manager->wrapConnection(handed, info.out()), c.expected);
        // A refused call must leave the result null, and an accepted one must fill it.
        EXPECT_EQ(static_cast<bool>(info), c.expected == S_OK);
    }
}

TEST_F(SqliteConnectionManagerTest, TheSqliteLogonDescriptionHoldsTheDatabaseFile)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), sampleDatabase());
    ComPtr<IQECollection> description = sqliteLogonDescriptionOf(connection.get());
    ASSERT_TRUE(description);
    // Found on the first tab by its name; its own children below tell a dialog how to show it.
    ComPtr<IQEProperty> database = sqliteLogonTabProperty(description.get(), u"Database");
    ASSERT_TRUE(database);
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(database->getValue(&value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)), sampleDatabase());
    // The text is freed before `value` is used again, since getValue is handed the same VARIANT
    // for the next property. The number and the boolean read later own no memory and need no
    // clear.
    VariantClear(&value);
    ComPtr<IQEProperty> control = sqliteLogonChild(description.get(), database.get(), u"PropInfo_UiControlType");
    ASSERT_TRUE(control);
    ASSERT_EQ(control->getValue(&value), S_OK);
    EXPECT_EQ(value.vt, VT_UI4);
    EXPECT_EQ(value.ulVal, static_cast<ULONG>(QELogonControlFileBrowse));
    EXPECT_TRUE(sqliteLogonChild(description.get(), database.get(), u"PropInfo_FileBrowseFilter"));
    ComPtr<IQEProperty> readOnly = sqliteLogonTabProperty(description.get(), u"Read Only");
    ASSERT_TRUE(readOnly);
    ASSERT_EQ(readOnly->getValue(&value), S_OK);
    EXPECT_EQ(value.vt, VT_BOOL);
    // The test sets no read-only option itself, so this is the default the description reports.
    EXPECT_EQ(value.boolVal, VARIANT_TRUE) << "a connection opens read-only unless told";
    // The caption and the active page stand at the top level of the description and not inside a
    // tab, hence the null parent.
    ComPtr<IQEProperty> caption = sqliteLogonChild(description.get(), nullptr, u"PropInfo_DialogCaption");
    ASSERT_TRUE(caption);
    ASSERT_EQ(caption->getValue(&value), S_OK);
    EXPECT_EQ(value.vt, VT_BSTR);
    VariantClear(&value);
    EXPECT_TRUE(sqliteLogonChild(description.get(), nullptr, u"PropInfo_ActivePage"));

    auto logon = ComPtr<IQELogonDescription>::query(connection.get(), IID_IQELogonDescription);
    ASSERT_TRUE(logon);
    VARIANT code;
    VariantInit(&code);
    code.vt = VT_I4;
    code.lVal = 1;
    ComPtr<IQECollection> updates;
    // A request that no property handles is a success with an empty collection of updates, not an
    // error.
    ASSERT_EQ(logon->handleLogonRequest(code, u"UI_Message_ButtonClick", description.get(), updates.out()), S_OK);
    LONG count = -1;
    updates->getCount(&count);
    EXPECT_EQ(count, 0) << "no property of the driver asks for requests";
    // The control's code must be a number; a text is refused even with an otherwise valid
    // description.
    code.vt = VT_BSTR;
    code.bstrVal = nullptr;
    EXPECT_EQ(logon->handleLogonRequest(code, u"", description.get(), updates.out()), E_INVALIDARG);
    // The code has a valid type again, so the missing description is what this call is refused
    // for.
    code.vt = VT_I4;
    EXPECT_EQ(logon->handleLogonRequest(code, u"", nullptr, updates.out()), E_INVALIDARG);
}

TEST_F(SqliteConnectionManagerTest, TheOdbcLogonDescriptionNeverHoldsThePassword)
{
    // This connection is never opened, so its description comes from the driver name and the
    // connection text alone, and no ODBC data source is needed.
    ComPtr<IQEConnection> connection;
    ASSERT_EQ(m_engine->newConnection(connection.out()), S_OK);
    ASSERT_EQ(connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
    ASSERT_EQ(connection->putConnectionText(u"DSN=Sales;UID=ann;PWD=s3cret-word"), S_OK);
    ComPtr<IQECollection> description = sqliteLogonDescriptionOf(connection.get());
    ASSERT_TRUE(description);
    struct Case {
        const char16_t* name;
        const char16_t* value;
    };
    // A null `value` marks the property that must keep its value to itself; the other two must
    // return what the connection text holds.
    for (const Case& c : {Case{u"DSN", u"Sales"}, Case{u"UID", u"ann"}, Case{u"PWD", nullptr}}) {
        SCOPED_TRACE(ToUtf8(c.name));
        ComPtr<IQEProperty> property = sqliteLogonTabProperty(description.get(), c.name);
        ASSERT_TRUE(property);
        LONG attributes = 0;
        ASSERT_EQ(property->getAttributes(&attributes), S_OK);
        VARIANT value;
        VariantInit(&value);
        if (!c.value) {
            // The password's property is still listed, so a dialog can ask for one, but it is
            // flagged as secret and reading it is refused.
            EXPECT_NE(attributes & QEPropertySecret, 0);
            EXPECT_EQ(property->getValue(&value), E_ACCESSDENIED);
            continue;
        }
        EXPECT_EQ(attributes & QEPropertySecret, 0);
        ASSERT_EQ(property->getValue(&value), S_OK);
        ASSERT_EQ(value.vt, VT_BSTR);
        EXPECT_EQ(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)), c.value);
        VariantClear(&value);
    }
    std::vector<std::u16string> texts;
    sqliteLogonValues(description.get(), texts);
    // The search for the password below would also pass on an empty list, so the user name must be
    // found first.
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"ann"), texts.end()) << "the walk reads the values";
    // The search is for the first part of the password within each text, so a text that merely
    // contains it, such as a whole connection text, fails as well.
    for (const std::u16string& text : texts)
        EXPECT_EQ(text.find(u"s3cret"), std::u16string::npos) << ToUtf8(text);
}

} // namespace
