/*
 * Checks the conversions between SQLite's values and the engine's, in both directions. Declared
 * column types and ISO date texts are plain function calls, compared with tables of expected
 * answers. Buffers are bound to a parameter of a statement in an in-memory database and read back
 * through SQLite itself. For reading, a literal is selected and its column is either copied into a
 * VARIANT or lent. Both need the statement to stand on a row, and lent memory has to be used
 * before the statement moves on or is finalized.
 */
#include "engines/queryengine/sqlite/SqliteValues.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sqlitequeryengine;

namespace {

// The length is in bytes, also for texts, where the declaration counts characters.
struct DeclaredCase {
    const char16_t* declared;
    LONG valueType;
    LONG length;
};

// VARCHAR(30) gives (30 + 1) * 2 = 62 bytes. The greatest text length is 131070 bytes, or 65535
// units: VARCHAR(65534) reaches it exactly, VARCHAR(99999999) is cut down to it, and texts
// declared without a length get it too. Letter case and spaces inside the parentheses make no
// difference, and a column declared without a type counts as a BLOB.
TEST(SqliteValuesTest, DeclaredTypesGiveTheirEngineTypes)
{
    const DeclaredCase cases[] = {
        {u"INTEGER", ValueType::Int32s, 4},
        {u"int", ValueType::Int32s, 4},
        {u"BIGINT", ValueType::Number, 8},
        // A text's length is the bytes of its UTF-16 units and terminator.
        {u"VARCHAR(30)", ValueType::String, 62},
        {u"nvarchar( 12 )", ValueType::String, 26},
        {u"CHAR(1)", ValueType::String, 4},
        {u"TEXT", ValueType::String, 131070},
        {u"CLOB", ValueType::String, 131070},
        {u"REAL", ValueType::Number, 8},
        {u"DECIMAL(10,2)", ValueType::Number, 8},
        {u"CURRENCY", ValueType::Currency, 8},
        {u"money", ValueType::Currency, 8},
        {u"BOOLEAN", ValueType::Boolean, 1},
        {u"DATE", ValueType::Date, 4},
        {u"DATETIME", ValueType::DateTime, 8},
        {u"TIMESTAMP", ValueType::DateTime, 8},
        {u"TIME", ValueType::Time, 4},
        {u"BLOB", ValueType::Blob, 0},
        {u"", ValueType::Blob, 0},
        {u"VARCHAR(99999999)", ValueType::String, 131070},
        {u"VARCHAR(65534)", ValueType::String, 131070},
    };
    for (const DeclaredCase& test : cases) {
        // The number printed on a failure is the length of the declared text, a hint to the row.
        const ColumnType type = ColumnTypeOf(test.declared);
        EXPECT_EQ(type.valueType, test.valueType) << std::u16string(test.declared).size();
        EXPECT_EQ(type.length, test.length) << std::u16string(test.declared).size();
    }
}

// The date is compared only when parses is true; in the refused rows its 0 means nothing.
struct DateCase {
    const char16_t* text;
    bool parses;
    double date;
};

// An automation date counts days from 1899-12-30, with the time of day as a fraction: 06:00 adds
// 0.25 and 12:00 adds 0.5. A time alone falls on day 0, so 18:00:00 is 0.75. A space or a T may
// stand before the time, and the seconds may be left out. A month 13, an hour 25, a trailing
// character, a two-digit year and an empty text are refused.
TEST(SqliteValuesTest, IsoTextsBecomeAutomationDates)
{
    const DateCase cases[] = {
        {u"1899-12-30", true, 0},
        {u"2019-01-01", true, 43466},
        {u"2000-02-29", true, 36585},
        {u"2019-01-01 12:00:00", true, 43466.5},
        {u"2019-01-01T06:00", true, 43466.25},
        {u"18:00:00", true, 0.75},
        {u"2019-13-01", false, 0},
        {u"2019-01-01 25:00", false, 0},
        {u"2019-01-01x", false, 0},
        {u"19-01-01", false, 0},
        {u"", false, 0},
    };
    for (const DateCase& test : cases) {
        // Starts at a value no row expects, so a parser that reports success without writing the
        // date is caught.
        double date = -1;
        EXPECT_EQ(ParseIsoDateTime(test.text, date), test.parses) << std::u16string(test.text).size();
        if (test.parses) {
            EXPECT_DOUBLE_EQ(date, test.date);
        }
    }
}

// Day 2415018 in this count is 1899-12-30, so adding it turns an automation day into a day number.
// Seconds of -1 leave the time out, and a day of -1 leaves the date out: 45296 = 12 * 3600 + 34 *
// 60 + 56 gives 12:34:56 alone.
TEST(SqliteValuesTest, DayNumbersAndSecondsBecomeIsoText)
{
    EXPECT_EQ(IsoDateTimeText(2415018 + 43466, -1), "2019-01-01");
    EXPECT_EQ(IsoDateTimeText(2415018 + 36585, 3661), "2000-02-29 01:01:01");
    EXPECT_EQ(IsoDateTimeText(-1, 45296), "12:34:56");
}

// One prepared statement serves all calls of a test; it hands the bound parameter back together
// with SQLite's name for its storage class.
class SqliteBindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_database), SQLITE_OK);
        // Both places name ?1, so a single bind feeds the value and its typeof.
        ASSERT_EQ(sqlite3_prepare_v2(m_database, "SELECT ?1, typeof(?1)", -1, &m_statement, nullptr), SQLITE_OK);
    }
    void TearDown() override
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_database);
    }
    // The bound value as SQLite's text of it and its storage class.
    std::pair<std::string, std::string> bound(LONG type, const void* buffer, LONG length)
    {
        // SQLite refuses to bind to a statement that has been stepped and not reset, and the call
        // before this one left it on its row.
        sqlite3_reset(m_statement);
        if (FAILED(BindBuffer(m_statement, 1, type, buffer, length)) || sqlite3_step(m_statement) != SQLITE_ROW)
            return {"<failed>", ""};
        // The pointers belong to the statement and last only until it is reset or stepped again,
        // so the texts are returned as copies.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, 0));
        return {text ? text : "", reinterpret_cast<const char*>(sqlite3_column_text(m_statement, 1))};
    }

    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// Each buffer has the memory layout of its type, and the storage class shows that the value
// arrived as a number, a text or a blob and not merely with the right spelling.
TEST_F(SqliteBindTest, BuffersAreBoundInTheirOwnType)
{
    const int16_t small = -1234;
    // Above 2147483647, the greatest signed 32-bit number, so reading the buffer as signed would
    // give a negative number.
    const uint32_t large = 4000000000u;
    // A currency buffer is a double counting hundredths: 1995 is bound as 19.95.
    const double hundredths = 1995.0;
    const uint8_t yes = 1;
    const int32_t day = 2415018 + 43466;
    // A date and time is two 32-bit numbers, the day and then the seconds since midnight; 3600 is
    // 01:00:00.
    const int32_t dateTime[2] = {2415018 + 43466, 3600};
    // The quotes and the semicolon must come back unchanged, as a bound value is never parsed as
    // SQL.
    const char16_t text[] = u"O'Brien \"and\" ; DROP";
    const uint8_t bytes[] = {0, 1, 2, 0xFF};

    EXPECT_EQ(bound(ValueType::Int16s, &small, 2), std::make_pair(std::string("-1234"), std::string("integer")));
    EXPECT_EQ(bound(ValueType::Int32u, &large, 4), std::make_pair(std::string("4000000000"), std::string("integer")));
    EXPECT_EQ(bound(ValueType::Currency, &hundredths, 8), std::make_pair(std::string("19.95"), std::string("real")));
    EXPECT_EQ(bound(ValueType::Boolean, &yes, 1), std::make_pair(std::string("1"), std::string("integer")));
    EXPECT_EQ(bound(ValueType::Date, &day, 4), std::make_pair(std::string("2019-01-01"), std::string("text")));
    EXPECT_EQ(bound(ValueType::DateTime, dateTime, 8),
        std::make_pair(std::string("2019-01-01 01:00:00"), std::string("text")));
    EXPECT_EQ(bound(ValueType::String, text, sizeof text),
        std::make_pair(std::string("O'Brien \"and\" ; DROP"), std::string("text")));
    // Only the storage class is compared, because the first byte is zero and the value read as a C
    // string would be empty.
    EXPECT_EQ(bound(ValueType::Blob, bytes, sizeof bytes).second, "blob");
}

// The buffer holds 701 characters and a terminator, 702 * 2 = 1404 bytes. The different last
// letter shows that the end arrived, not just the right number of characters.
TEST_F(SqliteBindTest, TextLongerThanFiveHundredTwelveBytesIsBoundWhole)
{
    std::u16string text(700, u'x');
    text += u'y';
    const std::vector<char16_t> buffer(text.begin(), text.end() + 1);
    const auto [value, type] =
        bound(ValueType::String, buffer.data(), static_cast<LONG>(buffer.size() * sizeof(char16_t)));
    EXPECT_EQ(value.size(), 701u);
    EXPECT_EQ(value.back(), 'y');
}

// Six bytes without a zero at the end: the length given has to stop the reading.
TEST_F(SqliteBindTest, TextWithoutTerminatorEndsWithItsBuffer)
{
    const char16_t text[] = {u'a', u'b', u'c'};
    EXPECT_EQ(bound(ValueType::String, text, sizeof text).first, "abc");
}

// BindBuffer is called directly, since bound turns every failure into the same text. An Int32s
// needs 4 bytes and a DateTime 8, so 2 and 4 are too short. The unknown type and the null buffer
// come with a length of 4, so the length is not what they are refused for.
TEST_F(SqliteBindTest, ShortBuffersAndUnknownTypesAreRefused)
{
    const int32_t number = 7;
    EXPECT_EQ(BindBuffer(m_statement, 1, ValueType::Int32s, &number, 2), E_INVALIDARG);
    EXPECT_EQ(BindBuffer(m_statement, 1, ValueType::DateTime, &number, 4), E_INVALIDARG);
    EXPECT_EQ(BindBuffer(m_statement, 1, ValueType::Other, &number, 4), E_INVALIDARG);
    EXPECT_EQ(BindBuffer(m_statement, 1, ValueType::Int32s, nullptr, 4), E_INVALIDARG);
}

// A value of the statement's only column, read as a type.
class SqliteReadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &m_database), SQLITE_OK); }
    void TearDown() override { sqlite3_close(m_database); }
    // The literal may be any SQL expression, as it is simply placed after SELECT. The value is
    // used after the statement is finalized, so it must own what it holds; a caller that gets a
    // string has to clear it.
    HRESULT read(const char* literal, LONG type, VARIANT& value)
    {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("SELECT ") + literal;
        EXPECT_EQ(sqlite3_prepare_v2(m_database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const HRESULT result = ReadColumn(statement, 0, type, &value);
        sqlite3_finalize(statement);
        return result;
    }

    sqlite3* m_database = nullptr;
};

// A currency is a 64-bit count of ten-thousandths, so it ends near 9.2e14. 1e20 lies far beyond,
// and the product of the two 9e300 overflows a double to infinity. The read itself still gives
// S_OK and the VARIANT carries the error, so one bad amount does not fail the call.
TEST_F(SqliteReadTest, AnAmountNoCurrencyHoldsFailsAsItsOwnValue)
{
    for (const char* literal : {"1e20", "-1e20", "9e300 * 9e300"}) {
        VARIANT value;
        EXPECT_EQ(read(literal, ValueType::Currency, value), S_OK) << literal;
        EXPECT_EQ(value.vt, VT_ERROR) << literal;
        EXPECT_EQ(value.scode, DISP_E_OVERFLOW) << literal;
    }
    VARIANT amount;
    ASSERT_EQ(read("19.95", ValueType::Currency, amount), S_OK);
    ASSERT_EQ(amount.vt, VT_CY);
    // 19.95 * 10000 = 199500.
    EXPECT_EQ(amount.cyVal.int64, 199500);
}

// A double holds each whole number up to 2^53 = 9007199254740992 exactly; 4503599627370497 is 2^52
// + 1. A number too large for a LONG comes back as a double even when Int32s was asked for, so
// callers must look at vt.
TEST_F(SqliteReadTest, WholeNumbersAreExactToTwoToTheFiftyThird)
{
    const struct {
        const char* literal;
        LONG type;
        double number;
    } cases[] = {
        {"9007199254740992", ValueType::Number, 9007199254740992.0},
        {"-9007199254740991", ValueType::Number, -9007199254740991.0},
        {"4503599627370497", ValueType::Number, 4503599627370497.0},
        {"9007199254740992", ValueType::Int32s, 9007199254740992.0},
        {"-4503599627370497", ValueType::Int32s, -4503599627370497.0},
    };
    for (const auto& c : cases) {
        VARIANT value;
        ASSERT_EQ(read(c.literal, c.type, value), S_OK) << c.literal;
        ASSERT_EQ(value.vt, VT_R8) << c.literal;
        EXPECT_EQ(value.dblVal, c.number) << c.literal;
    }
    VARIANT small;
    ASSERT_EQ(read("-2147483648", ValueType::Int32s, small), S_OK);
    ASSERT_EQ(small.vt, VT_I4);
    // 2147483648 does not fit an int, so the smallest LONG is written as a difference.
    EXPECT_EQ(small.lVal, -2147483647 - 1);
}

// Each text comes back as the UTF-16 units SQLite's own conversion gives
// for it, whatever it holds; read as a date, a text that is no date comes
// back as that same text.
TEST_F(SqliteReadTest, TextsComeBackAsSqliteConvertsThemToUtf16)
{
    // Among the rows are a zero inside a text, bytes that are not well-formed UTF-8, texts that
    // resemble dates until one character, texts of exactly 8 and 16 bytes, and numbers that SQLite
    // has to turn into text.
    std::vector<std::string> literals = {
        "'Germany'",
        "''",
        "'Caf\xc3\xa9 M\xc3\xbcller'",
        "'\xf0\x9f\x98\x80 smile'",
        "'a' || char(0) || 'b'",
        "CAST(x'41ff42' AS TEXT)",
        "CAST(x'c3' AS TEXT)",
        "'2019-01-01x'",
        "'2019-0\xc3\xa9-01'",
        "'" "0123456789012345678901234567890123456789012345678901234567890123456789" "'",
        "'abcdefgh'",
        "'abcdefghijklmnop'",
        "'abcdefghijklmn\xc3\xa9xyz'",
        "42",
        "2.5",
    };
    // One byte past ASCII, alone, at each place of a text of each length
    // up to one longer than two words: no place may be taken for ASCII.
    for (size_t length = 1; length <= 18; ++length) {
        // For a length of 3 and place 1 the bytes are 41ff41. The loops add 1 + 2 + ... + 18 = 171
        // texts.
        for (size_t at = 0; at < length; ++at) {
            std::string bytes;
            for (size_t i = 0; i < length; ++i)
                bytes += i == at ? "ff" : "41";
            literals.push_back("CAST(x'" + bytes + "' AS TEXT)");
        }
    }
    for (const std::string& text : literals) {
        const char* literal = text.c_str();
        // The expected text comes from a statement of its own, since sqlite3_column_text16 may
        // convert the value in place and read would then see an already converted one.
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("SELECT ") + literal;
        ASSERT_EQ(sqlite3_prepare_v2(m_database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << literal;
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << literal;
        const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
        // The byte count is asked for after the conversion and leaves out the terminator; half of
        // it is the number of units, so zeros inside the text are kept. The copy has to be made
        // before the statement is finalized.
        const std::u16string expected(units, static_cast<size_t>(sqlite3_column_bytes16(statement, 0)) / 2);
        sqlite3_finalize(statement);
        // None of the texts is a valid date, so reading as a date has to fall back to the same
        // string.
        for (const LONG type : {ValueType::String, ValueType::Date}) {
            VARIANT value;
            ASSERT_EQ(read(literal, type, value), S_OK) << literal;
            ASSERT_EQ(value.vt, VT_BSTR) << literal << " as " << type;
            EXPECT_EQ(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)), expected) << literal << " as " << type;
            VariantClear(&value);
        }
    }
}

// Every value LendColumn lends is the value ReadColumn copies out: a text
// as its units (its stored bytes only when all are ASCII), any other value
// in the same VARIANT, a BLOB not at all.
TEST_F(SqliteReadTest, LentValuesAreTheValuesReadColumnCopies)
{
    const struct {
        const char* literal;
        LONG type;
    } cases[] = {
        {"'Germany'", ValueType::String},
        {"''", ValueType::String},
        {"'Caf\xc3\xa9'", ValueType::String},
        {"'\xf0\x9f\x98\x80'", ValueType::String},
        {"CAST(x'41ff42' AS TEXT)", ValueType::String},
        {"'a' || char(0) || 'b'", ValueType::String},
        {"42", ValueType::String},
        {"2.5", ValueType::String},
        {"NULL", ValueType::String},
        {"7", ValueType::Int32s},
        {"-2147483648", ValueType::Int16s},
        {"9007199254740992", ValueType::Int32s},
        {"'12'", ValueType::Int32s},
        {"2.5", ValueType::Number},
        {"3", ValueType::Number},
        {"'x'", ValueType::Number},
        {"19.95", ValueType::Currency},
        {"1e20", ValueType::Currency},
        {"1", ValueType::Boolean},
        {"0.0", ValueType::Boolean},
        {"'2019-01-01'", ValueType::Date},
        {"'2019-01-01 12:00:00'", ValueType::DateTime},
        {"'18:00:00'", ValueType::Time},
        {"'no date'", ValueType::Date},
        {"'2019-0\xc3\xa9-01'", ValueType::Date},
        {"NULL", ValueType::Date},
        {"x'0001ff'", ValueType::Blob},
        {"'not bytes'", ValueType::Blob},
        {"NULL", ValueType::Blob},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.literal << " as " << test.type);
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("SELECT ") + test.literal;
        ASSERT_EQ(sqlite3_prepare_v2(m_database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        QETypedValue lent;
        // Lending comes before ReadColumn on the same row, because reading may convert the stored
        // value and end the life of the lent pointers.
        const HRESULT lentResult = LendColumn(statement, 0, test.type, lent);
        // The lent text is copied at once, widened to UTF-16 if it came as bytes, so that both
        // forms compare with the string ReadColumn makes.
        std::u16string lentText;
        bool allAscii = true;
        if (lent.ascii)
            lentText.assign(lent.ascii, lent.ascii + lent.count);
        else if (lent.units)
            lentText.assign(lent.units, lent.count);
        for (const char16_t unit : lentText)
            allAscii = allAscii && unit < 0x80;
        VARIANT read;
        ASSERT_EQ(ReadColumn(statement, 0, test.type, &read), S_OK);
        sqlite3_finalize(statement);
        // S_FALSE tells the caller that nothing was lent and that the value has to be fetched with
        // ReadColumn.
        if (read.vt == (VT_ARRAY | VT_UI1)) {
            EXPECT_EQ(lentResult, S_FALSE) << "a BLOB is not lent";
        } else if (read.vt == VT_BSTR) {
            EXPECT_EQ(lentResult, S_OK);
            EXPECT_TRUE(lent.ascii || lent.units) << "lent as a text";
            // A text travels in the pointers alone; the VARIANT beside them stays empty.
            EXPECT_EQ(lent.value.vt, VT_EMPTY);
            EXPECT_EQ(lentText, std::u16string(read.bstrVal, SysStringLen(read.bstrVal)));
            if (lent.ascii) {
                EXPECT_TRUE(allAscii) << "only ASCII is lent as its bytes";
            }
        } else {
            EXPECT_EQ(lentResult, S_OK);
            EXPECT_FALSE(lent.ascii || lent.units) << "not lent as a text";
            EXPECT_EQ(lent.value.vt, read.vt);
            EXPECT_EQ(lent.value.llVal, read.llVal) << "the same value bit for bit";
        }
        VariantClear(&read);
    }
}

// A date text reads as the date it names, whether it needs SQLite's
// conversion or not.
TEST_F(SqliteReadTest, DateTextsReadAsTheirDates)
{
    // All three are read as DateTime: a date alone means midnight, and a time alone falls on day
    // 0.
    const struct {
        const char* literal;
        double date;
    } cases[] = {
        {"'2019-01-01'", 43466},
        {"'2019-01-01 12:00:00'", 43466.5},
        {"'18:00:00'", 0.75},
    };
    for (const auto& test : cases) {
        VARIANT value;
        ASSERT_EQ(read(test.literal, ValueType::DateTime, value), S_OK) << test.literal;
        ASSERT_EQ(value.vt, VT_DATE) << test.literal;
        EXPECT_DOUBLE_EQ(value.date, test.date) << test.literal;
    }
}

} // namespace
