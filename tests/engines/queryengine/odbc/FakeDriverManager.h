#pragma once
// A driver manager of the test's own in place of libodbc (UseOdbcLibrary):
// every connection succeeds, and the catalog functions answer with the
// rows the test gives, their texts handed out by SQLGetData as a driver
// does, in parts no larger than the caller's buffer. Only what the driver
// calls to connect and read its catalog is there; one fake at a time.
#include "engines/queryengine/odbc/OdbcLibrary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakeodbc {

// A catalog row: its texts and numbers by column number (from 1).
struct CatalogRow {
    std::map<int, std::u16string> texts;
    std::map<int, int64_t> numbers;
};

struct Catalog {
    std::vector<CatalogRow> tables;
    std::vector<CatalogRow> columns;
    std::vector<CatalogRow> primaryKeys;
    std::vector<CatalogRow> statistics;
};

struct FakeStatement {
    const std::vector<CatalogRow>* rows = nullptr;
    size_t next = 0;
    // The units of each text column already handed out on the current row.
    std::map<int, size_t> given;
};

inline Catalog& catalog()
{
    static Catalog answers;
    return answers;
}

inline FakeStatement* statementOf(SQLHANDLE handle)
{
    return static_cast<FakeStatement*>(handle);
}

inline int environmentHandle = 0;
inline int connectionHandle = 0;

inline SQLRETURN allocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* made)
{
    if (type == SQL_HANDLE_ENV)
        *made = &environmentHandle;
    else if (type == SQL_HANDLE_DBC)
        *made = &connectionHandle;
    else
        *made = new FakeStatement();
    return SQL_SUCCESS;
}

inline SQLRETURN freeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    if (type == SQL_HANDLE_STMT)
        delete statementOf(handle);
    return SQL_SUCCESS;
}

inline SQLRETURN setEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
inline SQLRETURN setConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
inline SQLRETURN disconnect(SQLHDBC) { return SQL_SUCCESS; }

inline SQLRETURN driverConnect(
    SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT* length, SQLUSMALLINT)
{
    if (length)
        *length = 0;
    return SQL_SUCCESS;
}

// No information: the driver keeps its defaults.
inline SQLRETURN getInfo(SQLHDBC, SQLUSMALLINT, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length)
{
    if (value && size >= 2)
        static_cast<SQLWCHAR*>(value)[0] = 0;
    if (length)
        *length = 0;
    return SQL_SUCCESS;
}

inline SQLRETURN getDiagRec(
    SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*)
{
    return SQL_NO_DATA;
}

inline SQLRETURN tables(
    SQLHSTMT statement, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT)
{
    *statementOf(statement) = FakeStatement{&catalog().tables, 0, {}};
    return SQL_SUCCESS;
}

inline SQLRETURN columns(
    SQLHSTMT statement, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT)
{
    *statementOf(statement) = FakeStatement{&catalog().columns, 0, {}};
    return SQL_SUCCESS;
}

inline SQLRETURN primaryKeys(SQLHSTMT statement, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT)
{
    *statementOf(statement) = FakeStatement{&catalog().primaryKeys, 0, {}};
    return SQL_SUCCESS;
}

inline SQLRETURN statistics(SQLHSTMT statement, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
    SQLUSMALLINT, SQLUSMALLINT)
{
    *statementOf(statement) = FakeStatement{&catalog().statistics, 0, {}};
    return SQL_SUCCESS;
}

inline SQLRETURN fetch(SQLHSTMT handle)
{
    FakeStatement& statement = *statementOf(handle);
    if (!statement.rows || statement.next >= statement.rows->size())
        return SQL_NO_DATA;
    ++statement.next;
    statement.given.clear();
    return SQL_SUCCESS;
}

// As a driver gives a text: as much as the buffer holds with its
// terminator, the length of what remains, and the rest at the next call.
inline SQLRETURN getData(
    SQLHSTMT handle, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER target, SQLLEN size, SQLLEN* indicator)
{
    FakeStatement& statement = *statementOf(handle);
    if (!statement.rows || statement.next == 0)
        return SQL_ERROR;
    const CatalogRow& row = (*statement.rows)[statement.next - 1];
    if (type == SQL_C_SBIGINT) {
        const auto number = row.numbers.find(column);
        if (number == row.numbers.end()) {
            *indicator = SQL_NULL_DATA;
            return SQL_SUCCESS;
        }
        const SQLBIGINT value = number->second;
        std::memcpy(target, &value, sizeof value);
        *indicator = sizeof value;
        return SQL_SUCCESS;
    }
    const auto text = row.texts.find(column);
    if (text == row.texts.end()) {
        *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    size_t& given = statement.given[column];
    if (given > 0 && given >= text->second.size())
        return SQL_NO_DATA;
    const size_t remaining = text->second.size() - given;
    const size_t room = static_cast<size_t>(size) / sizeof(SQLWCHAR) - 1;
    const size_t now = std::min(remaining, room);
    auto* units = static_cast<SQLWCHAR*>(target);
    std::copy_n(text->second.data() + given, now, units);
    units[now] = 0;
    *indicator = static_cast<SQLLEN>(remaining * sizeof(SQLWCHAR));
    given += std::max<size_t>(now, 1);
    return now < remaining ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Installs the fake while it lives, with an empty catalog.
class FakeDriverManager {
public:
    FakeDriverManager()
    {
        catalog() = Catalog();
        m_functions.SQLAllocHandle = allocHandle;
        m_functions.SQLFreeHandle = freeHandle;
        m_functions.SQLSetEnvAttr = setEnvAttr;
        m_functions.SQLSetConnectAttrW = setConnectAttr;
        m_functions.SQLDisconnect = disconnect;
        m_functions.SQLDriverConnectW = driverConnect;
        m_functions.SQLGetInfoW = getInfo;
        m_functions.SQLGetDiagRecW = getDiagRec;
        m_functions.SQLTablesW = tables;
        m_functions.SQLColumnsW = columns;
        m_functions.SQLPrimaryKeysW = primaryKeys;
        m_functions.SQLStatisticsW = statistics;
        m_functions.SQLFetch = fetch;
        m_functions.SQLGetData = getData;
        UseOdbcLibrary(&m_functions);
    }
    ~FakeDriverManager() { UseOdbcLibrary(nullptr); }
    FakeDriverManager(const FakeDriverManager&) = delete;
    FakeDriverManager& operator=(const FakeDriverManager&) = delete;

private:
    OdbcLibrary m_functions{};
};

} // namespace fakeodbc
