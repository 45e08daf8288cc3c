#pragma once
// In-house maps from strings (case-sensitive) to values held in the map:
// strings here, 16-bit values in CSMapStringToWord.
#include "foundation/containers/CSMapBase.h"

template <class MAP, class KEY, class VALUE, class ARG_VALUE>
class CSStringValueMap : public CSStringMapBase<MAP, KEY, VALUE, ARG_VALUE> {
public:
    // True when the key was there and is gone.
    virtual bool removeKeyIfPresent(const CString& key)
    {
        VALUE value{};
        return this->m_map.Lookup(key, value) && this->removeKey(key);
    }
    // The values are held by the map: the same as removeAll.
    virtual void deleteAll() { this->removeAll(); }

protected:
    explicit CSStringValueMap(INT_PTR blockSize) : CSStringMapBase<MAP, KEY, VALUE, ARG_VALUE>(blockSize) {}
};

class CSMapStringToString : public CSStringValueMap<CMapStringToString, CString, CString, const CString&> {
    DECLARE_DYNAMIC(CSMapStringToString)
public:
    explicit CSMapStringToString(INT_PTR blockSize = 10);
};
