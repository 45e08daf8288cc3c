#pragma once
// One prepared statement of an ODBC source: values bound with
// SQLBindParameter from buffers it owns, run on the first step, and its
// rows fetched one at a time (SQLFetch), the current row's columns read
// once into cells so that they can be read in any order and again.
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QEValues.h"
#include "engines/queryengine/odbc/OdbcHandles.h"
#include "engines/queryengine/odbc/OdbcValues.h"

#include <atomic>
#include <memory>
#include <vector>

class OdbcStatement final : public QEDriverStatement {
public:
    // A statement of `connection`, which must outlive it, whose SQL is of
    // `dialect`. E_INVALIDARG (with the reason in `failure`) for text that
    // is not one statement (CheckOneSqlStatement): the driver would run
    // every statement it holds.
    static HRESULT prepare(SQLHDBC connection, QESqlDialect dialect, const std::u16string& sql,
        std::unique_ptr<OdbcStatement>& statement, std::u16string& failure);
    ~OdbcStatement() override = default;

    // Text is bound as wide characters with its whole length, however long;
    // dates and times as their ISO text of the matching SQL type.
    HRESULT bind(int index, LONG valueType, const void* buffer, LONG length) override;
    // The first step runs the statement under the statement time-out
    // (QEStatementTimeoutMs, in whole seconds as SQL_ATTR_QUERY_TIMEOUT);
    // E_ABORT when the source stopped it for the time-out or a cancel.
    // The calling thread's QECancelCheck is asked before the step and,
    // through a QECancelWatch, while it waits for the source: when it
    // answers true the statement is cancelled as by cancel.
    HRESULT step(bool& row) override;
    HRESULT read(int column, LONG valueType, VARIANT* value) override;
    HRESULT reset() override;
    // From any thread: SQLCancel stops a statement running on another
    // thread, and every later step fails.
    void cancel() override;
    std::u16string lastError() const override { return m_lastError; }
    OdbcStatementHandle& handle() { return m_handle; }

private:
    struct Parameter {
        qevalues::BoundData data;
        SQLLEN indicator = 0;
    };
    explicit OdbcStatement(SQLHDBC connection);
    HRESULT fail(HRESULT result);
    // E_ABORT when the diagnostic says the source stopped the statement
    // (a time-out or a cancel), else `otherwise`; the text kept.
    HRESULT failStopped(HRESULT otherwise);
    HRESULT fetchCells();

    OdbcStatementHandle m_handle;
    std::vector<std::unique_ptr<Parameter>> m_parameters;
    std::vector<bool> m_binaryColumns;
    std::vector<OdbcCell> m_cells;
    bool m_running = false;
    std::atomic<bool> m_cancelled{false};
    std::u16string m_lastError;
};
