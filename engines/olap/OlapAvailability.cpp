#include "engines/olap/OlapAvailability.h"

#include "engines/olap/IOlapComponent.h"
#include "platform/com/ClassFactory.h"

bool IsOlapComponentInstalled()
{
    // The classes are registered when the component's factories answer.
    IUnknown* view = nullptr;
    const HRESULT result = CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IUnknown,
        reinterpret_cast<void**>(&view));
    if (view)
        view->Release();
    return result != REGDB_E_CLASSNOTREG;
}
