#pragma once
// In-house maps from strings (case-sensitive) to untyped blocks and to
// objects. Neither deletes its values unless asked (deleteAll,
// removeKeyAndDelete).
#include "foundation/containers/CSMapBase.h"

class CSMapStringToPtr : public CSStringMapBase<CMapStringToPtr, CString, void*, void*> {
    DECLARE_DYNAMIC(CSMapStringToPtr)
public:
    explicit CSMapStringToPtr(INT_PTR blockSize = 10);

    // When the key is there: removes it (through removeKey) and frees its
    // value with std::free; true then.
    virtual bool removeKeyAndDelete(const CString& key);
    // Frees every value with std::free, then removeAll.
    virtual void deleteAll();

protected:
    // Takes out the first entry in hash order and hands back its value;
    // false when the map is empty.
    bool takeFirst(void*& value);
};

// Values are objects; deletion runs their virtual destructors.
class CSMapStringToOb : public CSMapStringToPtr {
    DECLARE_DYNAMIC(CSMapStringToOb)
public:
    explicit CSMapStringToOb(INT_PTR blockSize = 10);

    bool lookup(const CString& key, CObject*& value) const;
    void getNextAssoc(POSITION& position, CString& key, CObject*& value) const;

    bool removeKeyAndDelete(const CString& key) override;
    void deleteAll() override;
};
