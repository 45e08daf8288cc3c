/*
 * Manages byte blocks whose length sits in the four bytes before the address that callers hold.
 * Allocation, resizing and release convert between that address and the start of the storage,
 * which is the only pointer the C allocator may be given. Empty blocks all share one static block,
 * so each operation tests for it before reallocating or freeing.
 */
#include "foundation/files/CountedBlock.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kCountBytes = sizeof(uint32_t);

// The count in front of the empty block's (absent) bytes.
alignas(8) uint8_t g_emptyStorage[kCountBytes + 4] = {};

uint8_t* emptyBlock()
{
    return g_emptyStorage + kCountBytes;
}

void setCount(uint8_t* block, uint32_t count)
{
    std::memcpy(block - kCountBytes, &count, kCountBytes);
}

// An odd count gets one padding byte, so that a block of bytes can always
// be read as whole 16-bit units.
size_t storageSize(uint32_t count)
{
    // A count of 5 takes 4 + 5 + 1 = 10 bytes; the stored count stays 5.
    return kCountBytes + count + (count & 1u);
}

} // namespace

uint8_t* EmptyCountedBlock()
{
    return emptyBlock();
}

bool AllocCountedBlock(uint8_t*& block, uint32_t count)
{
    block = emptyBlock();
    if (count == 0)
        return true;
    auto* storage = static_cast<uint8_t*>(std::calloc(1, storageSize(count)));
    if (!storage)
        return false;
    block = storage + kCountBytes;
    setCount(block, count);
    return true;
}

bool ResizeCountedBlock(uint8_t*& block, uint32_t count)
{
    if (!block || block == emptyBlock())
        return AllocCountedBlock(block, count);
    if (count == 0) {
        FreeCountedBlock(block);
        return true;
    }
    // Read before realloc, which may move the block and release the old storage.
    const uint32_t old = CountedBlockSize(block);
    auto* storage = static_cast<uint8_t*>(std::realloc(block - kCountBytes, storageSize(count)));
    if (!storage)
        return false;
    block = storage + kCountBytes;
    // The cleared range includes the padding byte. Growing from 3 to 5 clears 10 - 4 - 3 = 3
    // bytes: offsets 3 and 4, and the padding at 5.
    if (count > old)
        std::memset(block + old, 0, storageSize(count) - kCountBytes - old);
    else if (count & 1u)
        block[count] = 0; // the padding byte stays zero
    setCount(block, count);
    return true;
}

void FreeCountedBlock(uint8_t*& block)
{
    if (block && block != emptyBlock())
        std::free(block - kCountBytes);
    // Resetting the caller's pointer makes a second release harmless.
    block = emptyBlock();
}

uint32_t CountedBlockSize(const uint8_t* block)
{
    if (!block)
        return 0;
    uint32_t count = 0;
    std::memcpy(&count, block - kCountBytes, kCountBytes);
    return count;
}

bool CountedBlockFromString(uint8_t*& block, const char16_t* text)
{
    size_t units = 0;
    if (text)
        while (text[units])
            ++units;
    // The terminator is counted, so "ab" gives 6 bytes, and a null text gives a block of 2 bytes,
    // not the shared empty block.
    const size_t bytes = (units + 1) * sizeof(char16_t);
    if (bytes > UINT32_MAX) {
        block = emptyBlock();
        return false;
    }
    if (!AllocCountedBlock(block, static_cast<uint32_t>(bytes)))
        return false;
    // The terminator needs no copy because the new block is already zeroed.
    if (units)
        std::memcpy(block, text, units * sizeof(char16_t));
    return true;
}
