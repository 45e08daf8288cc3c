#pragma once
// In-house maps from pointer keys to untyped blocks and to objects. Neither
// deletes its values unless asked (deleteAll, removeKeyAndDelete).
#include "foundation/containers/CSMapBase.h"

class CSMapPtrToPtr : public CSMapBase<CMapPtrToPtr, void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CSMapPtrToPtr)
public:
    explicit CSMapPtrToPtr(INT_PTR blockSize = 10);

    // False, with the map unchanged, when memory cannot be had.
    bool setAt(void* key, void* value) { return guardedSetAt(key, value); }
    // True when the key was there.
    bool removeKey(void* key) { return m_map.RemoveKey(key); }

    virtual void removeAll();
    // Frees every value with std::free (no destructor runs), then removeAll.
    virtual void deleteAll();
};

// Values are objects; deletion runs their virtual destructors.
class CSMapObToOb : public CSMapPtrToPtr {
    DECLARE_DYNAMIC(CSMapObToOb)
public:
    explicit CSMapObToOb(INT_PTR blockSize = 10);

    bool setAt(void* key, CObject* value) { return CSMapPtrToPtr::setAt(key, value); }
    bool lookup(void* key, CObject*& value) const;
    void getNextAssoc(POSITION& position, void*& key, CObject*& value) const;

    void deleteAll() override;
    // When the key is there: removes it and deletes its value; true then.
    bool removeKeyAndDelete(void* key);
};
