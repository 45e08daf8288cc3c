// The rows of an ODBC statement read in blocks of bound columns are the
// rows read one at a time through SQLGetData, on the private PostgreSQL
// server (skipped when none runs): every column type, nulls, texts and
// bytes longer than a column's buffer, blocks of one row, of a few and of
// the default size with a last one part full, read again after a rewind.
// Each value lent is the value read. Whole numbers, which a block holds as
// 64-bit integers where single fetches read their text, are also read as
// every other engine type.
#include "engines/queryengine/common/QEValues.h"
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "engines/queryengine/odbc/OdbcStatement.h"
#include "platform/com/SafeArray.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using namespace qevalues;

// One query and the name under which SCOPED_TRACE reports it. The query is run once for each block
// size, so it must give the same rows in the same order every time.
struct OdbcBlockFetchCase {
    const char* name;
    const char16_t* sql;
};

// Each over enough rows that the default block is followed by one part
// full; a column's every other row null where it can be.
const OdbcBlockFetchCase odbcBlockFetchCases[] = {
    {"whole numbers", u"SELECT n::smallint, (n * 1000)::integer, (n::bigint * 3000000000), "
                      u"CASE WHEN n % 2 = 0 THEN NULL ELSE -n END FROM generate_series(1, 600) AS n"},
    {"whole numbers at their limits",
        u"SELECT 9223372036854775807 - n, (-9223372036854775808)::bigint + n, (2::bigint ^ 53)::bigint + n, "
        u"(2::bigint ^ 62)::bigint + n * 3, 2147483647 - n, (-2147483648)::integer + n, 2147483648::bigint + n, "
        u"(32767 - n)::smallint, (-32768 + n)::smallint, 0::bigint, NULL::bigint FROM generate_series(0, 299) AS n"},
    {"fractions and money", u"SELECT (n / 7.0)::numeric(19, 4), (n / 3.0)::real, (n / 3.0)::double precision, "
                            u"CASE WHEN n % 3 = 0 THEN NULL ELSE (n * 1.25)::numeric(19, 4)::currency END, "
                            u"1e300::double precision * n FROM generate_series(1, 600) AS n"},
    {"Booleans, dates and times", u"SELECT n % 2 = 0, DATE '2021-01-01' + n, TIME '08:00' + n * INTERVAL '1 minute', "
                                  u"TIMESTAMP '2021-01-01 00:00:00' + n * INTERVAL '1 hour', "
                                  u"CASE WHEN n % 5 = 0 THEN NULL ELSE DATE '1999-12-31' END "
                                  u"FROM generate_series(1, 600) AS n"},
    {"numbers and dates past the usual", u"SELECT 'NaN'::real, '-Infinity'::double precision, 'infinity'::date, "
                                         u"'-infinity'::timestamp, DATE '0044-03-15 BC', (-n * 1.5)::numeric(10, 2), "
                                         u"TIME '23:59:59.999999', TIMESTAMP '2021-06-30 12:34:56.789' "
                                         u"FROM generate_series(1, 300) AS n"},
    {"texts short and long", u"SELECT 'row ' || n, CASE WHEN n % 4 = 0 THEN NULL ELSE repeat('x', n * 7) END, "
                             u"repeat('é', n), repeat(U&'\\+01F600', n % 300), ''::text, "
                             u"CAST('name ' || n AS varchar(12)) FROM generate_series(1, 600) AS n"},
    {"bytes short and long", u"SELECT decode(repeat('ab', n), 'hex'), "
                             u"CASE WHEN n % 2 = 0 THEN NULL ELSE decode(repeat('00ff', n * 3), 'hex') END, "
                             u"''::bytea FROM generate_series(1, 600) AS n"},
    {"no rows", u"SELECT n, 'none' FROM generate_series(1, 0) AS n"},
    {"one row of every kind", u"SELECT 1, 2.5, 'text', DATE '2020-02-29', TRUE, NULL::integer, NULL::text, "
                              u"decode('0102', 'hex'), repeat('long ', 2000)"},
};

// Rows of a block, each way of reading: one at a time first, the others
// checked against it.
const size_t odbcBlockFetchSizes[] = {0, 1, 3, OdbcDefaultBlockRows};

// A value in a form that compares: its type and its bits or its text.
std::string odbcBlockFetchText(const VARIANT& value)
{
    // Room for one number at a time: a double in %a form or a byte as a blank and two digits.
    char number[64];
    switch (value.vt) {
    case VT_NULL:
        return "null";
    case VT_I4:
        return "i4 " + std::to_string(value.lVal);
    // %a writes a double exactly, so two values that differ in their last bit give different
    // texts, which a rounded decimal form could hide. Dates are doubles too and are written the
    // same way.
    case VT_R8:
        std::snprintf(number, sizeof number, "r8 %a", value.dblVal);
        return number;
    case VT_DATE:
        std::snprintf(number, sizeof number, "date %a", value.date);
        return number;
    case VT_CY:
        return "cy " + std::to_string(value.cyVal.int64);
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    case VT_ERROR:
        return "error " + std::to_string(value.scode);
    // The length comes from the BSTR itself, so a text with a NUL inside is compared whole and a
    // null BSTR counts as empty.
    case VT_BSTR:
        return "text " + ToUtf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal)));
    case VT_ARRAY | VT_UI1: {
        // An array without elements has an upper bound of -1; the loop is then skipped and the
        // value reads as just "bytes", distinct from "null".
        LONG upper = -1;
        SafeArrayGetUBound(value.parray, 1, &upper);
        void* data = nullptr;
        std::string bytes = "bytes";
        if (upper >= 0 && SUCCEEDED(SafeArrayAccessData(value.parray, &data))) {
            for (LONG at = 0; at <= upper; ++at) {
                std::snprintf(number, sizeof number, " %02x", static_cast<const unsigned char*>(data)[at]);
                bytes += number;
            }
            SafeArrayUnaccessData(value.parray);
        }
        return bytes;
    }
    // A type not listed still compares by its number, so a block that gave another type than the
    // single fetch is noticed.
    default:
        return "type " + std::to_string(value.vt);
    }
}

// The same form of a lent value, its text as UTF-16 or ASCII; bytes are
// never lent.
std::string odbcBlockFetchLentText(const QETypedValue& value)
{
    // Comes first, since the other fields mean something only in a lent value. The result equals
    // no text of a read value, so a value that was not lent fails the comparison.
    if (!value.lent)
        return "not lent";
    // A text may be lent in either of two forms, and both get the prefix a VT_BSTR gets above; the
    // reader need not care which one the statement chose. Anything else is lent as a VARIANT in
    // value.
    if (value.units)
        return "text " + ToUtf8(std::u16string_view(value.units, value.count));
    if (value.ascii)
        return "text " + std::string(reinterpret_cast<const char*>(value.ascii), value.count);
    return odbcBlockFetchText(value.value);
}

// Each test gets a connection of its own, but the number of rows in a block is set by a free
// function outside it and so outlasts a test.
class OdbcBlockFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto text = odbctest::serverConnectionText();
        if (!text)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        std::u16string failure;
        ASSERT_EQ(OdbcDatabase::open(*text, false, m_database, failure), S_OK) << ToUtf8(failure);
    }
    // Runs also after a failed ASSERT has left a test midway, so a block size such as 1 or 3 does
    // not pass on to the next test.
    void TearDown() override { SetOdbcBlockRows(OdbcDefaultBlockRows); }

    // Every row of `sql` read with each column's own type (or `asType`) and
    // as text, then again after a rewind; the lent values beside the read
    // ones.
    std::vector<std::string> rowsOf(const std::u16string& sql, LONG asType = -1)
    {
        // The columns are asked for before the rows are read, as their number and value types
        // decide what each read and lend requests.
        std::vector<QEColumnSchema> columns;
        std::u16string failure;
        EXPECT_EQ(m_database->commandColumns(sql, columns, failure), S_OK) << ToUtf8(failure);
        std::unique_ptr<QEDriverStatement> statement;
        EXPECT_EQ(m_database->prepare(sql, statement, failure), S_OK) << ToUtf8(failure);
        std::vector<std::string> rows;
        // The failure has been recorded by the EXPECT above; returning no rows avoids stepping a
        // statement that does not exist.
        if (!statement)
            return rows;
        std::vector<int32_t> types;
        // A negative asType, the default, leaves each column its own type; any other is used for
        // all of them.
        for (const QEColumnSchema& column : columns)
            types.push_back(asType < 0 ? column.valueType : asType);
        std::vector<QETypedValue> lent(types.size());
        // The rows of both passes go into one list, so a query of 15 rows gives 30 lines, and a
        // rewind that lost or changed rows shows up in the comparison.
        for (int pass = 0; pass < 2; ++pass) {
            bool row = false;
            while (SUCCEEDED(statement->step(row)) && row) {
                std::string line;
                // Lent before anything is read and compared only after the reads below, so the
                // lent values have to stay valid while the same row is read, in other types too.
                EXPECT_EQ(statement->lendRow(0, static_cast<int>(types.size()), types.data(), lent.data()), S_OK);
                for (size_t column = 0; column < types.size(); ++column) {
                    VARIANT typed;
                    VARIANT text;
                    EXPECT_EQ(statement->read(static_cast<int>(column), types[column], &typed), S_OK);
                    // The same column is read a second time, now as text: reading a value must not
                    // use it up, though SQLGetData hands out a long one in parts.
                    EXPECT_EQ(statement->read(static_cast<int>(column), ValueType::String, &text), S_OK);
                    const std::string read = odbcBlockFetchText(typed);
                    if (typed.vt != (VT_ARRAY | VT_UI1)) {
                        EXPECT_EQ(odbcBlockFetchLentText(lent[column]), read) << "column " << column;
                    }
                    line += read + " | " + odbcBlockFetchText(text) + "; ";
                    // What was read belongs to the caller, so it is freed here, after its text has
                    // been taken. Both variants are new for each column, as read() fills them
                    // without needing a prior value.
                    VariantClear(&typed);
                    VariantClear(&text);
                }
                rows.push_back(line);
            }
            // A step that fails ends the loop as well as one that finds no row; this catches a
            // failure that left the flag set from the row before.
            EXPECT_FALSE(row);
            EXPECT_EQ(statement->reset(), S_OK);
        }
        return rows;
    }

    std::shared_ptr<OdbcDatabase> m_database;
};

// Size 0 means single fetches and stands first in the list of sizes, because its rows are the
// measure for the rest; moved later, the sizes before it would be compared with an empty list.
TEST_F(OdbcBlockFetchTest, BlocksOfBoundColumnsReadTheRowsOfSingleFetches)
{
    for (const OdbcBlockFetchCase& entry : odbcBlockFetchCases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::string> single;
        for (size_t rows : odbcBlockFetchSizes) {
            SCOPED_TRACE("block of " + std::to_string(rows) + " rows");
            // Set before rowsOf() prepares its statement, so that the statement is made and read
            // under this size.
            SetOdbcBlockRows(rows);
            const std::vector<std::string> read = rowsOf(entry.sql);
            if (rows == 0) {
                single = read;
                continue;
            }
            // The counts must agree before rows are compared by index. ASSERT also stops at the
            // first row that differs, rather than printing hundreds that follow from the same
            // cause.
            ASSERT_EQ(read.size(), single.size());
            for (size_t row = 0; row < read.size(); ++row)
                ASSERT_EQ(read[row], single[row]) << "row " << row;
        }
    }
}

TEST_F(OdbcBlockFetchTest, WholeNumbersOfABlockReadAsEveryTypeAsTheirTextsDo)
{
    // The CASE guards give null where a narrower cast would be an error: 2147483648 is read as
    // bigint and is null in the other two columns. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so a detour through one would show. The lowest bigint is quoted because
    // PostgreSQL reads its digits before the minus, and they alone exceed bigint.
    const char16_t* sql = u"SELECT v, CASE WHEN v BETWEEN -2147483648 AND 2147483647 THEN v::integer END, "
                          u"CASE WHEN v BETWEEN -32768 AND 32767 THEN v::smallint END FROM (VALUES (0::bigint), "
                          u"(1), (-1), (2), (7), (-7), (NULL), (32767), (-32768), (20210315), (2147483648), "
                          u"(-2147483649), (9007199254740993), ('-9223372036854775808'), (9223372036854775807)) AS t(v)";
    const LONG types[] = {ValueType::Int8u, ValueType::Int16s, ValueType::Int32s, ValueType::Int32u,
        ValueType::Number, ValueType::Currency, ValueType::Boolean, ValueType::Date, ValueType::Time,
        ValueType::DateTime, ValueType::String};
    for (LONG type : types) {
        SCOPED_TRACE("as engine type " + std::to_string(type));
        SetOdbcBlockRows(0);
        const std::vector<std::string> single = rowsOf(sql, type);
        SetOdbcBlockRows(OdbcDefaultBlockRows);
        const std::vector<std::string> block = rowsOf(sql, type);
        // 15 values read in two passes. Without this count, two readings that both failed and came
        // back empty would pass as equal.
        ASSERT_EQ(single.size(), 30U);
        EXPECT_EQ(block, single);
    }
}

// Five rows fall differently in each size: blocks of 3 leave the second with rows 4 and 5 and one
// unused place, and the default block is never full. The end must come from the rows fetched, not
// from the room in the block.
TEST_F(OdbcBlockFetchTest, NoValueIsReadPastTheLastRowOrBeforeTheFirst)
{
    for (size_t rows : odbcBlockFetchSizes) {
        SCOPED_TRACE("block of " + std::to_string(rows) + " rows");
        SetOdbcBlockRows(rows);
        std::unique_ptr<QEDriverStatement> statement;
        std::u16string failure;
        ASSERT_EQ(m_database->prepare(u"SELECT n FROM generate_series(1, 5) AS n", statement, failure), S_OK);
        VARIANT value;
        // The statement is prepared but not yet stepped, so there is no current row to read from.
        EXPECT_EQ(statement->read(0, ValueType::Int32s, &value), DISP_E_BADINDEX);
        bool row = false;
        int count = 0;
        while (SUCCEEDED(statement->step(row)) && row) {
            ASSERT_EQ(statement->read(0, ValueType::Int32s, &value), S_OK);
            EXPECT_EQ(value.lVal, ++count);
            // The query has one column, so index 1 is refused even while a row is current.
            EXPECT_EQ(statement->read(1, ValueType::Int32s, &value), DISP_E_BADINDEX);
        }
        EXPECT_EQ(count, 5);
        // After the step that found no row, the last one must not stay readable, neither by read()
        // nor by lend() below, although a block may still hold its values.
        EXPECT_EQ(statement->read(0, ValueType::Int32s, &value), DISP_E_BADINDEX);
        QETypedValue lent;
        EXPECT_EQ(statement->lend(0, ValueType::Int32s, lent), DISP_E_BADINDEX);
    }
}

} // namespace
