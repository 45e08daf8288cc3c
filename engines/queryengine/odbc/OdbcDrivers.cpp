/*
 * Lists the driver names known to the driver manager, using a temporary environment handle that is
 * freed on return; no connection is made.
 */
#include "engines/queryengine/odbc/OdbcDrivers.h"

#include "engines/queryengine/odbc/OdbcHandles.h"

namespace {

// A longer name does not fit and is passed over: no driver is named by
// the part that fits.
constexpr SQLSMALLINT MaxDriverNameUnits = 256;

} // namespace

std::vector<std::u16string> RegisteredOdbcDrivers()
{
    std::vector<std::u16string> names;
    if (!LoadOdbcLibrary())
        return names;
    OdbcHandles handles;
    if (!OdbcSucceeded(Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles.environment))
        || !OdbcSucceeded(Odbc().SQLSetEnvAttr(handles.environment, SQL_ATTR_ODBC_VERSION,
            reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)), 0)))
        return names;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // Only names that are kept count towards the limit.
    while (names.size() < MaxRegisteredOdbcDrivers) {
        SQLWCHAR name[MaxDriverNameUnits + 1] = {};
        SQLWCHAR attributes[2] = {};
        SQLSMALLINT nameUnits = 0;
        SQLSMALLINT attributeUnits = 0;
        const SQLRETURN result =
            Odbc().SQLDriversW(handles.environment, direction, name, MaxDriverNameUnits + 1, &nameUnits, attributes,
                2, &attributeUnits);
        if (!OdbcSucceeded(result))
            break;
        direction = SQL_FETCH_NEXT;
        // The reported length is that of the whole name: 300 means the buffer holds only a part.
        if (nameUnits > 0 && nameUnits <= MaxDriverNameUnits)
            names.emplace_back(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(nameUnits));
    }
    return names;
}
