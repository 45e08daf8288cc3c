/*
 * Frees ODBC handles together with their owners and gathers the diagnostic records of a failed
 * call, which have to be read before the next call on the same handle replaces them.
 */
#include "engines/queryengine/odbc/OdbcHandles.h"

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16 units");

std::u16string OdbcDiagnostic(SQLSMALLINT type, SQLHANDLE handle, std::vector<std::u16string>* states)
{
    std::u16string text;
    // Records are numbered from 1. A null handle gives empty text without asking the driver
    // manager.
    for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE && record <= 4; ++record) {
        SQLWCHAR sqlState[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        if (!OdbcSucceeded(Odbc().SQLGetDiagRecW(type, handle, record, sqlState, &native, message, 1024, &length)))
            break;
        const std::u16string code(reinterpret_cast<const char16_t*>(sqlState));
        if (states)
            states->push_back(code);
        // The length is that of the whole message, so 3000 is held to the 1023 units the buffer
        // has beside its terminator.
        const auto units = static_cast<size_t>(length < 0 ? 0 : (length > 1023 ? 1023 : length));
        text += (text.empty() ? u"[" : u"\n[") + code + u"] "
            + std::u16string(reinterpret_cast<const char16_t*>(message), units);
    }
    return text;
}

// Goes from the inside out: ODBC refuses to free a connection still connected, or an environment
// that still has connections.
OdbcHandles::~OdbcHandles()
{
    if (connected)
        Odbc().SQLDisconnect(connection);
    if (connection != SQL_NULL_HDBC)
        Odbc().SQLFreeHandle(SQL_HANDLE_DBC, connection);
    if (environment != SQL_NULL_HENV)
        Odbc().SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

OdbcStatementHandle::OdbcStatementHandle(SQLHDBC connection)
{
    if (!OdbcSucceeded(Odbc().SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle)))
        m_handle = SQL_NULL_HSTMT;
}

OdbcStatementHandle::~OdbcStatementHandle()
{
    if (m_handle != SQL_NULL_HSTMT)
        Odbc().SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}
