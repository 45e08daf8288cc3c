// "Find Database File" as a person uses it: the dialog's filter suits the
// node's driver, every chosen file becomes a connection (or, under the
// query nodes, a file item), a query file needs a report, and the folder of
// the last choice is where the next search starts.
#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DBManagerOptions.h"
#include "designer/database/DatabaseFileFolder.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

namespace {

using namespace explorertest;

// Answers every file dialog with the files it is given and keeps the requests.
class FilesDialogSink : public IHostFileDialogSink {
public:
    // The request is recorded before the answer is decided, so a cancelled dialog is counted too.
    // An empty file list stands for the user cancelling.
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        requests.push_back(request);
        if (files.empty())
            return false;
        // The names are joined with a null character after each one: "a" and "b" become "a", null,
        // "b", null. The old content is dropped first, since the names are only appended.
        chosen.clear();
        for (const std::u16string& file : files)
            chosen += file + u'\0';
        return true;
    }
    std::vector<std::u16string> files;
    std::vector<FileDialogRequest> requests;
};

// Sends the file dialogs to `files` and starts each test with no shown messages and no remembered
// folder. Those are kept outside the fixture, so one test's choice would otherwise reach the next.
class DbTreeCtrlFilesTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        previousSink = SetHostFileDialogSink(&files);
        // The tests count messages from zero, which holds only if those of earlier tests are
        // dropped here.
        GetHeadlessMessageSink().clear();
        SetDatabaseFileFolder(CString());
    }
    void TearDown() override
    {
        // The sink is a member of this fixture, so it must be unhooked before the fixture is
        // destroyed or the pointer left behind would dangle.
        SetHostFileDialogSink(previousSink);
        SetDatabaseFileFolder(CString());
        ExplorerTreeTest::TearDown();
    }
    static DbItem& addNode(DbItem& parent, const char16_t* name, int32_t kind, const char16_t* dll)
    {
        auto node = std::make_unique<DbItem>(kind);
        node->setName(name);
        node->setDatabaseDllName(dll);
        DbItem& added = *node;
        parent.addChild(std::move(node), false);
        return added;
    }

    FilesDialogSink files;
    IHostFileDialogSink* previousSink = nullptr;
};

TEST_F(DbTreeCtrlFilesTest, TheFilterSuitsTheDriverAndTheGeneralOneStartsWithTheUsersDefault)
{
    DbTreeCtrl& explorer = makeTree();
    struct Case {
        const char16_t* dll;
        CString filter;
    };
    // A filter is a row of label and pattern pairs parted by bars, with a double bar at its end.
    // Several patterns in one pair are parted by semicolons.
    const CString general = u"User Default |*.mdb;*.xls;*.xlw;*.xml;*.xsd;*.ttx;*.db;*.dbf;*.ddf;*.udl|"
                            u"Excel (*.xls, *.xlw)|*.xls;*.xlw|XML Files (*.xml;*.xsd)|*.xml;*.xsd|"
                            u"Field Definition (*.ttx)|*.ttx|xBase Files (*.dbf)|*.dbf|Paradox Files (*.db)|*.db|"
                            u"Btrieve Dictionaries (*.ddf)|*.ddf|Access Files (*.mdb)|*.mdb|"
                            u"Data Link Files (*.udl)|*.udl|All Files|*.*||";
    // The row in capitals shows that the driver name is matched without regard to case. A driver
    // with no filter of its own, and a node with no driver at all, both get the general one.
    const Case cases[] = {
        {u"lmdb_q2bact3.dll", u"ACT Files (*.dbf)|*.dbf|All Files|*.*||"},
        {u"LMDB_Q2BBDE.DLL", u"BDE Files (*.db;*.dbf)|*.db;*.dbf|All Files|*.*||"},
        {u"lmdb_q2bbtrv.dll", u"Btrieve Dictionaries (*.ddf)|*.ddf|All Files|*.*||"},
        {u"lmdb_q2bxbse.dll", u"xBase Files (*.dbf)|*.dbf|All Files|*.*||"},
        {u"lmdb_query.dll", general},
        {u"", general},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.dll).ToUtf8());
        // The node stands alone, without parent or tree item, so the filter can come only from the
        // node itself.
        DbItem node(DbItem::DriverKind);
        node.setDatabaseDllName(c.dll);
        EXPECT_EQ(explorer.databaseFileFilter(node), c.filter);
    }
}

TEST_F(DbTreeCtrlFilesTest, TheDatabaseOptionsSelectorAndFolderReachTheFileDialog)
{
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    // The options object is shared, so its two values are kept here and put back after the search.
    const CString keptSelector = options->databaseSelector;
    const CString keptFolder = options->dataDirectory;
    options->databaseSelector = u"*.sqlite";
    options->dataDirectory = u"/srv/databases";
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    DbItem& databaseFiles = addFolder(root(), u"Database Files");
    EXPECT_FALSE(explorer.findDatabaseFiles(databaseFiles)) << "the dialog was cancelled";
    // Put back before the ASSERT below, which would leave the test at once if it failed.
    options->databaseSelector = keptSelector;
    options->dataDirectory = keptFolder;
    ASSERT_EQ(files.requests.size(), 1u);
    // The first 26 characters are "User Default |" (14), "*.sqlite" (8), a bar and "Exc" (3): the
    // user's selector replaces the whole default pattern list, and the Excel pair still follows.
    EXPECT_EQ(CString(files.requests[0].filter).Left(26), CString(u"User Default |*.sqlite|Exc"));
    // SetUp cleared the folder of the last choice, so the one from the options is used.
    EXPECT_EQ(files.requests[0].initialFolder, u"/srv/databases");
}

TEST_F(DbTreeCtrlFilesTest, ThreeChosenFilesOpenThreeConnectionsAndTheNextSearchStartsInTheirFolder)
{
    for (const char* name : {"north.dbf", "south.dbf", "east.DBF"})
        files.files.push_back(makeDatabase(name, "create table t(a);"));
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    DbItem& databaseFiles = addFolder(root(), u"Database Files");
    // Expanding the node is what opens the dialog; the test never calls the search itself here.
    ASSERT_TRUE(explorer.expandItem(databaseFiles, 1, true));
    ASSERT_EQ(files.requests.size(), 1u);
    const DWORD wanted = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_SHAREAWARE;
    EXPECT_EQ(files.requests[0].flags, wanted);
    EXPECT_EQ(CString(files.requests[0].filter).Left(13), CString(u"User Default "));
    // One entry for the search itself plus the three connections.
    ASSERT_EQ(databaseFiles.getChildCount(), 4);
    DbItem* first = nullptr;
    databaseFiles.getChildAt(0, first);
    EXPECT_EQ(first->getName(), CString(u"Find Database File"));
    EXPECT_EQ(first->getKind(), DbItem::ActionKind);
    // The connections follow the search entry in the order of the choice, so child 1 belongs to
    // file 0 and child 3 to file 2.
    for (int32_t i = 1; i < 4; ++i) {
        DbItem* connection = nullptr;
        databaseFiles.getChildAt(i, connection);
        EXPECT_TRUE(explorer.isConnectionLoggedOn(*connection)) << i;
        CString database;
        EXPECT_TRUE(connection->getProperty(u"Database", database));
        EXPECT_EQ(database, CString(files.files[static_cast<size_t>(i - 1)]));
    }
    // The same files again open no second connection each.
    EXPECT_FALSE(explorer.findDatabaseFiles(databaseFiles));
    // The search did run, as the second request shows, but it found each file already connected
    // and so returned false.
    EXPECT_EQ(databaseFiles.getChildCount(), 4);
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].initialFolder, folder.path().u16string());
}

TEST_F(DbTreeCtrlFilesTest, UnderAQueryNodeChosenFilesBecomeItemsAndAQueryFileNeedsAReport)
{
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::ServerExplorerMode);
    ASSERT_TRUE(explorer.fillTree());
    DbItem& metadata = addFolder(root(), u"Metadata / Query");
    DbItem& queryDriver = addNode(metadata, u"Queries", DbItem::DriverKind, u"lmdb_query.dll");
    // The test never creates these two files; under a query node they are only listed, not opened.
    files.files = {u"/data/one.qry", u"/data/two.QRY"};
    EXPECT_FALSE(explorer.findDatabaseFiles(queryDriver)) << "only items were added";
    // An item is named by the last part of the path, while its "Directory" property keeps the
    // whole path.
    EXPECT_EQ(childNames(queryDriver), (std::vector<CString>{u"one.qry", u"two.QRY"}));
    DbItem* item = nullptr;
    queryDriver.getChildAt(0, item);
    EXPECT_EQ(item->getKind(), DbItem::MetadataQueryKind);
    CString directory;
    EXPECT_TRUE(item->getProperty(u"Directory", directory));
    EXPECT_EQ(directory, CString(u"/data/one.qry"));

    // Elsewhere a query file (in any case) needs the report; without one the
    // message comes once and no further file is handled.
    DbItem& databaseFiles = addFolder(root(), u"Database Files");
    // The query file comes first and a database that could be opened second. No child at the end
    // therefore means that handling stopped at the query file.
    files.files = {u"/data/three.QRY", makeDatabase("after.sqlite", "create table t(a);")};
    EXPECT_FALSE(explorer.findDatabaseFiles(databaseFiles));
    EXPECT_EQ(databaseFiles.getChildCount(), 0);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Operation not available !");

    // The query driver itself refuses to expand without a report.
    DbItem& creating = addFolder(root(), u"Create New Connection", DbItem::NewConnectionFolderKind);
    // This local node hides the fixture's input driver of the same name until the end of the test.
    DbItem& driver = addNode(creating, u"Query", DbItem::DriverKind, u"lmdb_query.dll");
    driver.attachInfo(infoOf(connect(makeDatabase("q.sqlite", "create table t(a);")).get()).get());
    // Kind and driver name are set again after the connection info is attached, so the node is the
    // query driver whatever attaching did to them.
    driver.setKind(DbItem::DriverKind);
    driver.setDatabaseDllName(u"lmdb_query.dll");
    EXPECT_FALSE(explorer.expandItem(driver, 0, true));
    // One message from the search above and one from this refusal.
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 2u);
    // The two requests are the two searches above; the refused expansion added none.
    EXPECT_EQ(files.requests.size(), 2u) << "no dialog for it";
}

} // namespace
