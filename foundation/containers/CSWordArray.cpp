/*
 * Wraps the framework's word array by passing growth to shared helpers that answer false on
 * failure, which the constructor turns into an empty array.
 */
#include "foundation/containers/CSWordArray.h"

#include "foundation/containers/CSArrayOperations.h"

IMPLEMENT_DYNAMIC(CSWordArray, CObject)

CSWordArray::CSWordArray(int32_t initialSize, int32_t growBy)
{
    if (!setSize(initialSize, growBy))
        removeAll();
}

bool CSWordArray::add(WORD value)
{
    return CSAddToArray(m_array, value);
}

bool CSWordArray::setSize(int32_t newSize, int32_t growBy)
{
    return CSSetArraySize(m_array, newSize, growBy);
}
