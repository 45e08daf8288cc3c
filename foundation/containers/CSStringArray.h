#pragma once
// An array of strings over the framework's string array. Changing operations
// return false instead of throwing; indexed access throws
// CInvalidArgException for an index out of range.
#include "platform/mfc/collections/CTypedArrays.h"

class CSArchive;

class CSStringArray : public CObject {
    DECLARE_DYNAMIC(CSStringArray)
public:
    // Empty when the initial size cannot be had.
    explicit CSStringArray(int32_t initialSize = 0, int32_t growBy = 0);
    // Empty when the copy cannot be made.
    CSStringArray(const CSStringArray& other);
    CSStringArray& operator=(const CSStringArray&) = delete;

    int32_t getSize() const { return m_array.GetSize(); }

    const CString& getAt(int32_t index) const { return m_array.GetAt(index); }
    CString elementAt(int32_t index) const { return m_array.GetAt(index); }
    void setAt(int32_t index, const CString& text) { m_array.SetAt(index, text); }

    bool add(const CString& text);
    // An index outside 0..size-1 appends.
    bool insertAt(const CString& text, int32_t index);
    void removeAt(int32_t index) { m_array.RemoveAt(index); }
    void removeAll() { m_array.RemoveAll(); }
    bool setSize(int32_t newSize, int32_t growBy = -1);
    bool copy(const CSStringArray& other);

    // The index of the first equal string, or -1. Without case, letters are
    // compared ordinally after folding case.
    int32_t find(const CString& text, bool caseSensitive) const;
    int32_t indexOf(const CString& text) const { return find(text, true); }
    bool contains(const CString& text, bool caseSensitive) const { return find(text, caseSensitive) >= 0; }

    // Legacy load or store: the count as a 32-bit value, then each string.
    // A failed load keeps the strings read before the failure.
    [[nodiscard]] virtual uint32_t serialize(CSArchive& archive);

private:
    CStringArray m_array;
};
