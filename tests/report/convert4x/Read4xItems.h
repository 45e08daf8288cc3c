#pragma once
// Runs a reader of 4.x items over an item stream held in memory.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/report/convert4x/Report4xWriter.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace report4x {

// The status of `read` over the items `bytes`.
inline uint32_t readItems(const Bytes& bytes, const std::function<uint32_t(TLVDescriptor&)>& read)
{
    uint8_t* block = EmptyCountedBlock();
    if (!AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())))
        return Status::MemoryFull;
    std::copy(bytes.begin(), bytes.end(), block);
    TLVDescriptor* descriptor = nullptr;
    uint32_t status = CreateMemoryDescriptor(block, descriptor);
    if (status == Status::Ok) {
        status = read(*descriptor);
        (void)CloseDescriptor(descriptor);
    }
    FreeCountedBlock(block);
    return status;
}

inline uint32_t readItems(const ItemWriter& writer, const std::function<uint32_t(TLVDescriptor&)>& read)
{
    return readItems(writer.bytes(), read);
}

} // namespace report4x
