/*
 * Maps an HRESULT to a status code; the two named failures come before the sign test, since both
 * are negative too.
 */
#include "formula/errors/ErrorIdFromHResult.h"

#include "foundation/errors/StatusCodes.h"

uint32_t ErrorIdFromHResult(HRESULT result)
{
    if (result == E_OUTOFMEMORY)
        return Status::MemoryFull;
    if (result == E_INVALIDARG)
        return Status::NotSupported;
    if (result == S_OK)
        return Status::Ok;
    if (result < 0)
        return Status::NotImplemented;
    return Status::UserCancelled;
}
