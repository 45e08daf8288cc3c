#include "foundation/containers/CSMapPtrToPtr.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CSMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CSMapObToOb, CSMapPtrToPtr)

CSMapPtrToPtr::CSMapPtrToPtr(INT_PTR blockSize) : CSMapBase(blockSize) {}

void CSMapPtrToPtr::removeAll()
{
    m_map.RemoveAll();
}

void CSMapPtrToPtr::deleteAll()
{
    // One entry at a time, taken out before its value goes, so that nothing
    // freed is left in the map at any point.
    while (!m_map.IsEmpty()) {
        POSITION position = m_map.GetStartPosition();
        void* key = nullptr;
        void* value = nullptr;
        m_map.GetNextAssoc(position, key, value);
        m_map.RemoveKey(key);
        std::free(value);
    }
    removeAll();
}

CSMapObToOb::CSMapObToOb(INT_PTR blockSize) : CSMapPtrToPtr(blockSize) {}

bool CSMapObToOb::lookup(void* key, CObject*& value) const
{
    void* found = nullptr;
    if (!m_map.Lookup(key, found))
        return false;
    value = static_cast<CObject*>(found);
    return true;
}

void CSMapObToOb::getNextAssoc(POSITION& position, void*& key, CObject*& value) const
{
    void* found = nullptr;
    m_map.GetNextAssoc(position, key, found);
    value = static_cast<CObject*>(found);
}

void CSMapObToOb::deleteAll()
{
    // A destructor may look at the map: the entry leaves it first.
    while (!m_map.IsEmpty()) {
        POSITION position = m_map.GetStartPosition();
        void* key = nullptr;
        CObject* value = nullptr;
        getNextAssoc(position, key, value);
        m_map.RemoveKey(key);
        delete value;
    }
    removeAll();
}

bool CSMapObToOb::removeKeyAndDelete(void* key)
{
    CObject* value = nullptr;
    if (!lookup(key, value))
        return false;
    m_map.RemoveKey(key);
    delete value;
    return true;
}
