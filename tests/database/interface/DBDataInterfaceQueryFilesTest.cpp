// Query files, dictionaries and command tables of a report on the SQLite
// engine: added, saved and read again after the report is loaded, re-pointed,
// replaced, and refused where the path rule says so.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/legacy/LegacyStatusCodes.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/queryfiles/QueryFileDialogs.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/base/Utf.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/database/queryfiles/QueryFileWriter.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The two commands differ in their second column, freight against order_date. The field names
// alone therefore show which of the two a table was built from.
const std::u16string FirstCustomer = u"SELECT order_id, freight FROM orders WHERE customer_id = 1";
const std::u16string SecondCustomer = u"SELECT order_id, order_date FROM orders WHERE customer_id = 2";

// Returns the names in the table's own order. A failing getFields is reported but does not stop
// the test, which then compares a list that is short or empty.
std::vector<CString> fieldNames(const DBDatabaseTable& table)
{
    DBDatabaseFieldList fields;
    EXPECT_EQ(table.getFields(fields), Status::Ok);
    std::vector<CString> names;
    for (int32_t index = 0; index < fields.getSize(); ++index)
        names.push_back(fields.getField(index)->getName());
    return names;
}

// A dialog that answers with the texts it is given, one per showing, and
// keeps what it was shown.
class ScriptedDialogs : public QueryFileDialogs {
public:
    // The answers are used up in order, one for each showing. An empty text stands for the user
    // pressing cancel.
    explicit ScriptedDialogs(std::vector<CString> answers) : m_answers(std::move(answers)) {}
    bool editCommand(HWND, int32_t mode, CString& text) override
    {
        // Recorded before the answer is chosen, so a cancelled showing counts too. With two
        // answers a third showing is kept in shown and then cancelled, which ends a caller that
        // would go on asking.
        shown.push_back(text);
        modes.push_back(mode);
        if (shown.size() > m_answers.size() || m_answers[shown.size() - 1].IsEmpty())
            return false;
        text = m_answers[shown.size() - 1];
        return true;
    }
    std::vector<CString> shown;
    std::vector<int32_t> modes;

private:
    std::vector<CString> m_answers;
};

// Gives each test a folder of its own that serves as the report's folder, helpers that write query
// files there, and a way to save a report and open it again.
class ReportQueryFiles : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        // The query files below name the sample database where the build
        // keeps it: the host makes its folder a data folder.
        QueryFileLocations::setExtraDataFolders(
            {CString(FromUtf8(std::filesystem::path(LUMORA_SAMPLE_DATABASE).parent_path().string()))});
    }
    void TearDown() override
    {
        // The dialogs and the data folders are set for the whole program, not for one report.
        // Tests install dialogs that live on their own stack, so the pointer must be gone before
        // the next test starts.
        InstallQueryFileDialogs(nullptr);
        QueryFileLocations::setExtraDataFolders({});
        SqliteReportFixture::TearDown();
    }
    // A report saved in the test's folder.
    std::unique_ptr<DBDataInterface> create()
    {
        std::unique_ptr<DBDataInterface> made = SqliteReportFixture::create();
        // Relative names such as orders.qry are resolved from the folder of this path. The report
        // file itself is not written; only its location matters.
        made->setReportFolder(CString(FromUtf8((m_folder.path() / "report.lum").string())));
        return made;
    }
    // The stream replaces an existing file, so calling this again with the same name stands for a
    // user who changed the query. The Name line supplies the alias of the table.
    void writeQuery(const char* name, const std::u16string& command)
    {
        std::ofstream(m_folder.path() / name, std::ios::binary)
            << "#lumora-query 1\nName: Orders\nProperty: Database=" << LUMORA_SAMPLE_DATABASE << "\nSQL:\n"
            << ToUtf8(command) << "\n";
    }
    // Saves the report, lets `between` change the files, and opens the
    // report again through a new engine.
    template <class Change> std::unique_ptr<DBDataInterface> saveAndReopen(std::unique_ptr<DBDataInterface> report,
        Change between)
    {
        // The order matters: the record is taken while the report is still open, the report is
        // closed before the files change, and a new engine is in place before loading. What the
        // reopened report knows can then come only from the record and the files.
        const Bytes record = save(*report);
        report.reset();
        between();
        useNewEngine();
        auto reopened = create();
        // Loading is expected to succeed. Tests in which it may fail, or which need dialogs only
        // while loading, go through the same steps by hand.
        EXPECT_EQ(load(*reopened, record), Status::Ok);
        return reopened;
    }
    // Asks the report for the command rather than the table, so the text is the one the report
    // would hand to a user.
    static CString commandOf(const DBDataInterface& report, int32_t index)
    {
        CString text;
        EXPECT_EQ(report.getProcedureDefinition(report.getTables().getTable(index), text), Status::Ok);
        return text;
    }

    TemporaryFolder m_folder;
};

TEST_F(ReportQueryFiles, AQueryFileIsReadAgainWhenTheReportIsLoaded)
{
    writeQuery("orders.qry", FirstCustomer);
    auto report = create();
    // False as the second argument lets the file be read again on loading; true keeps the saved
    // query.
    ASSERT_EQ(report->addQueryFile(u"orders.qry", false), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 1);
    EXPECT_EQ(report->getTableAlias(0), CString(u"Orders"));
    EXPECT_EQ(commandOf(*report, 0), CString(FirstCustomer));

    // The file changes while the report is closed. Loading must pick up both the new command and
    // its new columns, not just the text.
    auto reopened = saveAndReopen(std::move(report), [&] { writeQuery("orders.qry", SecondCustomer); });
    ASSERT_EQ(reopened->getNumberOfTables(), 1);
    EXPECT_EQ(commandOf(*reopened, 0), CString(SecondCustomer));
    EXPECT_EQ(fieldNames(*reopened->getTables().getTable(0)),
        (std::vector<CString>{u"order_id", u"order_date"}));
}

// A binary query file of the older query tool with `command` as its SQL
// text, on the sample database.
void writeBinaryQuery(const std::filesystem::path& path, const std::u16string& command,
    std::string_view serverType = "SQLite")
{
    QueryFileWriting::Writer file;
    file.header(1, 1, 'B', 1).query(0, 0).dictionary(0, 0, 0, 0, 0, 0, "Orders", "Main");
    file.text(QueryFileTags::SqlText, ToUtf8(command)).logon({serverType, "", LUMORA_SAMPLE_DATABASE, ""});
    // Binary mode keeps the bytes as the writer made them, with no line-end conversion.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.bytes().data()), static_cast<std::streamsize>(file.bytes().size()));
}

TEST_F(ReportQueryFiles, ABinaryQueryFileIsReadAsOneInTextFormAlsoAfterLoading)
{
    writeBinaryQuery(m_folder.path() / "older.qry", FirstCustomer);
    auto report = create();
    ASSERT_EQ(report->addQueryFile(u"older.qry", false), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 1);
    // The alias is Query here, although the writer was given the name Orders. A query file in text
    // form takes its alias from its Name line instead.
    EXPECT_EQ(report->getTableAlias(0), CString(u"Query"));
    EXPECT_EQ(commandOf(*report, 0), CString(FirstCustomer));

    auto reopened = saveAndReopen(std::move(report), [&] { writeBinaryQuery(m_folder.path() / "older.qry", SecondCustomer); });
    ASSERT_EQ(reopened->getNumberOfTables(), 1);
    EXPECT_EQ(fieldNames(*reopened->getTables().getTable(0)), (std::vector<CString>{u"order_id", u"order_date"}));

    // The same query for a server type without a usable driver is refused with a status of its
    // own, and the table already in the report stays the only one.
    writeBinaryQuery(m_folder.path() / "oracle.qry", FirstCustomer, "Oracle Server");
    EXPECT_EQ(reopened->addQueryFile(u"oracle.qry", false), Status::LegacyDriverUnavailable);
    EXPECT_EQ(reopened->getNumberOfTables(), 1);
}

TEST_F(ReportQueryFiles, AQueryFileThatKeepsItsSavedPropertiesIsNotReadAgain)
{
    writeQuery("orders.qry", FirstCustomer);
    auto report = create();
    ASSERT_EQ(report->addQueryFile(u"orders.qry", true), Status::Ok);
    // The file is changed exactly as in the test that reads it again. Only the flag given when it
    // was added differs, and the first command has to survive.
    auto reopened = saveAndReopen(std::move(report), [&] { writeQuery("orders.qry", SecondCustomer); });
    EXPECT_EQ(commandOf(*reopened, 0), CString(FirstCustomer));
}

TEST_F(ReportQueryFiles, AQueryFileThatHasGoneKeepsTheSavedQueryWhenTheHostOffersNoOther)
{
    writeQuery("orders.qry", FirstCustomer);
    auto report = create();
    ASSERT_EQ(report->addQueryFile(u"orders.qry", false), Status::Ok);
    // No dialogs are installed, so nobody can name another file. Loading still returns Ok and
    // falls back on the command in the saved record.
    auto reopened = saveAndReopen(std::move(report), [&] { std::filesystem::remove(m_folder.path() / "orders.qry"); });
    EXPECT_EQ(commandOf(*reopened, 0), CString(FirstCustomer));
}

// Answers the question for a query file that has gone with `chosen`, and
// counts how often it is asked.
class ChoosingDialogs : public QueryFileDialogs {
public:
    // Its answer is the same at each call, so how often it was asked can be read only from the
    // size of asked.
    explicit ChoosingDialogs(CString chosen) : m_chosen(std::move(chosen)) {}
    void chooseQueryFile(const CString& missing, CString& chosen, bool& useSavedProperties) override
    {
        asked.push_back(missing);
        chosen = m_chosen;
        // The answer is to read the chosen file, not to fall back on the saved query.
        useSavedProperties = false;
    }
    std::vector<CString> asked;

private:
    CString m_chosen;
};

TEST_F(ReportQueryFiles, AGoneQueryFileIsAskedForOnceAndTheChoiceKeptOnlyWhenItIsAQueryFile)
{
    writeQuery("orders.qry", FirstCustomer);
    writeQuery("second.qry", SecondCustomer);
    writeQuery("second.txt", SecondCustomer);
    // Both candidates hold the same second query, so both runs end with the same command. What
    // differs is the file extension, and with it the path that the connection keeps.
    for (const CString& chosen : {CString(u"second.qry"), CString(u"second.txt")}) {
        useNewEngine();
        auto report = create();
        ASSERT_EQ(report->addQueryFile(u"orders.qry", false), Status::Ok);
        const Bytes record = save(*report);
        report.reset();
        // Moved aside rather than deleted, because the second run adds orders.qry again at its
        // start.
        std::filesystem::rename(m_folder.path() / "orders.qry", m_folder.path() / "orders.qry.moved");
        ChoosingDialogs dialogs(chosen);
        InstallQueryFileDialogs(&dialogs);
        useNewEngine();
        auto reopened = create();
        EXPECT_EQ(load(*reopened, record), Status::Ok);
        // Taken out right after loading, so that the later calls on the report can't raise another
        // question.
        InstallQueryFileDialogs(nullptr);
        std::filesystem::rename(m_folder.path() / "orders.qry.moved", m_folder.path() / "orders.qry");
        ASSERT_EQ(dialogs.asked.size(), 1u);
        // The question names the full path, although the file was added under a relative name.
        EXPECT_EQ(dialogs.asked[0], CString(FromUtf8((m_folder.path() / "orders.qry").string())));
        EXPECT_EQ(commandOf(*reopened, 0), CString(SecondCustomer));
        DBDatabaseConnection connection(reopened.get());
        ASSERT_EQ(reopened->getTables().getTable(0)->getConnection(connection), Status::Ok);
        CString path;
        EXPECT_TRUE(connection.getStringProperty(u"Lumora SQL Query", path));
        // second.qry becomes the stored path. second.txt supplies its query for this session, but
        // the connection goes on naming orders.qry.
        EXPECT_EQ(path, chosen == CString(u"second.qry") ? chosen : CString(u"orders.qry"));
    }
}

TEST_F(ReportQueryFiles, ADictionaryIsOpenedAgainWhenTheReportIsLoaded)
{
    // The dictionary shows the table customers as Buyers and its column company as Company, so the
    // names seen through it differ from those in the database.
    std::ofstream(m_folder.path() / "shop.dict") << "#lumora-dictionary 1\nProperty: Database=" << LUMORA_SAMPLE_DATABASE
                                                 << "\nTable: Buyers = customers\nField: Company = company\n";
    auto report = create();
    ASSERT_EQ(report->addDictionary(u"shop.dict"), Status::Ok);
    auto reopened = saveAndReopen(std::move(report), [] {});
    ASSERT_EQ(reopened->getNumberOfTables(), 1);
    DBDatabaseConnection connection(reopened.get());
    ASSERT_EQ(reopened->getTables().getTable(0)->getConnection(connection), Status::Ok);
    // Checked before anything else uses the connection: loading must have opened the dictionary
    // already.
    EXPECT_TRUE(connection.isConnected(false));
    EXPECT_EQ(connection.getDLLName(), CString(u"lmdb_dictionary.dll"));
    // The name is the dictionary's, with a capital. A table read past the dictionary would show
    // company and the other columns.
    EXPECT_EQ(fieldNames(*reopened->getTables().getTable(0)), (std::vector<CString>{u"Company"}));
}

TEST_F(ReportQueryFiles, ACommandEditedInTheReportIsKeptOverItsQueryFile)
{
    writeQuery("orders.qry", FirstCustomer);
    auto report = create();
    ASSERT_EQ(report->addQueryFile(u"orders.qry", false), Status::Ok);
    ComPtr<IQETable> made;
    // The file was added to be read again on loading, so without the edit the second command would
    // win below.
    ASSERT_EQ(report->replaceCommandText(*report->getTables().getTable(0), made, u"SELECT city FROM customers", false),
        Status::Ok);
    auto reopened = saveAndReopen(std::move(report), [&] { writeQuery("orders.qry", SecondCustomer); });
    EXPECT_EQ(commandOf(*reopened, 0), CString(u"SELECT city FROM customers"));
}

TEST_F(ReportQueryFiles, AQueryKeptOnlyInItsConnectionGetsTheConnectionItRunsOn)
{
    auto report = create();
    ComPtr<IQEConnection> engineConnection;
    ASSERT_EQ(m_engine->newConnection(engineConnection.out()), S_OK);
    // The connection is put together by hand for the query driver, and the query itself is then
    // given as text with an empty path. No file stands behind it.
    ASSERT_EQ(engineConnection->setDriverName(u"lmdb_query.dll"), S_OK);
    DBDatabaseConnection connection(report.get(), engineConnection.get());
    const CString text = u"#lumora-query 1\nProperty: Database=" + CString(FromUtf8(LUMORA_SAMPLE_DATABASE))
        + u"\nSQL:\nSELECT 1\n";
    ASSERT_EQ(report->setQueryProperties(CString(), false, &text, connection), Status::Ok);
    // Has to be set before the root connection is attached, since the test expects to find it
    // passed on there.
    ASSERT_EQ(connection.setStringProperty(u"sslmode", u"require", 0), Status::Ok);
    ASSERT_EQ(report->attachRootConnection(connection), Status::Ok);

    VARIANT held;
    VariantInit(&held);
    ASSERT_EQ(connection.getPropertyValue(u"RootConnection", held), Status::Ok);
    ASSERT_EQ(held.vt, VT_DISPATCH);
    // The query takes a reference of its own, so clearing the variant on the next line does not
    // end the connection.
    auto root = ComPtr<IQEConnection>::query(held.pdispVal, IID_IQEConnection);
    VariantClear(&held);
    ASSERT_TRUE(root);
    DBDatabaseConnection rootConnection(report.get(), root.get());
    EXPECT_EQ(rootConnection.getDLLName(), CString(u"lmdb_sqlite.dll"));
    EXPECT_EQ(rootConnection.getServerText(), CString(FromUtf8(LUMORA_SAMPLE_DATABASE)));
    CString option;
    EXPECT_TRUE(rootConnection.getStringProperty(u"sslmode", option));
    // Options of the database are passed on, but settings that concern the query file, such as
    // this one, are not.
    EXPECT_FALSE(rootConnection.getStringProperty(u"Use Saved Properties", option));
    // The root connection must hold enough to connect by itself, without the query connection
    // around it.
    EXPECT_EQ(root->connect(0), S_OK);
    // Hidden: the visible properties do not show it.
    int32_t count = 0;
    ASSERT_EQ(connection.getVisiblePropertyCount(count), Status::Ok);
    for (int32_t index = 0; index < count; ++index) {
        CString name;
        VARIANT value;
        VariantInit(&value);
        int32_t attributes = 0;
        ASSERT_EQ(connection.getPropertyAt(index, name, value, attributes), Status::Ok);
        VariantClear(&value);
        EXPECT_NE(name, CString(u"RootConnection"));
    }

    // A query read from a file needs none.
    writeQuery("orders.qry", FirstCustomer);
    DBDatabaseConnection fromFile(report.get());
    ASSERT_EQ(report->addQueryFile(u"orders.qry", false, &fromFile), Status::Ok);
    ASSERT_EQ(report->attachRootConnection(fromFile), Status::Ok);
    // Here the property must be missing, so any status but Ok will do. The variant was cleared
    // above and can be filled again.
    EXPECT_NE(fromFile.getPropertyValue(u"RootConnection", held), Status::Ok);
    VariantClear(&held);
}

TEST_F(ReportQueryFiles, RePointingToAMissingQueryFileGivesFileNotFoundAndToAnotherTakesItsQuery)
{
    writeQuery("orders.qry", FirstCustomer);
    writeQuery("second.qry", SecondCustomer);
    auto report = create();
    ASSERT_EQ(report->addQueryFile(u"orders.qry", false), Status::Ok);
    // The failed change must leave the table as it was, which the command checked next shows.
    EXPECT_EQ(report->setTableLocation(u"Orders", u"", u"Lumora SQL Query=gone.qry", u""), Status::FileNotFound);
    EXPECT_EQ(commandOf(*report, 0), CString(FirstCustomer));
    // second.qry exists, so the failure can only come from the unknown alias.
    EXPECT_EQ(report->setTableLocation(u"Nothing", u"", u"Lumora SQL Query=second.qry", u""), Status::TableNotFound);

    ASSERT_EQ(report->setTableLocation(u"Orders", u"", u"Lumora SQL Query=second.qry", u""), Status::Ok);
    EXPECT_EQ(report->getTableAlias(0), CString(u"Orders"));
    EXPECT_EQ(commandOf(*report, 0), CString(SecondCustomer));
    DBDatabaseConnection connection(report.get());
    ASSERT_EQ(report->getTables().getTable(0)->getConnection(connection), Status::Ok);
    CString path;
    EXPECT_TRUE(connection.getStringProperty(u"Lumora SQL Query", path));
    // The path is stored as it was given, relative to the report, not as the full path it was
    // resolved to.
    EXPECT_EQ(path, CString(u"second.qry"));
}

TEST_F(ReportQueryFiles, PathsOutsideTheDataFoldersAreRefusedAndAMissingFileAddsNothing)
{
    // A second temporary folder that is not made known as a data folder, so anything in it lies
    // outside.
    TemporaryFolder elsewhere;
    std::ofstream(elsewhere.path() / "x.qry") << "#lumora-query 1\nSQL:\nSELECT 1\n";
    auto report = create();
    const CString outside = FromUtf8((elsewhere.path() / "x.qry").string());
    EXPECT_EQ(report->addQueryFile(outside, false), Status::FileOutsideDataFolders);
    // The test wrote no dictionary at that place. The answer is still the path status, not file
    // not found, so the location is judged before the file is looked for.
    EXPECT_EQ(report->addDictionary(u"../shop.dict"), Status::FileOutsideDataFolders);
    // A missing query file gives Ok and adds no table when no dialogs are installed. A missing
    // dictionary is different and gives FileNotFound.
    EXPECT_EQ(report->addQueryFile(u"none.qry", false), Status::Ok);
    EXPECT_EQ(report->getNumberOfTables(), 0);

    QueryFileLocations::setAllowOutsidePaths(true);
    const uint32_t allowed = report->addQueryFile(outside, false);
    // The switch holds for the whole program, so it goes back before the result is checked.
    QueryFileLocations::setAllowOutsidePaths(false);
    // Allowed now, the file is read and refused for naming no database.
    EXPECT_NE(allowed, Status::FileOutsideDataFolders);
}

// The file a report's table of the query-file connection `connection` reads
// its rows from, once it is open.
CString openedDatabase(DBDataInterface& report, DBDatabaseConnection& connection)
{
    // Fills the connection passed in, so the caller gets it back open. The property is read only
    // after opening, when it holds the full path instead of the text from the query file.
    EXPECT_EQ(report.getTables().getTable(0)->getConnection(connection), Status::Ok);
    EXPECT_EQ(connection.openNoPromptFlag(false, &report, 0, true, false), Status::Ok);
    CString database;
    EXPECT_TRUE(connection.getStringProperty(u"Database", database));
    return database;
}

TEST_F(ReportQueryFiles, TheDatabaseAQueryFileNamesIsFoundFromItsFolderAndKeptInsideTheDataFolders)
{
    TemporaryFolder elsewhere;
    const std::filesystem::path inside = m_folder.path() / "data" / "shop.sqlite";
    const std::filesystem::path outside = elsewhere.path() / "shop.sqlite";
    std::filesystem::create_directories(m_folder.path() / "data");
    std::filesystem::create_directories(m_folder.path() / "queries");
    std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, inside);
    std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, outside);
    // The link lies inside a data folder but its target does not. The rule therefore has to follow
    // links before it compares folders.
    std::filesystem::create_symlink(outside, m_folder.path() / "data" / "link.sqlite");
    // For an allowed case, path is the database that must be opened. For a refused one it is the
    // path the error must name; for the link that is the link itself, not its target.
    struct Case {
        const char* queryFile;
        std::string database;
        std::filesystem::path path;
        bool allowed;
    };
    // From queries, ./../data/../data/shop.sqlite goes up to the report's folder, into data, out
    // and in again, and ends at data/shop.sqlite. The case that climbs two levels relies on both
    // temporary folders having the same parent.
    const Case cases[] = {
        {"orders.qry", "data/shop.sqlite", inside, true},
        // From the query file's folder, not the report's.
        {"queries/orders.qry", "../data/shop.sqlite", inside, true},
        {"queries/orders.qry", "./../data/../data/shop.sqlite", inside, true},
        {"orders.qry", outside.string(), outside, false},
        {"queries/orders.qry", "../../" + elsewhere.path().filename().string() + "/shop.sqlite", outside, false},
        {"orders.qry", "data/link.sqlite", m_folder.path() / "data" / "link.sqlite", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queryFile) + " naming " + c.database);
        std::ofstream(m_folder.path() / c.queryFile, std::ios::binary)
            << "#lumora-query 1\nProperty: Database=" << c.database << "\nSQL:\nSELECT order_id FROM orders\n";
        // Each case gets a new engine, so a database opened for an earlier case can't stand in for
        // this one.
        useNewEngine();
        auto report = create();
        const uint32_t status = report->addQueryFile(CString(FromUtf8(c.queryFile)), false);
        const CString path(FromUtf8(c.path.string()));
        if (c.allowed) {
            ASSERT_EQ(status, Status::Ok);
            ASSERT_EQ(report->getNumberOfTables(), 1);
            DBDatabaseConnection connection(report.get());
            EXPECT_EQ(openedDatabase(*report, connection), path);
            continue;
        }
        EXPECT_EQ(status, Status::FileOutsideDataFolders);
        EXPECT_EQ(GetCurrentError().getCode(), Status::FileOutsideDataFolders);
        // The error must exist before its detail is read through the pointer on the next line.
        ASSERT_TRUE(GetCurrentError());
        EXPECT_EQ(GetCurrentError()->getDetail(), path);
        EXPECT_EQ(report->getNumberOfTables(), 0);
        // Cleared so that the next refused case is judged by its own error and not by this one.
        ClearCurrentError();
    }
}

TEST_F(ReportQueryFiles, AReopenedReportFindsTheDatabaseOfItsQueryFileByTheSameRule)
{
    std::filesystem::create_directories(m_folder.path() / "data");
    std::filesystem::create_directories(m_folder.path() / "queries");
    std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "data" / "shop.sqlite");
    std::ofstream(m_folder.path() / "queries" / "orders.qry", std::ios::binary)
        << "#lumora-query 1\nProperty: Database=../data/shop.sqlite\nSQL:\nSELECT order_id FROM orders\n";
    writeQuery("sample.qry", FirstCustomer);
    // One run reads the query file again on loading, the other uses the saved query. The folder
    // rule has to give the same result on both ways.
    for (const bool useSaved : {false, true}) {
        SCOPED_TRACE(useSaved ? "the saved query" : "the query file read again");
        useNewEngine();
        auto report = create();
        ASSERT_EQ(report->addQueryFile(u"queries/orders.qry", useSaved), Status::Ok);
        auto reopened = saveAndReopen(std::move(report), [] {});
        ASSERT_EQ(reopened->getNumberOfTables(), 1);
        DBDatabaseConnection connection(reopened.get());
        EXPECT_EQ(openedDatabase(*reopened, connection),
            CString(FromUtf8((m_folder.path() / "data" / "shop.sqlite").string())));

        // The sample database's folder is no data folder when the report
        // is opened again: its query may not reach it, saved or read anew.
        useNewEngine();
        report = create();
        ASSERT_EQ(report->addQueryFile(u"sample.qry", useSaved), Status::Ok);
        const Bytes record = save(*report);
        report.reset();
        // The folder is dropped between saving and loading, so the record holds a query that was
        // allowed when it was made and no longer is.
        QueryFileLocations::setExtraDataFolders({});
        useNewEngine();
        reopened = create();
        // The refusal may come at either of two points. If loading already fails, its status is
        // kept; if it returns Ok, the connection is opened and must fail then.
        uint32_t status = load(*reopened, record);
        if (status == Status::Ok) {
            DBDatabaseConnection held(reopened.get());
            ASSERT_EQ(reopened->getTables().getTable(0)->getConnection(held), Status::Ok);
            status = held.openNoPromptFlag(false, reopened.get(), 0, true, false);
        }
        EXPECT_NE(status, Status::Ok);
        ASSERT_TRUE(GetCurrentError());
        EXPECT_TRUE(GetCurrentError()->hasCode(Status::FileOutsideDataFolders));
        ClearCurrentError();
        // Put back for the next run, which adds sample.qry again and needs the folder to be
        // allowed.
        QueryFileLocations::setExtraDataFolders(
            {CString(FromUtf8(std::filesystem::path(LUMORA_SAMPLE_DATABASE).parent_path().string()))});
    }
}

TEST_F(ReportQueryFiles, AFileThatIsNoQueryFileIsNotSupported)
{
    // The SQL is valid, but the file lacks the opening line that marks a query file, so it is
    // refused for its form.
    std::ofstream(m_folder.path() / "bad.qry") << "SELECT 1\n";
    auto report = create();
    EXPECT_EQ(report->addQueryFile(u"bad.qry", false), Status::NotSupported);
    EXPECT_EQ(report->getNumberOfTables(), 0);
}

TEST_F(ReportQueryFiles, ADictionaryAddsItsTablesLinkedAndAgainUnderNewAliases)
{
    // Each table maps its own field to customer_id, called Number in one and Buyer in the other.
    // The one link expected below joins the two tables.
    std::ofstream(m_folder.path() / "shop.dict")
        << "#lumora-dictionary 1\nProperty: Database=" << LUMORA_SAMPLE_DATABASE
        << "\nTable: Buyers = customers\nField: Number = customer_id\nField: Company = company\n"
           "Table: Sales = orders\nField: Buyer = customer_id\nField: Freight = freight\n";
    auto report = create();
    ASSERT_EQ(report->addDictionary(u"shop.dict"), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 2);
    EXPECT_EQ(report->getTableAlias(0), CString(u"Buyers"));
    EXPECT_EQ(report->getTableAlias(1), CString(u"Sales"));
    EXPECT_EQ(fieldNames(*report->getTables().getTable(1)), (std::vector<CString>{u"Buyer", u"Freight"}));
    EXPECT_EQ(report->getLinks().getSize(), 1);

    ASSERT_EQ(report->addDictionary(u"shop.dict"), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 4);
    // The aliases are taken by the first round, so the second gets a suffix instead of replacing
    // those tables.
    EXPECT_EQ(report->getTableAlias(2), CString(u"Buyers_1"));
    EXPECT_EQ(report->getTableAlias(3), CString(u"Sales_1"));
    // The first new table is linked to a table already on the connection.
    EXPECT_EQ(report->getLinks().getSize(), 3);

    // Unlike a query file that is missing, a missing dictionary is an error for the caller.
    EXPECT_EQ(report->addDictionary(u"gone.dict"), Status::FileNotFound);
}

// Works on a command table that was made directly on an engine connection, with no query file
// behind it, so editing and replacing are tested by themselves.
class ReportCommandTables : public ReportQueryFiles {
protected:
    void SetUp() override
    {
        ReportQueryFiles::SetUp();
        m_report = create();
        m_engine->newConnection(m_connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> command;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"Command", u"Command", 7, 0, command.out()), S_OK);
        // The text is set before the report takes the table, because the report reads the table's
        // fields from its command.
        ASSERT_EQ(command->setCommandText(FirstCustomer.c_str()), S_OK);
        ASSERT_EQ(m_report->addTable(command.get()), Status::Ok);
    }
    void TearDown() override
    {
        // The report lets go of its table first, then the connection is released, and only then
        // does the base fixture take down the engine.
        m_report.reset();
        m_connection.reset();
        ReportQueryFiles::TearDown();
    }
    // Looks the table up at each call. After a replacement it gives the new table, so don't keep
    // the reference across such a call.
    DBDatabaseTable& table() { return *m_report->getTables().getTable(0); }

    std::unique_ptr<DBDataInterface> m_report;
    ComPtr<IQEConnection> m_connection;
};

TEST_F(ReportCommandTables, ReplacingTheCommandTextPutsANewTableInThePlaceOfTheOld)
{
    // Kept only to compare addresses. It holds no reference, so it must not be used once the table
    // has been replaced.
    IQETable* old = table().get();
    ComPtr<IQETable> made;
    ASSERT_EQ(m_report->replaceCommandText(table(), made, u"SELECT company, city FROM customers", false), Status::Ok);
    EXPECT_EQ(table().get(), made.get());
    EXPECT_NE(table().get(), old);
    EXPECT_EQ(table().getAlias(), CString(u"Command"));
    EXPECT_EQ(fieldNames(table()), (std::vector<CString>{u"company", u"city"}));
    // The alias is found without regard to case, and it leads to the new table, not to the one it
    // replaced.
    EXPECT_EQ(m_report->findTableByAlias(u"command"), &table());

    // A command the database rejects empties made, which still held the table from the first
    // replacement, and leaves the report's table with its fields.
    EXPECT_NE(m_report->replaceCommandText(table(), made, u"SELECT nothing FROM nowhere", false), Status::Ok);
    EXPECT_FALSE(made);
    EXPECT_EQ(fieldNames(table()), (std::vector<CString>{u"company", u"city"}));
}

TEST_F(ReportCommandTables, EditingShowsTheCommandAgainAfterAFailureWithTheUsersText)
{
    // The first answer names a table that does not exist and fails. The second works, so two
    // showings are expected.
    ScriptedDialogs dialogs({u"SELECT nothing FROM nowhere", u"SELECT city FROM customers"});
    InstallQueryFileDialogs(&dialogs);
    ASSERT_EQ(m_report->editCommandTable(&table(), nullptr, false, false), Status::Ok);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0], CString(FirstCustomer));
    // The second showing starts from what the user typed, not from the command still in the table,
    // so a long text is not lost over one mistake.
    EXPECT_EQ(dialogs.shown[1], CString(u"SELECT nothing FROM nowhere"));
    EXPECT_EQ(dialogs.modes[0], QueryFileDialogs::EditCommandMode);
    EXPECT_EQ(fieldNames(table()), (std::vector<CString>{u"city"}));

    // The empty answer cancels at the first showing. The third argument of editCommandTable, true
    // here, selects the mode for a new command.
    ScriptedDialogs cancelled({CString()});
    InstallQueryFileDialogs(&cancelled);
    EXPECT_EQ(m_report->editCommandTable(&table(), nullptr, true, false), Status::UserCancelled);
    EXPECT_EQ(cancelled.modes[0], QueryFileDialogs::NewCommandMode);
    EXPECT_EQ(m_report->editCommandTable(nullptr, nullptr, false, false), Status::NotSupported);
}

TEST_F(ReportCommandTables, HeadlessEditingKeepsTheText)
{
    // No dialogs are installed. Editing must return Ok with the command unchanged, neither failing
    // nor counting as cancelled.
    ASSERT_EQ(m_report->editCommandTable(&table(), nullptr, false, false), Status::Ok);
    EXPECT_EQ(commandOf(*m_report, 0), CString(FirstCustomer));
}

TEST_F(ReportCommandTables, ADialogThatHandsBackTheFailedTextEndsWithTheFailure)
{
    // The second answer repeats the text that just failed, which ends the editing. The third would
    // work but must not be reached, so shown stops at two.
    ScriptedDialogs dialogs({u"SELECT nothing FROM nowhere", u"SELECT nothing FROM nowhere", u"SELECT 1"});
    InstallQueryFileDialogs(&dialogs);
    const uint32_t status = m_report->editCommandTable(&table(), nullptr, false, false);
    EXPECT_NE(status, Status::Ok);
    // The caller must be able to tell a command that failed from a user who gave up.
    EXPECT_NE(status, Status::UserCancelled);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(commandOf(*m_report, 0), CString(FirstCustomer));
}

TEST_F(ReportCommandTables, OnlyCommandTablesHaveAProcedureDefinition)
{
    ComPtr<IQETable> plain;
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"Plain", 1, 0, plain.out()), S_OK);
    ASSERT_EQ(m_report->addTable(plain.get()), Status::Ok);
    CString text;
    // A table of another kind and a null table are told apart: the first is an invalid argument,
    // the second is not supported.
    EXPECT_EQ(m_report->getProcedureDefinition(m_report->getTables().getTable(1), text), Status::InvalidArgument);
    EXPECT_EQ(m_report->getProcedureDefinition(nullptr, text), Status::NotSupported);
}

TEST_F(ReportQueryFiles, ARepositoryQueryCannotBeRefreshedButCanBeDetached)
{
    writeQuery("orders.qry", FirstCustomer);
    auto report = create();
    DBDatabaseConnection connection(report.get());
    ASSERT_EQ(report->addQueryFile(u"orders.qry", false, &connection), Status::Ok);
    // Starts at 1 so that the 0 below proves the call wrote to it.
    uint16_t changed = 1;
    EXPECT_EQ(report->refreshFromRepository(changed), Status::Ok);
    EXPECT_EQ(changed, 0);
    // The property is set through the connection that addQueryFile filled in, and the report sees
    // it: the object stands for the table's own connection. From here on the refresh can't
    // succeed.
    ASSERT_EQ(connection.setStringProperty(u"Repository URI", u"repository://orders", 0), Status::Ok);
    ASSERT_EQ(connection.setStringProperty(u"sslmode", u"require", 0), Status::Ok);
    EXPECT_EQ(report->refreshFromRepository(changed), Status::RepositoryUnavailable);

    ASSERT_EQ(report->detachFromRepository(*report->getTables().getTable(0)), Status::Ok);
    EXPECT_EQ(report->refreshFromRepository(changed), Status::Ok);
    DBDatabaseConnection local(report.get());
    ASSERT_EQ(report->getTables().getTable(0)->getConnection(local), Status::Ok);
    // Detaching gives the table another connection. The sslmode option and the command come along,
    // while the repository link does not, so refreshing returns Ok again.
    EXPECT_FALSE(local.isSame(connection));
    CString option;
    EXPECT_TRUE(local.getStringProperty(u"sslmode", option));
    EXPECT_EQ(option, CString(u"require"));
    EXPECT_EQ(commandOf(*report, 0), CString(FirstCustomer));
}

} // namespace
