/*
 * Reads boolean options of an engine connection by looking their names up among its capabilities.
 * The getters for single options take a reference to the connection and go through
 * getBooleanConnectionOption, which gets the raw variant from getConnectionProperty and accepts
 * nothing but VT_BOOL. Engine failures travel as HRESULT values up to that method and become
 * reported statuses there. A missing driver takes a path of its own, so that the message can name
 * it.
 */
#include "database/connections/DBConnectionOptions.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComException.h"
#include "platform/com/ComPtr.h"

#include <new>

namespace {

// How a failure names a missing driver: only a name of the allow-list is
// repeated, as a report may carry any text as its driver's name.
CString missingDriverText(IQEConnection* connection)
{
    const CString name = getConnectionDLLName(connection);
    const QEDriverCatalog catalog;
    if (name.IsEmpty() || !catalog.isAllowed(name.str()))
        return u"The connection's database driver is not one this engine has.";
    return u"The database driver " + CString(QEDriverCatalog::baseName(name.str())) + u" is not available.";
}

} // namespace

CString getConnectionDLLName(IQEConnection* connection)
{
    if (!connection)
        return {};
    return ReadEngineText([&](BSTR* text) { return connection->getDriverName(text); });
}

HRESULT getConnectionProperty(const char16_t* name, IQEConnection* connection, VARIANT& value)
{
    if (!connection)
        return static_cast<HRESULT>(Status::NotSupported);
    // A ComException or bad_alloc thrown in this block becomes an HRESULT, so callers have one
    // kind of failure to test.
    try {
        ComPtr<IQECollection> properties;
        // A missing driver is not brought in here: its failure is the answer.
        if (const HRESULT result = connection->getCapabilities(properties.out()); FAILED(result))
            return result;
        // S_FALSE passes a FAILED test and leaves `value` untouched: getBooleanConnectionOption
        // then finds no VT_BOOL in its new variant and answers NotSupported.
        if (!properties)
            return S_FALSE;
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        key.bstrVal = SysAllocString(name ? name : u"");
        if (!key.bstrVal)
            return E_OUTOFMEMORY;
        ComPtr<IDispatch> item;
        const HRESULT found = properties->getItem(key, item.out());
        // The key's string is freed before the result is tested, so a failed lookup does not leak
        // it.
        VariantClear(&key);
        if (FAILED(found))
            return found;
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        if (!property)
            return E_NOINTERFACE;
        VariantClear(&value);
        return property->getValue(&value);
    } catch (const ComException& exception) {
        return exception.error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

uint32_t getBooleanConnectionOption(const char16_t* name, IQEConnection* connection, uint16_t& flag)
{
    ScopedVariant value;
    const HRESULT result = getConnectionProperty(name, connection, value.get());
    if (result == QE_E_DRIVER_MISSING) {
        // The engine's failure is turned into a status before missingDriverText calls the engine
        // again for the driver's name; it then serves as the cause of the new report.
        const uint32_t cause = GetErrorInfoText(result);
        return ReportError(Status::FailedToLoadDatabaseInformation, cause, missingDriverText(connection));
    }
    if (FAILED(result))
        return GetErrorInfoText(result);
    if (value.get().vt != VT_BOOL)
        return ReportError(Status::NotSupported);
    // VARIANT_TRUE is -1, so a boolVal of 1 gives a flag of 0.
    flag = value.get().boolVal == VARIANT_TRUE ? 1 : 0;
    return Status::Ok;
}

uint32_t getApplyInnerJoinsFirst(IQEConnection* connection, uint16_t& flag)
{
    // Keeps the connection alive until the read is over.
    const ComPtr<IQEConnection> held(connection);
    return getBooleanConnectionOption(DBConnectionPropertyNames::ApplyInnerJoinsFirst, held.get(), flag);
}

uint32_t getSortLinksByJoinType(IQEConnection* connection, uint16_t& flag)
{
    const ComPtr<IQEConnection> held(connection);
    return getBooleanConnectionOption(DBConnectionPropertyNames::SortLinksByJoinType, held.get(), flag);
}

uint32_t getSortLinksByLevel(IQEConnection* connection, uint16_t& flag)
{
    const ComPtr<IQEConnection> held(connection);
    return getBooleanConnectionOption(DBConnectionPropertyNames::SortLinksByLevel, held.get(), flag);
}
