/*
 * Copies an application's data object into a new in-memory SQLite database as a single table, so
 * that SQL can run on it. LoadRecordSource reads the columns, builds matching CREATE TABLE and
 * INSERT statements, inserts the rows through one prepared statement, and guards the database
 * before handing it over. SqliteDataObjectTable is the application's side: setName attaches the
 * source to the connection under a name and builds the table object that getTable gives out, so
 * setName has to succeed first.
 */
#include "engines/queryengine/sqlite/SqliteRecordSource.h"

#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteLibrary.h"
#include "engines/queryengine/sqlite/SqliteStatementGuard.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteStatement.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/com/OleDates.h"
#include "platform/com/SafeArray.h"

#include <cmath>
#include <vector>

using namespace sqlitequeryengine;

namespace {

// Day number of 30 December 1899, day 0 of automation dates.
constexpr int32_t AutomationDateOrigin = 2415018;
constexpr double SecondsPerDay = 86400.0;

// A column as the source reports it; the length matters for strings alone.
struct SourceColumn {
    std::u16string name;
    LONG valueType;
    LONG length;
};

// The declared type that ColumnTypeOf turns back into the value type.
std::u16string declaredType(const SourceColumn& column)
{
    switch (column.valueType) {
    case ValueType::Number:
        return u"REAL";
    case ValueType::Currency:
        return u"CURRENCY";
    case ValueType::Boolean:
        return u"BOOLEAN";
    case ValueType::Date:
        return u"DATE";
    case ValueType::Time:
        return u"TIME";
    case ValueType::DateTime:
        return u"DATETIME";
    case ValueType::String: {
        // A length of zero, below zero or above MaxTextLength is taken as MaxTextLength. The
        // digits are built from the right: 120 gives 0, then 20, then 120, hence VARCHAR(120).
        const LONG length = column.length > 0 && column.length <= MaxTextLength ? column.length : MaxTextLength;
        std::u16string digits;
        for (LONG rest = length; rest != 0; rest /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
        return u"VARCHAR(" + digits + u")";
    }
    case ValueType::TransientMemo:
    case ValueType::PersistentMemo:
        return u"TEXT";
    case ValueType::Blob:
        return u"BLOB";
    // What is left is stored as a whole number, in step with the VT_I8 conversion that ends
    // bindValue.
    default:
        return u"INTEGER";
    }
}

// The ISO text of an automation date, as the engine stores dates; only the
// parts the column's type has.
std::string isoText(double date, LONG valueType)
{
    const double whole = std::floor(date);
    auto seconds = static_cast<int32_t>(std::lround((date - whole) * SecondsPerDay));
    auto days = static_cast<int32_t>(whole);
    // Rounding can reach a full day: 1.999999 leaves about 86399.9 seconds, which round to 86400
    // and so become day 2 at second 0. Without the carry the time would lie one past the day's
    // last second.
    if (seconds >= static_cast<int32_t>(SecondsPerDay)) {
        seconds -= static_cast<int32_t>(SecondsPerDay);
        ++days;
    }
    // -1 stands for a part to leave out. For 1.5, a DateTime passes day 2415019 and second 43200,
    // a Time passes -1 and 43200, and a Date passes 2415019 and -1.
    return IsoDateTimeText(valueType == ValueType::Time ? -1 : days + AutomationDateOrigin,
        valueType == ValueType::Date ? -1 : seconds);
}

int bindBytes(sqlite3_stmt* statement, int index, SAFEARRAY* array)
{
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1)
        return SQLITE_MISMATCH;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return SQLITE_NOMEM;
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because access
    // to the array ends right after.
    const int result = Sqlite().sqlite3_bind_blob(statement, index, data, static_cast<int>(upper - lower + 1), SQLITE_TRANSIENT);
    SafeArrayUnaccessData(array);
    return result;
}

// Binds `value` to parameter `index`; SQLITE_MISMATCH for a value that has
// no stored form for the column.
int bindValue(sqlite3_stmt* statement, int index, const VARIANT& value, LONG valueType)
{
    VARIANT changed;
    VariantInit(&changed);
    // Stands unless a branch below gets as far as binding, so a failed conversion or a date out of
    // range ends as a mismatch.
    int result = SQLITE_MISMATCH;
    // Tested before the column's type, so an empty or null value becomes NULL whatever the column
    // holds.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
        result = Sqlite().sqlite3_bind_null(statement, index);
    } else if (valueType == ValueType::Blob) {
        // Bytes are not converted: anything but a byte array is a mismatch here.
        if (value.vt == (VT_ARRAY | VT_UI1))
            result = bindBytes(statement, index, value.parray);
    } else if (valueType == ValueType::Date || valueType == ValueType::Time || valueType == ValueType::DateTime) {
        // Outside the representable dates a day has no int32_t day number.
        if (SUCCEEDED(VariantChangeType(&changed, &value, 0, VT_DATE)) && changed.date > OleDateLowerLimit
            && changed.date < OleDateUpperLimit) {
            const std::string text = isoText(changed.date, valueType);
            result = Sqlite().sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    } else if (valueType == ValueType::Number || valueType == ValueType::Currency) {
        if (SUCCEEDED(VariantChangeType(&changed, &value, 0, VT_R8)))
            result = Sqlite().sqlite3_bind_double(statement, index, changed.dblVal);
    } else if (valueType == ValueType::Boolean) {
        // A true VARIANT_BOOL is -1; it is stored as 1.
        if (SUCCEEDED(VariantChangeType(&changed, &value, 0, VT_BOOL)))
            result = Sqlite().sqlite3_bind_int(statement, index, changed.boolVal ? 1 : 0);
    } else if (valueType >= ValueType::String && valueType <= ValueType::PersistentMemo) {
        // The test above takes strings and memos as one run of numbers, so it depends on their
        // order in ValueType. SQLite wants the length in bytes, not in UTF-16 units.
        if (SUCCEEDED(VariantChangeType(&changed, &value, 0, VT_BSTR)))
            result = Sqlite().sqlite3_bind_text16(statement, index, changed.bstrVal,
                static_cast<int>(SysStringLen(changed.bstrVal) * sizeof(char16_t)), SQLITE_TRANSIENT);
    } else if (SUCCEEDED(VariantChangeType(&changed, &value, 0, VT_I8))) {
        result = Sqlite().sqlite3_bind_int64(statement, index, changed.llVal);
    }
    // Frees the string a conversion may have made; the bound text is SQLite's own copy and
    // outlives it.
    VariantClear(&changed);
    return result;
}

HRESULT readColumns(IQERecordSource* source, const SqliteSchemaLimits& limits, std::vector<SourceColumn>& columns,
    std::u16string& failure)
{
    LONG count = 0;
    // When the source itself fails, its code is returned and the failure text stays as it was;
    // that text is filled only for what is checked here.
    if (const HRESULT result = source->getColumnCount(&count); FAILED(result))
        return result;
    if (count <= 0 || static_cast<size_t>(count) > limits.maxColumns) {
        failure = u"The data object has no columns, or too many.";
        return E_INVALIDARG;
    }
    for (LONG index = 0; index < count; ++index) {
        BSTR name = nullptr;
        SourceColumn column{{}, 0, 0};
        if (const HRESULT result = source->getColumn(index, &name, &column.valueType, &column.length); FAILED(result))
            return result;
        column.name = TakeText(name);
        if (column.name.empty() || column.name.size() > limits.maxNameUnits) {
            failure = u"A column of the data object has no name, or one too long.";
            return E_INVALIDARG;
        }
        columns.push_back(std::move(column));
    }
    return S_OK;
}

} // namespace

HRESULT LoadRecordSource(IQERecordSource* source, const std::u16string& name, const SqliteSchemaLimits& limits,
    std::shared_ptr<SqliteDatabase>& database, std::u16string& failure)
{
    // Cleared first, so a failed load cannot leave the caller with an earlier database.
    database.reset();
    if (!source || name.empty() || name.size() > limits.maxNameUnits) {
        failure = u"The data object or its name is missing.";
        return E_INVALIDARG;
    }
    std::vector<SourceColumn> columns;
    if (const HRESULT result = readColumns(source, limits, columns, failure); FAILED(result))
        return result;
    std::shared_ptr<SqliteDatabase> made;
    if (const HRESULT result = SqliteDatabase::createInMemory(made, failure); FAILED(result))
        return result;
    // For a table Orders with an integer column Id and a string column Company of length 40, the
    // loop builds CREATE TABLE Orders (Id INTEGER, Company VARCHAR(40)) and INSERT INTO Orders
    // VALUES (?, ?), names quoted. The closing parentheses are added at prepare. The INSERT lists
    // no columns, so values must be bound in the order of the source's columns.
    std::u16string create = u"CREATE TABLE " + QuoteSqliteIdentifier(name) + u" (";
    std::u16string insert = u"INSERT INTO " + QuoteSqliteIdentifier(name) + u" VALUES (";
    for (size_t index = 0; index < columns.size(); ++index) {
        create += index ? u", " : u"";
        create += QuoteSqliteIdentifier(columns[index].name) + u" " + declaredType(columns[index]);
        insert += index ? u", ?" : u"?";
    }
    // Both statements are declared after the database they use, so on an early return they are
    // destroyed before it.
    SqliteStatement creation;
    bool row = false;
    HRESULT result = creation.prepare(made->handle(), create + u")");
    if (SUCCEEDED(result))
        result = creation.step(row);
    // Compiling the INSERT looks the table up, so it can come only after the CREATE has run.
    SqliteStatement insertion;
    if (SUCCEEDED(result))
        result = insertion.prepare(made->handle(), insert + u")");
    // The SQL is built from the source's names, so a plain E_FAIL is reported as a bad argument;
    // two columns of the same name, for instance, make SQLite refuse the CREATE. Other codes pass
    // through.
    if (FAILED(result)) {
        failure = made->lastError();
        return result == E_FAIL ? E_INVALIDARG : result;
    }
    LONG rows = 0;
    if (result = source->getRowCount(&rows); FAILED(result))
        return result;
    // A row count of zero or less leaves the table empty, which is no error.
    for (LONG record = 0; record < rows; ++record) {
        for (size_t column = 0; column < columns.size(); ++column) {
            VARIANT value;
            VariantInit(&value);
            result = source->getValue(record, static_cast<LONG>(column), &value);
            // SQLite counts parameters from 1, the source counts columns from 0. SQLITE_OK is only
            // a filler when the value could not be fetched; the failed result is returned below,
            // once the value is cleared.
            const int bound = SUCCEEDED(result) ? bindValue(insertion.handle(), static_cast<int>(column) + 1, value,
                                                      columns[column].valueType)
                                                : SQLITE_OK;
            VariantClear(&value);
            if (FAILED(result))
                return result;
            if (bound != SQLITE_OK) {
                failure = u"The value of column " + columns[column].name + u" does not fit it.";
                return bound == SQLITE_NOMEM ? E_OUTOFMEMORY : E_INVALIDARG;
            }
        }
        // The reset makes the statement ready to run again. It does not clear bound values, but
        // the loop above binds all columns anew for the next row.
        result = insertion.step(row);
        if (SUCCEEDED(result))
            result = insertion.reset();
        if (FAILED(result)) {
            failure = made->lastError();
            return result;
        }
    }
    // The rows are the engine's own writes; what runs on the database from
    // now on comes from the report.
    if (const HRESULT result = GuardSqliteStatements(made->handle(), failure); FAILED(result))
        return result;
    // Handed over only now, so the caller gets a database that is both fully loaded and guarded,
    // or none.
    database = std::move(made);
    return S_OK;
}

SqliteDataObjectTable* SqliteDataObjectTable::create(SqliteConnection* connection, IQERecordSource* source)
{
    return new SqliteDataObjectTable(connection, source);
}

SqliteDataObjectTable::SqliteDataObjectTable(SqliteConnection* connection, IQERecordSource* source)
    : m_connection(connection), m_source(source)
{
}

HRESULT SqliteDataObjectTable::setName(LPCOLESTR name)
{
    const std::u16string text = TextOf(name);
    if (text.empty())
        return E_INVALIDARG;
    // Attached before the table object is made, so a refused source or name leaves an earlier
    // table in place.
    if (const HRESULT result = m_connection->attachRecordSource(m_source.get(), text); FAILED(result))
        return result;
    m_table = ComPtr<IQETable>::adopt(SqliteTable::create(m_connection.get(), text, text));
    return S_OK;
}

HRESULT SqliteDataObjectTable::getTable(IQETable** table)
{
    // Without a successful setName there is no table to give; the output is set to null when there
    // is one to set.
    if (!m_table) {
        if (table)
            *table = nullptr;
        return E_UNEXPECTED;
    }
    return HandOutObject<IQETable>(m_table.get(), table);
}
