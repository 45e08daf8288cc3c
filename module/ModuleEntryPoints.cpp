// The entry points a host reaches through the loader.
#include "module/TheApp.h"

#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeLibraryTable.h"
#include "typelib/Lumora.h"

#define LUMORA_EXPORT extern "C" __attribute__((visibility("default")))

LUMORA_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!IsModuleStarted()) {
        if (object)
            *object = nullptr;
        return E_UNEXPECTED;
    }
    return TheApp().getClassObject(clsid, iid, object);
}

LUMORA_EXPORT HRESULT DllCanUnloadNow()
{
    return IsModuleStarted() ? TheApp().canUnloadNow() : E_UNEXPECTED;
}

LUMORA_EXPORT HRESULT DllRegisterServer()
{
    return IsModuleStarted() ? TheApp().registerServer() : E_UNEXPECTED;
}

LUMORA_EXPORT HRESULT DllUnregisterServer()
{
    return IsModuleStarted() ? TheApp().unregisterServer() : E_UNEXPECTED;
}

LUMORA_EXPORT HRESULT DLLGetDocumentation(ITypeLib*, ITypeInfo*, LCID, DWORD helpStringContext, BSTR* helpString)
{
    return IsModuleStarted() ? TheApp().getDocumentation(helpStringContext, helpString) : E_UNEXPECTED;
}

// The error information the module's last failed call left on this thread:
// a host carries a copy of the COM layer of its own, whose GetErrorInfo
// cannot see the module's.
LUMORA_EXPORT HRESULT LumoraGetErrorInfo(IErrorInfo** info)
{
    return GetErrorInfo(0, info);
}

// The module's type library, for loading it "from the module file".
LUMORA_EXPORT const TypeLibraryTable* LumoraTypeLibraryTable()
{
    return &LumoraDesignRunTimeTypeLibraryTable();
}

// Diagnostics for the module's own tests: how often the engine-wide
// tear-down has run since the library loaded.
LUMORA_EXPORT uint32_t LumoraShutdownEngineCount()
{
    return TheApp().getShutdownCount();
}
