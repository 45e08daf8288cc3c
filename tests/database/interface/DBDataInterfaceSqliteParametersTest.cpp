// A command table with parameters on the sample database through the
// SQLite engine: it gets its parameter fields, the values the host answers
// reach the query and select its rows, and the next completion starts from
// the values remembered for it.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/base/Utf.h"
#include "tests/database/SqliteReportFixture.h"

#include <gtest/gtest.h>

namespace {

// Answers every parameter with `answer`, or with the range from `answer`
// to `upper` where the parameter takes ranges.
class RangePromptAnswering : public IDBParameterPromptHost {
public:
    // Handles one question, which may carry several parameters, and fills each entry in place
    // before returning Ok. The answer text stays a string even for numeric parameters.
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) override
    {
        // Counted before anything is filled in, so `asked` shows both how often the host was
        // called and how many parameters each question had. {1} means one question with one
        // parameter.
        asked.push_back(question.entries.size());
        for (DBParameterPromptEntry& entry : question.entries) {
            DBPromptingVarValueItem::Value value;
            value.isNull = false;
            value.text = answer;
            // A parameter that takes no ranges gets `answer` alone, and `upper` plays no part.
            if (!entry.allowsRanges) {
                EXPECT_EQ(entry.values->setValue(&value), Status::Ok);
                continue;
            }
            // The copy carries over isNull = false, so only the text has to be replaced for the
            // upper end.
            DBPromptingVarValueItem::Value end = value;
            end.text = upper;
            // Whatever the entry already holds is dropped first, so the new range is its only
            // content.
            entry.values->clearValues();
            // Both ends belong to the range: 10 to 14 covers 10, 11, 12, 13 and 14, which is what
            // the count of five in the range test rests on.
            EXPECT_EQ(entry.values->addRange(&value, &end,
                          DBPromptingVarValueItem::IncludeLowerBound | DBPromptingVarValueItem::IncludeUpperBound),
                Status::Ok);
        }
        return DBParameterPromptAnswer::Ok;
    }
    CString answer;
    CString upper;
    std::vector<size_t> asked;
};

class SqliteCommandParameters : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because create() and m_engine are used right after it.
        SqliteReportFixture::SetUp();
        // The headless host is not a member of the fixture, so questions and supplied values from
        // an earlier test would otherwise upset the counts of asked() below.
        GetHeadlessParameterPromptHost().clear();
        m_report = create();
        m_engine->newConnection(m_connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        // A failed ASSERT here is fatal for the setup, and GoogleTest then skips the test body, so
        // the tests can rely on an open connection.
        ASSERT_EQ(m_connection->connect(0), S_OK);
    }
    void TearDown() override
    {
        // The tests install a host that lives on their own stack. It is already destroyed when
        // this runs, so the pointer has to be withdrawn before anything else could ask through it.
        SetParameterPromptHost(nullptr);
        m_report.reset();
        SqliteReportFixture::TearDown();
    }
    // The number of orders the query over the table's "order_id" reads.
    size_t orderCount(IQETable* table)
    {
        // A new query is built for each count, so it reads with the values the table's parameters
        // have at that moment. The table is never added by itself: the result field taken from it
        // is what ties the query to it.
        ComPtr<IQEQuery> query;
        m_engine->newQuery(query.out());
        ComPtr<IQECollection> fields;
        ComPtr<IQECollection> results;
        table->getFields(fields.out());
        query->getResultFields(results.out());
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(u"order_id");
        ComPtr<IDispatch> field;
        fields->getItem(name, field.out());
        // The VARIANT owns the BSTR allocated above, and clearing it frees the string once the
        // lookup is done.
        VariantClear(&name);
        results->add(field.get());
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(query->open(4, rowset.out()), S_OK);
        auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
        size_t rows = 0;
        // Starting at true means the loop counts a row only after moveNext has reported that it
        // stands on one. A failing move ends the count as well.
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        while (cursor && SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd)
            ++rows;
        return rows;
    }

    // A SQL command table's properties.
    static void describeCommand(DBTableProperties& command, const char16_t* alias, const char16_t* sql)
    {
        // Kind 7 also covers tables made from a data object. Here the command text is what makes
        // it a command.
        command.kind = 7;
        command.alias = alias;
        command.commandText = sql;
    }

    std::unique_ptr<DBDataInterface> m_report;
    ComPtr<IQEConnection> m_connection;
};

TEST_F(SqliteCommandParameters, TheHostsValuesReachTheQueryAndAreRememberedForTheNextTime)
{
    RangePromptAnswering host;
    host.answer = u"5";
    SetParameterPromptHost(&host);
    DBTableProperties command;
    describeCommand(command, u"CustomerOrders", u"SELECT order_id FROM orders WHERE customer_id = {?Customer}");
    DBDatabaseConnection connection(m_report.get(), m_connection.get());
    ComPtr<IQETable> table;
    ASSERT_EQ(connection.addCommand(command, table), Status::Ok);

    ASSERT_EQ(host.asked, std::vector<size_t>{1}) << "one question for the command's one parameter";
    const RDPromptingVarFieldDefinitionList& fields = m_report->getPromptingVarFields();
    ASSERT_EQ(fields.getSize(), 1) << "without a report the field waits";
    const auto* field = static_cast<const RDPromptingVarFieldDefinition*>(fields.getAt(0));
    EXPECT_EQ(field->getName(), u"Customer");
    EXPECT_EQ(field->getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
    // More than zero rows shows that a real value was bound rather than null, and fewer than 3000
    // shows that the condition narrowed the result.
    const size_t fifth = orderCount(table.get());
    EXPECT_GT(fifth, 0u);
    EXPECT_LT(fifth, 3000u) << "the value selects the rows";

    // The same table is completed a second time, so 6 takes the place of the 5 given when it was
    // added.
    host.answer = u"6";
    ASSERT_EQ(m_report->promptAndFinishCommandTable(table.get(), u"CustomerOrders", 1, nullptr), Status::Ok);
    EXPECT_NE(orderCount(table.get()), 0u);

    // Headless, the remembered value (6) is the answer.
    SetParameterPromptHost(nullptr);
    // Counted while the value 6 is in force. The equal count after the headless completion shows
    // that this value was kept.
    const size_t sixth = orderCount(table.get());
    ASSERT_EQ(m_report->promptAndFinishCommandTable(table.get(), u"CustomerOrders", 1, nullptr), Status::Ok);
    // Only one question is listed, because the two before it went to `host`.
    ASSERT_EQ(GetHeadlessParameterPromptHost().asked().size(), 1u);
    EXPECT_EQ(GetHeadlessParameterPromptHost().asked()[0].parameters[0].second, 1) << "it starts from the 6";
    EXPECT_EQ(orderCount(table.get()), sixth);
}

TEST_F(SqliteCommandParameters, AParameterLeftWithoutAValueIsNullAndSelectsNothing)
{
    DBTableProperties command;
    describeCommand(command, u"Between", u"SELECT order_id FROM orders WHERE order_id BETWEEN :ids");
    DBDatabaseConnection connection(m_report.get(), m_connection.get());
    ComPtr<IQETable> table;
    // Headless, a parameter with nothing remembered and no default has no
    // answer.
    EXPECT_EQ(connection.addCommand(command, table), Status::UserCancelled);
    // The refused command leaves an error behind, which is cleared before the next attempt.
    ClearCurrentError();
    ASSERT_EQ(GetHeadlessParameterPromptHost().asked().size(), 1u);
    // The name is read from the recorded question, so the supplied value goes to exactly the
    // parameter that was asked for.
    const CString name = GetHeadlessParameterPromptHost().asked()[0].parameters[0].first;
    // The null value supplied is taken.
    GetHeadlessParameterPromptHost().supply(name, {});
    ComPtr<IQETable> answered;
    ASSERT_EQ(connection.addCommand(command, answered), Status::Ok);
    // In SQL a comparison with NULL is never true, so BETWEEN rejects every order.
    EXPECT_EQ(orderCount(answered.get()), 0u);
    // One question from the refused attempt and one from the answered attempt.
    ASSERT_EQ(GetHeadlessParameterPromptHost().asked().size(), 2u);
}

TEST_F(SqliteCommandParameters, ACommandJoiningTheReportIsAskedForOnce)
{
    RangePromptAnswering host;
    host.answer = u"7";
    SetParameterPromptHost(&host);
    DBTableProperties command;
    describeCommand(command, u"Seventh", u"SELECT order_id FROM orders WHERE customer_id = ?");
    DBDatabaseConnection connection(m_report.get(), m_connection.get());
    ComPtr<IQETable> table;
    // This call both completes the command and adds its table to the report. A single entry in
    // `asked` shows that joining does not prompt again.
    ASSERT_EQ(m_report->addCommandTable(connection, command, table), Status::Ok);
    EXPECT_EQ(m_report->getNumberOfTables(), 1);
    EXPECT_EQ(host.asked, std::vector<size_t>{1});
    // The count goes through the table held by the report, not through the pointer returned in
    // `table`.
    EXPECT_GT(orderCount(m_report->getTables().getTable(0)->get()), 0u) << "the report's table has the values";
}

TEST_F(SqliteCommandParameters, ARangeTheHostGivesSelectsTheRowsBetweenItsEnds)
{
    RangePromptAnswering host;
    host.answer = u"10";
    host.upper = u"14";
    SetParameterPromptHost(&host);
    DBTableProperties command;
    // The single parameter after BETWEEN stands for both ends, so it needs a range rather than one
    // value.
    describeCommand(command, u"Span", u"SELECT order_id FROM orders WHERE order_id BETWEEN {?Ids}");
    DBDatabaseConnection connection(m_report.get(), m_connection.get());
    ComPtr<IQETable> table;
    ASSERT_EQ(connection.addCommand(command, table), Status::Ok);
    ASSERT_EQ(m_report->getPromptingVarFields().getSize(), 1);
    const auto* field = static_cast<const RDPromptingVarFieldDefinition*>(m_report->getPromptingVarFields().getAt(0));
    EXPECT_NE(field->getRange(), 0) << "the field takes the parameter's ranges";
    // The ids 10 to 14 give five rows with both ends included; leaving out the ends would give
    // three.
    EXPECT_EQ(orderCount(table.get()), 5u);
}

} // namespace
