/*
 * Runs an object through its IRunnableObject, if it has one, without a bind context.
 */
#include "platform/com/RunnableObject.h"

#include "platform/com/ComPtr.h"

HRESULT OleRun(IUnknown* object)
{
    if (!object)
        return E_INVALIDARG;
    auto runnable = ComPtr<IRunnableObject>::query(object, IID_IRunnableObject);
    return runnable ? runnable->Run(nullptr) : S_OK;
}
