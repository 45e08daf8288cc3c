#pragma once
// In-house maps from 16-bit keys to untyped blocks and to objects. Neither
// deletes its values unless asked (deleteAll, removeKeyAndDelete).
#include "foundation/containers/CSMapBase.h"

class CSMapWordToPtr : public CSMapBase<CMapWordToPtr, WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CSMapWordToPtr)
public:
    explicit CSMapWordToPtr(INT_PTR blockSize = 10);

    // False, with the map unchanged, when memory cannot be had.
    bool setAt(WORD key, void* value) { return guardedSetAt(key, value); }
    // True when the key was there.
    bool removeKey(WORD key) { return m_map.RemoveKey(key); }
    void removeAll() { m_map.RemoveAll(); }

    // When the key is there: removes it and frees its value with std::free;
    // true then.
    virtual bool removeKeyAndDelete(WORD key);
    // Frees every value with std::free, then empties the map.
    virtual void deleteAll();
};

// Values are objects; deletion runs their virtual destructors.
class CSMapWordToOb : public CSMapWordToPtr {
    DECLARE_DYNAMIC(CSMapWordToOb)
public:
    explicit CSMapWordToOb(INT_PTR blockSize = 10);

    bool setAt(WORD key, CObject* value) { return CSMapWordToPtr::setAt(key, value); }
    bool lookup(WORD key, CObject*& value) const;
    void getNextAssoc(POSITION& position, WORD& key, CObject*& value) const;

    bool removeKeyAndDelete(WORD key) override;
    void deleteAll() override;
};
