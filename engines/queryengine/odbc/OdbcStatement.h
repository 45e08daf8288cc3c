#pragma once
// One prepared statement of an ODBC source: values bound with
// SQLBindParameter from buffers it owns, run on the first step, and its
// rows fetched in blocks (SQL_ATTR_ROW_ARRAY_SIZE) into columns bound to
// buffers it owns (texts as wide characters, whole numbers as 64-bit
// integers, other numbers, dates and times as their ASCII), a value longer
// than its column's buffer read whole through SQLGetData. A driver that
// cannot read a bound value of a block again (SQL_GD_BLOCK and
// SQL_GD_BOUND) has its rows fetched one at a time, each value read through
// SQLGetData into a cell. Either way the current row's values can be read
// in any order and again until the next step.
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QEValues.h"
#include "engines/queryengine/odbc/OdbcHandles.h"
#include "engines/queryengine/odbc/OdbcValues.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

// The most rows a block holds (each block also within a megabyte); 0
// fetches every statement's rows one at a time, as for a driver without
// block reads.
constexpr size_t OdbcDefaultBlockRows = 256;
size_t OdbcBlockRows();
// Installs `rows` for the statements that start running from now on; any
// thread.
void SetOdbcBlockRows(size_t rows);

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
    // Texts as the driver's buffer holds them, numbers, dates and Booleans
    // parsed as read parses them; bytes are read alone.
    HRESULT lend(int column, LONG valueType, QETypedValue& value) override;
    HRESULT lendRow(int first, int count, const int32_t* types, QETypedValue* values) override;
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
    // A result column in the block: `width` bytes a row from `offset`, the
    // rows' indicators from `indicators`; the current row's whole value in
    // `text` or `bytes` when it was longer than its buffer (`longValue`).
    struct Column {
        bool binary = false;
        // SQL_C_WCHAR, SQL_C_BINARY, SQL_C_SBIGINT for whole numbers, or
        // SQL_C_CHAR for another number's, a date's or a time's text, whose
        // ASCII the driver hands over without widening it.
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLLEN width = 0;
        size_t offset = 0;
        size_t indicators = 0;
        bool longValue = false;
        bool null = true;
        std::u16string text;
        std::vector<uint8_t> bytes;
        // The current row's whole number as text, written when a value is
        // lent as one.
        mutable std::array<char, OdbcWholeDigits> digits{};
    };
    explicit OdbcStatement(SQLHDBC connection);
    HRESULT fail(HRESULT result);
    // E_ABORT when the diagnostic says the source stopped the statement
    // (a time-out or a cancel), else `otherwise`; the text kept.
    HRESULT failStopped(HRESULT otherwise);
    // The result's columns described and, where the driver reads blocks,
    // bound to the block.
    HRESULT describeColumns();
    bool bindBlock(size_t rows);
    HRESULT fetchCells();
    // The next row of the block, fetching the next block after its last.
    HRESULT nextBlockRow(bool& row);
    // The current row's values longer than their buffers, read whole.
    HRESULT readLongValues();
    // The columns of the current row; 0 when there is none.
    size_t currentColumns() const;
    OdbcValueView valueOf(size_t column) const;

    OdbcStatementHandle m_handle;
    SQLHDBC m_connection;
    std::vector<std::unique_ptr<Parameter>> m_parameters;
    std::vector<bool> m_binaryColumns;
    std::vector<OdbcCell> m_cells;
    bool m_described = false;
    // Rows of a block; 0 when rows are fetched one at a time into m_cells.
    size_t m_blockRows = 0;
    std::vector<Column> m_columns;
    std::vector<uint8_t> m_block;
    std::vector<SQLLEN> m_indicators;
    std::vector<SQLUSMALLINT> m_rowStates;
    SQLULEN m_fetched = 0;
    // The current row in the block: none unless below m_fetched.
    size_t m_row = 0;
    bool m_running = false;
    std::atomic<bool> m_cancelled{false};
    std::u16string m_lastError;
};
