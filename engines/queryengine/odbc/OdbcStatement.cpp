#include "engines/queryengine/odbc/OdbcStatement.h"

#include "engines/queryengine/common/QECancelCheck.h"
#include "engines/queryengine/common/QECancelWatch.h"
#include "engines/queryengine/common/QESqlTextChecks.h"
#include "engines/queryengine/common/QEStatementTimeout.h"

#include <new>

using namespace qevalues;

namespace {

// Reads column `column` of the current row in parts of `Unit`s (the driver
// gives `cType`) until it is whole, appending each part to `whole`. A text
// part keeps room for the driver's terminator.
template <typename Unit, size_t PartUnits, typename Whole>
SQLRETURN readInParts(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, bool terminated, OdbcCell& cell,
    Whole& whole)
{
    Unit part[PartUnits];
    const size_t capacity = terminated ? PartUnits - 1 : PartUnits;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = Odbc().SQLGetData(statement, column, cType, part, sizeof part, &indicator);
        if (result == SQL_NO_DATA)
            return SQL_SUCCESS;
        if (!OdbcSucceeded(result))
            return result;
        if (indicator == SQL_NULL_DATA)
            return SQL_SUCCESS;
        cell.null = false;
        const size_t units = indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / sizeof(Unit) > capacity
            ? capacity
            : static_cast<size_t>(indicator) / sizeof(Unit);
        whole.insert(whole.end(), reinterpret_cast<const typename Whole::value_type*>(part),
            reinterpret_cast<const typename Whole::value_type*>(part) + units);
        if (result == SQL_SUCCESS)
            return SQL_SUCCESS;
    }
}

SQLRETURN readCell(SQLHSTMT statement, SQLUSMALLINT column, bool binary, OdbcCell& cell)
{
    cell = OdbcCell();
    cell.binary = binary;
    if (binary)
        return readInParts<uint8_t, 4096>(statement, column, SQL_C_BINARY, false, cell, cell.bytes);
    return readInParts<SQLWCHAR, 2048>(statement, column, SQL_C_WCHAR, true, cell, cell.text);
}

} // namespace

OdbcStatement::OdbcStatement(SQLHDBC connection) : m_handle(connection) {}

HRESULT OdbcStatement::prepare(SQLHDBC connection, QESqlDialect dialect, const std::u16string& sql,
    std::unique_ptr<OdbcStatement>& statement, std::u16string& failure)
{
    if (QESqlFault fault; !CheckOneSqlStatement(sql, dialect, fault)) {
        failure = QESqlFaultText(fault, sql);
        return E_ACCESSDENIED;
    }
    std::unique_ptr<OdbcStatement> made(new (std::nothrow) OdbcStatement(connection));
    if (!made || !made->m_handle) {
        failure = u"The data source has no room for another statement.";
        return E_OUTOFMEMORY;
    }
    std::u16string text = sql;
    if (!OdbcSucceeded(
            Odbc().SQLPrepareW(made->m_handle.get(), OdbcText(text), static_cast<SQLINTEGER>(text.size())))) {
        failure = made->m_handle.diagnostic();
        return E_FAIL;
    }
    statement = std::move(made);
    return S_OK;
}

HRESULT OdbcStatement::fail(HRESULT result)
{
    m_lastError = m_handle.diagnostic();
    return result;
}

HRESULT OdbcStatement::failStopped(HRESULT otherwise)
{
    std::vector<std::u16string> states;
    m_lastError = OdbcDiagnostic(SQL_HANDLE_STMT, m_handle.get(), &states);
    // HYT00: the time-out passed; HY008: the statement was cancelled;
    // 57014: the server cancelled it (its own statement_timeout, or the
    // driver's cancel of it for the time-out).
    for (const std::u16string& state : states)
        if (state == u"HYT00" || state == u"HY008" || state == u"57014")
            return E_ABORT;
    return otherwise;
}

HRESULT OdbcStatement::bind(int index, LONG valueType, const void* buffer, LONG length)
{
    if (index < 1)
        return E_INVALIDARG;
    auto parameter = std::make_unique<Parameter>();
    if (const HRESULT decoded = DecodeBoundBuffer(valueType, buffer, length, parameter->data); FAILED(decoded))
        return decoded;
    BoundData& data = parameter->data;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 0;
    void* value = nullptr;
    SQLLEN bufferLength = 0;
    switch (data.kind) {
    case BoundData::Kind::Integer:
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        value = &data.integer;
        parameter->indicator = 0;
        break;
    case BoundData::Kind::Real:
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        value = &data.real;
        parameter->indicator = 0;
        break;
    case BoundData::Kind::Blob:
        cType = SQL_C_BINARY;
        sqlType = SQL_VARBINARY;
        value = data.bytes.data();
        bufferLength = static_cast<SQLLEN>(data.bytes.size());
        columnSize = data.bytes.empty() ? 1 : data.bytes.size();
        parameter->indicator = bufferLength;
        break;
    default:
        sqlType = data.kind == BoundData::Kind::Date ? SQL_TYPE_DATE
            : data.kind == BoundData::Kind::Time     ? SQL_TYPE_TIME
            : data.kind == BoundData::Kind::DateTime ? SQL_TYPE_TIMESTAMP
                                                     : SQL_WVARCHAR;
        value = data.text.data();
        bufferLength = static_cast<SQLLEN>(data.text.size() * sizeof(char16_t));
        columnSize = data.text.empty() ? 1 : data.text.size();
        parameter->indicator = bufferLength;
        break;
    }
    const SQLRETURN result = Odbc().SQLBindParameter(m_handle.get(), static_cast<SQLUSMALLINT>(index),
        SQL_PARAM_INPUT, cType, sqlType, columnSize, 0, value, bufferLength, &parameter->indicator);
    if (!OdbcSucceeded(result))
        return fail(E_FAIL);
    m_parameters.push_back(std::move(parameter));
    return S_OK;
}

HRESULT OdbcStatement::step(bool& row)
{
    row = false;
    m_cells.clear();
    QECancelCheck* check = GetQECancelCheck();
    if (check && check->cancelRequested())
        m_cancelled = true;
    if (m_cancelled) {
        (void)reset();
        m_lastError = u"The statement was cancelled.";
        return E_ABORT;
    }
    // The driver's calls block the thread that would ask the check.
    const QECancelWatch watch(check, [this] { cancel(); });
    if (!m_running) {
        // Rounded up: a time-out of 0 would be none.
        const SQLULEN seconds = (QEStatementTimeoutMs() + 999) / 1000;
        (void)Odbc().SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
        const SQLRETURN executed = Odbc().SQLExecute(m_handle.get());
        if (!OdbcSucceeded(executed) && executed != SQL_NO_DATA)
            return failStopped(E_FAIL);
        m_running = true;
        SQLSMALLINT count = 0;
        if (!OdbcSucceeded(Odbc().SQLNumResultCols(m_handle.get(), &count)))
            return fail(E_FAIL);
        m_binaryColumns.assign(static_cast<size_t>(count < 0 ? 0 : count), false);
        for (SQLSMALLINT column = 1; column <= count; ++column) {
            SQLLEN type = 0;
            if (OdbcSucceeded(Odbc().SQLColAttributeW(m_handle.get(), static_cast<SQLUSMALLINT>(column),
                    SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type)))
                m_binaryColumns[static_cast<size_t>(column - 1)] = OdbcIsBinaryType(static_cast<int>(type));
        }
    }
    if (m_binaryColumns.empty())
        return S_OK;
    const SQLRETURN fetched = Odbc().SQLFetch(m_handle.get());
    if (fetched == SQL_NO_DATA)
        return S_OK;
    if (!OdbcSucceeded(fetched))
        return failStopped(E_FAIL);
    if (const HRESULT result = fetchCells(); FAILED(result))
        return result;
    row = true;
    return S_OK;
}

HRESULT OdbcStatement::fetchCells()
{
    try {
        m_cells.resize(m_binaryColumns.size());
        for (size_t column = 0; column < m_cells.size(); ++column) {
            const auto number = static_cast<SQLUSMALLINT>(column + 1);
            const SQLRETURN result = readCell(m_handle.get(), number, m_binaryColumns[column], m_cells[column]);
            if (!OdbcSucceeded(result))
                return fail(E_FAIL);
        }
    } catch (const std::bad_alloc&) {
        m_cells.clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT OdbcStatement::read(int column, LONG valueType, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    if (column < 0 || static_cast<size_t>(column) >= m_cells.size())
        return DISP_E_BADINDEX;
    return OdbcCellToVariant(m_cells[static_cast<size_t>(column)], valueType, value);
}

HRESULT OdbcStatement::reset()
{
    m_cells.clear();
    if (m_running && !OdbcSucceeded(Odbc().SQLFreeStmt(m_handle.get(), SQL_CLOSE)))
        return fail(E_FAIL);
    m_running = false;
    return S_OK;
}

void OdbcStatement::cancel()
{
    m_cancelled = true;
    (void)Odbc().SQLCancel(m_handle.get());
}
