#include "foundation/containers/CSPtrArray.h"

#include "foundation/containers/CSArrayOperations.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CSPtrArray, CObject)

CSPtrArray::CSPtrArray(int32_t initialSize, int32_t growBy)
{
    if (!setSize(initialSize, growBy))
        removeAll();
}

bool CSPtrArray::add(void* pointer)
{
    return CSAddToArray(m_array, pointer);
}

bool CSPtrArray::insertAt(void* pointer, int32_t index)
{
    return CSInsertIntoArray(m_array, pointer, index);
}

bool CSPtrArray::setSize(int32_t newSize, int32_t growBy)
{
    return CSSetArraySize(m_array, newSize, growBy);
}

bool CSPtrArray::copy(const CSPtrArray& other)
{
    return CSCopyArray(m_array, other.m_array);
}

void CSPtrArray::deleteAt(int32_t index)
{
    void* block = m_array.GetAt(index);
    if (!block)
        return;
    m_array.RemoveAt(index);
    std::free(block);
}

void CSPtrArray::deleteAll()
{
    for (int32_t i = m_array.GetSize() - 1; i >= 0; --i)
        std::free(m_array.GetAt(i));
    m_array.RemoveAll();
}
