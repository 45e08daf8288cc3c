#pragma once
// What the in-house maps share: each holds one framework hash map (hashing
// and iteration order are the framework's) and runs the framework's
// insertion under an exception guard, so that an insertion that cannot get
// memory returns false and leaves the map as it was.
#include "foundation/containers/CSArrayOperations.h"
#include "platform/mfc/collections/CHashMap.h"

template <class MAP, class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CSMapBase : public CObject {
public:
    INT_PTR getCount() const { return m_map.GetCount(); }
    bool isEmpty() const { return m_map.IsEmpty(); }
    bool lookup(ARG_KEY key, VALUE& value) const { return m_map.Lookup(key, value); }
    // Iteration in the framework's hash order.
    POSITION getStartPosition() const { return m_map.GetStartPosition(); }
    void getNextAssoc(POSITION& position, KEY& key, VALUE& value) const { m_map.GetNextAssoc(position, key, value); }

protected:
    // The block size goes to the framework map.
    explicit CSMapBase(INT_PTR blockSize) : m_map(blockSize) {}

    bool guardedSetAt(ARG_KEY key, ARG_VALUE value)
    {
        return CSRunArrayOperation([&] { m_map.SetAt(key, value); });
    }

    MAP m_map;
};

// The string-keyed maps: their first virtual operations, after CObject's,
// are setAt (key, value), setAt (key text, value), removeKey and removeAll.
template <class MAP, class KEY, class VALUE, class ARG_VALUE>
class CSStringMapBase : public CSMapBase<MAP, KEY, const CString&, VALUE, ARG_VALUE> {
public:
    // False, with the map unchanged, when memory cannot be had.
    virtual bool setAt(const CString& key, ARG_VALUE value) { return this->guardedSetAt(key, value); }
    // The same for a terminated key text; null is the empty key.
    virtual bool setAt(const char16_t* key, ARG_VALUE value)
    {
        CString text;
        if (!CSRunArrayOperation([&] { text = key; }))
            return false;
        return setAt(text, value);
    }
    // True when the key was there.
    virtual bool removeKey(const CString& key) { return this->m_map.RemoveKey(key); }
    virtual void removeAll() { this->m_map.RemoveAll(); }

protected:
    explicit CSStringMapBase(INT_PTR blockSize) : CSMapBase<MAP, KEY, const CString&, VALUE, ARG_VALUE>(blockSize) {}
};
