#pragma once
// In-house map from pointer keys to 16-bit values.
#include "foundation/containers/CSMapBase.h"

class CSMapPtrToWord : public CSMapBase<CMapPtrToWord, void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CSMapPtrToWord)
public:
    explicit CSMapPtrToWord(INT_PTR blockSize = 10);

    // False, with the map unchanged, when memory cannot be had.
    bool setAt(void* key, WORD value) { return guardedSetAt(key, value); }
    // True when the key was there.
    bool removeKey(void* key) { return m_map.RemoveKey(key); }

    virtual void removeAll();
};
