#include "engines/queryengine/odbc/OdbcLibrary.h"

#include "platform/kernel/SystemLibrary.h"

#include <atomic>

namespace {

// A function newly added to OdbcLibrary needs its line here too, or its pointer is never looked
// up.
void resolveOdbcLibrary(SystemLibrary& library, OdbcLibrary& functions)
{
    library.resolve(functions.SQLAllocHandle, "SQLAllocHandle");
    library.resolve(functions.SQLBindCol, "SQLBindCol");
    library.resolve(functions.SQLBindParameter, "SQLBindParameter");
    library.resolve(functions.SQLCancel, "SQLCancel");
    library.resolve(functions.SQLColAttributeW, "SQLColAttributeW");
    library.resolve(functions.SQLColumnsW, "SQLColumnsW");
    library.resolve(functions.SQLDescribeColW, "SQLDescribeColW");
    library.resolve(functions.SQLDisconnect, "SQLDisconnect");
    library.resolve(functions.SQLDriverConnectW, "SQLDriverConnectW");
    library.resolve(functions.SQLDriversW, "SQLDriversW");
    library.resolve(functions.SQLExecute, "SQLExecute");
    library.resolve(functions.SQLFetch, "SQLFetch");
    library.resolve(functions.SQLForeignKeysW, "SQLForeignKeysW");
    library.resolve(functions.SQLFreeHandle, "SQLFreeHandle");
    library.resolve(functions.SQLFreeStmt, "SQLFreeStmt");
    library.resolve(functions.SQLGetData, "SQLGetData");
    library.resolve(functions.SQLGetDiagRecW, "SQLGetDiagRecW");
    library.resolve(functions.SQLGetInfoW, "SQLGetInfoW");
    library.resolve(functions.SQLNumParams, "SQLNumParams");
    library.resolve(functions.SQLNumResultCols, "SQLNumResultCols");
    library.resolve(functions.SQLPrepareW, "SQLPrepareW");
    library.resolve(functions.SQLPrimaryKeysW, "SQLPrimaryKeysW");
    library.resolve(functions.SQLSetConnectAttrW, "SQLSetConnectAttrW");
    library.resolve(functions.SQLSetEnvAttr, "SQLSetEnvAttr");
    library.resolve(functions.SQLSetPos, "SQLSetPos");
    library.resolve(functions.SQLSetStmtAttrW, "SQLSetStmtAttrW");
    library.resolve(functions.SQLStatisticsW, "SQLStatisticsW");
    library.resolve(functions.SQLTablesW, "SQLTablesW");
}

// The table a test stands in for libodbc, when one does.
std::atomic<const OdbcLibrary*> standIn{nullptr};

} // namespace

const OdbcLibrary* LoadOdbcLibrary()
{
    if (const OdbcLibrary* functions = standIn.load(std::memory_order_acquire))
        return functions;
    static const SystemLibraryTable<OdbcLibrary> table("libodbc.so.2", resolveOdbcLibrary);
    return table.functions();
}

// Keeps the pointer and no copy, so the table has to live as long as it is in use; null goes back
// to the real library. The release store pairs with the acquire load above, so a thread that sees
// the pointer also sees the filled table.
void UseOdbcLibrary(const OdbcLibrary* functions)
{
    standIn.store(functions, std::memory_order_release);
}
