/*
 * Gives hosts a typed collection of IParameterValueInfo objects over the storage of
 * CMDispatchCollection. The nested dual part takes the automation lock, then passes the work to
 * the base class and turns its plain results into HRESULTs. The typing lies in this layer: Add
 * accepts the info interface and get_Item asks for it again by IID.
 */
#include "automation/parameters/CMParameterValueInfos.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/CreatableObjects.h"
#include "typelib/Lumora/IParameterValueInfo.h"

#include <new>

IMPLEMENT_DYNCREATE(CMParameterValueInfos, CMDispatchCollection)
IMPLEMENT_OLECREATE(CMParameterValueInfos, u"LumoraDesignRunTime.ParameterValueInfos.10", CreatableClsid::ParameterValueInfos)

CSCollection* CMParameterValueInfos::createClone()
{
    // The nothrow new makes a failed allocation reach finishClone as null instead of throwing
    // through a COM call.
    return finishClone(new (std::nothrow) CMParameterValueInfos);
}

void* CMParameterValueInfos::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IParameterValueInfos || iid == IID_IDispatch)
        return static_cast<IParameterValueInfos*>(&m_xParameterValueInfos);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMDispatchCollection::GetInterfaceHook(iid);
}

HRESULT CMParameterValueInfos::XParameterValueInfos::get__NewEnum(IUnknown** enumerator)
{
    AutomationLock lock;
    return outer()->newEnum(enumerator);
}

HRESULT CMParameterValueInfos::XParameterValueInfos::get_Item(LONG index, IParameterValueInfo** info)
{
    AutomationLock lock;
    // The cast hides the pointer type from the compiler, so the IID passed here must stay the one
    // that matches info.
    return outer()->queryItem(index, IID_IParameterValueInfo, reinterpret_cast<void**>(info));
}

HRESULT CMParameterValueInfos::XParameterValueInfos::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = outer()->getCount();
    return S_OK;
}

HRESULT CMParameterValueInfos::XParameterValueInfos::Add(IParameterValueInfo* info)
{
    AutomationLock lock;
    if (!info)
        return E_POINTER;
    // Null was refused above, so a false from add is reported as a lack of memory.
    return outer()->add(info) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMParameterValueInfos::XParameterValueInfos::Delete(LONG index)
{
    AutomationLock lock;
    return outer()->remove(index) ? S_OK : DISP_E_BADINDEX;
}
