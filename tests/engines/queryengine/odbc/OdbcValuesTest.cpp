// Values between an ODBC source and the engine: the engine type of each
// ODBC SQL type, and the source's text of a value turned into the VARIANT
// of the column's engine type.
#include "engines/queryengine/odbc/OdbcApi.h"
#include "engines/queryengine/odbc/OdbcValues.h"

#include <gtest/gtest.h>

namespace {

using namespace qevalues;

TEST(OdbcValuesTest, EachSqlTypeHasItsEngineType)
{
    const struct {
        int sqlType;
        // For text the expected length is (size + 1) * 2: 60 gives 122 and 36 gives 74. An unknown
        // size of 0, a size of 1000000 and the long text type all give 131070, which is 65535 * 2.
        int64_t size;
        // Decides where the SQL type cannot: numeric and currency arrive with the same type and
        // size and differ only in this name.
        const char16_t* typeName;
        LONG valueType;
        LONG length;
    } cases[] = {
        {SQL_INTEGER, 10, u"int4", ValueType::Int32s, 4},
        {SQL_SMALLINT, 5, u"int2", ValueType::Int16s, 2},
        {SQL_BIGINT, 19, u"int8", ValueType::Number, 8},
        {SQL_NUMERIC, 19, u"numeric", ValueType::Number, 8},
        {SQL_NUMERIC, 19, u"currency", ValueType::Currency, 8},
        {SQL_DOUBLE, 15, u"float8", ValueType::Number, 8},
        {SQL_BIT, 1, u"bool", ValueType::Boolean, 1},
        {SQL_TYPE_DATE, 10, u"date", ValueType::Date, 4},
        {SQL_TYPE_TIME, 8, u"time", ValueType::Time, 4},
        {SQL_TYPE_TIMESTAMP, 26, u"timestamp", ValueType::DateTime, 8},
        // A text's length is the bytes of its UTF-16 units and terminator.
        {SQL_WVARCHAR, 60, u"varchar", ValueType::String, 122},
        {SQL_CHAR, 1, u"char", ValueType::String, 4},
        {SQL_VARCHAR, 0, u"varchar", ValueType::String, 131070},
        {SQL_WVARCHAR, 1000000, u"varchar", ValueType::String, 131070},
        {SQL_WLONGVARCHAR, 8190, u"text", ValueType::String, 131070},
        {SQL_LONGVARBINARY, 0, u"bytea", ValueType::Blob, 0},
        {SQL_GUID, 36, u"uuid", ValueType::String, 74},
    };
    for (const auto& each : cases) {
        const ColumnType type = OdbcColumnType(each.sqlType, each.size, each.typeName);
        EXPECT_EQ(type.valueType, each.valueType) << each.sqlType;
        EXPECT_EQ(type.length, each.length) << each.sqlType;
    }
}

// Text that does not fit its column's type is kept as a string instead of failing the call. An
// integer one below the 32-bit minimum, -2147483649, becomes a double, and 01/01/2019 stays text
// where 2019-01-01 becomes a date.
TEST(OdbcValuesTest, TheSourcesTextBecomesTheColumnsTypeOrStaysText)
{
    const struct {
        LONG valueType;
        const char16_t* text;
        VARTYPE vt;
    } cases[] = {
        {ValueType::Int32s, u"42", VT_I4},
        {ValueType::Int32s, u"-2147483649", VT_R8},
        {ValueType::Int32s, u"4x", VT_BSTR},
        {ValueType::Number, u"7.9000", VT_R8},
        {ValueType::Number, u"", VT_BSTR},
        {ValueType::Currency, u"5000.0000", VT_CY},
        {ValueType::Boolean, u"t", VT_BOOL},
        {ValueType::Boolean, u"maybe", VT_BSTR},
        {ValueType::Date, u"2019-01-01", VT_DATE},
        {ValueType::DateTime, u"2019-01-01 10:11:12", VT_DATE},
        {ValueType::Date, u"01/01/2019", VT_BSTR},
        {ValueType::String, u"42", VT_BSTR},
    };
    for (const auto& each : cases) {
        OdbcCell cell;
        // A new cell is null by default, as the VT_NULL case below relies on.
        cell.null = false;
        cell.text = each.text;
        VARIANT value;
        ASSERT_EQ(OdbcCellToVariant(cell, each.valueType, &value), S_OK);
        EXPECT_EQ(value.vt, each.vt) << each.valueType;
        // When the result is a string, it must be the source's text unchanged.
        if (value.vt == VT_BSTR) {
            EXPECT_EQ(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)), each.text);
        }
        VariantClear(&value);
    }
    OdbcCell money;
    money.null = false;
    money.text = u"12.3456";
    VARIANT value;
    ASSERT_EQ(OdbcCellToVariant(money, ValueType::Currency, &value), S_OK);
    // A currency is an integer count of ten-thousandths, so 12.3456 is held as 123456.
    EXPECT_EQ(value.cyVal.int64, 123456);
    // A valid number, but far beyond the roughly 9.2e14 that a scaled 64-bit currency can hold.
    money.text = u"9e300";
    // As that one value's failure, the row read on.
    ASSERT_EQ(OdbcCellToVariant(money, ValueType::Currency, &value), S_OK);
    EXPECT_EQ(value.vt, VT_ERROR);
    EXPECT_EQ(value.scode, DISP_E_OVERFLOW);
    OdbcCell null;
    // The variant is reused without clearing, because currency, error and null variants own no
    // memory. The byte array below does, and is cleared.
    ASSERT_EQ(OdbcCellToVariant(null, ValueType::Int32s, &value), S_OK);
    EXPECT_EQ(value.vt, VT_NULL);
    OdbcCell bytes;
    bytes.null = false;
    // Marks the content as being in `bytes` rather than `text`.
    bytes.binary = true;
    bytes.bytes = {1, 2, 3};
    ASSERT_EQ(OdbcCellToVariant(bytes, ValueType::Blob, &value), S_OK);
    EXPECT_EQ(value.vt, VT_ARRAY | VT_UI1);
    VariantClear(&value);
}

} // namespace
