#pragma once
// An array of untyped pointers over the framework's pointer array. Changing
// operations return false instead of throwing; indexed access throws
// CInvalidArgException for an index out of range.
#include "platform/mfc/collections/CTypedArrays.h"

class CSPtrArray : public CObject {
    DECLARE_DYNAMIC(CSPtrArray)
public:
    // Empty when the initial size cannot be had.
    explicit CSPtrArray(int32_t initialSize = 0, int32_t growBy = 0);

    int32_t getSize() const { return m_array.GetSize(); }

    void* getAt(int32_t index) const { return m_array.GetAt(index); }

    bool add(void* pointer);
    // An index outside 0..size-1 appends.
    bool insertAt(void* pointer, int32_t index);
    void removeAt(int32_t index) { m_array.RemoveAt(index); }
    void removeAll() { m_array.RemoveAll(); }
    bool setSize(int32_t newSize, int32_t growBy = -1);
    // On failure the array is left empty.
    bool copy(const CSPtrArray& other);

    // The blocks must come from std::malloc: they are released with
    // std::free, and no destructor runs. An empty slot is left in place.
    void deleteAt(int32_t index);
    // Frees every block from the last to the first, then empties the array.
    void deleteAll();

private:
    CPtrArray m_array;
};
