#include "engines/queryengine/sqlite/SqliteStatement.h"

#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/base/Utf.h"

#include <sqlite3.h>

HRESULT SqliteResultToHResult(int result)
{
    switch (result) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return S_OK;
    case SQLITE_NOMEM:
        return E_OUTOFMEMORY;
    case SQLITE_INTERRUPT:
        return E_ABORT;
    case SQLITE_RANGE:
        return E_INVALIDARG;
    default:
        return E_FAIL;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

HRESULT SqliteStatement::prepare(sqlite3* database, const std::u16string& sql)
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    const int result = sqlite3_prepare16_v2(database, sql.data(), static_cast<int>(sql.size() * sizeof(char16_t)),
        &m_statement, nullptr);
    return result == SQLITE_OK && m_statement ? S_OK : (result == SQLITE_OK ? E_FAIL : SqliteResultToHResult(result));
}

HRESULT SqliteStatement::bindText(int index, const std::u16string& text)
{
    return SqliteResultToHResult(sqlite3_bind_text16(m_statement, index, text.data(),
        static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
}

HRESULT SqliteStatement::step(bool& row)
{
    const int result = sqlite3_step(m_statement);
    row = result == SQLITE_ROW;
    return SqliteResultToHResult(result);
}

HRESULT SqliteStatement::text(int column, size_t maxUnits, std::u16string& text) const
{
    const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
    const auto count = static_cast<size_t>(sqlite3_column_bytes16(m_statement, column)) / sizeof(char16_t);
    if (count > maxUnits)
        return E_OUTOFMEMORY;
    text.assign(units ? units : u"", units ? count : 0);
    return S_OK;
}

HRESULT SqliteStatement::reset()
{
    return SqliteResultToHResult(sqlite3_reset(m_statement));
}

HRESULT SqliteStatement::bind(int index, LONG valueType, const void* buffer, LONG length)
{
    return sqlitequeryengine::BindBuffer(m_statement, index, valueType, buffer, length);
}

HRESULT SqliteStatement::read(int column, LONG valueType, VARIANT* value)
{
    return sqlitequeryengine::ReadColumn(m_statement, column, valueType, value);
}

void SqliteStatement::cancel()
{
    (void)reset();
}

std::u16string SqliteStatement::lastError() const
{
    return m_statement ? FromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))) : std::u16string();
}
