/*
 * Keeps one parameter value as two VARIANTs, a range flag and a range setting, and exposes them as
 * Automation properties. A host's query ends in GetInterfaceHook, which hands out the nested dual
 * part; its methods take the automation lock and work on the outer object's fields. The VARIANTs
 * belong to this object, so the property calls go through two copy helpers and the destructor
 * clears what is left.
 */
#include "automation/parameters/CMParameterValue.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/CreatableObjects.h"

IMPLEMENT_DYNCREATE(CMParameterValue, CSDualWrapperObject)
IMPLEMENT_OLECREATE(CMParameterValue, u"LumoraDesignRunTime.ParameterValue.10", CreatableClsid::ParameterValue)

CMParameterValue::CMParameterValue()
{
    // Both must be valid VARIANTs before a put, because replaceParameterVariant clears the held
    // one and VariantClear on random bytes could free a stray pointer.
    VariantInit(&m_startValue);
    VariantInit(&m_endValue);
}

CMParameterValue::~CMParameterValue()
{
    VariantClear(&m_startValue);
    VariantClear(&m_endValue);
}

void* CMParameterValue::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IParameterValue || iid == IID_IDispatch)
        return static_cast<IParameterValue*>(&m_xParameterValue);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

namespace {

HRESULT copyParameterVariant(VARIANT* out, const VARIANT& held)
{
    if (!out)
        return E_POINTER;
    // VariantCopy clears its target first, and the caller's variant may hold garbage, so it is
    // made empty beforehand.
    VariantInit(out);
    return VariantCopy(out, &held);
}

HRESULT replaceParameterVariant(VARIANT& held, const VARIANT& given)
{
    VARIANT copy;
    VariantInit(&copy);
    // Copying into a local first leaves the held value untouched when the copy fails.
    if (const HRESULT result = VariantCopy(&copy, &given); FAILED(result))
        return result;
    VariantClear(&held);
    // The plain assignment hands any string or array over to held, so copy must not be cleared
    // afterwards.
    held = copy;
    return S_OK;
}

} // namespace

HRESULT CMParameterValue::XParameterValue::get_StartValue(VARIANT* value)
{
    AutomationLock lock;
    return copyParameterVariant(value, outer()->m_startValue);
}

HRESULT CMParameterValue::XParameterValue::put_StartValue(VARIANT value)
{
    AutomationLock lock;
    return replaceParameterVariant(outer()->m_startValue, value);
}

HRESULT CMParameterValue::XParameterValue::get_EndValue(VARIANT* value)
{
    AutomationLock lock;
    return copyParameterVariant(value, outer()->m_endValue);
}

HRESULT CMParameterValue::XParameterValue::put_EndValue(VARIANT value)
{
    AutomationLock lock;
    return replaceParameterVariant(outer()->m_endValue, value);
}

HRESULT CMParameterValue::XParameterValue::get_RangeValue(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = outer()->m_rangeFlag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMParameterValue::XParameterValue::put_RangeValue(VARIANT_BOOL value)
{
    AutomationLock lock;
    // Any nonzero input is stored as 1 and read back as VARIANT_TRUE: a host that passes 1 gets
    // -1.
    outer()->m_rangeFlag = value != 0 ? 1 : 0;
    return S_OK;
}

HRESULT CMParameterValue::XParameterValue::get_rangeInfo(LMRangeInfo* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = static_cast<LMRangeInfo>(outer()->m_rangeInfo);
    return S_OK;
}

HRESULT CMParameterValue::XParameterValue::put_rangeInfo(LMRangeInfo value)
{
    AutomationLock lock;
    outer()->m_rangeInfo = static_cast<uint32_t>(value);
    return S_OK;
}
