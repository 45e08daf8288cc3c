// Reads arbitrary bytes as a sequence of tag-length-value items in memory:
// walks them item by item, then searches for a tag, the way the readers of
// older report files do.
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVMemory.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint16_t searched = static_cast<uint16_t>(data[0] | (data[1] << 8));
    data += 2;
    size -= 2;
    uint8_t* block = nullptr;
    if (!AllocCountedBlock(block, static_cast<uint32_t>(size)))
        return 0;
    if (size != 0)
        std::memcpy(block, data, size);

    TLVMemory items(block);
    uint8_t* value = EmptyCountedBlock();
    uint16_t tag = 0;
    uint16_t length = 0;
    while (items.readItem(tag, length, value) == 0) {
    }
    FreeCountedBlock(value);

    uint32_t position = 0;
    if (items.seek(TLVDescriptor::begin, 0, position) == 0 && items.findTag(searched) == 0) {
        uint8_t* copied = nullptr;
        if (items.readItemAlloc(tag, length, copied) == 0)
            delete[] copied;
    }
    (void)items.close();
    FreeCountedBlock(block);
    return 0;
}
