#include "data/view/DVSortIndex.h"

#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>

IMPLEMENT_DYNAMIC(DVSortIndex, SRBatchManager)

DVSortIndex::DVSortIndex(SRBatchFileManager* files) : SRBatchManager(Kind, ItemsPerBatch, ItemSize, ByteLimit)
{
    setBatchFileManager(files);
}

bool DVSortIndex::isOverMemoryLimit()
{
    ++m_checks;
    if (m_checks % CheckEvery != 0)
        return false;
    return memoryInUse() >= m_memoryLimit || isMemoryLow();
}

bool DVSortIndex::isMemoryLow()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_memoryReadAt == std::chrono::steady_clock::time_point{}
        || now - m_memoryReadAt >= std::chrono::milliseconds(MemoryReadMilliseconds)) {
        m_memoryLow = IsVirtualMemoryLow();
        m_memoryReadAt = now;
    }
    return m_memoryLow;
}

bool DVSortIndex::allowsManyReadBuffers() const
{
    return false;
}

uint32_t DVSortIndex::appendEntry(uint32_t batch, uint32_t position)
{
    const uint32_t value = batch << 16 | (position & 0xFFFF);
    uint8_t entry[ItemSize];
    std::memcpy(entry, &value, ItemSize);
    uint8_t* item = entry;
    return appendItem(item, false);
}

uint32_t DVSortIndex::getEntry(uint32_t number, uint32_t& batch, uint32_t& position)
{
    if (number >= m_totalItems)
        return ReportError(SRStatus::OutOfRange);
    uint8_t entry[ItemSize] = {};
    uint8_t* buffer = entry;
    uint32_t size = ItemSize;
    if (const uint32_t status = getItemByNumber(number, buffer, size, nullptr))
        return status;
    uint32_t value = 0;
    std::memcpy(&value, buffer, ItemSize);
    batch = value >> 16;
    position = value & 0xFFFF;
    return Status::Ok;
}

uint32_t DVSortIndex::markComplete()
{
    m_complete = 1;
    if (m_itemsInFillBuffer == 0)
        return Status::Ok;
    return flushFillBuffer();
}
