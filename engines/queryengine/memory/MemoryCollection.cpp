/*
 * Keeps a list of dispatch objects and finds them by position or by name. No name is stored with
 * an item: a lookup by name asks each item in turn through NameOfItem, so a renamed item is found
 * under its new name at once. Positions follow the order of adding.
 */
#include "engines/queryengine/memory/MemoryCollection.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"

namespace {

// Takes over the BSTR: the text is copied by its stored length and the BSTR freed, so the caller
// must not use it again.
std::u16string takeText(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

} // namespace

// Tries the interfaces in a fixed order, and the first that is present and answers wins. An item
// that has one but fails to give its name is still tried for the next; a connection goes by its
// server text.
std::u16string NameOfItem(IDispatch* item)
{
    BSTR name = nullptr;
    if (auto property = QERef<IQEProperty>::query(item, IID_IQEProperty); property && SUCCEEDED(property->getName(&name)))
        return takeText(name);
    if (auto field = QERef<IQEFieldBase>::query(item, IID_IQEFieldBase); field && SUCCEEDED(field->getName(&name)))
        return takeText(name);
    if (auto table = QERef<IQETable>::query(item, IID_IQETable); table && SUCCEEDED(table->getName(&name)))
        return takeText(name);
    if (auto connection = QERef<IQEConnection>::query(item, IID_IQEConnection);
        connection && SUCCEEDED(connection->getServerText(&name)))
        return takeText(name);
    return {};
}

HRESULT MemoryCollection::getItem(const VARIANT& key, IDispatch** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    // An injected failure comes before the key is looked at, so even a bad key reports it, with
    // *item already null.
    if (FAILED(m_lookupFailure))
        return m_lookupFailure;
    // Positions count from 0; with three items, 0 to 2 are valid and -1 or 3 is a bad index.
    if (key.vt == VT_I4 || key.vt == VT_I2) {
        const LONG index = key.vt == VT_I4 ? key.lVal : key.iVal;
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            return DISP_E_BADINDEX;
        *item = m_items[static_cast<size_t>(index)].handOut();
        return S_OK;
    }
    if (key.vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    const std::u16string wanted = key.bstrVal ? std::u16string(key.bstrVal, SysStringLen(key.bstrVal)) : std::u16string();
    // The first match wins, so a later item with the same name can be reached only by its
    // position. A null key string counts as empty and matches an item without a name.
    for (const QERef<IDispatch>& candidate : m_items) {
        if (SameNameIgnoringCase(NameOfItem(candidate.get()), wanted)) {
            *item = candidate.handOut();
            return S_OK;
        }
    }
    return DISP_E_BADINDEX;
}

HRESULT MemoryCollection::getCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_items.size());
    return S_OK;
}

// Neither duplicates nor names are checked, and the sort direction is ignored.
HRESULT MemoryCollection::add(IDispatch* item, VARIANT_BOOL)
{
    if (!item)
        return E_INVALIDARG;
    m_items.emplace_back(item);
    return S_OK;
}

// Only tells whether this very object is in the list, compared by pointer; the values are not
// stored.
HRESULT MemoryCollection::setItemValue(IDispatch* parameter, const VARIANT&)
{
    for (const QERef<IDispatch>& candidate : m_items)
        if (candidate.get() == parameter)
            return S_OK;
    return DISP_E_BADINDEX;
}

HRESULT MemoryCollection::clear()
{
    m_items.clear();
    return S_OK;
}
