// A report's SQL expression fields on the SQLite engine over the sample
// database: made on the first table's connection with the tables of the
// database fields they use, typed by the database when they come from
// typed text, refused with the database's reason, and selected by a query
// over those tables alone.
#include "database/fields/DBExpressionField.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQETable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/containers/CSObArray.h"
#include "platform/base/Utf.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <initializer_list>
#include <string>

namespace {

using FieldKinds = RDFieldDefinitionInterface;

class DBExpressionFieldSqliteTest : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        m_report = create();
        ASSERT_TRUE(m_report);
        m_engine->newConnection(m_connection.out());
        const std::u16string text = u"Database={" + sqlitetest::sampleDatabase() + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"customers", u"", 1, 0, m_customers.out()), S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, m_orders.out()), S_OK);
        ASSERT_EQ(m_report->addTable(m_customers.get()), Status::Ok);
        ASSERT_EQ(m_report->addTable(m_orders.get()), Status::Ok);
    }
    void TearDown() override
    {
        m_report.reset();
        m_orders.reset();
        m_customers.reset();
        m_connection.reset();
        SqliteReportFixture::TearDown();
    }

    static std::vector<IQETable*> tablesOf(const DBExpressionField& field)
    {
        std::vector<IQETable*> found;
        ComPtr<IQEExpressionTables> tables;
        EXPECT_EQ(field.get()->getTables(tables.out()), S_OK);
        LONG count = 0;
        if (tables)
            tables->getCount(&count);
        for (LONG index = 0; index < count; ++index) {
            ComPtr<IQETable> table;
            EXPECT_EQ(tables->getItem(index, table.out()), S_OK);
            found.push_back(table.get());
        }
        return found;
    }

    // The rows of a query whose one result field is `field`.
    sqlitetest::Rows selectAlone(const DBExpressionField& field)
    {
        ComPtr<IQEQuery> query;
        EXPECT_EQ(m_engine->newQuery(query.out()), S_OK);
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        EXPECT_EQ(results->add(field.get()), S_OK);
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(query->open(4, rowset.out()), S_OK) << ToUtf8(sqlitetest::errorInfoText());
        return rowset ? sqlitetest::engineRows(rowset.get()) : sqlitetest::Rows();
    }

    static CString currentErrorText()
    {
        CString message;
        (void)GetErrorMessage(GetCurrentError(), message);
        return message;
    }

    std::unique_ptr<DBDataInterface> m_report;
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_customers;
    ComPtr<IQETable> m_orders;
};

TEST_F(DBExpressionFieldSqliteTest, ADefinitionMakesANamedExpressionOverTheTablesOfItsDatabaseFields)
{
    RDDatabaseFieldDefinition freight(nullptr, u"orders", u"freight", FieldKinds::CurrencyType);
    RDSQLExpressionFieldDefinition definition(nullptr, u"Doubled");
    definition.setText(u"orders.freight * 2");
    definition.setValueType(FieldKinds::NumberType);
    definition.setValueLength(8);
    CSObjectArray referenced;
    ASSERT_TRUE(referenced.add(&freight));
    ASSERT_TRUE(definition.setReferencedFields(referenced, true));

    DBExpressionField field(m_report.get());
    ASSERT_EQ(field.create(definition), Status::Ok) << currentErrorText().ToUtf8();
    ASSERT_TRUE(field.get());
    EXPECT_EQ(tablesOf(field), std::vector<IQETable*>{m_orders.get()});
    EXPECT_EQ(field.getName(), definition.getName());
    EXPECT_EQ(field.getAlternateName(), definition.getName());
    EXPECT_EQ(field.getMatchText(), CString(u"orders.freight * 2"));
    EXPECT_EQ(field.getValueType(), FieldKinds::NumberType);
    EXPECT_EQ(field.getLength(), 8);
    ASSERT_EQ(field.validate(), Status::Ok) << currentErrorText().ToUtf8();
    EXPECT_EQ(field.getValueType(), FieldKinds::NumberType) << "the definition's type stays";

    // Only the expression: its table is the query's one table.
    const sqlitetest::Rows rows = selectAlone(field);
    EXPECT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows, sqlitetest::sqliteRows(sqlitetest::sampleDatabase(), u"SELECT freight * 2 FROM orders"));

    definition.clearReferencedFields();
}

struct TypedTextCase {
    std::u16string text;
    std::vector<std::u16string> referenced;
    int32_t valueType;
    int32_t length;
};

TEST_F(DBExpressionFieldSqliteTest, TypedTextTakesTheTypeTheDatabaseGivesOnceValidated)
{
    const TypedTextCase cases[] = {
        {u"orders.freight", {u"orders.freight"}, FieldKinds::CurrencyType, 8},
        {u"orders.freight * 2", {u"orders.freight"}, FieldKinds::NumberType, 8},
        // A text's length is the bytes of its UTF-16 units and terminator:
        // VARCHAR(60), and the longest text for a computed one.
        {u"customers.company", {u"customers.company"}, FieldKinds::StringType, 122},
        {u"customers.city || ', ' || customers.country", {u"customers.city", u"customers.country"},
            FieldKinds::StringType, 131070},
        {u"orders.order_date", {u"orders.order_date"}, FieldKinds::DateType, 4},
        {u"customers.credit_limit - orders.freight", {u"customers.credit_limit", u"orders.freight"},
            FieldKinds::NumberType, 8},
    };
    for (const TypedTextCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        std::vector<std::unique_ptr<RDDatabaseFieldDefinition>> columns;
        CSObjectArray referenced;
        std::vector<IQETable*> expectedTables;
        for (const std::u16string& name : c.referenced) {
            const size_t dot = name.find(u'.');
            const std::u16string table = name.substr(0, dot);
            columns.push_back(std::make_unique<RDDatabaseFieldDefinition>(nullptr, CString(table.c_str()),
                CString(name.substr(dot + 1).c_str()), FieldKinds::StringType));
            ASSERT_TRUE(referenced.add(columns.back().get()));
            IQETable* owner = table == u"orders" ? m_orders.get() : m_customers.get();
            if (expectedTables.empty() || expectedTables.back() != owner)
                expectedTables.push_back(owner);
        }
        DBExpressionField field(m_report.get());
        ASSERT_EQ(field.createFromText(CString(c.text.c_str()), referenced), Status::Ok)
            << currentErrorText().ToUtf8();
        EXPECT_EQ(tablesOf(field), expectedTables);
        ASSERT_EQ(field.validate(), Status::Ok) << currentErrorText().ToUtf8();
        EXPECT_EQ(field.getValueType(), c.valueType);
        EXPECT_EQ(field.getLength(), c.length);
        // Typed text has no name; field lists show its text.
        EXPECT_EQ(field.getAlternateName(), CString());
        EXPECT_EQ(field.getName(), CString(c.text.c_str()));
    }
}

TEST_F(DBExpressionFieldSqliteTest, AnExpressionTheDatabaseCannotComputeFailsValidateWithItsReason)
{
    RDDatabaseFieldDefinition freight(nullptr, u"orders", u"freight", FieldKinds::CurrencyType);
    CSObjectArray referenced;
    ASSERT_TRUE(referenced.add(&freight));
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"orders.nosuch + 1", u"no such column"},
        {u"customers.company", u"no such column"},
        {u"orders.freight +", u"syntax error"},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(ToUtf8(text));
        DBExpressionField field(m_report.get());
        ASSERT_EQ(field.createFromText(CString(text), referenced), Status::Ok);
        ClearCurrentError();
        EXPECT_NE(field.validate(), Status::Ok);
        const CString message = currentErrorText();
        EXPECT_GE(message.Find(says), 0) << message.ToUtf8();
        ClearCurrentError();
    }
}

TEST_F(DBExpressionFieldSqliteTest, AReportWithoutTablesHasNoExpressions)
{
    std::unique_ptr<DBDataInterface> empty = create();
    DBExpressionField field(empty.get());
    EXPECT_EQ(field.createFromText(u"1 + 1", CSObjectArray()), Status::SqlExpressionsNotSupported);
    EXPECT_FALSE(field.get());
    ClearCurrentError();
}

} // namespace
