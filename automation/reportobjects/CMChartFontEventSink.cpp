#include "automation/reportobjects/CMChartFontEventSink.h"

#include "automation/reportobjects/RDChartObjectProxy.h"
#include "foundation/automation/AutomationMutex.h"

HRESULT CMChartFontEventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_IPropertyNotifySink || iid == IID_IUnknown) {
        *object = static_cast<IPropertyNotifySink*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG CMChartFontEventSink::AddRef()
{
    return m_references.fetch_add(1) + 1;
}

ULONG CMChartFontEventSink::Release()
{
    const uint32_t left = m_references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CMChartFontEventSink::OnChanged(DISPID)
{
    // The change comes from a client's call on the font object, outside any
    // call of the chart's: the chart style is changed only under the mutex.
    const AutomationLock lock;
    RDChartObjectProxy* proxy = m_proxy.load();
    return proxy ? proxy->chartFontChanged(m_slot) : E_POINTER;
}

HRESULT CMChartFontEventSink::OnRequestEdit(DISPID)
{
    return S_OK;
}
