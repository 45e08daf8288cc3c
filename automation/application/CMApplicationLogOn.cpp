// The application's log-on and log-off of database servers, for every
// report of the process, over the database layer's application log-on.
// None is allowed while a report prints.
#include "automation/application/CMApplication.h"

#include "automation/application/ApplicationErrors.h"
#include "database/connections/DBApplicationLogon.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/StatusCodes.h"

namespace {

CString logOnText(BSTR text)
{
    return CString(text, static_cast<int>(SysStringLen(text)));
}

// The text of an optional argument: a BSTR, also by reference, or empty
// when it is missing; false for another type.
bool readLogOnText(const VARIANT& value, CString& text)
{
    if (!IsVariantStringLike(value, true))
        return false;
    text = VariantToCString(value);
    return true;
}

// The refusals every log-on member shares: a report printing anywhere in
// the process, then a missing driver or server name.
HRESULT checkLogOnAllowed(BSTR driver, BSTR server, bool needsServer)
{
    bool canClose = true;
    if (const HRESULT result = CMApplication::canCloseAll(canClose); FAILED(result))
        return result;
    if (!canClose)
        return E_ACCESSDENIED;
    if (!driver || (needsServer && !server))
        return E_INVALIDARG;
    return S_OK;
}

// The server values of LogOnServer, LogOnServerEx and LogOffServer, the
// optional ones checked; DISP_E_TYPEMISMATCH for one that is not a text.
HRESULT readServerLogOn(BSTR driver, BSTR server, const VARIANT& database, const VARIANT& user,
    const VARIANT& password, DBServerLogon& logon)
{
    logon.driver = logOnText(driver);
    logon.server = logOnText(server);
    if (!readLogOnText(database, logon.database) || !readLogOnText(user, logon.user)
        || !readLogOnText(password, logon.password))
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT logOnResult(uint32_t status)
{
    return status ? SetApplicationErrorFromStatus(IID_IApplication, status) : S_OK;
}

// The handle a host passes as private information: a 32- or 64-bit
// integer, by value or by reference, handed on at pointer size.
bool readLogOnHandle(const VARIANT& value, uintptr_t& handle)
{
    const VARIANT& given = (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal) ? *value.pvarVal : value;
    switch (given.vt) {
    case VT_I4: handle = static_cast<uintptr_t>(static_cast<intptr_t>(given.lVal)); return true;
    case VT_I4 | VT_BYREF:
        if (!given.plVal)
            return false;
        handle = static_cast<uintptr_t>(static_cast<intptr_t>(*given.plVal));
        return true;
    case VT_I8: handle = static_cast<uintptr_t>(given.llVal); return true;
    case VT_I8 | VT_BYREF:
        if (!given.pllVal)
            return false;
        handle = static_cast<uintptr_t>(*given.pllVal);
        return true;
    default: return false;
    }
}

// The refusals every log-on and log-off member shares, then its values.
HRESULT readLogOnRequest(BSTR pDllName, BSTR pServerName, const VARIANT& pDatabaseName, const VARIANT& pUserID,
    const VARIANT& pPassword, DBServerLogon& logon)
{
    if (const HRESULT refused = checkLogOnAllowed(pDllName, pServerName, true); FAILED(refused))
        return refused;
    return readServerLogOn(pDllName, pServerName, pDatabaseName, pUserID, pPassword, logon);
}

} // namespace

HRESULT CMApplication::XApplication::LogOnServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword)
{
    const AutomationLock lock;
    DBServerLogon logon;
    if (const HRESULT refused = readLogOnRequest(pDllName, pServerName, pDatabaseName, pUserID, pPassword, logon);
        FAILED(refused))
        return refused;
    return logOnResult(LogOnServerByDriver(logon));
}

HRESULT CMApplication::XApplication::LogOnServerEx(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword, VARIANT pServerType, VARIANT pConnectionString)
{
    const AutomationLock lock;
    DBServerLogon logon;
    if (const HRESULT refused = readLogOnRequest(pDllName, pServerName, pDatabaseName, pUserID, pPassword, logon);
        FAILED(refused))
        return refused;
    if (!readLogOnText(pServerType, logon.serverType) || !readLogOnText(pConnectionString, logon.connectionText))
        return DISP_E_TYPEMISMATCH;
    return logOnResult(LogOnServerByDriver(logon));
}

HRESULT CMApplication::XApplication::LogOffServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword)
{
    const AutomationLock lock;
    DBServerLogon logon;
    if (const HRESULT refused = readLogOnRequest(pDllName, pServerName, pDatabaseName, pUserID, pPassword, logon);
        FAILED(refused))
        return refused;
    // The password is checked as a text but never passed on.
    logon.password.Empty();
    return logOnResult(LogOffServerByDriver(logon));
}

HRESULT CMApplication::XApplication::LogOnServerWithPrivateInfo(BSTR pDllName, VARIANT privateInfo)
{
    const AutomationLock lock;
    if (const HRESULT refused = checkLogOnAllowed(pDllName, nullptr, false); FAILED(refused))
        return refused;
    uintptr_t handle = 0;
    if (!readLogOnHandle(privateInfo, handle))
        return logOnResult(Status::NotImplemented);
    return logOnResult(LogOnServerWithHandle(logOnText(pDllName), handle));
}
