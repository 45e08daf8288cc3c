/*
 * Passes a property change on a font object to the font slot it serves, whichever property
 * changed, and lets every requested edit go ahead.
 */
#include "automation/reportobjects/CMFontEventSink.h"

#include "automation/reportobjects/RDProxyFontSlot.h"

HRESULT CMFontEventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IPropertyNotifySink) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IPropertyNotifySink*>(this);
    AddRef();
    return S_OK;
}

ULONG CMFontEventSink::AddRef()
{
    return ++m_references;
}

ULONG CMFontEventSink::Release()
{
    // The new count is kept in a local because the member no longer exists after the delete.
    const ULONG remaining = --m_references;
    if (remaining == 0)
        delete this;
    return remaining;
}

HRESULT CMFontEventSink::OnChanged(DISPID)
{
    return m_slot ? m_slot->fontChanged() : E_POINTER;
}

HRESULT CMFontEventSink::OnRequestEdit(DISPID)
{
    return S_OK;
}
