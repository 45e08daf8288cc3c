/*
 * Copies raw bytes into a new BSTR, and answers the question for a connection extension with none.
 */
#include "database/connections/ConnectionRoutines.h"

#include "foundation/errors/StatusCodes.h"

#include <cstring>

uint32_t MakeBstrFromBytes(const uint8_t* bytes, uint32_t count, BSTR& out)
{
    if (!bytes || count == 0)
        return Status::Ok;
    // An odd last byte is dropped: 5 bytes make 2 characters, and a single byte makes an empty
    // BSTR.
    const UINT characters = count / 2;
    BSTR text = SysAllocStringLen(nullptr, characters);
    if (!text)
        return Status::MemoryFull;
    std::memcpy(text, bytes, static_cast<size_t>(characters) * sizeof(OLECHAR));
    text[characters] = 0;
    out = text;
    return Status::Ok;
}

uint32_t QueryConnectionExtension(IUnknown*& extension)
{
    extension = nullptr;
    return Status::Ok;
}
