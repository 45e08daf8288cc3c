#pragma once
// The framework's map from 16-bit keys to object pointers, on the shared
// hash table of CHashMap.h. It never owns the objects. Its constructor takes
// the hash table size (not a block size); the table is made on the first
// insertion.
#include "platform/mfc/collections/CHashMap.h"

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapWordToOb)
public:
    // A size of 0 takes 17.
    explicit CMapWordToOb(UINT hashSize = 17);
};
