// Browsing a command table with a parameter on the sample database through
// the SQLite engine: the browser's query takes the report's current value
// of the parameter, which may differ from the one the table holds, and
// leaves the table's own value alone; a report without parameter fields of
// the database hands nothing.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/browser/DBDataBrowser.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "database/tables/DBTableProperties.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include <string>

namespace {

// Answers every parameter with `answer`.
class BrowserPromptAnswering : public IDBParameterPromptHost {
public:
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) override
    {
        for (DBParameterPromptEntry& entry : question.entries) {
            DBPromptingVarValueItem::Value value;
            value.isNull = false;
            value.text = answer;
            EXPECT_EQ(entry.values->setValue(&value), Status::Ok);
        }
        return DBParameterPromptAnswer::Ok;
    }
    CString answer;
};

class BrowsingACommandWithAParameter : public ScriptedSqliteReport {
protected:
    void SetUp() override
    {
        ScriptedSqliteReport::SetUp();
        DSPromptingVarValue::installRecordReader();
        GetHeadlessParameterPromptHost().clear();
        m_sample = connect(LUMORA_SAMPLE_DATABASE);
        ASSERT_TRUE(m_sample);
    }
    void TearDown() override
    {
        SetParameterPromptHost(nullptr);
        m_sample.reset();
        ScriptedSqliteReport::TearDown();
    }
    // The command table "CustomerOrders" over the orders of the customer
    // its parameter names, completed with `answer` as that value.
    void addCustomerOrders(const char16_t* answer)
    {
        BrowserPromptAnswering host;
        host.answer = answer;
        SetParameterPromptHost(&host);
        DBTableProperties command;
        command.kind = 7;
        command.alias = u"CustomerOrders";
        command.commandText = u"SELECT order_id FROM orders WHERE customer_id = {?Customer}";
        DBDatabaseConnection connection(m_data, m_sample.get());
        ComPtr<IQETable> table;
        ASSERT_EQ(m_data->addCommandTable(connection, command, table), Status::Ok);
        SetParameterPromptHost(nullptr);
    }
    RDPromptingVarFieldDefinition* parameterField(const char16_t* name)
    {
        for (int32_t index = 0; index < m_fields->getNFields(RDFieldDefinitionInterface::ParameterKind); ++index) {
            auto* field = dynamic_cast<RDPromptingVarFieldDefinition*>(
                m_fields->getField(RDFieldDefinitionInterface::ParameterKind, index));
            if (field && field->getName() == CString(name))
                return field;
        }
        return nullptr;
    }
    // The rows the browser reads over the command's order_id.
    size_t browsedRows()
    {
        RDDatabaseFieldDefinition orderId(nullptr, u"CustomerOrders", u"order_id", RDFieldDefinition::NumberType);
        DBDataBrowser browser(m_data, false, false);
        EXPECT_EQ(browser.addField(&orderId), Status::Ok);
        EXPECT_EQ(browser.open(), Status::Ok);
        size_t rows = 0;
        for (bool gotRow = true; gotRow; rows += gotRow ? 1 : 0)
            EXPECT_EQ(browser.fetchNext(gotRow), Status::Ok);
        return rows;
    }
    // What the sample database holds for a customer, counted by SQLite.
    static size_t ordersOf(int customer)
    {
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const std::string sql = "SELECT count(*) FROM orders WHERE customer_id = " + std::to_string(customer);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const auto count = static_cast<size_t>(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return count;
    }

    ComPtr<IQEConnection> m_sample;
};

TEST_F(BrowsingACommandWithAParameter, TheReportsCurrentValueSelectsTheBrowsedRows)
{
    ASSERT_NE(ordersOf(1), ordersOf(2)) << "the sample's customers 1 and 2 tell the values apart";
    addCustomerOrders(u"1");
    RDPromptingVarFieldDefinition* customer = parameterField(u"Customer");
    ASSERT_NE(customer, nullptr) << "the command's parameter field joined the report";
    EXPECT_EQ(customer->getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
    EXPECT_TRUE(m_document->getReportDefinition()->hasDatabaseParameterFields());
    EXPECT_EQ(browsedRows(), ordersOf(1));

    // The report's value changes; the table still holds 1.
    DBPromptingVarValueItem* remembered = m_data->findPromptingVarValue(customer->getNumber());
    ASSERT_NE(remembered, nullptr);
    DBPromptingVarValueItem::Value two;
    two.isNull = false;
    two.text = u"2";
    ASSERT_EQ(remembered->setValue(&two), Status::Ok);
    EXPECT_EQ(browsedRows(), ordersOf(2));

    // Without a value the parameter is null and selects nothing.
    remembered->clearValues();
    ASSERT_EQ(remembered->addValue(nullptr), Status::Ok);
    EXPECT_EQ(browsedRows(), 0u);

    // The table kept its own value: a field the report asks for itself is
    // not handed to the query, which then reads the table's.
    customer->setParameterType(1);
    EXPECT_EQ(browsedRows(), ordersOf(1));
}

TEST_F(BrowsingACommandWithAParameter, OnlyParametersOfTheDatabaseAreHandedToTheQuery)
{
    addCustomerOrders(u"1");
    // The command's field changes to one the report asks for itself; the
    // query then reads the table's own value even when the report's
    // differs.
    RDPromptingVarFieldDefinition* customer = parameterField(u"Customer");
    ASSERT_NE(customer, nullptr);
    DBPromptingVarValueItem* remembered = m_data->findPromptingVarValue(customer->getNumber());
    ASSERT_NE(remembered, nullptr);
    DBPromptingVarValueItem::Value two;
    two.isNull = false;
    two.text = u"2";
    ASSERT_EQ(remembered->setValue(&two), Status::Ok);
    const uint32_t kinds[] = {0, 1, RDPromptingVarFieldDefinition::ConnectionParameter};
    for (const uint32_t kind : kinds) {
        SCOPED_TRACE(kind);
        customer->setParameterType(kind);
        EXPECT_EQ(m_document->getReportDefinition()->hasDatabaseParameterFields(),
            kind == RDPromptingVarFieldDefinition::ConnectionParameter);
        // A connection parameter goes to the connections, which have none
        // here and refuse nothing.
        EXPECT_EQ(browsedRows(), ordersOf(1));
    }
}

} // namespace
