#pragma once
// The rows of an opened query: a prepared statement of the connection's
// driver stepped as the reader asks, so no more than the current record is
// held in memory.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETypedRecordCursor.h"
#include "platform/com/ComPtr.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QERowsetColumns.h"

#include <memory>
#include <vector>

class SqliteConnection;
struct SqliteQueryText;

class SqliteRowset final : public QEObject<ComInterface<IQERowset, IID_IQERowset, IID_IDispatch>,
                               ComInterface<IQERecordCursor, IID_IQERecordCursor>,
                               ComInterface<IQETypedRecordCursor, IID_IQETypedRecordCursor>> {
public:
    // Prepares `text` on its connection's database and binds its values
    // (read from their buffers now, whole). The driver's text in `failure`
    // when it refuses the statement.
    // The columns carry `resultFields`, the query's, in order.
    static HRESULT open(const SqliteQueryText& text, const std::vector<IDispatch*>& resultFields,
        SqliteRowset*& rowset, std::u16string& failure);

    // IQERowset
    // Ends the reading: the next moveNext answers E_ABORT.
    HRESULT cancel() override;
    // Always ready: the driver answers on the caller's thread, where the
    // host's cancel reaches a step that runs through the thread's
    // QECancelCheck.
    HRESULT isReady(VARIANT_BOOL* ready) override;
    // Back to before the first record, with the same bound values.
    HRESULT rewind() override;
    // Writes the records from the first, at most `rows` of them (-1: all),
    // as XML to a new file at `path` (mode 0600, not through a symbolic
    // link), and leaves the rowset rewound.
    HRESULT saveAsXml(LPCOLESTR path, LONG rows, LONG first, LONG second) override;
    // Every column can hold nulls: the driver does not say which cannot.
    HRESULT getColumns(IQECollection** columns) override;
    // -1: the statement is stepped as the reader asks, so the count is not
    // known before the records are read.
    HRESULT getRecordCount(LONG* count) override;

    // IQERecordCursor
    HRESULT moveNext(VARIANT_BOOL* atEnd) override;
    HRESULT getValueCount(LONG* count) override;
    HRESULT getValue(LONG index, VARIANT* value) override;

    // IQETypedRecordCursor: what the driver lends (none over ODBC).
    HRESULT readTyped(LONG first, LONG count, QETypedValue* values) override;

private:
    SqliteRowset() = default;
    ~SqliteRowset() override = default;

    ComPtr<SqliteConnection> m_connection;
    // Kept so that the statement's database outlives a disconnect.
    std::shared_ptr<QEDriverDatabase> m_database;
    std::unique_ptr<QEDriverStatement> m_statement;
    ComPtr<QERowsetColumnCollection> m_columns;
    std::vector<int32_t> m_types;
    bool m_onRecord = false;
    bool m_cancelled = false;
};
