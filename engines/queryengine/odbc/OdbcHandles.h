#pragma once
// The handles of the ODBC driver manager the driver holds, each freed with
// its owner, and the diagnostic text of a failure on one of them.
#include "engines/queryengine/odbc/OdbcLibrary.h"

#include <string>
#include <vector>

// The driver manager's text of the diagnostic records of `handle`
// ("[SQLSTATE] message", one a line, at most four), empty when it has none;
// the SQLSTATE of each in `states`.
std::u16string OdbcDiagnostic(SQLSMALLINT type, SQLHANDLE handle, std::vector<std::u16string>* states = nullptr);

// An environment and one connection of it.
class OdbcHandles {
public:
    OdbcHandles() = default;
    ~OdbcHandles();
    OdbcHandles(const OdbcHandles&) = delete;
    OdbcHandles& operator=(const OdbcHandles&) = delete;

    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    bool connected = false;
};

// One statement handle of a connection.
class OdbcStatementHandle {
public:
    explicit OdbcStatementHandle(SQLHDBC connection);
    ~OdbcStatementHandle();
    OdbcStatementHandle(const OdbcStatementHandle&) = delete;
    OdbcStatementHandle& operator=(const OdbcStatementHandle&) = delete;

    SQLHSTMT get() const { return m_handle; }
    explicit operator bool() const { return m_handle != SQL_NULL_HSTMT; }
    std::u16string diagnostic() const { return OdbcDiagnostic(SQL_HANDLE_STMT, m_handle); }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// ODBC's wide characters are UTF-16 units, as the engine's text is.
inline SQLWCHAR* OdbcText(std::u16string& text)
{
    return reinterpret_cast<SQLWCHAR*>(text.data());
}
inline SQLWCHAR* OdbcText(const std::u16string& text)
{
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.c_str()));
}
inline bool OdbcSucceeded(SQLRETURN result)
{
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO;
}
