/*
 * Reads a statement's result directly through ODBC, giving tests a reference that does not pass
 * through the engine. Each call of rawRows opens its own connection, binds and runs the statement,
 * fetches all columns as UTF-16 text and closes everything again, so no session state carries over
 * between calls. Each cell keeps its column's SQL type, which isNumberType can classify. A refused
 * connection or statement also gives an empty result, so a caller that must tell this from a
 * result without rows passes `failure`, which is left untouched on success.
 */
#pragma once
// What the tests of the ODBC driver share: the private server's connection
// text (OdbcTestServer.h), and the rows the data source itself gives for a
// statement, read straight through the ODBC driver manager.
#include "engines/queryengine/odbc/OdbcApi.h"
#include "platform/base/Utf.h"
#include "tests/engines/queryengine/odbc/OdbcTestServer.h"

#include <string>
#include <vector>

namespace odbctest {

// A value as the source gives it: its text (numbers in the source's form)
// and the ODBC SQL type of its column.
struct RawCell {
    // Stays true unless SQLGetData delivers a piece, so an empty string is a cell with null false
    // and empty text.
    bool null = true;
    int sqlType = 0;
    std::u16string text;
};
using RawRows = std::vector<std::vector<RawCell>>;

// Whether `sqlType` is a number of any kind.
inline bool isNumberType(int sqlType)
{
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return true;
    default:
        return false;
    }
}

// The rows of `sql` on the source of `connectionText`, its markers bound
// to `texts` in order; `failure` holds the driver's text when it fails.
inline RawRows rawRows(const std::u16string& connectionText, const std::u16string& sql,
    const std::vector<std::u16string>& texts = {}, std::u16string* failure = nullptr)
{
    RawRows rows;
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    // ODBC wants the version set before a connection handle is allocated from the environment. The
    // number itself travels in the pointer argument.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    // The ODBC calls take non-const pointers, hence the copies.
    std::u16string text = connectionText;
    std::u16string query = sql;
    std::vector<std::u16string> values = texts;
    // Sized once and never resized: SQLBindParameter keeps the addresses of these elements and of
    // the texts, and the driver reads them only when the statement executes.
    std::vector<SQLLEN> lengths(values.size());
    // From here on the first failure turns `ok` false, which skips the remaining steps but still
    // reaches the diagnostics and the cleanup.
    bool ok = SQL_SUCCEEDED(SQLDriverConnectW(connection, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
        static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    ok = ok && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement));
    for (size_t index = 0; ok && index < values.size(); ++index) {
        lengths[index] = static_cast<SQLLEN>(values[index].size() * sizeof(char16_t));
        // The column size counts characters and is kept at 1 or more, while the length counts
        // bytes: "ab" has size 2 and length 4, an empty text size 1 and length 0.
        ok = SQL_SUCCEEDED(SQLBindParameter(statement, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT,
            SQL_C_WCHAR, SQL_WVARCHAR, values[index].size() ? values[index].size() : 1, 0, values[index].data(),
            lengths[index], &lengths[index]));
    }
    ok = ok
        && SQL_SUCCEEDED(
            SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR*>(query.data()), static_cast<SQLINTEGER>(query.size())));
    SQLSMALLINT count = 0;
    ok = ok && SQL_SUCCEEDED(SQLNumResultCols(statement, &count));
    std::vector<int> types(static_cast<size_t>(count > 0 ? count : 0));
    for (SQLSMALLINT column = 1; ok && column <= count; ++column) {
        SQLLEN type = 0;
        SQLColAttributeW(statement, static_cast<SQLUSMALLINT>(column), SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
        types[static_cast<size_t>(column - 1)] = static_cast<int>(type);
    }
    while (ok && SQL_SUCCEEDED(SQLFetch(statement))) {
        std::vector<RawCell> row;
        for (SQLSMALLINT column = 1; column <= count; ++column) {
            RawCell cell;
            cell.sqlType = types[static_cast<size_t>(column - 1)];
            SQLWCHAR part[1024];
            // A long value arrives in pieces. The indicator gives the bytes left before the call,
            // and the buffer holds 1023 units and a terminator. A text of 1500 units first reports
            // 3000 bytes and yields 1023 units, then reports 954 and yields the last 477 with
            // SQL_SUCCESS.
            for (;;) {
                SQLLEN indicator = 0;
                const SQLRETURN result =
                    SQLGetData(statement, static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, part, sizeof part, &indicator);
                if (!SQL_SUCCEEDED(result) || indicator == SQL_NULL_DATA)
                    break;
                cell.null = false;
                const size_t units = indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / 2 > 1023
                    ? 1023
                    : static_cast<size_t>(indicator) / 2;
                cell.text.append(reinterpret_cast<const char16_t*>(part), units);
                if (result == SQL_SUCCESS)
                    break;
            }
            row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    if (!ok && failure) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[512] = {};
        SQLSMALLINT length = 0;
        // Without a statement handle, as after a refused connection, this call fails and the
        // connection's record is read instead. Both must be read before the handles are freed.
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, message, 512, &length)))
            SQLGetDiagRecW(SQL_HANDLE_DBC, connection, 1, state, &native, message, 512, &length);
        *failure = reinterpret_cast<const char16_t*>(message);
    }
    // Handles go in the reverse order of their making, and a connection must be disconnected
    // before its handle is freed.
    if (statement != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return rows;
}

} // namespace odbctest
