#pragma once
// An array of 32-bit values over the framework's double-word array. Changing
// operations return false instead of throwing; indexed access throws
// CInvalidArgException for an index out of range.
#include "platform/mfc/collections/CTypedArrays.h"

class CSDWordArray : public CObject {
    DECLARE_DYNAMIC(CSDWordArray)
public:
    // Empty when the initial size cannot be had.
    explicit CSDWordArray(int32_t initialSize = 0, int32_t growBy = 0);
    // Empty when the copy cannot be made.
    CSDWordArray(const CSDWordArray& other);
    CSDWordArray& operator=(const CSDWordArray&) = delete;

    int32_t getSize() const { return m_array.GetSize(); }

    DWORD getAt(int32_t index) const { return m_array.GetAt(index); }
    DWORD& elementAt(int32_t index) { return m_array.ElementAt(index); }

    bool add(DWORD value);
    // An index outside 0..size-1 appends.
    bool insertAt(DWORD value, int32_t index);
    void removeAt(int32_t index) { m_array.RemoveAt(index); }
    void removeAll() { m_array.RemoveAll(); }
    bool setSize(int32_t newSize, int32_t growBy = -1);
    // On failure the array is left empty.
    bool copy(const CSDWordArray& other);

    // The index of the first equal value, or -1.
    int32_t find(DWORD value) const;
    int32_t indexOf(DWORD value) const { return find(value); }
    bool contains(DWORD value) const { return find(value) >= 0; }

private:
    CDWordArray m_array;
};

// The framework array's SetSize with its exceptions turned into false.
bool SetDWordArraySizeSafe(CDWordArray& array, int32_t newSize, int32_t growBy = -1);
