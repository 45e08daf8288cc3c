// The report definition's table locations over a SQLite report: what they
// read, a table pointed at another database file (in place while its
// connection is not open, else on a new connection) or at another table of
// its database, and the new location kept through save and reopen.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// The contents of a second database file. Its customers table has five columns, the last being
// region, so a count of 5 shows that the fields were read from this file.
constexpr const char* OtherCustomers =
    "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30),"
    " credit_limit CURRENCY, region VARCHAR(20));"
    "CREATE TABLE buyers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60));";

// Tests getTableLocation and setTableLocation by looking at the table afterwards: the file its
// connection names, its name and alias, and its number of fields. The helpers take the data
// interface as an argument, so they also serve a reopened report.
class TableLocations : public ScriptedSqliteReport {
protected:
    RDReportDefinition& definition() const { return *m_document->getReportDefinition(); }
    // The database file the table's connection names.
    std::string fileOf(DBDataInterface* data, int32_t index) const
    {
        DBDatabaseConnection connection;
        // EXPECT and not ASSERT, here and in fieldCount, because ASSERT can be used only in
        // functions that return void.
        EXPECT_EQ(data->getTables().getTable(index)->getConnection(connection), 0u);
        CString file;
        EXPECT_TRUE(connection.getStringProperty(u"Database", file));
        return file.ToUtf8();
    }
    static int32_t fieldCount(DBDataInterface* data, int32_t index)
    {
        DBDatabaseFieldList fields;
        EXPECT_EQ(data->getTables().getTable(index)->getFields(fields), 0u);
        return fields.getSize();
    }
};

TEST_F(TableLocations, ReadTheTableNameAndTheConnectBuffer)
{
    addTable(u"customers", u"Clients");
    // Filled beforehand, so the test can tell a location that was written from one left alone.
    CString location = u"unchanged";
    CString stored;
    CString sub;
    CString buffer;
    ASSERT_TRUE(definition().getTableLocation(0, location, stored, sub, buffer, true));
    // The location is the table's name in the database, not its alias Clients.
    EXPECT_EQ(location, CString(u"customers"));
    EXPECT_EQ(sub, CString(u"customers"));
    EXPECT_FALSE(stored.IsEmpty());
    EXPECT_NE(buffer.ToUtf8().find("first.sqlite"), std::string::npos) << buffer.ToUtf8();

    location = u"unchanged";
    // The report has one table, so index 3 is out of range: the call returns false and leaves the
    // location as it was.
    EXPECT_FALSE(definition().getTableLocation(3, location, stored, sub, buffer, true));
    EXPECT_EQ(location, CString(u"unchanged"));
}

TEST_F(TableLocations, ATableWithoutIndexCannotBeSet)
{
    // No table has been added, so even index 0 is refused, and the document is not marked
    // modified.
    EXPECT_EQ(definition().setTableLocation(0, u"x.sqlite", u"", u""), Status::NotSupported);
    ClearCurrentError();
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(TableLocations, APathMovesTheTableToThatFileAndTheReportKeepsItThroughSaveAndReopen)
{
    addTable(u"customers", u"Clients");
    useField(u"Clients", u"city");
    const std::string other = makeDatabase("other.sqlite", OtherCustomers);
    m_document->setModified(FALSE, FALSE);

    // The argument is a path, so it names a database file; the table keeps its name and is looked
    // up in that file.
    ASSERT_EQ(definition().setTableLocation(0, CString::FromUtf8(other), u"", u""), Status::Ok);
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(fileOf(m_data, 0), other);
    // The alias survives the move, which is why the field used as Clients.city still has its
    // definition below.
    EXPECT_EQ(m_data->getTableAlias(0), CString(u"Clients"));
    EXPECT_EQ(fieldCount(m_data, 0), 5);
    EXPECT_TRUE(hasDefinition(u"Clients", u"city"));

    const CString path = CString::FromUtf8((m_folder.path() / "moved.rpt").string());
    ASSERT_TRUE(m_document->OnSaveDocument(path));
    // The saved report's file is the first document's until it closes.
    m_data = nullptr;
    // The data interface belongs to this document, so m_data is cleared before the document goes.
    m_document.reset();
    auto reopened = std::make_unique<RDReportDocument>();
    reopened->setReportErrors(false);
    ASSERT_TRUE(reopened->OnOpenDocument(path));
    auto* data = dynamic_cast<DBDataInterface*>(reopened->getReportDefinition()->getDataInterface());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getNumberOfTables(), 1);
    // The location is read from the saved file now, as the first document is gone.
    EXPECT_EQ(fileOf(data, 0), other);
    CString location;
    CString stored;
    CString sub;
    CString buffer;
    ASSERT_TRUE(reopened->getReportDefinition()->getTableLocation(0, location, stored, sub, buffer, true));
    EXPECT_EQ(location, CString(u"customers"));
    EXPECT_NE(buffer.ToUtf8().find("other.sqlite"), std::string::npos) << buffer.ToUtf8();
}

TEST_F(TableLocations, ANameWithoutPathTakesThatTableOfTheSameDatabase)
{
    run(m_database, "CREATE TABLE buyers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60));");
    addTable(u"customers", u"Clients");
    // Without a path the text is taken as a table name, and the connection stays on its file.
    ASSERT_EQ(definition().setTableLocation(0, u"buyers", u"", u""), Status::Ok);
    EXPECT_EQ(m_data->getTables().getTable(0)->getName(), CString(u"buyers"));
    EXPECT_EQ(m_data->getTableAlias(0), CString(u"Clients"));
    EXPECT_EQ(fileOf(m_data, 0), m_database);
    // The fields were read again: buyers has two columns where customers had more.
    EXPECT_EQ(fieldCount(m_data, 0), 2);
}

TEST_F(TableLocations, AnUnknownTableNameIsRefusedAndTheTableStays)
{
    addTable(u"customers");
    // The name is looked up before the table is touched, so a miss leaves the old table in place.
    EXPECT_EQ(definition().setTableLocation(0, u"suppliers", u"", u""), Status::TableNotFound);
    ClearCurrentError();
    EXPECT_EQ(m_data->getTables().getTable(0)->getName(), CString(u"customers"));
}

TEST_F(TableLocations, AConnectionNotYetOpenTakesTheNewFileInPlace)
{
    const std::string other = makeDatabase("other.sqlite", OtherCustomers);
    ComPtr<IQEConnection> closed = connect(m_database);
    ComPtr<IQETable> table = engineTable(closed.get(), u"customers", u"customers");
    ASSERT_EQ(m_data->addTable(table.get()), 0u);
    // The table was added while the connection was open and is closed afterwards, so the report
    // holds a complete table on a closed connection.
    ASSERT_EQ(closed->disconnect(), S_OK);
    // Checks the precondition; with an open connection the table would move to a new one and the
    // pointer check below would not fit.
    ASSERT_FALSE(DBDatabaseConnection(m_data, closed.get()).isConnected(true));

    ASSERT_EQ(definition().setTableLocation(0, CString::FromUtf8(other), u"", u""), Status::Ok);
    // Compares the engine's table pointers, as a name or alias would look the same on a replaced
    // table.
    EXPECT_EQ(m_data->getTables().getTable(0)->get(), table.get()) << "the same table, its connection changed";
    EXPECT_EQ(fileOf(m_data, 0), other);
}

} // namespace
