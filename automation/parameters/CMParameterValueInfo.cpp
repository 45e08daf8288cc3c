/*
 * Pairs a parameter name with a counted reference to the collection of its values, both set and
 * read by a host through the nested dual part. The collection is shared with the host rather than
 * copied, so later changes to it are seen here too. The reference is taken in put_ParameterValues
 * and given up there on replacement, or in the destructor.
 */
#include "automation/parameters/CMParameterValueInfo.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/module/CreatableObjects.h"
#include "typelib/Lumora/IParameterValues.h"

IMPLEMENT_DYNCREATE(CMParameterValueInfo, CSDualWrapperObject)
IMPLEMENT_OLECREATE(CMParameterValueInfo, u"LumoraDesignRunTime.ParameterValueInfo.10", CreatableClsid::ParameterValueInfo)

CMParameterValueInfo::CMParameterValueInfo() = default;

CMParameterValueInfo::~CMParameterValueInfo()
{
    if (m_parameterValues)
        m_parameterValues->Release();
}

void* CMParameterValueInfo::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IParameterValueInfo || iid == IID_IDispatch)
        return static_cast<IParameterValueInfo*>(&m_xParameterValueInfo);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMParameterValueInfo::XParameterValueInfo::get_ParameterValues(IParameterValues** values)
{
    AutomationLock lock;
    if (!values)
        return E_POINTER;
    *values = nullptr;
    IDispatch* held = outer()->m_parameterValues;
    // QueryInterface adds the reference that the caller must release. With nothing held the answer
    // is S_OK and a null pointer, not an error.
    return held ? held->QueryInterface(IID_IParameterValues, reinterpret_cast<void**>(values)) : S_OK;
}

HRESULT CMParameterValueInfo::XParameterValueInfo::put_ParameterValues(IParameterValues* values)
{
    AutomationLock lock;
    // The new collection gains its reference before the old one loses its own, so putting back the
    // same collection cannot destroy it in between. Null just drops the held one.
    if (values)
        values->AddRef();
    if (outer()->m_parameterValues)
        outer()->m_parameterValues->Release();
    outer()->m_parameterValues = values;
    return S_OK;
}

HRESULT CMParameterValueInfo::XParameterValueInfo::get_parameterName(BSTR* name)
{
    AutomationLock lock;
    return ReturnBstr(name, outer()->m_parameterName);
}

HRESULT CMParameterValueInfo::XParameterValueInfo::put_parameterName(BSTR name)
{
    AutomationLock lock;
    // A null BSTR is a valid empty string in Automation, so it is stored as an empty name.
    outer()->m_parameterName = CString(name ? name : u"");
    return S_OK;
}
