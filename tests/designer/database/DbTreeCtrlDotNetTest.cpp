// The ".NET" folders of the explorer: the data sets the host handed over as
// connection items of the ADO.NET driver (one per name, sorted), nothing
// when nothing usable was handed over, and never a data set's key in a
// saved favorite or history entry.
#include "designer/database/DbTreeCtrl.h"

#include "database/devenv/DataSetHandleTable.h"
#include "database/devenv/HandedOverDataSets.h"
#include "database/explorer/PersistentConnection.h"
#include "engines/queryengine/IQECollection.h"
#include "platform/com/ComObject.h"
#include "platform/com/SafeArray.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace explorertest;

class DotNetDataSetObject final : public ComObject<ComInterface<IUnknown, IID_IUnknown>> {
private:
    ~DotNetDataSetObject() override = default;
};

class DbTreeCtrlDotNetTest : public ExplorerTreeTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(SetHandedOverDataSets(nullptr), S_OK);
        ExplorerTreeTest::TearDown();
    }
    // Hands over one row per name, each with an object of its own, as the
    // host's report expert would; `columns` columns.
    void handOver(const std::vector<const char16_t*>& names, ULONG columns = 2)
    {
        const SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(names.size()), 0}, {columns, 0}};
        VARIANT list;
        VariantInit(&list);
        list.vt = VT_ARRAY | VT_VARIANT;
        list.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
        for (LONG row = 0; row < static_cast<LONG>(names.size()); ++row) {
            VARIANT cell;
            VariantInit(&cell);
            cell.vt = VT_BSTR;
            cell.bstrVal = SysAllocString(names[static_cast<size_t>(row)]);
            const LONG nameAt[2] = {row, 0};
            EXPECT_EQ(SafeArrayPutElement(list.parray, nameAt, &cell), S_OK);
            VariantClear(&cell);
            if (columns < 2)
                continue;
            objects.push_back(ComPtr<IUnknown>::adopt(new DotNetDataSetObject()));
            cell.vt = VT_UNKNOWN;
            cell.punkVal = objects.back().get();
            const LONG objectAt[2] = {row, 1};
            EXPECT_EQ(SafeArrayPutElement(list.parray, objectAt, &cell), S_OK);
        }
        ASSERT_EQ(SetHandedOverDataSets(&list), S_OK);
        VariantClear(&list);
    }
    // The folder as the tree makes it under "Project Data".
    DbItem& dataSetsFolder()
    {
        DbItem& project = addFolder(root(), u"Project Data", DbItem::ProjectDataKind);
        return addFolder(project, u"ADO.NET DataSets");
    }
    static std::string dotNetFilesText(const std::filesystem::path& folder)
    {
        std::string all;
        std::error_code failure;
        for (std::filesystem::recursive_directory_iterator each(folder, failure), end; !failure && each != end;
             each.increment(failure)) {
            if (!each->is_regular_file())
                continue;
            std::ifstream file(each->path());
            std::stringstream text;
            text << file.rdbuf();
            all += text.str();
        }
        return all;
    }

    std::vector<ComPtr<IUnknown>> objects;
};

TEST_F(DbTreeCtrlDotNetTest, HandedOverDataSetsBecomeSortedConnectionItemsOncePerName)
{
    handOver({u"Orders", u"Customers", u"Orders"});
    DbTreeCtrl& explorer = makeTree();
    DbItem& sets = dataSetsFolder();
    explorer.fillDotNetSources(sets, 1);
    ASSERT_EQ(childNames(sets), (std::vector<CString>{u"Customers", u"Orders"}));
    DbItem* orders = nullptr;
    ASSERT_TRUE(sets.getChildAt(1, orders));
    EXPECT_EQ(orders->getKind(), DbItem::SavedConnectionKind);
    EXPECT_EQ(orders->getImage(), 22744);
    EXPECT_EQ(orders->getSelectedImage(), 22745);
    CString value;
    ASSERT_TRUE(orders->getProperty(u"Database DLL", value));
    EXPECT_EQ(value, u"lmdb_adoplus.dll");
    ASSERT_TRUE(orders->getProperty(u"PreQEServerName", value));
    // The first "Orders" row names the item's data set, by its handle.
    ComPtr<IUnknown> object;
    ASSERT_TRUE(DataSetHandleTable::instance().resolve(value, object)) << value.ToUtf8();
    EXPECT_EQ(object.get(), objects[0].get());

    // Filling again adds no second item of a name the folder holds.
    explorer.fillDotNetSources(sets, 0);
    EXPECT_EQ(childNames(sets), (std::vector<CString>{u"Customers", u"Orders"}));
}

TEST_F(DbTreeCtrlDotNetTest, NothingUsableHandedOverLeavesTheFolderEmpty)
{
    DbTreeCtrl& explorer = makeTree();
    DbItem& sets = dataSetsFolder();
    explorer.fillDotNetSources(sets, 1);
    EXPECT_EQ(sets.getChildCount(), 0);
    handOver({u"Orders", u"Customers"}, 1);
    explorer.fillDotNetSources(sets, 1);
    EXPECT_EQ(sets.getChildCount(), 0);
}

TEST_F(DbTreeCtrlDotNetTest, ADataSetIsNeverSavedAsAFavoriteOrInTheHistory)
{
    handOver({u"Orders"});
    DbTreeCtrl& explorer = makeTree();
    DbItem& sets = dataSetsFolder();
    explorer.fillDotNetSources(sets, 1);
    DbItem* orders = nullptr;
    ASSERT_TRUE(sets.getChildAt(0, orders));
    EXPECT_FALSE(PersistentConnection::addToFavorites(orders));
    EXPECT_FALSE(PersistentConnection::addToHistory(orders));
    // Nor once connected, with the key among the engine's properties.
    DbItem connected(DbItem::SavedConnectionKind);
    connected.setName(u"Orders");
    CString key;
    ASSERT_TRUE(orders->getProperty(u"PreQEServerName", key));
    connected.addEngineProperty({u"PreQEServerName", 0, key});
    EXPECT_FALSE(PersistentConnection::addToFavorites(&connected));
    EXPECT_FALSE(PersistentConnection::addToHistory(&connected));

    // Another connection still saves, so the files are written where looked for.
    DbItem saved(DbItem::SavedConnectionKind);
    saved.setName(u"Sample");
    saved.addProperty(u"Database DLL", u"lmdb_sqlite.dll");
    saved.addProperty(u"Database Name", u"sample.db");
    ASSERT_TRUE(PersistentConnection::addToFavorites(&saved));
    ASSERT_TRUE(PersistentConnection::addToHistory(&saved));
    const std::string written = dotNetFilesText(folder.path());
    EXPECT_NE(written.find("sample.db"), std::string::npos);
    EXPECT_EQ(written.find("DataSet:"), std::string::npos) << written;
}

TEST_F(DbTreeCtrlDotNetTest, ADataSetItemConnectsOnlyThroughALiveKeyAndLeavesNoConnectionBehind)
{
    handOver({u"Orders"});
    DbTreeCtrl& explorer = makeTree();
    DbItem& sets = dataSetsFolder();
    explorer.fillDotNetSources(sets, 1);
    DbItem* orders = nullptr;
    ASSERT_TRUE(sets.getChildAt(0, orders));
    CString live;
    ASSERT_TRUE(orders->getProperty(u"PreQEServerName", live));
    ComPtr<IQECollection> list;
    ASSERT_EQ(engine->getConnections(list.out()), S_OK);
    const auto count = [&list] {
        LONG made = -1;
        EXPECT_EQ(list->getCount(&made), S_OK);
        return made;
    };
    const std::u16string sales = makeDatabase("sales.sqlite", "create table orders(id);");
    // The handed-over item itself: its driver is not one of this engine's.
    ComPtr<IQEConnection> connection;
    EXPECT_FALSE(explorer.createItemConnection(*orders, connection));
    EXPECT_FALSE(connection);
    EXPECT_EQ(count(), 0);
    // An item of a database the engine opens, naming a data set by key.
    const auto made = [&](const CString& key) {
        DbItem item(DbItem::SavedConnectionKind);
        item.setName(u"Orders");
        item.setProperty(u"Database", CString(sales));
        if (!key.IsEmpty())
            item.setProperty(u"PreQEServerName", key);
        ComPtr<IQEConnection> opened;
        const bool created = explorer.createItemConnection(item, opened);
        EXPECT_EQ(created, static_cast<bool>(opened));
        return created;
    };
    EXPECT_TRUE(made(CString()));
    EXPECT_TRUE(made(live));
    const LONG withLiveKey = count();
    EXPECT_FALSE(made(u"DataSet:0x41")) << "a key the table never gave out";
    EXPECT_FALSE(made(u"DataSet:")) << "a malformed key";
    DataSetHandleTable::instance().clear();
    EXPECT_FALSE(made(live)) << "a key whose data set has gone";
    EXPECT_EQ(count(), withLiveKey) << "a refused key makes no connection";
}

} // namespace
