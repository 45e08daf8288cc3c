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
