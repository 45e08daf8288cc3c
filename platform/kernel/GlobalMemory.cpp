/*
 * A handle is a small heap record that points to a separate malloc block, so resizing can move the
 * bytes while the handle stays the same. The lock count refuses a resize while callers hold the
 * address.
 */
#include "platform/kernel/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

struct HGLOBAL__ {
    BYTE* bytes = nullptr;
    size_t size = 0;
    UINT locks = 0;
};

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    auto* block = new (std::nothrow) HGLOBAL__;
    if (!block)
        return nullptr;
    // One byte at least, so that an empty block still has an address.
    block->bytes = static_cast<BYTE*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1));
    if (!block->bytes) {
        delete block;
        return nullptr;
    }
    block->size = bytes;
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags)
{
    if (!block || block->locks != 0)
        return nullptr;
    // On failure realloc leaves the old bytes in place, so the record changes only after the
    // check.
    auto* grown = static_cast<BYTE*>(std::realloc(block->bytes, bytes ? bytes : 1));
    if (!grown)
        return nullptr;
    // Growing from 4 to 10 bytes clears bytes 4 to 9.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(grown + block->size, 0, bytes - block->size);
    block->bytes = grown;
    block->size = bytes;
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0)
        return FALSE;
    // Two locks need two unlocks: the first gives TRUE, the second FALSE.
    return --block->locks != 0;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (!block)
        return nullptr;
    std::free(block->bytes);
    delete block;
    return nullptr;
}
