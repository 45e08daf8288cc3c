/*
 * Stores raw pointers under 16-bit keys and releases them on request: blocks with std::free,
 * objects with delete. An entry leaves the map before its value is released, and a lookup of a
 * missing object key leaves the caller's output untouched.
 */
#include "foundation/containers/CSMapWordToPtr.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CSMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CSMapWordToOb, CSMapWordToPtr)

CSMapWordToPtr::CSMapWordToPtr(INT_PTR blockSize) : CSMapBase(blockSize) {}

bool CSMapWordToPtr::removeKeyAndDelete(WORD key)
{
    void* value = nullptr;
    if (!m_map.Lookup(key, value))
        return false;
    m_map.RemoveKey(key);
    // A null value is allowed: free does nothing with it, and the result still says the key was
    // there.
    std::free(value);
    return true;
}

void CSMapWordToPtr::deleteAll()
{
    // One entry at a time, taken out before its value goes.
    while (!m_map.IsEmpty()) {
        POSITION position = m_map.GetStartPosition();
        WORD key = 0;
        void* value = nullptr;
        m_map.GetNextAssoc(position, key, value);
        m_map.RemoveKey(key);
        std::free(value);
    }
    removeAll();
}

CSMapWordToOb::CSMapWordToOb(INT_PTR blockSize) : CSMapWordToPtr(blockSize) {}

bool CSMapWordToOb::lookup(WORD key, CObject*& value) const
{
    void* found = nullptr;
    if (!m_map.Lookup(key, found))
        return false;
    // The cast undoes the conversion to void* made by this class's setAt, so it is right for
    // values that went in as CObject*.
    value = static_cast<CObject*>(found);
    return true;
}

void CSMapWordToOb::getNextAssoc(POSITION& position, WORD& key, CObject*& value) const
{
    void* found = nullptr;
    m_map.GetNextAssoc(position, key, found);
    value = static_cast<CObject*>(found);
}

bool CSMapWordToOb::removeKeyAndDelete(WORD key)
{
    CObject* value = nullptr;
    if (!lookup(key, value))
        return false;
    m_map.RemoveKey(key);
    delete value;
    return true;
}

void CSMapWordToOb::deleteAll()
{
    // A destructor may look at the map: the entry leaves it first.
    while (!m_map.IsEmpty()) {
        // The position is taken afresh each round, so a destructor that removes other entries
        // cannot leave the walk on a stale one.
        POSITION position = m_map.GetStartPosition();
        WORD key = 0;
        CObject* value = nullptr;
        getNextAssoc(position, key, value);
        m_map.RemoveKey(key);
        delete value;
    }
    removeAll();
}
