#pragma once
// The framework's map from 16-bit keys to object pointers. It never owns the
// objects. The hash table is made on the first insertion, with the size given
// at construction.
#include "platform/mfc/CObject.h"

// An iteration position of the framework's collections; null ends it.
struct __POSITION;
using POSITION = __POSITION*;

class CMapWordToOb : public CObject {
    DECLARE_DYNAMIC(CMapWordToOb)
public:
    explicit CMapWordToOb(UINT hashSize = 17);
    ~CMapWordToOb() override;
    CMapWordToOb(const CMapWordToOb&) = delete;
    CMapWordToOb& operator=(const CMapWordToOb&) = delete;

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return m_hashSize; }
    // Takes effect only while the map is empty.
    void InitHashTable(UINT hashSize);

    bool Lookup(WORD key, CObject*& value) const;
    // Adds or replaces; throws a memory exception when memory runs out.
    void SetAt(WORD key, CObject* value);
    // The value slot of `key`, added (null) when missing.
    CObject*& operator[](WORD key);
    bool RemoveKey(WORD key);
    void RemoveAll();

    // Iteration in hash order: start, then GetNextAssoc until the position is null.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& position, WORD& key, CObject*& value) const;

private:
    struct Assoc {
        Assoc* next;
        WORD key;
        CObject* value;
    };

    UINT bucketOf(WORD key) const { return key % m_hashSize; }
    Assoc* find(WORD key) const;

    Assoc** m_table = nullptr;
    UINT m_hashSize;
    INT_PTR m_count = 0;
};
