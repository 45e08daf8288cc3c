#pragma once
// The functions of the unixODBC driver manager that the ODBC driver calls,
// from libodbc opened on the first ODBC connection or driver list instead
// of at every start.
#include "engines/queryengine/odbc/OdbcApi.h"

struct OdbcLibrary {
    decltype(&::SQLAllocHandle) SQLAllocHandle;
    decltype(&::SQLBindCol) SQLBindCol;
    decltype(&::SQLBindParameter) SQLBindParameter;
    decltype(&::SQLCancel) SQLCancel;
    decltype(&::SQLColAttributeW) SQLColAttributeW;
    decltype(&::SQLColumnsW) SQLColumnsW;
    decltype(&::SQLDescribeColW) SQLDescribeColW;
    decltype(&::SQLDisconnect) SQLDisconnect;
    decltype(&::SQLDriverConnectW) SQLDriverConnectW;
    decltype(&::SQLDriversW) SQLDriversW;
    decltype(&::SQLExecute) SQLExecute;
    decltype(&::SQLFetch) SQLFetch;
    decltype(&::SQLForeignKeysW) SQLForeignKeysW;
    decltype(&::SQLFreeHandle) SQLFreeHandle;
    decltype(&::SQLFreeStmt) SQLFreeStmt;
    decltype(&::SQLGetData) SQLGetData;
    decltype(&::SQLGetDiagRecW) SQLGetDiagRecW;
    decltype(&::SQLGetInfoW) SQLGetInfoW;
    decltype(&::SQLNumParams) SQLNumParams;
    decltype(&::SQLNumResultCols) SQLNumResultCols;
    decltype(&::SQLPrepareW) SQLPrepareW;
    decltype(&::SQLPrimaryKeysW) SQLPrimaryKeysW;
    decltype(&::SQLSetConnectAttrW) SQLSetConnectAttrW;
    decltype(&::SQLSetEnvAttr) SQLSetEnvAttr;
    decltype(&::SQLSetPos) SQLSetPos;
    decltype(&::SQLSetStmtAttrW) SQLSetStmtAttrW;
    decltype(&::SQLStatisticsW) SQLStatisticsW;
    decltype(&::SQLTablesW) SQLTablesW;
};

// The functions, resolved on the first call; null when libodbc.so.2 or one
// of them is missing.
const OdbcLibrary* LoadOdbcLibrary();

// Makes every call go to `functions` instead (null: to libodbc again), the
// seam of tests that stand in for the driver manager. `functions` must stay
// alive while it is in use, and no handle of one may reach the other.
void UseOdbcLibrary(const OdbcLibrary* functions);

// The functions, for code holding a handle the library gave, which is
// therefore loaded.
inline const OdbcLibrary& Odbc()
{
    return *LoadOdbcLibrary();
}
