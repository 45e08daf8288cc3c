/*
 * Copies bytes into a new global block, which the caller then owns, or out of one, which is left
 * unlocked and still the caller's.
 */
#include "foundation/images/GlobalBlockBytes.h"

#include <cstring>

HGLOBAL GlobalBlockOf(const void* bytes, size_t count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
    void* to = block ? GlobalLock(block) : nullptr;
    if (!to) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    // With a count of 0 the source may be null, which memcpy does not allow.
    if (count)
        std::memcpy(to, bytes, count);
    GlobalUnlock(block);
    return block;
}

std::vector<uint8_t> BytesOfGlobalBlock(HGLOBAL block)
{
    std::vector<uint8_t> bytes;
    if (const auto* first = static_cast<const uint8_t*>(block ? GlobalLock(block) : nullptr)) {
        bytes.assign(first, first + GlobalSize(block));
        GlobalUnlock(block);
    }
    return bytes;
}
