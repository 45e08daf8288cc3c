#pragma once
// An array of 16-bit values over the framework's word array. Changing
// operations return false instead of throwing; indexed access throws
// CInvalidArgException for an index out of range.
#include "platform/mfc/collections/CTypedArrays.h"

class CSWordArray : public CObject {
    DECLARE_DYNAMIC(CSWordArray)
public:
    // Empty when the initial size cannot be had.
    explicit CSWordArray(int32_t initialSize = 0, int32_t growBy = 0);

    int32_t getSize() const { return m_array.GetSize(); }

    WORD getAt(int32_t index) const { return m_array.GetAt(index); }
    WORD& elementAt(int32_t index) { return m_array.ElementAt(index); }
    void setAt(int32_t index, WORD value) { m_array.SetAt(index, value); }

    bool add(WORD value);
    void removeAt(int32_t index) { m_array.RemoveAt(index); }
    void removeAll() { m_array.RemoveAll(); }
    bool setSize(int32_t newSize, int32_t growBy = -1);

private:
    CWordArray m_array;
};
