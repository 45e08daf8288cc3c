/*
 * Wraps a CDWordArray and sends its growing operations through the shared helpers, which turn
 * exceptions into false.
 */
#include "foundation/containers/CSDWordArray.h"

#include "foundation/containers/CSArrayOperations.h"

IMPLEMENT_DYNAMIC(CSDWordArray, CObject)

CSDWordArray::CSDWordArray(int32_t initialSize, int32_t growBy)
{
    if (!setSize(initialSize, growBy))
        removeAll();
}

CSDWordArray::CSDWordArray(const CSDWordArray& other) : CObject()
{
    // The result can be dropped because a failed copy already leaves the array empty.
    copy(other);
}

bool CSDWordArray::add(DWORD value)
{
    return CSAddToArray(m_array, value);
}

bool CSDWordArray::insertAt(DWORD value, int32_t index)
{
    return CSInsertIntoArray(m_array, value, index);
}

bool CSDWordArray::setSize(int32_t newSize, int32_t growBy)
{
    // Shares the free function below, so members and plain framework arrays are resized the same
    // way.
    return SetDWordArraySizeSafe(m_array, newSize, growBy);
}

bool CSDWordArray::copy(const CSDWordArray& other)
{
    return CSCopyArray(m_array, other.m_array);
}

int32_t CSDWordArray::find(DWORD value) const
{
    // Linear search from the front, so among duplicates the lowest index is returned.
    for (int32_t i = 0; i < m_array.GetSize(); ++i)
        if (m_array.GetAt(i) == value)
            return i;
    return -1;
}

bool SetDWordArraySizeSafe(CDWordArray& array, int32_t newSize, int32_t growBy)
{
    return CSSetArraySize(array, newSize, growBy);
}
