/*
 * Allocates, measures and frees byte buffers whose length word sits in front of the data. Callers
 * hold only the data pointer, so the functions step back by the word size to reach the length or
 * the start of the block.
 */
#include "widgets/text/CountedBuffer.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr size_t CountedBufferWordSize = sizeof(uint32_t);

} // namespace

size_t countedBufferBlockSize(uint32_t length)
{
    // A length of 5 takes 4 + 5 + 1 = 10 bytes, a length of 6 takes 4 + 6 = 10.
    return CountedBufferWordSize + length + (length & 1u);
}

BOOL allocCountedBuffer(CountedBuffer& handle, uint32_t length)
{
    // The old value is overwritten, not freed, so a caller frees a buffer it still holds first.
    handle = nullptr;
    const size_t size = countedBufferBlockSize(length);
    if (size > std::numeric_limits<uint32_t>::max())
        return FALSE;
    uint8_t* block = new (std::nothrow) uint8_t[size]();
    if (!block)
        return FALSE;
    std::memcpy(block, &length, CountedBufferWordSize);
    handle = block + CountedBufferWordSize;
    return TRUE;
}

void freeCountedBuffer(CountedBuffer& handle)
{
    if (!handle)
        return;
    // The block starts at the length word, and delete[] needs the address that new[] returned.
    delete[] (handle - CountedBufferWordSize);
    handle = nullptr;
}

uint32_t countedBufferSize(CountedBuffer handle)
{
    if (!handle)
        return 0;
    uint32_t length = 0;
    std::memcpy(&length, handle - CountedBufferWordSize, CountedBufferWordSize);
    return length;
}

BOOL copyTextToCountedBuffer(CountedBuffer& handle, LPCWSTR text)
{
    handle = nullptr;
    if (!text)
        return FALSE;
    size_t units = 0;
    while (text[units])
        ++units;
    const uint64_t bytes = (static_cast<uint64_t>(units) + 1) * sizeof(WCHAR);
    // The sum is made in 64 bits and tested before the cast below narrows it.
    if (bytes + CountedBufferWordSize + 1 > std::numeric_limits<uint32_t>::max())
        return FALSE;
    if (!allocCountedBuffer(handle, static_cast<uint32_t>(bytes)))
        return FALSE;
    std::memcpy(handle, text, static_cast<size_t>(bytes));
    return TRUE;
}

uint32_t availableMemory()
{
    return 0x100000;
}
