// A report's SQL expressions compiled through the data interface on both
// drivers (lmdb_odbc on the private PostgreSQL server, skipped when none
// runs): the field definition reads the text in the dialect its connection
// gives, refuses with 31492 what could end the statement, hide its rest or
// step out of its parentheses, and takes the same characters inside the
// dialect's literals and quoted names; the type comes from the statement
// the engine builds, over tables whose aliases need quotes.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportStatus.h"
#include "tests/engines/queryengine/EachDriver.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using drivertest::Driver;

// Number and currency both count as numeric, so a test case need not say which of the two a driver
// reports for a column.
bool isNumberType(int32_t type)
{
    return type == RDFieldDefinition::NumberType || type == RDFieldDefinition::CurrencyType;
}

// Used for failure output and nothing else, so the status that GetErrorMessage returns is ignored.
CString errorMessage()
{
    CString message;
    (void)GetErrorMessage(GetCurrentError(), message);
    return message;
}

// Each test runs once per driver, against a fresh document whose data interface and field database
// come from makers set for the whole process. SetUp therefore remembers the earlier makers and
// TearDown puts them back.
class SqlExpressionsOnBothDrivers : public drivertest::ThroughEachDriver<> {
protected:
    void SetUp() override
    {
        ThroughEachDriver::SetUp();
        // A skip or a fatal failure returns only from the base class's function, so it has to be
        // checked here before going on without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Connections and the engine component are shared by the process. Whatever an earlier test
        // left is dropped before the engine is installed and asked for.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        // Setting null returns the maker in place, which is kept for TearDown. The interface's own
        // makers are then installed by installMaker.
        m_previousData = RDDataInterfaceBase::setMaker(nullptr);
        m_previousFields = RDFieldDatabase::setMaker(nullptr);
        DBDataInterface::installMaker();
        // Marks that the earlier makers have been saved. If SetUp stops before this point,
        // TearDown must not write the null members over makers that are still in place.
        m_installed = true;
        m_engine->newConnection(m_connection.out());
        if (GetParam() == Driver::Odbc) {
            ASSERT_EQ(m_connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
            ASSERT_EQ(m_connection->putConnectionText(m_odbcText.c_str()), S_OK);
        } else {
            const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
            ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        }
        ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(m_document->OnNewDocument());
        RDReportDefinition* definition = m_document->getReportDefinition();
        // This cast succeeds only if the document was made after installMaker, since the
        // definition gets its data interface from the maker then in place.
        auto* data = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
        ASSERT_TRUE(data);
        // The aliases hold a space, a double quote and a semicolon, so they work in SQL only when
        // quoted. The quote inside is doubled: the alias Buy "ers is written "Buy ""ers".
        ASSERT_EQ(data->addTable(table(u"customers", u"Buy \"ers").get()), Status::Ok);
        ASSERT_EQ(data->addTable(table(u"orders", u"Or;ders").get()), Status::Ok);
        m_fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_TRUE(m_fields);
    }
    void TearDown() override
    {
        // The document goes first because its data interface holds tables of this connection; then
        // come the connection and the engine. TearDown also runs after a skipped SetUp, when these
        // pointers are still null and the resets do nothing.
        m_document.reset();
        m_connection.reset();
        if (m_installed) {
            RDDataInterfaceBase::setMaker(m_previousData);
            RDFieldDatabase::setMaker(m_previousFields);
        }
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        // Registering null takes the engine's class out again, so the next test does not start
        // with the one installed here.
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    ComPtr<IQETable> table(const char16_t* name, const char16_t* alias)
    {
        ComPtr<IQETable> made;
        // The helper returns a value, and the fatal assertions work only in void functions; a
        // failure is recorded here and shows again when the table is added.
        EXPECT_EQ(m_connection->addTable(nullptr, nullptr, name, alias, 1, 0, made.out()), S_OK);
        return made;
    }
    // A used SQL expression of `text`, compiled if it can be.
    RDSQLExpressionFieldDefinition* expression(const CString& text)
    {
        RDSQLExpressionFieldDefinition* made = nullptr;
        // The counter gives each expression of a test a name of its own: E1, E2 and so on.
        EXPECT_EQ(m_fields->createSQLExpressionField(CString(FromUtf8("E" + std::to_string(++m_made))), made),
            Status::Ok);
        made->setText(text);
        // An error left by setting the text is cleared, so what a test reads afterwards comes from
        // the steps that follow.
        ClearCurrentError();
        made->addUse();
        return made;
    }
    // The names come in the report's form, without SQL quoting: "Buy ""ers".city is listed as Buy
    // "ers.city.
    static std::vector<CString> referenced(const RDSQLExpressionFieldDefinition& field)
    {
        std::vector<CString> names;
        for (int32_t i = 0; i < field.getNReferencedFields(); ++i)
            names.push_back(field.getReferencedField(i)->getFormulaName());
        return names;
    }

    TestModule m_module;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    bool m_installed = false;
    RDDataInterfaceBase::Maker m_previousData = nullptr;
    RDFieldDatabase::Maker m_previousFields = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    RDFieldManager* m_fields = nullptr;
    int m_made = 0;
};

TEST_P(SqlExpressionsOnBothDrivers, TheTypeComesFromTheStatementTheEngineBuilds)
{
    struct Case {
        std::u16string text;
        bool number;
        std::vector<CString> referenced;
    };
    // Semicolons, comment marks and a closing parenthesis all occur here, but only inside a
    // literal or a quoted name, where they end nothing. The referenced fields are listed in the
    // order in which the text names them.
    std::vector<Case> cases = {
        {u"\"Buy \"\"ers\".credit_limit * 2", true, {u"Buy \"ers.credit_limit"}},
        {u"upper(\"Buy \"\"ers\".company) || ';--/*)'", false, {u"Buy \"ers.company"}},
        {u"\"Or;ders\".freight + \"Buy \"\"ers\".credit_limit", true,
            {u"Or;ders.freight", u"Buy \"ers.credit_limit"}},
        {u"(SELECT 'v' AS \"a;b--c)\") || \"Buy \"\"ers\".city", false, {u"Buy \"ers.city"}},
    };
    // Square brackets quote a name in SQLite; dollar quoting and E'' strings with backslash
    // escapes belong to PostgreSQL. Each driver gets the form that only its own dialect reads as
    // quoted.
    if (GetParam() == Driver::Sqlite)
        cases.push_back({u"(SELECT 'w' AS [a;b--]) || \"Buy \"\"ers\".city", false, {u"Buy \"ers.city"}});
    else
        cases.push_back({u"$$w;--$$ || E'\\';' || \"Buy \"\"ers\".city", false, {u"Buy \"ers.city"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        RDSQLExpressionFieldDefinition* field = expression(c.text);
        ASSERT_TRUE(field->isCompiled()) << errorMessage().ToUtf8();
        EXPECT_EQ(isNumberType(field->getValueType()), c.number) << field->getValueType();
        // For a numeric case this demands that the type is not a string, and for the others that
        // it is exactly one, so a third type fails in both.
        EXPECT_EQ(field->getValueType() == RDFieldDefinition::StringType, !c.number) << field->getValueType();
        EXPECT_EQ(referenced(*field), c.referenced);
    }
}

TEST_P(SqlExpressionsOnBothDrivers, TextThatCouldLeaveItsPlaceInTheStatementIsRefused)
{
    // The last text has as many closing as opening parentheses, so comparing totals would let it
    // pass. Its depth goes from 0 to -1 at the first parenthesis and back to 0, and it is the step
    // below 0 that gets it refused.
    std::vector<std::u16string> refused = {
        u"\"Buy \"\"ers\".company; DELETE FROM orders",
        u"\"Buy \"\"ers\".company -- the rest of the statement",
        u"\"Buy \"\"ers\".company) FROM orders /* the rest */",
        u"\"Buy \"\"ers\".company) FROM orders WHERE (1 = 1",
    };
    // The other dialect's quotes are no quotes here.
    if (GetParam() == Driver::Sqlite)
        refused.push_back(u"$$;$$ || \"Buy \"\"ers\".company");
    else
        refused.push_back(u"(SELECT 'w' AS [a;b]) || \"Buy \"\"ers\".company");
    for (const std::u16string& text : refused) {
        SCOPED_TRACE(ToUtf8(text));
        RDSQLExpressionFieldDefinition* field = expression(text);
        EXPECT_FALSE(field->isCompiled());
        // A refused text leaves no referenced field behind, although each of these names a valid
        // column.
        EXPECT_EQ(field->getNReferencedFields(), 0);
        CString message;
        // Both parts of the error are checked: its number, and below it a message that speaks of
        // the SQL.
        ASSERT_EQ(GetErrorMessage(GetCurrentError(), message), ReportStatus::SQLExpressionError);
        EXPECT_GE(message.Find(u"The SQL "), 0) << message.ToUtf8();
    }
}

TEST_P(SqlExpressionsOnBothDrivers, TheDialectIsTheDatabasesAlsoBeforeItIsConnected)
{
    // Only the connection is closed; the report and its tables stay. The dialect must therefore be
    // known without an open connection.
    ASSERT_EQ(m_connection->disconnect(), S_OK);
    // Each text hides a semicolon in quotes of the driver's own dialect. Read by the other
    // dialect's rules it would be refused, so compiling shows that the right one was chosen.
    const std::u16string own = GetParam() == Driver::Sqlite ? u"(SELECT 'w' AS [a;b]) || \"Buy \"\"ers\".city"
                                                           : u"$$w;$$ || \"Buy \"\"ers\".city";
    RDSQLExpressionFieldDefinition* field = expression(own);
    EXPECT_TRUE(field->isCompiled()) << errorMessage().ToUtf8();
    EXPECT_EQ(referenced(*field), std::vector<CString>{u"Buy \"ers.city"});
}

// Runs each test once on SQLite and once through ODBC, and driverName gives the two runs their
// readable names.
INSTANTIATE_TEST_SUITE_P(BothDrivers, SqlExpressionsOnBothDrivers, ::testing::Values(Driver::Sqlite, Driver::Odbc),
    drivertest::driverName);

} // namespace
