#pragma once
// The framework's byte array with changing operations that return false
// instead of throwing. Reads and sizing go through the framework's own
// operations.
#include "platform/mfc/collections/CTypedArrays.h"

class CSByteArray : public CByteArray {
    DECLARE_DYNAMIC(CSByteArray)
public:
    // Empty when the initial size cannot be had.
    explicit CSByteArray(int32_t initialSize = 0, int32_t growBy = 0);

    // Throws CInvalidArgException for an index out of range.
    void setAt(int32_t index, BYTE value) { SetAt(index, value); }
    bool add(BYTE value);
    void removeAll() { RemoveAll(); }
    // On failure the array is left empty.
    bool copy(const CByteArray& other);
};
