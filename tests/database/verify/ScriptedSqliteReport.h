/*
 * Gives a test a real SQLite file, an engine connection to it and an empty report, all built anew
 * in SetUp. Tables pass from the connection through engineTable and addTable into the report's
 * data interface, after which links and field definitions can be made on them. A test then alters
 * the file through run, which uses a handle of its own, and compares the report's state by way of
 * aliases, links, hasDefinition and shownTexts. The registry, the engine component and the
 * headless hosts are shared by the whole process, so both SetUp and TearDown clear them.
 */
#pragma once
// A report over a small SQLite database of its own, in a temporary folder,
// whose schema a test changes with SQL afterwards: customers and orders,
// linked by customer_id, with database field definitions in use for the
// columns a test names. Message boxes and field-mapping questions are
// answered by the headless host, which records them.
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/verify/DBFieldMappingHost.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/base/Utf.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

// One customer and one order, order 10 pointing at customer 1. SQLite accepts any declared type
// name: CURRENCY merely gives the column numeric affinity, so 5000 and 12.5 are stored as numbers,
// and the length in VARCHAR(60) is not enforced.
constexpr const char* ScriptedSchema =
    "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30),"
    " credit_limit CURRENCY);"
    "CREATE TABLE orders (order_id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers (customer_id),"
    " freight CURRENCY);"
    "INSERT INTO customers VALUES (1, 'Holt & Lind', 'Bergen', 5000);"
    "INSERT INTO orders VALUES (10, 1, 12.5);";

class ScriptedSqliteReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connections and the engine component left by an earlier test go before the SQLite engine
        // is installed, so that GetEngineComponent below hands out the new one.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), 0u);
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        // Installed before the document is created, because the cast to DBDataInterface further
        // down fails for an interface of another maker.
        DBDataInterface::installMaker();
        GetHeadlessMessageSink().clear();
        GetHeadlessFieldMappingHost().clear();
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_data = dynamic_cast<DBDataInterface*>(m_document->getReportDefinition()->getDataInterface());
        ASSERT_TRUE(m_data);
        m_fields = dynamic_cast<RDFieldManager*>(m_document->getReportDefinition()->getFieldManager());
        ASSERT_TRUE(m_fields);
        m_database = makeDatabase("first.sqlite", ScriptedSchema);
        m_connection = connect(m_database);
        ASSERT_TRUE(m_connection);
    }
    void TearDown() override
    {
        // Taken down from the users to the used: connection, document, then the engine reference,
        // and the class registration and shared component last.
        m_connection.reset();
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        GetHeadlessMessageSink().clear();
        GetHeadlessFieldMappingHost().clear();
        ClearCurrentError();
    }

    // A database file of the folder built by `sql`.
    std::string makeDatabase(const char* name, const char* sql)
    {
        // Opening creates the file when it is missing. A name used twice reaches the same file,
        // where a CREATE TABLE of an existing table would fail.
        const std::string path = (m_folder.path() / name).string();
        run(path, sql);
        return path;
    }
    // Runs `sql` on the database file, as another program changing it.
    static void run(const std::string& path, const char* sql)
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        char* failure = nullptr;
        // Executes all statements of the string in turn and stops at the first error. The message
        // stays null on success, which both the output below and sqlite3_free allow for.
        const int result = sqlite3_exec(database, sql, nullptr, nullptr, &failure);
        EXPECT_EQ(result, SQLITE_OK) << (failure ? failure : "");
        sqlite3_free(failure);
        sqlite3_close(database);
    }
    ComPtr<IQEConnection> connect(const std::string& path)
    {
        ComPtr<IQEConnection> connection;
        m_engine->newConnection(connection.out());
        const std::u16string text = u"Database={" + FromUtf8(path) + u"}";
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value; after a failure the connection is still returned.
        EXPECT_EQ(connection->putConnectionText(text.c_str()), S_OK);
        EXPECT_EQ(connection->connect(0), S_OK);
        return connection;
    }
    ComPtr<IQETable> engineTable(IQEConnection* connection, const char16_t* name, const char16_t* alias = u"")
    {
        ComPtr<IQETable> made;
        EXPECT_EQ(connection->addTable(nullptr, nullptr, name, alias, 1, 0, made.out()), S_OK);
        return made;
    }
    // Adds the table of the first database to the report.
    void addTable(const char16_t* name, const char16_t* alias = u"")
    {
        // The table is taken from m_connection. For a table of another database, a test combines
        // connect and engineTable itself.
        DBDataInterface::ReportTableOptions options;
        options.copyTable = false;
        options.askAboutDuplicate = false;
        int32_t at = -1;
        ASSERT_EQ(m_data->addReportTable(engineTable(m_connection.get(), name, alias).get(), options, nullptr, at),
            0u);
    }
    // customers and orders, orders.customer_id linked to customers.customer_id.
    void addBothTablesLinked()
    {
        addTable(u"customers");
        addTable(u"orders");
        DBDatabaseField from;
        DBDatabaseField to;
        // The referencing column is the "from" side. With aliases equal to the table names,
        // links() then gives "orders.customer_id -> customers.customer_id".
        ASSERT_EQ(m_data->findField(u"orders", u"customer_id", from), 0u);
        ASSERT_EQ(m_data->findField(u"customers", u"customer_id", to), 0u);
        ASSERT_EQ(m_data->addLinkBetweenFields(from, to, QELinkEqual, QELinkInner), 0u);
    }
    // A database field definition of the report in use.
    RDDatabaseFieldDefinition* useField(const char16_t* table, const char16_t* name)
    {
        DBDatabaseField field;
        EXPECT_EQ(m_data->findField(table, name, field), 0u);
        RDFieldDefinition* made = nullptr;
        // The value type comes from the column just looked up, so the definition agrees with the
        // schema the report knows at this moment.
        EXPECT_EQ(m_fields->findOrCreateDatabaseField(table, name, field.getValueType(), made), 0u);
        made->addUse();
        return dynamic_cast<RDDatabaseFieldDefinition*>(made);
    }
    bool hasDefinition(const char16_t* table, const char16_t* name) const
    {
        // A plain lookup: asking does not create the definition.
        return m_fields->findDatabaseField(table, name) != nullptr;
    }
    // The texts of the boxes shown so far.
    static std::vector<std::u16string> shownTexts()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        return texts;
    }
    std::string aliases() const
    {
        // In the report's table order, parted by single spaces, for example "customers orders";
        // empty when there are no tables.
        std::string text;
        for (int32_t index = 0; index < m_data->getNumberOfTables(); ++index)
            text += (index ? " " : "") + m_data->getTableAlias(index).ToUtf8();
        return text;
    }
    // The "from -> to" of every link, by table alias and field name.
    std::string links() const
    {
        std::string text;
        for (int32_t index = 0; index < m_data->getLinks().getSize(); ++index) {
            // Declared inside the loop, so each link starts with empty fields and a failed getter
            // cannot repeat the names of the link before.
            DBDatabaseField from;
            DBDatabaseField to;
            EXPECT_EQ(m_data->getLinks().getLink(index)->getFromField(from), 0u);
            EXPECT_EQ(m_data->getLinks().getLink(index)->getToField(to), 0u);
            text += (index ? "; " : "") + from.getTableAlias().ToUtf8() + "." + from.getName().ToUtf8() + " -> "
                + to.getTableAlias().ToUtf8() + "." + to.getName().ToUtf8();
        }
        return text;
    }

    TestModule m_module;
    // Members are destroyed in reverse order, so the folder outlives the document and the
    // connection that use its files.
    TemporaryFolder m_folder;
    ComPtr<IQEEngine> m_engine;
    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    // This and m_fields point into the document's report definition and are not valid after
    // m_document is reset.
    DBDataInterface* m_data = nullptr;
    RDFieldManager* m_fields = nullptr;
    std::string m_database;
    ComPtr<IQEConnection> m_connection;
};
