// The drivers under "Create New Connection": which are excluded (always
// one, then the registry's list or the built-in one), the configured order
// first, "Database Files" and "More Data Sources" after them, and nothing
// offered for installing.
#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DBManagerOptions.h"
#include "engines/queryengine/common/QEDriverInfo.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

constexpr const char16_t* DriversOptionsKey = u"Software\\Orvanta\\10.5\\Lumora Reports\\DatabaseOptions";

ComPtr<QEDriverList> driversOf(std::initializer_list<std::pair<const char16_t*, const char16_t*>> drivers)
{
    std::vector<ComPtr<QEDriverInfo>> items;
    for (const auto& [name, dll] : drivers) {
        QEDriverInfo::Facts facts;
        facts.name = name;
        facts.infoType = QEInfoDriver;
        facts.databaseDllName = dll;
        items.push_back(ComPtr<QEDriverInfo>::adopt(QEDriverInfo::create(std::move(facts), nullptr)));
    }
    return ComPtr<QEDriverList>::adopt(QEDriverList::create(std::move(items)));
}

class DbTreeCtrlDriversTest : public ExplorerTreeTest {
protected:
    void TearDown() override
    {
        if (DBManagerOptions* options = DBManagerOptions::getInstance())
            options->dataExplorerDatabaseOrder = savedOrder;
        ExplorerTreeTest::TearDown();
    }
    // The names under "Create New Connection" filled from `drivers`.
    std::vector<CString> listed(IQEDriverList* drivers)
    {
        DbTreeCtrl& explorer = makeTree();
        ComPtr<IQEDriverInfo> current;
        manager()->getCurrentConnections(current.out());
        explorer.setSources(current.get(), drivers);
        EXPECT_TRUE(explorer.initialise());
        DbItem& create = addFolder(root(), u"Create New Connection", DbItem::NewConnectionFolderKind);
        explorer.fillDriverList(create);
        return childNames(create);
    }
    CString savedOrder = DBManagerOptions::getInstance() ? DBManagerOptions::getInstance()->dataExplorerDatabaseOrder
                                                         : CString();
};

TEST_F(DbTreeCtrlDriversTest, TheBuiltInExclusionsApplyOnlyWithoutTheRegistryValue)
{
    const auto drivers = driversOf({{u"Query", u"lmdb_query.dll"}, {u"ODBC", u"lmdb_odbc.dll"},
        {u"Beans", u"lmdb_JavaBeans.dll"}, {u"SQLite", u"lmdb_sqlite.dll"}});
    EXPECT_EQ(listed(drivers.get()),
        (std::vector<CString>{u"Database Files", u"ODBC", u"SQLite", u"More Data Sources"}));
    EXPECT_TRUE(DbTreeCtrl::isExcludedDriver(u"LMDB_QUERY.DLL"));

    struct Case {
        const char16_t* value;
        std::vector<CString> names;
    };
    const Case cases[] = {
        {u"lmdb_odbc.dll", {u"Database Files", u"Query", u"SQLite", u"More Data Sources"}},
        {u"lmdb_query.dll;;lmdb_sqlite.dll", {u"Database Files", u"ODBC", u"More Data Sources"}},
        {u"", {u"Database Files", u"ODBC", u"Query", u"SQLite", u"More Data Sources"}},
    };
    for (const Case& each : cases) {
        writeUserSetting(DriversOptionsKey, u"DataExplorerDLLExcludeList", each.value);
        tree.reset();
        releaseExplorerItemCache();
        EXPECT_EQ(listed(drivers.get()), each.names) << CString(each.value).ToUtf8();
        EXPECT_TRUE(DbTreeCtrl::isExcludedDriver(u"lmdb_javabeans.dll")) << "always";
    }
}

TEST_F(DbTreeCtrlDriversTest, TheConfiguredOrderComesFirstAndMoreDataSourcesStaysLast)
{
    DBManagerOptions::getInstance()->dataExplorerDatabaseOrder = u"b.dll;A.DLL";
    const auto drivers = driversOf({{u"Alpha", u"a.dll"}, {u"Beta", u"b.dll"}, {u"Gamma", u"c.dll"}});
    EXPECT_EQ(listed(drivers.get()),
        (std::vector<CString>{u"Beta", u"Alpha", u"Database Files", u"Gamma", u"More Data Sources"}));
    EXPECT_EQ(GetExplorerItemCache().driverListMode, DbTreeCtrl::DatabaseExpertMode);
    DbItem* beta = root().findChildByName(u"Create New Connection")->findChildByName(u"Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->getKind(), DbItem::DriverKind);
    EXPECT_EQ(beta->getImage(), DbTreeCtrl::FolderImage);
    CString stored;
    ASSERT_TRUE(beta->getProperty(u"Database DLL", stored));
    EXPECT_EQ(stored, CString(u"b.dll"));
}

TEST_F(DbTreeCtrlDriversTest, WithoutADriverListTheFoldersStillComeAndNothingIsOfferedForInstalling)
{
    DbTreeCtrl& explorer = makeTree();
    DbItem& create = addFolder(root(), u"Create New Connection", DbItem::NewConnectionFolderKind);
    explorer.fillDriverList(create);
    EXPECT_EQ(childNames(create), (std::vector<CString>{u"Database Files", u"More Data Sources"}));

    // The engine's own drivers are installed: under "More Data Sources" none.
    ASSERT_TRUE(explorer.initialise());
    DbItem& again = addFolder(root(), u"Create New Connection", DbItem::NewConnectionFolderKind);
    explorer.fillDriverList(again);
    DbItem* more = again.findChildByName(u"More Data Sources");
    ASSERT_NE(more, nullptr);
    explorer.fillMoreDataSources(*more);
    EXPECT_EQ(more->getChildCount(), 0);
    EXPECT_NE(again.findChildByDll(u"lmdb_sqlite.dll"), nullptr);
    EXPECT_FALSE(explorer.installDriver(*more));
}

TEST_F(DbTreeCtrlDriversTest, AStoredDriverResolvesOnlyAgainstTheAllowList)
{
    const struct {
        const char16_t* stored;
        bool resolved;
    } cases[] = {{u"Database DLL=lmdb_sqlite.dll", true}, {u"Database DLL=LMDB_ODBC.DLL", true},
        {u"Database DLL=/tmp/evil.so", false}, {u"Database DLL=..\\lmdb_sqlite.dll", false},
        {u"Database DLL=lmdb_other.dll", false}, {u"Server=x", false}};
    for (const auto& each : cases) {
        DbItem item(DbItem::SavedConnectionKind);
        item.setPropertyString(each.stored);
        CString dll;
        EXPECT_EQ(DbTreeCtrl::resolveStoredDriver(item, dll), each.resolved) << CString(each.stored).ToUtf8();
        EXPECT_EQ(dll.IsEmpty(), !each.resolved);
    }
}

TEST_F(DbTreeCtrlDriversTest, FileItemsAndTheFileFilter)
{
    DbTreeCtrl& explorer = makeTree();
    DbItem& files = addFolder(root(), u"Database Files");
    DbItem* file = explorer.addFileItem(&files, u"/data", u"sales.sqlite", 22744, DbItem::MetadataQueryKind);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getPropertyString(), CString(u"Directory=/data;Datasource Type=File"));
    EXPECT_FALSE(file->getHasChildren());
    EXPECT_EQ(file->getSelectedImage(), 22745);
    EXPECT_EQ(explorer.addFileItem(nullptr, u"/data", u"x", 1, 12), nullptr);

    const std::vector<std::pair<CString, CString>> pairs = {{u"SQLite", u"*.sqlite"}, {u"", u"*.db"}, {u"All", u"*.*"}};
    EXPECT_EQ(buildFileFilter(pairs), CString(u"SQLite|*.sqlite|*.db|All|*.*||\n"));
    EXPECT_EQ(buildFileFilter({}), CString(u"||\n"));
}

} // namespace
