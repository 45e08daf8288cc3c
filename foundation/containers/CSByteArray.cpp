/*
 * Routes construction, adding and copying through the shared array helpers, so an exhausted heap
 * does not throw.
 */
#include "foundation/containers/CSByteArray.h"

#include "foundation/containers/CSArrayOperations.h"

IMPLEMENT_DYNAMIC(CSByteArray, CByteArray)

CSByteArray::CSByteArray(int32_t initialSize, int32_t growBy)
{
    if (!CSSetArraySize<CByteArray>(*this, initialSize, growBy))
        RemoveAll();
}

bool CSByteArray::add(BYTE value)
{
    return CSAddToArray<CByteArray>(*this, value);
}

bool CSByteArray::copy(const CByteArray& other)
{
    // CByteArray is named because deduction would find two different array types.
    return CSCopyArray<CByteArray>(*this, other);
}
