/*
 * Runs a prepared statement as a cursor: open prepares the SQL, binds the values and keeps the
 * connection, database and result types beside the statement. The moveNext method steps the
 * statement and records in m_onRecord whether a row is current, which getValue and readTyped
 * require before they read. The rewind method starts the rows again, while cancel sets a flag that
 * is not cleared afterwards, so moveNext, rewind and saveAsXml then answer E_ABORT. The XML dump
 * steps the same statement, so it loses the reader's place.
 */
#include "engines/queryengine/sqlite/SqliteRowset.h"

#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "engines/queryengine/sqlite/SqliteXmlFile.h"

#include "platform/base/Utf.h"
#include "platform/com/SafeArray.h"

#include <cmath>
#include <new>
#include <string>

using namespace sqlitequeryengine;

namespace {

// One value of a row as the XML dump writes it: null and blobs by a mark,
// dates as ISO text, anything else as its text.
std::string valueMarkup(const VARIANT& value)
{
    if (value.vt == VT_NULL)
        return "<value null=\"1\"/>";
    if (value.vt == (VT_ARRAY | VT_UI1)) {
        // The upper bound is the last index, so 16 bytes give 15 and are written as 16. An empty
        // array gives -1 and is written as 0.
        LONG upper = -1;
        SafeArrayGetUBound(value.parray, 1, &upper);
        return "<value bytes=\"" + std::to_string(upper + 1) + "\"/>";
    }
    std::string text;
    if (value.vt == VT_DATE) {
        // The whole part counts days and the fraction is the time of day: 2.75 gives day 2, passed
        // on as 2415020, and 0.75 * 86400 = 64800 seconds, which is 18:00.
        const double days = std::floor(value.date);
        const auto seconds = static_cast<int32_t>(std::llround((value.date - days) * 86400.0));
        text = IsoDateTimeText(static_cast<int32_t>(days) + 2415018, seconds);
    } else {
        VARIANT converted;
        VariantInit(&converted);
        // A value that cannot be turned into text leaves the text empty, so the row keeps one
        // element for each column read.
        if (SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_BSTR)) && converted.bstrVal)
            text = ToUtf8(std::u16string_view(converted.bstrVal, SysStringLen(converted.bstrVal)));
        VariantClear(&converted);
    }
    return "<value>" + SqliteXmlFile::escaped(text) + "</value>";
}

} // namespace

HRESULT SqliteRowset::open(const SqliteQueryText& text, const std::vector<IDispatch*>& resultFields,
    SqliteRowset*& rowset, std::u16string& failure)
{
    // Cleared first, so a caller sees null after a failure; the pointer is set only in the last
    // step.
    rowset = nullptr;
    if (!text.connection)
        return E_UNEXPECTED;
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = text.connection->database(database); FAILED(result))
        return result;
    // The ComPtr owns the new rowset, so every early return below releases it together with its
    // statement.
    auto made = ComPtr<SqliteRowset>::adopt(new SqliteRowset);
    if (const HRESULT result = database->prepare(text.sql, made->m_statement, failure); FAILED(result))
        return result;
    // Statement parameters count from 1 while the list counts from 0, so bindings[0] goes to
    // parameter 1. The order of the bindings must match the order of the parameters in the SQL.
    for (size_t index = 0; index < text.bindings.size(); ++index) {
        const QEBoundValue* value = text.bindings[index].get();
        const HRESULT result = made->m_statement->bind(static_cast<int>(index + 1), value->valueType(),
            value->buffer(), value->length());
        if (FAILED(result)) {
            failure = u"The value " + value->name() + u" cannot be bound.";
            return result;
        }
    }
    try {
        std::vector<QERowsetColumnCollection::Entry> entries;
        for (IDispatch* field : resultFields)
            entries.push_back({field, true});
        made->m_columns = ComPtr<QERowsetColumnCollection>::adopt(QERowsetColumnCollection::create(entries));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!made->m_columns)
        return E_OUTOFMEMORY;
    made->m_connection = text.connection;
    made->m_database = std::move(database);
    // The value type for each column position; its size is also the column count that getValue and
    // readTyped check against.
    made->m_types = text.resultTypes;
    rowset = made.handOut();
    return S_OK;
}

HRESULT SqliteRowset::getColumns(IQECollection** columns)
{
    return HandOutObject<IQECollection>(m_columns.get(), columns);
}

HRESULT SqliteRowset::getRecordCount(LONG* count)
{
    return HandOutNumber(-1, count);
}

HRESULT SqliteRowset::cancel()
{
    // The flag outlasts the statement's own cancel, so a later rewind cannot bring the rowset back
    // into use.
    m_cancelled = true;
    m_onRecord = false;
    m_statement->cancel();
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
    // No record is current until the next moveNext, so getValue answers E_UNEXPECTED in between.
    m_onRecord = false;
    return m_statement->reset();
}

HRESULT SqliteRowset::moveNext(VARIANT_BOOL* atEnd)
{
    if (!atEnd)
        return E_POINTER;
    *atEnd = VARIANT_TRUE;
    if (m_cancelled)
        return E_ABORT;
    bool row = false;
    const HRESULT result = m_statement->step(row);
    // Updated before the failure is returned, so a failed step or the end of the rows also ends
    // access to the previous record.
    m_onRecord = SUCCEEDED(result) && row;
    if (FAILED(result))
        return m_connection->fail(result, m_statement->lastError());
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
    // Initialised before the checks, so the caller can clear the value whatever the result.
    VariantInit(value);
    if (!m_onRecord)
        return E_UNEXPECTED;
    if (index < 0 || static_cast<size_t>(index) >= m_types.size())
        return DISP_E_BADINDEX;
    return m_statement->read(index, m_types[static_cast<size_t>(index)], value);
}

HRESULT SqliteRowset::readTyped(LONG first, LONG count, QETypedValue* values)
{
    if (!values)
        return E_POINTER;
    if (!m_onRecord)
        return E_UNEXPECTED;
    // The sum is made in size_t so that two large LONG values do not overflow. With 5 columns,
    // first 2 and count 3 pass (5 is not above 5), while count 4 is refused.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > m_types.size())
        return DISP_E_BADINDEX;
    if (count == 0)
        return S_OK;
    return m_statement->lendRow(first, count, m_types.data() + first, values);
}

HRESULT SqliteRowset::saveAsXml(LPCOLESTR path, LONG rows, LONG, LONG)
{
    if (!path || !*path)
        return E_INVALIDARG;
    // Rewinding comes before the file is opened, so a cancelled rowset returns E_ABORT without
    // creating one.
    if (const HRESULT result = rewind(); FAILED(result))
        return result;
    SqliteXmlFile file;
    if (const HRESULT result = file.open(path); FAILED(result))
        return result;
    file.write("<rowset>\n");
    HRESULT result = S_OK;
    // The limit is tested before the step: with rows = 2 the loop steps twice and does not fetch a
    // third record, and with 0 it writes an empty rowset. The statement is stepped directly, not
    // through moveNext, so m_onRecord stays false.
    for (LONG written = 0; rows < 0 || written < rows; ++written) {
        bool row = false;
        if (FAILED(result = m_statement->step(row)) || !row)
            break;
        std::string markup = "  <row>";
        for (size_t column = 0; column < m_types.size() && SUCCEEDED(result); ++column) {
            VARIANT value;
            if (SUCCEEDED(result = m_statement->read(static_cast<int>(column), m_types[column], &value)))
                markup += valueMarkup(value);
            VariantClear(&value);
        }
        file.write(markup + "</row>\n");
    }
    file.write("</rowset>\n");
    // Closing and rewinding happen even after a failed step, whose error is then returned ahead of
    // theirs.
    const HRESULT closed = file.close();
    const HRESULT rewound = rewind();
    if (FAILED(result))
        return result;
    return FAILED(closed) ? closed : rewound;
}
