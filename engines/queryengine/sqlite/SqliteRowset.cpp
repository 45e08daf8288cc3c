#include "engines/queryengine/sqlite/SqliteRowset.h"

#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "engines/queryengine/sqlite/SqliteXmlFile.h"

#include <sqlite3.h>

#include <string>

using namespace sqlitequeryengine;

HRESULT SqliteRowset::open(const SqliteQueryText& text, SqliteRowset*& rowset, std::u16string& failure)
{
    rowset = nullptr;
    if (!text.connection)
        return E_UNEXPECTED;
    std::shared_ptr<SqliteDatabase> database;
    if (const HRESULT result = text.connection->database(database); FAILED(result))
        return result;
    auto made = QERef<SqliteRowset>::adopt(new SqliteRowset);
    if (const HRESULT result = made->m_statement.prepare(database->handle(), text.sql); FAILED(result)) {
        failure = database->lastError();
        return result;
    }
    for (size_t index = 0; index < text.bindings.size(); ++index) {
        const SqliteBoundValue* value = text.bindings[index].get();
        const HRESULT result = BindBuffer(made->m_statement.handle(), static_cast<int>(index + 1), value->valueType(),
            value->buffer(), value->length());
        if (FAILED(result)) {
            failure = u"The value " + value->name() + u" cannot be bound.";
            return result;
        }
    }
    made->m_connection = text.connection;
    made->m_database = std::move(database);
    made->m_types = text.resultTypes;
    rowset = made.handOut();
    return S_OK;
}

HRESULT SqliteRowset::cancel()
{
    m_cancelled = true;
    m_onRecord = false;
    (void)m_statement.reset();
    return S_OK;
}

HRESULT SqliteRowset::isReady(VARIANT_BOOL* ready)
{
    return HandOutFlag(true, ready);
}

HRESULT SqliteRowset::rewind()
{
    if (m_cancelled)
        return E_ABORT;
    m_onRecord = false;
    return m_statement.reset();
}

HRESULT SqliteRowset::moveNext(VARIANT_BOOL* atEnd)
{
    if (!atEnd)
        return E_POINTER;
    *atEnd = VARIANT_TRUE;
    if (m_cancelled)
        return E_ABORT;
    bool row = false;
    const HRESULT result = m_statement.step(row);
    m_onRecord = SUCCEEDED(result) && row;
    if (FAILED(result))
        return m_connection->fail(result, m_database->lastError());
    *atEnd = row ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

HRESULT SqliteRowset::getValueCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_types.size()), count);
}

HRESULT SqliteRowset::getValue(LONG index, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    if (!m_onRecord)
        return E_UNEXPECTED;
    if (index < 0 || static_cast<size_t>(index) >= m_types.size())
        return DISP_E_BADINDEX;
    return ReadColumn(m_statement.handle(), index, m_types[static_cast<size_t>(index)], value);
}

HRESULT SqliteRowset::saveAsXml(LPCOLESTR path, LONG rows, LONG, LONG)
{
    if (!path || !*path)
        return E_INVALIDARG;
    if (const HRESULT result = rewind(); FAILED(result))
        return result;
    SqliteXmlFile file;
    if (const HRESULT result = file.open(path); FAILED(result))
        return result;
    file.write("<rowset>\n");
    HRESULT result = S_OK;
    sqlite3_stmt* statement = m_statement.handle();
    for (LONG written = 0; rows < 0 || written < rows; ++written) {
        bool row = false;
        if (FAILED(result = m_statement.step(row)) || !row)
            break;
        std::string markup = "  <row>";
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                markup += "<value null=\"1\"/>";
                break;
            case SQLITE_BLOB:
                markup += "<value bytes=\"" + std::to_string(sqlite3_column_bytes(statement, column)) + "\"/>";
                break;
            default:
                markup += "<value>"
                    + SqliteXmlFile::escaped(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)))
                    + "</value>";
            }
        }
        file.write(markup + "</row>\n");
    }
    file.write("</rowset>\n");
    const HRESULT closed = file.close();
    const HRESULT rewound = rewind();
    if (FAILED(result))
        return result;
    return FAILED(closed) ? closed : rewound;
}
