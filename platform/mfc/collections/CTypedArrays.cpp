#include "platform/mfc/collections/CTypedArrays.h"

#include "platform/mfc/collections/AfxArrayGrowth.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)

namespace {

constexpr int64_t maxElements = std::numeric_limits<int32_t>::max();

template <typename TYPE>
TYPE* allocateElements(int32_t count)
{
    void* block = AfxAllocateBlock(static_cast<size_t>(count) * sizeof(TYPE));
    if (!block)
        AfxThrowMemoryException();
    return static_cast<TYPE*>(block);
}

// A size the array cannot hold is treated like memory that cannot be had.
int32_t checkedSum(int64_t first, int64_t second)
{
    int64_t sum = first + second;
    if (sum > maxElements)
        AfxThrowMemoryException();
    return static_cast<int32_t>(sum);
}

} // namespace

template <typename TYPE>
CValueArray<TYPE>::~CValueArray()
{
    std::destroy_n(m_pData, m_nSize);
    AfxFreeBlock(m_pData);
}

template <typename TYPE>
void CValueArray<TYPE>::SetSize(int32_t newSize, int32_t growBy)
{
    if (newSize < 0 || growBy < -1)
        AfxThrowInvalidArgException();
    if (growBy != -1)
        m_nGrowBy = growBy;

    if (newSize == 0) {
        std::destroy_n(m_pData, m_nSize);
        AfxFreeBlock(m_pData);
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
        return;
    }
    if (!m_pData) {
        int32_t capacity = std::max(newSize, m_nGrowBy);
        m_pData = allocateElements<TYPE>(capacity);
        std::uninitialized_value_construct_n(m_pData, newSize);
        m_nSize = newSize;
        m_nMaxSize = capacity;
        return;
    }
    if (newSize <= m_nMaxSize) {
        if (newSize > m_nSize)
            std::uninitialized_value_construct_n(m_pData + m_nSize, newSize - m_nSize);
        else
            std::destroy_n(m_pData + newSize, m_nSize - newSize);
        m_nSize = newSize;
        return;
    }

    const int32_t capacity = AfxGrownArrayCapacity(m_nSize, m_nMaxSize, newSize, m_nGrowBy);
    TYPE* data = allocateElements<TYPE>(capacity);
    std::uninitialized_move_n(m_pData, m_nSize, data);
    std::uninitialized_value_construct_n(data + m_nSize, newSize - m_nSize);
    std::destroy_n(m_pData, m_nSize);
    AfxFreeBlock(m_pData);
    m_pData = data;
    m_nSize = newSize;
    m_nMaxSize = capacity;
}

template <typename TYPE>
const TYPE& CValueArray<TYPE>::GetAt(int32_t index) const
{
    if (index < 0 || index >= m_nSize)
        AfxThrowInvalidArgException();
    return m_pData[index];
}

template <typename TYPE>
TYPE& CValueArray<TYPE>::ElementAt(int32_t index)
{
    if (index < 0 || index >= m_nSize)
        AfxThrowInvalidArgException();
    return m_pData[index];
}

template <typename TYPE>
void CValueArray<TYPE>::SetAt(int32_t index, const TYPE& value)
{
    ElementAt(index) = value;
}

template <typename TYPE>
int32_t CValueArray<TYPE>::Add(const TYPE& value)
{
    // Copied first: the value may live in this array's block, which growth frees.
    TYPE copy(value);
    int32_t index = m_nSize;
    SetSize(checkedSum(index, 1));
    m_pData[index] = std::move(copy);
    return index;
}

template <typename TYPE>
void CValueArray<TYPE>::InsertAt(int32_t index, const TYPE& value, int32_t count)
{
    if (index < 0 || count < 0)
        AfxThrowInvalidArgException();
    if (count == 0)
        return;
    TYPE copy(value);
    if (index >= m_nSize) {
        SetSize(checkedSum(index, count));
    } else {
        int32_t oldSize = m_nSize;
        SetSize(checkedSum(oldSize, count));
        std::move_backward(m_pData + index, m_pData + oldSize, m_pData + oldSize + count);
    }
    std::fill_n(m_pData + index, count - 1, copy);
    m_pData[index + count - 1] = std::move(copy);
}

template <typename TYPE>
void CValueArray<TYPE>::RemoveAt(int32_t index, int32_t count)
{
    if (index < 0 || count < 0 || static_cast<int64_t>(index) + count > m_nSize)
        AfxThrowInvalidArgException();
    if (count == 0)
        return;
    std::move(m_pData + index + count, m_pData + m_nSize, m_pData + index);
    std::destroy_n(m_pData + m_nSize - count, count);
    m_nSize -= count;
}

template <typename TYPE>
void CValueArray<TYPE>::Copy(const CValueArray& source)
{
    if (&source == this)
        return;
    SetSize(source.m_nSize);
    std::copy_n(source.m_pData, source.m_nSize, m_pData);
}

template class CValueArray<CString>;
template class CValueArray<WORD>;
template class CValueArray<DWORD>;
template class CValueArray<BYTE>;
template class CValueArray<void*>;
