#include "engines/queryengine/common/QEItemCollection.h"

#include "engines/queryengine/common/QEPropertyValue.h"

HRESULT QEItemCollection::findItem(const VARIANT& key, size_t& index) const
{
    if (FAILED(m_lookupFailure))
        return m_lookupFailure;
    if (key.vt == VT_I4 || key.vt == VT_I2) {
        const LONG position = key.vt == VT_I4 ? key.lVal : key.iVal;
        if (position < 0 || static_cast<size_t>(position) >= m_items.size())
            return DISP_E_BADINDEX;
        index = static_cast<size_t>(position);
        return S_OK;
    }
    if (key.vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    const std::u16string wanted = key.bstrVal ? std::u16string(key.bstrVal, SysStringLen(key.bstrVal)) : std::u16string();
    for (size_t at = 0; at < m_items.size(); ++at) {
        if (SameNameIgnoringCase(nameOf(m_items[at].get()), wanted)) {
            index = at;
            return S_OK;
        }
    }
    return DISP_E_BADINDEX;
}

HRESULT QEItemCollection::getItem(const VARIANT& key, IDispatch** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    size_t index = 0;
    if (const HRESULT result = findItem(key, index); FAILED(result))
        return result;
    *item = m_items[index].handOut();
    return S_OK;
}

HRESULT QEItemCollection::remove(const VARIANT& key)
{
    size_t index = 0;
    if (const HRESULT result = findItem(key, index); FAILED(result))
        return result;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    m_descending.erase(m_descending.begin() + static_cast<std::ptrdiff_t>(index));
    return S_OK;
}

HRESULT QEItemCollection::getCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_items.size()), count);
}

HRESULT QEItemCollection::add(IDispatch* item, VARIANT_BOOL descending)
{
    if (!item)
        return E_INVALIDARG;
    if (m_settings)
        if (auto* property = dynamic_cast<QEPropertyValue*>(item))
            property->setConnectionKeyed(false);
    m_items.emplace_back(item);
    m_descending.push_back(descending != VARIANT_FALSE);
    return S_OK;
}

void QEItemCollection::addOnce(IDispatch* item)
{
    for (const ComPtr<IDispatch>& held : m_items)
        if (held.get() == item)
            return;
    m_items.emplace_back(item);
    m_descending.push_back(false);
}

HRESULT QEItemCollection::setItemValue(IDispatch* parameter, const VARIANT&)
{
    for (const ComPtr<IDispatch>& candidate : m_items)
        if (candidate.get() == parameter)
            return S_OK;
    return DISP_E_BADINDEX;
}

HRESULT QEItemCollection::clear()
{
    m_items.clear();
    m_descending.clear();
    return S_OK;
}
