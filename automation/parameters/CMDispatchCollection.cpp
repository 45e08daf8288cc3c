#include "automation/parameters/CMDispatchCollection.h"

#include <new>

IMPLEMENT_DYNAMIC(CMDispatchCollection, CSCollection)

CMDispatchCollection::~CMDispatchCollection()
{
    for (IDispatch* element : m_elements)
        element->Release();
}

bool CMDispatchCollection::add(IDispatch* element)
{
    if (!element)
        return false;
    try {
        m_elements.push_back(element);
    } catch (const std::bad_alloc&) {
        return false;
    }
    element->AddRef();
    return true;
}

bool CMDispatchCollection::remove(int32_t position)
{
    if (position < 1 || position > getCount())
        return false;
    const auto at = m_elements.begin() + (position - 1);
    IDispatch* element = *at;
    m_elements.erase(at);
    element->Release();
    return true;
}

HRESULT CMDispatchCollection::queryItem(int32_t position, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (position < 1 || position > getCount())
        return DISP_E_BADINDEX;
    return m_elements[static_cast<size_t>(position - 1)]->QueryInterface(iid, out);
}

HRESULT CMDispatchCollection::newEnum(IUnknown** enumerator)
{
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    CSCollection* clone = createClone();
    if (!clone)
        return E_OUTOFMEMORY;
    // The clone's creator reference becomes the host's.
    *enumerator = static_cast<IUnknown*>(clone->getInterfaceAndLock(IID_IUnknown, FALSE));
    return S_OK;
}

int32_t CMDispatchCollection::getCount()
{
    return static_cast<int32_t>(m_elements.size());
}

IDispatch* CMDispatchCollection::getItemDispatch(int32_t position)
{
    if (position < 1 || position > getCount())
        return nullptr;
    IDispatch* element = m_elements[static_cast<size_t>(position - 1)];
    element->AddRef();
    return element;
}

CSCollection* CMDispatchCollection::finishClone(CMDispatchCollection* clone)
{
    if (!clone)
        return nullptr;
    try {
        clone->m_elements.reserve(m_elements.size());
    } catch (const std::bad_alloc&) {
        delete clone;
        return nullptr;
    }
    for (IDispatch* element : m_elements)
        (void)clone->add(element); // room is reserved
    clone->addRefAndLock();
    return clone;
}
