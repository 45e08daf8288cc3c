#pragma once
// The framework's arrays of strings, 16-bit and 32-bit values, bytes and
// untyped pointers. Allocation failure throws CMemoryException; an index or
// count out of range throws CInvalidArgException.
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

// The shared implementation of the typed arrays. Elements [0, size) are
// live; the slots up to the capacity are raw memory.
template <typename TYPE>
class CValueArray : public CObject {
public:
    ~CValueArray() override;

    int32_t GetSize() const { return m_nSize; }
    int32_t GetUpperBound() const { return m_nSize - 1; }
    bool IsEmpty() const { return m_nSize == 0; }

    // Grow-by -1 keeps the current grow-by; 0 grows by the automatic step of
    // AfxGrownArrayCapacity. New elements are zero or empty.
    void SetSize(int32_t newSize, int32_t growBy = -1);
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(int32_t index) const;
    TYPE& ElementAt(int32_t index);
    void SetAt(int32_t index, const TYPE& value);
    // The element block; valid until the array next changes size.
    TYPE* GetData() { return m_pData; }
    const TYPE* GetData() const { return m_pData; }

    // The index of the new element.
    int32_t Add(const TYPE& value);
    // Inserts `count` copies at `index`; an index at or past the end first
    // extends the array to it.
    void InsertAt(int32_t index, const TYPE& value, int32_t count = 1);
    void RemoveAt(int32_t index, int32_t count = 1);
    void Copy(const CValueArray& source);

protected:
    CValueArray() = default;

private:
    TYPE* m_pData = nullptr;
    int32_t m_nSize = 0;
    int32_t m_nMaxSize = 0;
    int32_t m_nGrowBy = 0;
};

extern template class CValueArray<CString>;
extern template class CValueArray<WORD>;
extern template class CValueArray<DWORD>;
extern template class CValueArray<BYTE>;
extern template class CValueArray<void*>;

class CStringArray : public CValueArray<CString> {
    DECLARE_DYNAMIC(CStringArray)
public:
    CStringArray() = default;
};

class CWordArray : public CValueArray<WORD> {
    DECLARE_DYNAMIC(CWordArray)
public:
    CWordArray() = default;
};

class CDWordArray : public CValueArray<DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
public:
    CDWordArray() = default;
};

class CByteArray : public CValueArray<BYTE> {
    DECLARE_DYNAMIC(CByteArray)
public:
    CByteArray() = default;
};

class CPtrArray : public CValueArray<void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};
