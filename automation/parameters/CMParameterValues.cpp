/*
 * Gives hosts a typed collection of IParameterValue objects, built on CMDispatchCollection in the
 * same way as CMParameterValueInfos. Calls enter through the nested dual part, which locks and
 * then relies on the base class for storage, lookup and enumeration. CMParameterValueInfo can hold
 * such a collection through its IParameterValues interface.
 */
#include "automation/parameters/CMParameterValues.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/CreatableObjects.h"
#include "typelib/Lumora/IParameterValue.h"

#include <new>

IMPLEMENT_DYNCREATE(CMParameterValues, CMDispatchCollection)
IMPLEMENT_OLECREATE(CMParameterValues, u"LumoraDesignRunTime.ParameterValues.10", CreatableClsid::ParameterValues)

CSCollection* CMParameterValues::createClone()
{
    // Allocation failure shows up as a null argument to finishClone, not as an exception.
    return finishClone(new (std::nothrow) CMParameterValues);
}

void* CMParameterValues::GetInterfaceHook(REFIID iid)
{
    // A plain IDispatch query gets the same part as the typed interface, so late-bound hosts reach
    // the same methods.
    if (iid == IID_IParameterValues || iid == IID_IDispatch)
        return static_cast<IParameterValues*>(&m_xParameterValues);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMDispatchCollection::GetInterfaceHook(iid);
}

HRESULT CMParameterValues::XParameterValues::get__NewEnum(IUnknown** enumerator)
{
    AutomationLock lock;
    return outer()->newEnum(enumerator);
}

HRESULT CMParameterValues::XParameterValues::get_Item(LONG index, IParameterValue** value)
{
    AutomationLock lock;
    // IID and out pointer type must change together, since the cast removes the compiler's check.
    return outer()->queryItem(index, IID_IParameterValue, reinterpret_cast<void**>(value));
}

HRESULT CMParameterValues::XParameterValues::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = outer()->getCount();
    return S_OK;
}

HRESULT CMParameterValues::XParameterValues::Add(IParameterValue* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    // The null check above leaves memory as the one reason given for a failed add.
    return outer()->add(value) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMParameterValues::XParameterValues::Delete(LONG index)
{
    AutomationLock lock;
    return outer()->remove(index) ? S_OK : DISP_E_BADINDEX;
}
