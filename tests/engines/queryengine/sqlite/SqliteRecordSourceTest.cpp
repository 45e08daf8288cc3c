// A caller's record source as a table of the SQLite engine: its columns
// keep their value types, its rows are read through a query like any
// table's, and an object that is no record source, or a value that does not
// fit its column, is refused.
#include "engines/queryengine/sqlite/SqliteRecordSource.h"

#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/com/ComObject.h"
#include "platform/com/OleDates.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sqlitetest;

namespace {

// Columns and rows of values held as given.
class Records final : public ComObject<ComInterface<IQERecordSource, IID_IQERecordSource>> {
public:
    // For a text column the length counts characters: Code is given as 8 here and the engine's
    // field reports 18 bytes for it.
    struct Column {
        std::u16string name;
        LONG type;
        LONG length;
    };
    explicit Records(std::vector<Column> columns) : m_columns(std::move(columns)) {}
    // Takes the values over.
    void addRow(std::vector<VARIANT> row) { m_rows.push_back(std::move(row)); }

    // The counts reported here and by getRowCount bound the indexes that getValue may be given.
    HRESULT getColumnCount(LONG* count) override
    {
        *count = static_cast<LONG>(m_columns.size());
        return S_OK;
    }
    HRESULT getColumn(LONG index, BSTR* name, LONG* type, LONG* length) override
    {
        // A bad index returns before anything is written to the three out parameters. The negative
        // test stands on its own because the cast to size_t would turn -1 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= m_columns.size())
            return DISP_E_BADINDEX;
        *name = SysAllocString(m_columns[index].name.c_str());
        *type = m_columns[index].type;
        *length = m_columns[index].length;
        return S_OK;
    }
    HRESULT getRowCount(LONG* count) override
    {
        *count = static_cast<LONG>(m_rows.size());
        return S_OK;
    }
    HRESULT getValue(LONG row, LONG column, VARIANT* value) override
    {
        // VariantCopy clears its destination before it writes, so the destination must be a valid
        // variant first; uninitialised memory could be taken for a string to free. The copy has
        // its own BSTR, and the row keeps the original. Row and column must lie within the
        // reported counts, since at() throws rather than returning an HRESULT.
        VariantInit(value);
        return VariantCopy(value, &m_rows.at(row).at(column));
    }

private:
    // Being private, this keeps a Records off the stack and out of reach of an outside delete. It
    // frees the strings that text() allocated, which addRow took over without copying.
    ~Records() override
    {
        for (auto& row : m_rows)
            for (VARIANT& value : row)
                VariantClear(&value);
    }
    std::vector<Column> m_columns;
    std::vector<std::vector<VARIANT>> m_rows;
};

VARIANT realNumber(double value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_R8;
    made.dblVal = value;
    return made;
}

// The returned variant owns the new BSTR. Passing it to addRow hands over that ownership, so the
// tests do not clear it themselves.
VARIANT text(const char16_t* value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_BSTR;
    made.bstrVal = SysAllocString(value);
    return made;
}

// VT_NULL is set explicitly because VariantInit leaves VT_EMPTY, which is a different value from a
// database null.
VARIANT null()
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_NULL;
    return made;
}

// An automation date counts days from 30 December 1899, with the time of day as the fraction:
// 43466.0 is midnight on 2019-01-01.
VARIANT day(double date)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_DATE;
    made.date = date;
    return made;
}

class SqliteRecordSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One column each for text (11), a number (6) and a date (9). The second row has nulls in
        // the last two, so a null is tried in a column that is not text.
        m_records = ComPtr<Records>::adopt(new Records({{u"Code", 11, 8}, {u"Amount", 6, 8}, {u"Due", 9, 4}}));
        m_records->addRow({text(u"A-1"), realNumber(12.5), day(43466.0)});
        m_records->addRow({text(u"B-2"), null(), null()});
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
    }
    // The data-object table over `object` named `name`.
    HRESULT tableOver(IUnknown* object, const char16_t* name, ComPtr<IQETable>& table)
    {
        // The variant only borrows the object: no reference is added and the variant is not
        // cleared, so the caller's own reference has to outlast this call.
        VARIANT given;
        VariantInit(&given);
        given.vt = VT_UNKNOWN;
        given.punkVal = object;
        VARIANT options;
        VariantInit(&options);
        ComPtr<IQEDataObjectTable> dataObject;
        HRESULT result = m_connection->addDataObjectTable(given, 4, options, dataObject.out());
        // Each step runs only if the one before it succeeded, and the first failure is returned. A
        // test therefore sees the refusal but not which of the three steps gave it.
        if (SUCCEEDED(result))
            result = dataObject->setName(name);
        if (SUCCEEDED(result))
            result = dataObject->getTable(table.out());
        return result;
    }
    // Selects Code, Amount and Due by name, so the table must have all three columns. If the query
    // does not open, the expectation fails and an empty result is returned instead of using a null
    // rowset.
    Rows rowsOf(IQETable* table)
    {
        ComPtr<IQEQuery> query;
        m_engine->newQuery(query.out());
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        for (const char16_t* name : {u"Code", u"Amount", u"Due"})
            results->add(fieldOf(table, name).get());
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(query->open(0, rowset.out()), S_OK);
        return rowset ? engineRows(rowset.get()) : Rows();
    }

    // Members are destroyed in reverse order, so the connection pointer is released before the
    // records and the engine.
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<Records> m_records;
    ComPtr<IQEConnection> m_connection;
};

TEST_F(SqliteRecordSourceTest, TheRowsAreReadThroughAQuery)
{
    ComPtr<IQETable> table;
    ASSERT_EQ(tableOver(static_cast<IQERecordSource*>(m_records.get()), u"feed", table), S_OK);
    const Rows expected{{"A-1", "12.5", "2019-01-01"}, {"B-2", "<null>", "<null>"}};
    EXPECT_EQ(rowsOf(table.get()), expected);

    // The same table pointer is queried before and after, so it has to stay usable across the
    // disconnect.
    ASSERT_EQ(m_connection->disconnect(), S_OK);
    ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
    EXPECT_EQ(rowsOf(table.get()), expected) << "the rows are copied again after a disconnect";
}

TEST_F(SqliteRecordSourceTest, TheColumnsKeepTheirValueTypes)
{
    ComPtr<IQETable> table;
    ASSERT_EQ(tableOver(static_cast<IQERecordSource*>(m_records.get()), u"feed", table), S_OK);
    const std::pair<const char16_t*, std::pair<LONG, LONG>> expected[] = {
        // The data object's 8 characters of text: the bytes of 8 units and
        // the terminator.
        {u"Code", {11, 18}}, {u"Amount", {6, 8}}, {u"Due", {9, 4}}};
    for (const auto& [name, typeAndLength] : expected) {
        auto field = ComPtr<IQEField>::query(fieldOf(table.get(), name).get(), IID_IQEField);
        ASSERT_TRUE(field) << ToUtf8(name);
        // Starting at -1 makes a getter that writes nothing fail the comparison.
        LONG type = -1;
        LONG length = -1;
        field->getValueType(&type);
        field->getLength(&length);
        EXPECT_EQ(type, typeAndLength.first) << ToUtf8(name);
        EXPECT_EQ(length, typeAndLength.second) << ToUtf8(name);
    }
}

TEST_F(SqliteRecordSourceTest, WhatIsNoRecordSourceOrDoesNotFitIsRefused)
{
    ComPtr<IQETable> table;
    // The connection is a valid COM object without being a record source, which earns its own
    // error code; the refusals below share E_INVALIDARG.
    EXPECT_EQ(tableOver(static_cast<IQEConnection*>(m_connection.get()), u"feed", table), QE_E_DATA_OBJECT_UNAVAILABLE);
    EXPECT_EQ(tableOver(static_cast<IQERecordSource*>(m_records.get()), u"", table), E_INVALIDARG);

    // The source and its column are acceptable here; only the value, text in a column of type 6,
    // is not.
    auto wrong = ComPtr<Records>::adopt(new Records({{u"Amount", 6, 8}}));
    wrong->addRow({text(u"not a number")});
    EXPECT_EQ(tableOver(static_cast<IQERecordSource*>(wrong.get()), u"feed", table), E_INVALIDARG);
    auto empty = ComPtr<Records>::adopt(new Records({}));
    EXPECT_EQ(tableOver(static_cast<IQERecordSource*>(empty.get()), u"feed", table), E_INVALIDARG);
}

TEST_F(SqliteRecordSourceTest, ADateOutsideTheRepresentableDaysDoesNotFitItsColumn)
{
    // The two limits are themselves outside, so the range is open at both ends. NaN is listed
    // because every ordered comparison with it is false: a check that only rejected values below
    // or above a limit would let it through.
    const double outside[] = {OleDateLowerLimit, OleDateUpperLimit, 1e300, -1e300, std::nan(""), HUGE_VAL};
    for (const double date : outside) {
        for (const LONG type : {9L, 10L, 15L}) {
            SCOPED_TRACE(testing::Message() << date << " in a column of type " << type);
            auto records = ComPtr<Records>::adopt(new Records({{u"Due", type, 8}}));
            records->addRow({day(date)});
            ComPtr<IQETable> table;
            EXPECT_EQ(tableOver(static_cast<IQERecordSource*>(records.get()), u"feed", table), E_INVALIDARG);
        }
    }
    // One day above the lower limit is the first day accepted, and half a day below the upper
    // limit is still the last day of 9999.
    const std::pair<double, const char*> inside[] = {
        {OleDateLowerLimit + 1, "0100-01-01"}, {OleDateUpperLimit - 0.5, "9999-12-31"}};
    for (const auto& [date, shown] : inside) {
        // All three columns are needed here because rowsOf asks for them by name, unlike the
        // refused cases above, which never get as far as a query.
        auto records = ComPtr<Records>::adopt(new Records({{u"Code", 11, 8}, {u"Amount", 6, 8}, {u"Due", 9, 4}}));
        records->addRow({text(u"A-1"), realNumber(1), day(date)});
        ComPtr<IQETable> table;
        ASSERT_EQ(tableOver(static_cast<IQERecordSource*>(records.get()), u"feed", table), S_OK) << shown;
        const Rows expected{{"A-1", "1", shown}};
        EXPECT_EQ(rowsOf(table.get()), expected);
    }
}

TEST_F(SqliteRecordSourceTest, TheDatabaseHoldingTheRowsIsGuardedOnceTheyAreIn)
{
    std::shared_ptr<SqliteDatabase> loaded;
    std::u16string failure;
    ASSERT_EQ(LoadRecordSource(static_cast<IQERecordSource*>(m_records.get()), u"feed", {}, loaded, failure), S_OK)
        << ToUtf8(failure);
    std::unique_ptr<QEDriverStatement> statement;
    // Reading must still work under the guard, so a SELECT is prepared and stepped before the
    // refusals are tried.
    ASSERT_EQ(loaded->prepare(u"SELECT Code FROM feed ORDER BY Code", statement, failure), S_OK) << ToUtf8(failure);
    bool row = false;
    ASSERT_EQ(statement->step(row), S_OK);
    EXPECT_TRUE(row);
    // The refusal comes from prepare, so no statement has to be stepped to be stopped. The list
    // covers changing rows, changing the schema, calling a particular function and attaching
    // another database.
    for (const char16_t* refused : {u"DELETE FROM feed", u"INSERT INTO feed VALUES ('C-3', 1, NULL)",
             u"CREATE TABLE more (a)", u"SELECT fts3_tokenizer('simple')", u"ATTACH DATABASE ':memory:' AS other"})
        EXPECT_EQ(loaded->prepare(refused, statement, failure), E_ACCESSDENIED) << ToUtf8(refused);
    int defensive = -1;
    // Passing -1 asks SQLite for the current setting without changing it.
    ASSERT_EQ(sqlite3_db_config(loaded->handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive), SQLITE_OK);
    EXPECT_EQ(defensive, 1);
}

TEST_F(SqliteRecordSourceTest, TwoRecordSourcesAreNeverTheSameConnection)
{
    ComPtr<IQETable> table;
    ASSERT_EQ(tableOver(static_cast<IQERecordSource*>(m_records.get()), u"feed", table), S_OK);
    auto other = ComPtr<Records>::adopt(new Records({{u"Code", 11, 8}}));
    ComPtr<IQEConnection> second;
    ASSERT_EQ(m_engine->newConnection(second.out()), S_OK);
    // tableOver works on m_connection, so the swap directs the next table to the new connection.
    // Afterwards second holds the connection of the first source.
    std::swap(second, m_connection);
    ComPtr<IQETable> otherTable;
    ASSERT_EQ(tableOver(static_cast<IQERecordSource*>(other.get()), u"feed", otherTable), S_OK);
    // Starts as true so that the call has to write false for the test to pass.
    VARIANT_BOOL same = VARIANT_TRUE;
    ASSERT_EQ(m_connection->isSameConnection(second.get(), 0, &same), S_OK);
    EXPECT_EQ(same, VARIANT_FALSE);
    ComPtr<IQEConnection> shared;
    ASSERT_EQ(m_engine->findMatchingConnection(m_connection.get(), 1, shared.out()), S_OK);
    // Both tables are named feed, yet the search must give back the connection it was asked about
    // and not the other one.
    EXPECT_EQ(shared.get(), m_connection.get());
}

} // namespace
