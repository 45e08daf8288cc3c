/*
 * Checks and prepares one SQL statement, binds its parameters, runs it on the first step and
 * serves its rows. describeColumns runs once, after the first successful execution, and picks one
 * of two paths: rows fetched in blocks into bound column buffers, or one row at a time into
 * m_cells. m_blockRows records that choice, and step, currentColumns and valueOf branch on it.
 * Values are handed out as views into these buffers, so a view ends with the next step or reset.
 * Driver errors go through fail or failStopped, which keep the diagnostic for lastError.
 */
#include "engines/queryengine/odbc/OdbcStatement.h"

#include "engines/queryengine/common/QECancelCheck.h"
#include "engines/queryengine/common/QECancelWatch.h"
#include "engines/queryengine/common/QESqlTextChecks.h"
#include "engines/queryengine/common/QEStatementTimeout.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace qevalues;

namespace {

// A bound value's buffer: the text of most columns fits, and a longer one
// is read whole through SQLGetData.
constexpr SQLLEN BlockValueUnits = 256;
// The least a number's, a date's or a Boolean's text is given, whatever its
// column's display size says.
constexpr SQLLEN BlockNumberUnits = 32;
// A block's buffers take at most this many bytes, however few rows fit.
constexpr size_t BlockBytes = size_t(1) << 20;

// Atomic because any thread may set it while another is in describeColumns. Relaxed order is
// enough, since no other data is published through it.
std::atomic<size_t> blockRows{OdbcDefaultBlockRows};

// Reads column `column` of the current row in parts of `Unit`s (the driver
// gives `cType`) until it is whole, appending each part to `whole`; `null`
// false once a part came. A text part keeps room for the driver's
// terminator.
template <typename Unit, size_t PartUnits, typename Whole>
SQLRETURN readInParts(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, bool terminated, bool& null,
    Whole& whole)
{
    // Both uses in readWhole come to 4096 bytes of stack: 4096 single bytes, or 2048 wide
    // characters of two bytes.
    Unit part[PartUnits];
    // The driver ends each part of a text with a terminator, so a part of 2048 units carries at
    // most 2047 of the value. Appending the terminator too would put a zero into the middle of a
    // long text.
    const size_t capacity = terminated ? PartUnits - 1 : PartUnits;
    for (;;) {
        SQLLEN indicator = 0;
        // Repeated calls for the same column go on where the last part ended, so the loop needs no
        // offset of its own.
        const SQLRETURN result = Odbc().SQLGetData(statement, column, cType, part, sizeof part, &indicator);
        // The value was used up by the part before, so what was gathered is whole. It comes when a
        // part reported success with information although nothing was left.
        if (result == SQL_NO_DATA)
            return SQL_SUCCESS;
        if (!OdbcSucceeded(result))
            return result;
        if (indicator == SQL_NULL_DATA)
            return SQL_SUCCESS;
        null = false;
        // The indicator counts the bytes left before this part, not those in it. A text of 5000
        // units reports 10000, 5906 and 1812 bytes, and the parts taken are 2047, 2047 and 906
        // units. SQL_NO_TOTAL means the driver does not know the rest, so the part counts as full.
        const size_t units = indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / sizeof(Unit) > capacity
            ? capacity
            : static_cast<size_t>(indicator) / sizeof(Unit);
        whole.insert(whole.end(), reinterpret_cast<const typename Whole::value_type*>(part),
            reinterpret_cast<const typename Whole::value_type*>(part) + units);
        // Plain success marks the last part. A cut part comes as SQL_SUCCESS_WITH_INFO and sends
        // the loop round again.
        if (result == SQL_SUCCESS)
            return SQL_SUCCESS;
    }
}

// The whole value of `column` of the current row into `text` or `bytes`,
// which keep their room.
SQLRETURN readWhole(SQLHSTMT statement, SQLUSMALLINT column, bool binary, bool& null, std::u16string& text,
    std::vector<uint8_t>& bytes)
{
    // Stays true unless readInParts gets a part, which is how a NULL is told from an empty value:
    // the empty one still delivers a part of no units.
    null = true;
    text.clear();
    bytes.clear();
    if (binary)
        return readInParts<uint8_t, 4096>(statement, column, SQL_C_BINARY, false, null, bytes);
    return readInParts<SQLWCHAR, 2048>(statement, column, SQL_C_WCHAR, true, null, text);
}

// Whether a column of ODBC SQL type `type` holds whole numbers that a
// 64-bit integer holds exactly: the driver hands them over as such rather
// than as text to be parsed again.
bool isWholeType(SQLLEN type)
{
    return type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER || type == SQL_BIGINT;
}

// Whether the driver's text of a column of ODBC SQL type `type` is ASCII:
// numbers, dates and times. Money is left out, which a locale may write
// with its own sign.
bool isAsciiType(SQLLEN type)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return true;
    default:
        return false;
    }
}

} // namespace

// describeColumns takes this once into a local, so one block is sized from a single value even if
// the setting changes meanwhile.
size_t OdbcBlockRows()
{
    return blockRows.load(std::memory_order_relaxed);
}

// A statement that has already described its columns keeps the block it bound, even when it is
// reset and run again.
void SetOdbcBlockRows(size_t rows)
{
    blockRows.store(rows, std::memory_order_relaxed);
}

OdbcStatement::OdbcStatement(SQLHDBC connection) : m_handle(connection), m_connection(connection) {}

HRESULT OdbcStatement::prepare(SQLHDBC connection, QESqlDialect dialect, const std::u16string& sql,
    std::unique_ptr<OdbcStatement>& statement, std::u16string& failure)
{
    // The text is checked before a handle is allocated, so refused text never reaches the driver.
    if (QESqlFault fault; !CheckOneSqlStatement(sql, dialect, fault)) {
        failure = QESqlFaultText(fault, sql);
        return E_ACCESSDENIED;
    }
    std::unique_ptr<OdbcStatement> made(new (std::nothrow) OdbcStatement(connection));
    // The constructor cannot report that the driver gave no handle, so the handle is tested here
    // together with the allocation of the object.
    if (!made || !made->m_handle) {
        failure = u"The data source has no room for another statement.";
        return E_OUTOFMEMORY;
    }
    // SQLPrepareW takes a pointer to characters that are not const, hence the copy. Its length
    // argument counts characters, not bytes.
    std::u16string text = sql;
    if (!OdbcSucceeded(
            Odbc().SQLPrepareW(made->m_handle.get(), OdbcText(text), static_cast<SQLINTEGER>(text.size())))) {
        failure = made->m_handle.diagnostic();
        return E_FAIL;
    }
    // Handed over only once the driver has accepted the text, so on a failure the caller's pointer
    // is left as it was.
    statement = std::move(made);
    return S_OK;
}

// To be called straight after the failing call: the next ODBC call on the handle discards the
// diagnostic records this reads.
HRESULT OdbcStatement::fail(HRESULT result)
{
    m_lastError = m_handle.diagnostic();
    return result;
}

// Looks at the states of all records, since one failure can leave several and the one that tells
// of the stop need not come first.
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
    // Allocated on its own so that its address stays put while m_parameters grows.
    // SQLBindParameter only notes the pointers to the value and the indicator, and the driver
    // reads through them at SQLExecute.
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
        // An empty value gets a column size of 1, because 0 can be refused as an invalid
        // precision. The indicator still says 0 bytes, so the value arrives empty.
        columnSize = data.bytes.empty() ? 1 : data.bytes.size();
        parameter->indicator = bufferLength;
        break;
    default:
        // Only the SQL type differs here: dates and times travel as wide text too, and the type
        // tells the driver what to convert them to.
        sqlType = data.kind == BoundData::Kind::Date ? SQL_TYPE_DATE
            : data.kind == BoundData::Kind::Time     ? SQL_TYPE_TIME
            : data.kind == BoundData::Kind::DateTime ? SQL_TYPE_TIMESTAMP
                                                     : SQL_WVARCHAR;
        value = data.text.data();
        // Buffer length and indicator count bytes while the column size counts characters. The
        // text 2024-01-31 gives 20, 20 and 10.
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
    QECancelCheck* check = GetQECancelCheck();
    // The flag is lasting: reset does not clear it, so once cancelled every later step ends here.
    if (check && check->cancelRequested())
        m_cancelled = true;
    if (m_cancelled) {
        (void)reset();
        // Set after reset, whose own failure would write a driver diagnostic to the same place.
        m_lastError = u"The statement was cancelled.";
        return E_ABORT;
    }
    // The rest of a block is at hand: no call of the driver to watch.
    if (m_running && m_blockRows > 0 && m_row + 1 < m_fetched) {
        ++m_row;
        if (const HRESULT result = readLongValues(); FAILED(result))
            return result;
        row = true;
        return S_OK;
    }
    // The row before is gone from here on, also when this step fails or finds no further row.
    m_cells.clear();
    // The driver's calls block the thread that would ask the check.
    const QECancelWatch watch(check, [this] { cancel(); });
    // 1500 ms become (1500 + 999) / 1000 = 2 seconds. The result of setting the attribute is
    // ignored, so a driver without time-outs still runs the statement.
    if (!m_running) {
        // Rounded up: a time-out of 0 would be none.
        const SQLULEN seconds = (QEStatementTimeoutMs() + 999) / 1000;
        (void)Odbc().SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
        const SQLRETURN executed = Odbc().SQLExecute(m_handle.get());
        // SQL_NO_DATA from SQLExecute is no failure: an update or delete that touched no row
        // reports it.
        if (!OdbcSucceeded(executed) && executed != SQL_NO_DATA)
            return failStopped(E_FAIL);
        m_running = true;
        // A later run after reset finds the columns described and still bound, since closing the
        // cursor leaves the bindings in place.
        if (!m_described) {
            if (const HRESULT result = describeColumns(); FAILED(result))
                return result;
        }
    }
    // A statement without result columns, such as an insert, has no cursor to fetch from. It ends
    // with S_OK and no row.
    if (m_binaryColumns.empty())
        return S_OK;
    if (m_blockRows > 0)
        return nextBlockRow(row);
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

HRESULT OdbcStatement::describeColumns()
{
    SQLSMALLINT count = 0;
    if (!OdbcSucceeded(Odbc().SQLNumResultCols(m_handle.get(), &count)))
        return fail(E_FAIL);
    try {
        m_binaryColumns.assign(static_cast<size_t>(count < 0 ? 0 : count), false);
        m_columns.assign(m_binaryColumns.size(), Column());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    size_t rowBytes = 0;
    for (size_t index = 0; index < m_columns.size(); ++index) {
        // A field the driver cannot tell reads as 0, which the choices below turn into their
        // defaults: an unknown type is fetched as wide text.
        const auto attribute = [&](SQLUSMALLINT field) {
            SQLLEN value = 0;
            return OdbcSucceeded(Odbc().SQLColAttributeW(m_handle.get(), static_cast<SQLUSMALLINT>(index + 1), field,
                       nullptr, 0, nullptr, &value))
                ? value
                : 0;
        };
        const SQLLEN type = attribute(SQL_DESC_CONCISE_TYPE);
        Column& column = m_columns[index];
        column.binary = OdbcIsBinaryType(static_cast<int>(type));
        column.cType = column.binary ? SQL_C_BINARY
            : isWholeType(type)      ? SQL_C_SBIGINT
            : isAsciiType(type)      ? SQL_C_CHAR
                                     : SQL_C_WCHAR;
        m_binaryColumns[index] = column.binary;
        if (column.cType == SQL_C_SBIGINT) {
            column.width = static_cast<SQLLEN>(sizeof(SQLBIGINT));
        } else if (column.binary) {
            const SQLLEN octets = attribute(SQL_DESC_OCTET_LENGTH);
            // A byte column of unknown or large size gets 512 bytes, and readLongValues fetches
            // what does not fit.
            column.width = octets > 0 && octets < BlockValueUnits * 2 ? octets : BlockValueUnits * 2;
        } else {
            const bool text = type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_WCHAR || type == SQL_WVARCHAR;
            // Drivers differ in which of the two they fill in, so the larger one counts.
            SQLLEN units = std::max(attribute(SQL_DESC_LENGTH), attribute(SQL_DESC_DISPLAY_SIZE));
            if (!text)
                units = std::max(units, BlockNumberUnits);
            // An unknown length (0) or one of 256 and more gets 255 characters and the terminator,
            // 512 bytes in all.
            if (units <= 0 || units >= BlockValueUnits)
                units = BlockValueUnits - 1;
            // A VARCHAR of 10 characters takes (10 + 1) * 2 = 22 bytes, rounded up to 24 below. A
            // column read as SQL_C_CHAR gets the same width, though its characters take one byte
            // each.
            column.width = (units + 1) * static_cast<SQLLEN>(sizeof(SQLWCHAR));
        }
        // Each column's rows start on a boundary of eight bytes.
        column.width = (column.width + 7) & ~SQLLEN(7);
        rowBytes += static_cast<size_t>(column.width);
    }
    m_described = true;
    SQLUINTEGER extensions = 0;
    // Both extensions are required because readLongValues calls SQLGetData on a column that is
    // bound, and on a row inside a block. With either missing, m_blockRows stays 0 and step reads
    // through fetchCells.
    const size_t rows = OdbcBlockRows();
    if (rows == 0 || rowBytes == 0
        || !OdbcSucceeded(
            Odbc().SQLGetInfoW(m_connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr))
        || (extensions & (SQL_GD_BLOCK | SQL_GD_BOUND)) != (SQL_GD_BLOCK | SQL_GD_BOUND))
        return S_OK;
    // Ten columns of 512 bytes make rows of 5120 bytes, so 1048576 / 5120 = 204 rows fit. Narrow
    // rows stop at the configured count, and a row wider than the whole budget still gets a block
    // of one.
    if (!bindBlock(std::clamp<size_t>(BlockBytes / rowBytes, 1, rows))) {
        // A row at a time instead, as from a driver without blocks.
        (void)Odbc().SQLFreeStmt(m_handle.get(), SQL_UNBIND);
        (void)Odbc().SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        (void)Odbc().SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        (void)Odbc().SQLSetStmtAttrW(m_handle.get(), SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        m_blockRows = 0;
    }
    return S_OK;
}

// Lays the columns out one after another, each with room for all rows. With widths 8 and 24 and
// 256 rows the offsets are 0 and 2048, so row 3 of the second column lies at 2048 + 3 * 24 = 2120
// and its indicator at 256 + 3 = 259.
bool OdbcStatement::bindBlock(size_t rows)
{
    size_t bytes = 0;
    for (Column& column : m_columns) {
        column.offset = bytes;
        bytes += static_cast<size_t>(column.width) * rows;
    }
    try {
        // From the binding on the driver writes into these three vectors and into m_fetched at
        // every fetch. They must not be resized, nor the statement moved, while the columns are
        // bound.
        m_block.assign(bytes, 0);
        m_indicators.assign(m_columns.size() * rows, 0);
        m_rowStates.assign(rows, SQL_ROW_SUCCESS);
    } catch (const std::bad_alloc&) {
        return false;
    }
    SQLHSTMT statement = m_handle.get();
    if (!OdbcSucceeded(Odbc().SQLSetStmtAttrW(statement, SQL_ATTR_ROW_BIND_TYPE,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_BIND_BY_COLUMN)), 0))
        || !OdbcSucceeded(Odbc().SQLSetStmtAttrW(statement, SQL_ATTR_ROW_ARRAY_SIZE,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), 0))
        || !OdbcSucceeded(Odbc().SQLSetStmtAttrW(statement, SQL_ATTR_ROW_STATUS_PTR, m_rowStates.data(), 0))
        || !OdbcSucceeded(Odbc().SQLSetStmtAttrW(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0)))
        return false;
    for (size_t index = 0; index < m_columns.size(); ++index) {
        Column& column = m_columns[index];
        column.indicators = index * rows;
        if (!OdbcSucceeded(Odbc().SQLBindCol(statement, static_cast<SQLUSMALLINT>(index + 1),
                column.cType, m_block.data() + column.offset, column.width,
                m_indicators.data() + column.indicators)))
            return false;
    }
    // Set only when every column is bound, since a value above 0 makes step and valueOf rely on
    // the block.
    m_blockRows = rows;
    return true;
}

// A result of 600 rows in blocks of 256 takes four fetches: 256, 256 and 88 rows, then one that
// finds SQL_NO_DATA.
HRESULT OdbcStatement::nextBlockRow(bool& row)
{
    // Cleared before the fetch so that at the end of the rows currentColumns gives 0 and the last
    // block's values can no longer be read.
    m_fetched = 0;
    m_row = 0;
    const SQLRETURN fetched = Odbc().SQLFetch(m_handle.get());
    if (fetched == SQL_NO_DATA)
        return S_OK;
    if (!OdbcSucceeded(fetched)) {
        // The driver may have written a count before it failed, so the count is cleared again.
        m_fetched = 0;
        return failStopped(E_FAIL);
    }
    if (m_fetched == 0)
        return S_OK;
    // The first row of the block gets the same treatment that step gives the others as it reaches
    // them.
    if (const HRESULT result = readLongValues(); FAILED(result))
        return result;
    row = true;
    return S_OK;
}

HRESULT OdbcStatement::readLongValues()
{
    // A row the driver could not convert fails as its fetch alone would.
    if (m_rowStates[m_row] == SQL_ROW_ERROR) {
        // Leaves no current row, so read and lend answer DISP_E_BADINDEX instead of giving values
        // that were not converted.
        m_fetched = 0;
        return fail(E_FAIL);
    }
    // A block of one row is positioned by the fetch itself. In a larger one SQLSetPos is called at
    // most once a row, and only if a value needs it.
    bool positioned = m_blockRows == 1;
    for (size_t index = 0; index < m_columns.size(); ++index) {
        Column& column = m_columns[index];
        const SQLLEN indicator = m_indicators[column.indicators + m_row];
        const bool unterminated = column.cType == SQL_C_BINARY || column.cType == SQL_C_SBIGINT;
        // The bytes of value a buffer can hold beside its terminator. A wide column of 24 bytes
        // has room for 22, so a text of 15 characters (30 bytes) was cut and is read again.
        const SQLLEN room = unterminated ? column.width
            : column.cType == SQL_C_CHAR ? column.width - 1
                                         : column.width - static_cast<SQLLEN>(sizeof(SQLWCHAR));
        // Decided anew for each row, so a long text kept from an earlier row is not taken for this
        // one's. SQL_NO_TOTAL is negative and needs its own test; SQL_NULL_DATA is negative too
        // and passes as not long.
        column.longValue = indicator == SQL_NO_TOTAL || indicator > room;
        // A text of a number or a date that is not ASCII after all is read
        // again as wide characters.
        if (!column.longValue && column.cType == SQL_C_CHAR && indicator > 0) {
            const uint8_t* data = m_block.data() + column.offset + static_cast<size_t>(column.width) * m_row;
            column.longValue = std::any_of(data, data + indicator, [](uint8_t byte) { return byte > 0x7f; });
        }
        if (!column.longValue)
            continue;
        // SQLGetData reads the row the block is positioned on.
        if (!positioned) {
            // SQLSetPos counts the rows of a block from 1, m_row from 0.
            if (!OdbcSucceeded(Odbc().SQLSetPos(m_handle.get(), static_cast<SQLSETPOSIROW>(m_row + 1), SQL_POSITION,
                    SQL_LOCK_NO_CHANGE)))
                return fail(E_FAIL);
            positioned = true;
        }
        try {
            if (!OdbcSucceeded(readWhole(m_handle.get(), static_cast<SQLUSMALLINT>(index + 1), column.binary,
                    column.null, column.text, column.bytes)))
                return fail(E_FAIL);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

// Reads all values at once and from left to right, because a driver may refuse SQLGetData for a
// column before the last one read. Callers can then take the cells in any order.
HRESULT OdbcStatement::fetchCells()
{
    try {
        m_cells.resize(m_binaryColumns.size());
        for (size_t column = 0; column < m_cells.size(); ++column) {
            OdbcCell& cell = m_cells[column];
            cell.binary = m_binaryColumns[column];
            if (!OdbcSucceeded(readWhole(m_handle.get(), static_cast<SQLUSMALLINT>(column + 1), cell.binary,
                    cell.null, cell.text, cell.bytes)))
                return fail(E_FAIL);
        }
    } catch (const std::bad_alloc&) {
        // Drops the half-read row, so that currentColumns does not offer it.
        m_cells.clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Every read and lend is checked against this, which also covers the time before the first step,
// after the last row and after reset.
size_t OdbcStatement::currentColumns() const
{
    if (m_blockRows == 0)
        return m_cells.size();
    return m_row < m_fetched ? m_columns.size() : 0;
}

// The view points into m_cells, m_block or the column and copies no text or bytes. The index must
// be below currentColumns.
OdbcValueView OdbcStatement::valueOf(size_t index) const
{
    if (m_blockRows == 0)
        return OdbcViewOf(m_cells[index]);
    const Column& column = m_columns[index];
    OdbcValueView view;
    view.binary = column.binary;
    // Comes before any look at the block, whose buffer holds only the cut beginning of a long
    // value, or text that is not ASCII.
    if (column.longValue) {
        view.null = column.null;
        view.text = column.text;
        view.bytes = column.bytes.data();
        view.byteCount = column.bytes.size();
        return view;
    }
    const SQLLEN indicator = m_indicators[column.indicators + m_row];
    view.null = indicator == SQL_NULL_DATA;
    if (view.null)
        return view;
    const uint8_t* data = m_block.data() + column.offset + static_cast<size_t>(column.width) * m_row;
    if (column.binary) {
        view.bytes = data;
        view.byteCount = static_cast<size_t>(indicator);
    } else if (column.cType == SQL_C_SBIGINT) {
        view.whole = true;
        // Copied out because the block is an array of plain bytes, not of integers.
        std::memcpy(&view.integer, data, sizeof view.integer);
        // Only a place to write to: OdbcLendValue puts the digits there when the number is asked
        // for as text.
        view.digits = column.digits.data();
    } else if (column.cType == SQL_C_CHAR) {
        view.ascii = data;
        view.asciiCount = static_cast<size_t>(indicator);
    } else {
        view.text = std::u16string_view(reinterpret_cast<const char16_t*>(data),
            static_cast<size_t>(indicator) / sizeof(SQLWCHAR));
    }
    return view;
}

HRESULT OdbcStatement::read(int column, LONG valueType, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Done before the index is checked, so the caller can clear the variant after any later
    // failure.
    VariantInit(value);
    if (column < 0 || static_cast<size_t>(column) >= currentColumns())
        return DISP_E_BADINDEX;
    return OdbcValueToVariant(valueOf(static_cast<size_t>(column)), valueType, value);
}

HRESULT OdbcStatement::lend(int column, LONG valueType, QETypedValue& value)
{
    if (column < 0 || static_cast<size_t>(column) >= currentColumns())
        return DISP_E_BADINDEX;
    return OdbcLendValue(valueOf(static_cast<size_t>(column)), valueType, value);
}

HRESULT OdbcStatement::lendRow(int first, int count, const int32_t* types, QETypedValue* values)
{
    // Both are widened before they are added, so the sum cannot overflow an int.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > currentColumns())
        return DISP_E_BADINDEX;
    for (int i = 0; i < count; ++i) {
        const HRESULT result = OdbcLendValue(valueOf(static_cast<size_t>(first + i)), types[i], values[i]);
        // One value that cannot be lent does not fail the row. Bytes give S_FALSE, so their flag
        // is false and the caller has to read that column alone.
        values[i].lent = result == S_OK;
    }
    return S_OK;
}

// Closes the cursor but keeps the prepared text, the bound parameters and the bound columns, so
// the next step runs the statement again with the same values.
HRESULT OdbcStatement::reset()
{
    m_cells.clear();
    m_fetched = 0;
    m_row = 0;
    // When closing fails m_running stays true, as the cursor may still be open.
    if (m_running && !OdbcSucceeded(Odbc().SQLFreeStmt(m_handle.get(), SQL_CLOSE)))
        return fail(E_FAIL);
    m_running = false;
    return S_OK;
}

// Touches only the atomic flag and the handle, since a step may be using everything else on its
// own thread. SQLCancel is the call ODBC allows on a statement that is busy elsewhere.
void OdbcStatement::cancel()
{
    m_cancelled = true;
    (void)Odbc().SQLCancel(m_handle.get());
}
