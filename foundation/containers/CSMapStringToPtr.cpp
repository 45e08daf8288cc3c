/*
 * Stores raw pointers under string keys and releases them on request, with std::free for blocks
 * and delete for objects. Both classes take an entry out through the virtual removeKey before
 * releasing its value, so an override that keeps extra data per key stays in step.
 */
#include "foundation/containers/CSMapStringToPtr.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CSMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CSMapStringToOb, CSMapStringToPtr)

CSMapStringToPtr::CSMapStringToPtr(INT_PTR blockSize) : CSStringMapBase(blockSize) {}

bool CSMapStringToPtr::removeKeyAndDelete(const CString& key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return false;
    removeKey(key);
    std::free(value);
    return true;
}

bool CSMapStringToPtr::takeFirst(void*& value)
{
    POSITION position = m_map.GetStartPosition();
    if (!position)
        return false;
    CString key;
    m_map.GetNextAssoc(position, key, value);
    removeKey(key);
    return true;
}

void CSMapStringToPtr::deleteAll()
{
    // One entry at a time, taken out before its value goes.
    void* value = nullptr;
    while (takeFirst(value))
        std::free(value);
    // The map is empty by now; the virtual call lets an override clear what it keeps beside the
    // map.
    removeAll();
}

CSMapStringToOb::CSMapStringToOb(INT_PTR blockSize) : CSMapStringToPtr(blockSize) {}

bool CSMapStringToOb::lookup(const CString& key, CObject*& value) const
{
    void* found = nullptr;
    if (!m_map.Lookup(key, found))
        return false;
    // Right only for pointers stored as CObject*: setAt takes void*, so a pointer to a class with
    // CObject at another offset must be converted before that call.
    value = static_cast<CObject*>(found);
    return true;
}

void CSMapStringToOb::getNextAssoc(POSITION& position, CString& key, CObject*& value) const
{
    void* found = nullptr;
    m_map.GetNextAssoc(position, key, found);
    value = static_cast<CObject*>(found);
}

bool CSMapStringToOb::removeKeyAndDelete(const CString& key)
{
    CObject* value = nullptr;
    if (!lookup(key, value))
        return false;
    removeKey(key);
    delete value;
    return true;
}

void CSMapStringToOb::deleteAll()
{
    // A destructor may look at the map: the entry leaves it first.
    void* value = nullptr;
    while (takeFirst(value))
        delete static_cast<CObject*>(value);
    removeAll();
}
