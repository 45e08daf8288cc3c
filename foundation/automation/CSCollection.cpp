#include "foundation/automation/CSCollection.h"

IMPLEMENT_DYNAMIC(CSCollection, CSDualWrapperObject)

void* CSCollection::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IEnumVARIANT)
        return static_cast<IEnumVARIANT*>(&m_xEnumVARIANT);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CSCollection::XEnumVARIANT::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG CSCollection::XEnumVARIANT::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG CSCollection::XEnumVARIANT::Release()
{
    return outer()->ExternalRelease();
}

HRESULT CSCollection::XEnumVARIANT::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (!fetched && count > 1)
        return E_INVALIDARG;
    if (fetched)
        *fetched = 0;
    if (count > 0 && !items)
        return E_POINTER;
    for (ULONG index = 0; index < count; ++index)
        VariantInit(&items[index]);

    CSCollection* collection = outer();
    ULONG returned = 0;
    while (returned < count && collection->m_position < collection->getCount()) {
        ++collection->m_position;
        IDispatch* item = collection->getItemDispatch(collection->m_position);
        if (!item)
            return E_UNEXPECTED;
        items[returned].vt = VT_DISPATCH;
        items[returned].pdispVal = item;
        ++returned;
        if (fetched)
            *fetched = returned;
    }
    return returned == count ? S_OK : S_FALSE;
}

HRESULT CSCollection::XEnumVARIANT::Skip(ULONG count)
{
    CSCollection* collection = outer();
    ULONG skipped = 0;
    while (skipped < count && collection->m_position < collection->getCount()) {
        ++collection->m_position;
        ++skipped;
    }
    return skipped < count ? S_FALSE : S_OK;
}

HRESULT CSCollection::XEnumVARIANT::Reset()
{
    outer()->m_position = 0;
    return S_OK;
}

HRESULT CSCollection::newEnumerator(IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    CSCollection* clone = createClone();
    if (!clone)
        return E_OUTOFMEMORY;
    *enumerator = clone->getEnumerator();
    return S_OK;
}

HRESULT CSCollection::XEnumVARIANT::Clone(IEnumVARIANT** clone)
{
    if (!clone)
        return E_POINTER;
    CSCollection* copy = outer()->createClone();
    if (!copy) {
        *clone = nullptr;
        return E_OUTOFMEMORY;
    }
    // The clone's one reference becomes the caller's.
    *clone = copy->getEnumerator();
    return S_OK;
}
