/*
 * Saves connections to files in a temporary configuration folder and loads them back, both as
 * favorites and as a history of five. A test builds DbItem nodes, passes them to
 * PersistentConnection, then loads into a new parent node and compares names, values and the files
 * on disk. Favorites lie in the connections folder itself and history files in its History
 * subfolder. Warnings go to a headless message sink, which the fixture empties before and after
 * each test because it is shared.
 */
#include "database/explorer/PersistentConnection.h"

#include "database/explorer/ConnectionHistoryList.h"
#include "database/explorer/DbItem.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, so a check that some text is absent means
// something only when the file is known to exist.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A private configuration folder and registry for each test.
class PersistentConnectionTest : public testing::Test {
protected:
    PersistentConnectionTest() : m_configuration("XDG_CONFIG_HOME", m_folder.path().c_str())
    {
        m_module.SetRegistryKey(u"Orvanta");
        // A message left by an earlier test would upset the counts of shown messages.
        GetHeadlessMessageSink().clear();
    }
    ~PersistentConnectionTest() override { GetHeadlessMessageSink().clear(); }

    std::filesystem::path connections() const { return m_folder.path() / "lumora" / "connections"; }

    static std::unique_ptr<DbItem> connection(const char16_t* name, const char16_t* properties)
    {
        auto item = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        item->setName(name);
        item->setPropertyString(properties);
        return item;
    }

    static std::vector<CString> namesUnder(const DbItem& parent)
    {
        std::vector<CString> names;
        for (int32_t i = 0; i < parent.getChildCount(); ++i) {
            DbItem* child = nullptr;
            if (parent.getChildAt(i, child))
                names.push_back(child->getName());
        }
        return names;
    }

    // Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper, and the
    // calling test goes on.
    static void expectPrivateAndWellFormed(const std::filesystem::path& file)
    {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        // The mask drops the file type bits; 0600 lets only the owner read and write.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
        // Needs xmllint on the path, since a missing command also gives a nonzero result. The
        // single quotes allow spaces in the file name, but not a single quote.
        const std::string command = "xmllint --noout '" + file.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << file;
    }

    // The order matters: members are built from top to bottom, and m_configuration reads the path
    // of m_folder. They are destroyed in reverse, so the environment setting goes before the
    // folder it names.
    TestModule m_module;
    ScratchRegistry m_registry;
    TemporaryFolder m_folder;
    ScopedEnvironment m_configuration;
};

TEST_F(PersistentConnectionTest, FavoritesRoundTripWithoutTheirSecrets)
{
    auto item = connection(u"Sales: 2026/Q4", u"Database=/data/sales.sqlite;Password=hunter2;Options={PWD=x}");
    ASSERT_TRUE(PersistentConnection::addToFavorites(item.get()));
    // The colon and the slash of the name become underscores, while the space stays.
    const std::filesystem::path file = connections() / "Sales_ 2026_Q4.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    expectPrivateAndWellFormed(file);
    struct stat folder {};
    ASSERT_EQ(::stat(connections().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const std::string text = fileText(file);
    // Looks at the raw text as well, because a loaded item could hide a secret that is still in
    // the file. The second secret sits inside the braces of another property.
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("PWD=x"), std::string::npos);

    DbItem favorites(0);
    ASSERT_TRUE(LoadFavoriteConnections(favorites));
    ASSERT_EQ(favorites.getChildCount(), 1);
    DbItem* loaded = nullptr;
    ASSERT_TRUE(favorites.getChildAt(0, loaded));
    // The exact name comes back, so it is read from the file's content and not from its changed
    // file name.
    EXPECT_EQ(loaded->getName(), u"Sales: 2026/Q4");
    EXPECT_EQ(loaded->getImage(), PersistentConnection::SavedItemImage);
    EXPECT_EQ(loaded->getSelectedImage(), PersistentConnection::SavedItemImage + 1);
    CString value;
    ASSERT_TRUE(loaded->findProperty(u"Database", value));
    EXPECT_EQ(value, u"/data/sales.sqlite");
    // The property itself survives with an empty value: the lookup succeeds, but there is nothing
    // in it.
    ASSERT_TRUE(loaded->findProperty(u"Password", value));
    EXPECT_TRUE(value.IsEmpty());

    // The name is taken now: refused with the warning.
    EXPECT_FALSE(PersistentConnection::addToFavorites(item.get()));
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"File Warning");
    EXPECT_TRUE(PersistentConnection::removeFavorite(item.get()));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The file is already gone, so removing it again reports failure.
    EXPECT_FALSE(PersistentConnection::removeFavorite(item.get()));
}

TEST_F(PersistentConnectionTest, EngineItemsSaveTheirDriverAndEmptyUnreadProperties)
{
    auto item = connection(u"Engine", u"");
    item->setDatabaseDllName(u"lmdb_sqlite.dll");
    item->addEngineProperty({u"Database", 0, u"/data/a.sqlite"});
    // The flag marks a value that must not be written: the name is saved and the value left empty.
    item->addEngineProperty({u"Session Token", DbEngineProperty::ValueNotRead, u"abc123"});
    ASSERT_TRUE(PersistentConnection::addToFavorites(item.get()));
    const std::filesystem::path file = connections() / "Engine.xml";
    EXPECT_EQ(fileText(file).find("abc123"), std::string::npos);

    DbItem loaded(DbItem::SavedConnectionKind);
    ASSERT_TRUE(PersistentConnection(CString::FromUtf8(file.string())).load(&loaded));
    EXPECT_EQ(loaded.getDatabaseDllName(), u"lmdb_sqlite.dll");
    CString value;
    ASSERT_TRUE(loaded.findProperty(u"Session Token", value));
    EXPECT_TRUE(value.IsEmpty());
    ASSERT_TRUE(loaded.findProperty(u"Database", value));
    EXPECT_EQ(value, u"/data/a.sqlite");
}

TEST_F(PersistentConnectionTest, TheHistoryRotatesAtFiveAndReuseMovesToTheFront)
{
    for (const char16_t* name : {u"One", u"Two", u"Three", u"Four", u"Five"}) {
        auto item = connection(name, u"Server=db");
        ASSERT_TRUE(PersistentConnection::addToHistory(item.get()));
    }
    DbItem history(0);
    ASSERT_TRUE(LoadConnectionHistory(history));
    // The newest entry comes first, so the order is the reverse of the saving order.
    EXPECT_EQ(namesUnder(history), (std::vector<CString>{u"Five", u"Four", u"Three", u"Two", u"One"}));

    // A sixth takes the oldest file, which moves to the front.
    ConnectionHistoryList list;
    list.read();
    // Index 0 is the latest file and index 4 the oldest, here the one of "One". The list is a
    // snapshot and has to be read again after each change.
    const CString oldest = list.at(4);
    auto sixth = connection(u"Six", u"Server=db");
    ASSERT_TRUE(PersistentConnection::addToHistory(sixth.get()));
    list.read();
    // "Six" was written into the file that held "One", so the path is the same and only its place
    // and content changed.
    EXPECT_EQ(list.at(0), oldest);
    DbItem rotated(0);
    ASSERT_TRUE(LoadConnectionHistory(rotated));
    EXPECT_EQ(namesUnder(rotated), (std::vector<CString>{u"Six", u"Five", u"Four", u"Three", u"Two"}));

    // Using Three again rewrites its own file and moves it to the front.
    const CString threeFile = list.at(3);
    auto three = connection(u"Three", u"Server=other");
    ASSERT_TRUE(PersistentConnection::addToHistory(three.get()));
    list.read();
    EXPECT_EQ(list.at(0), threeFile);
    DbItem reused(0);
    ASSERT_TRUE(LoadConnectionHistory(reused));
    EXPECT_EQ(namesUnder(reused), (std::vector<CString>{u"Three", u"Six", u"Five", u"Four", u"Two"}));
    // Covers files that were rewritten as well as those written once.
    for (const auto& file : std::filesystem::directory_iterator(connections() / "History"))
        expectPrivateAndWellFormed(file.path());

    // A file deleted by hand drops its entry at the next load.
    std::filesystem::remove(std::filesystem::path(list.at(1).ToUtf8()));
    DbItem pruned(0);
    ASSERT_TRUE(LoadConnectionHistory(pruned));
    EXPECT_EQ(namesUnder(pruned), (std::vector<CString>{u"Three", u"Five", u"Four", u"Two"}));
    list.read();
    // The load also stored the shorter list, as reading it again gives four entries.
    EXPECT_EQ(list.size(), 4u);
}

TEST_F(PersistentConnectionTest, OlapItemsAndTablesAreNotSaved)
{
    DbItem parent(DbItem::SavedConnectionKind);
    // Only the parent names the library, so the cube is recognized through its ancestors.
    parent.setPropertyString(u"Database DLL Name=lmdb_Olap.dll");
    auto olap = connection(u"Cube", u"Server=olap");
    DbItem* cube = olap.get();
    parent.addChild(std::move(olap), false);
    // The history refuses without a message, while the favorites explain the refusal to the user.
    EXPECT_FALSE(PersistentConnection::addToHistory(cube));
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
    EXPECT_FALSE(PersistentConnection::addToFavorites(cube));
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text, u"OLAP data sources cannot be saved as Favorites.");

    auto table = connection(u"Orders", u"Table Type=TABLE");
    // A table is skipped rather than refused: the call returns true although no file is written,
    // so true does not prove that a file exists.
    EXPECT_TRUE(PersistentConnection::addToFavorites(table.get()));
    EXPECT_FALSE(std::filesystem::exists(connections() / "Orders.xml"));
}

TEST_F(PersistentConnectionTest, OlderTextFilesReadWithTheirHeaderAndComeFirst)
{
    std::filesystem::create_directories(connections());
    const auto write = [&](const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(connections() / name) << text;
    };
    // After the header and a blank line come the name, the description and the properties, each on
    // its own line. After another blank line follows the logon text.
    write("Legacy.sds", "[DelvaroSoftwareDataSource]\n\nLegacy\nAn old one\nServer=db1;Database=sales\n\nextra\n");
    write("Query.sds", "[DelvaroSoftwareDataSource]\n\nQuery\n\nDatasource Type=Metadata / Query\n");
    write("NoHeader.sds", "[Something]\n\nBad\n\nServer=x\n");
    write("NoProperties.sds", "[DelvaroSoftwareDataSource]\n\nEmpty\n\n\n");
    write("Broken.xml", "<connection><property name=");
    auto newer = connection(u"Aardvark", u"Server=db2");
    ASSERT_TRUE(PersistentConnection::addToFavorites(newer.get()));

    PersistentConnectionIter files;
    std::vector<std::string> order;
    while (auto file = files.next())
        order.push_back(std::filesystem::path(file->getPath().ToUtf8()).filename().string());
    // The walk lists text files before XML files, each group by name, and includes files that
    // cannot be loaded.
    EXPECT_EQ(order, (std::vector<std::string>{"Legacy.sds", "NoHeader.sds", "NoProperties.sds", "Query.sds",
                         "Aardvark.xml", "Broken.xml"}));

    DbItem favorites(0);
    ASSERT_TRUE(LoadFavoriteConnections(favorites));
    // The file with another header, the one without properties and the broken XML are left out
    // without failing the load. The rest is sorted by name across both formats, so Aardvark leads
    // although its file came later.
    EXPECT_EQ(namesUnder(favorites), (std::vector<CString>{u"Aardvark", u"Legacy", u"Query"}));
    DbItem* legacy = nullptr;
    ASSERT_TRUE(favorites.getChildAt(1, legacy));
    EXPECT_EQ(legacy->getDescription(), u"An old one");
    EXPECT_EQ(legacy->getLogonText(), u"extra");
    DbItem* query = nullptr;
    ASSERT_TRUE(favorites.getChildAt(2, query));
    // The data source type in the properties decides the kind, the image and the lack of children.
    EXPECT_EQ(query->getKind(), DbItem::MetadataQueryKind);
    EXPECT_EQ(query->getImage(), PersistentConnection::MetadataQueryImage);
    EXPECT_FALSE(query->getHasChildren());

    // A favorite saved under the text file's name finds it and is refused.
    auto clash = connection(u"Legacy", u"Server=db3");
    // The new file would be Legacy.xml, so the clash is found by base name across both extensions.
    EXPECT_FALSE(PersistentConnection::addToFavorites(clash.get()));
    EXPECT_TRUE(std::filesystem::exists(connections() / "Legacy.sds"));
}

TEST_F(PersistentConnectionTest, AFileReadsNoExternalEntity)
{
    std::filesystem::create_directories(connections());
    // Lies outside the connections folder, so its text can reach an item only through the entity.
    const std::filesystem::path secret = m_folder.path() / "secret.txt";
    std::ofstream(secret) << "top-secret";
    std::ofstream(connections() / "Entity.xml")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE connection [<!ENTITY leak SYSTEM \"file://" << secret.string()
        << "\">]>\n<connection><property name=\"Server\">&leak;</property>"
           "<property name=\"Description\">Entity</property></connection>\n";
    DbItem favorites(0);
    // The file still loads as a connection; what must not happen is that the entity is replaced by
    // the content of the other file.
    ASSERT_TRUE(LoadFavoriteConnections(favorites));
    ASSERT_EQ(favorites.getChildCount(), 1);
    DbItem* loaded = nullptr;
    ASSERT_TRUE(favorites.getChildAt(0, loaded));
    CString server;
    ASSERT_TRUE(loaded->findProperty(u"Server", server));
    // Find gives a negative result when the text does not occur.
    EXPECT_LT(server.Find(u"top-secret"), 0);
}

} // namespace
