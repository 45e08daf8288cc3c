/*
 * Packs each batch and position pair into a four-byte item and leaves storing and paging to
 * SRBatchManager. getEntry reads a pair back by its overall number and wraps failures in
 * PositionFailed.
 */
#include "data/saved/SRIndex.h"

#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>

IMPLEMENT_DYNAMIC(SRIndex, SRBatchManager)

SRIndex::SRIndex() : SRBatchManager(1, EntriesPerBatch, EntrySize, ByteLimit)
{
}

bool SRIndex::isOverMemoryLimit()
{
    ++m_checks;
    // The count rises first, so calls 1 to 20 answer false untested and call 21 is the first to
    // look at memory; between tests the use may pass the limit.
    if (m_checks % CheckEvery != 0)
        return false;
    return memoryInUse() >= m_memoryLimit || IsVirtualMemoryLow();
}

bool SRIndex::allowsManyReadBuffers() const
{
    // This holds SRBatchReadBufferManager::getMaxBuffers to one buffer.
    return false;
}

uint32_t SRIndex::setRecordLength(uint32_t)
{
    return EntriesPerBatch;
}

uint32_t SRIndex::appendEntry(uint16_t batch, uint16_t position)
{
    uint8_t entry[EntrySize];
    std::memcpy(entry, &batch, 2);
    std::memcpy(entry + 2, &position, 2);
    uint8_t* item = entry;
    return appendItem(item, false);
}

uint32_t SRIndex::getEntry(uint32_t number, uint16_t& batch, uint16_t& position)
{
    if (number >= m_totalItems)
        return ReportError(SRDataStatus::PositionFailed, ReportError(SRStatus::OutOfRange));
    uint8_t entry[EntrySize] = {};
    uint8_t* buffer = entry;
    uint32_t size = EntrySize;
    if (const uint32_t status = getItemByNumber(number, buffer, size, nullptr))
        return ReportError(SRDataStatus::PositionFailed, status);
    std::memcpy(&batch, buffer, 2);
    std::memcpy(&position, buffer + 2, 2);
    return Status::Ok;
}

void SRIndex::setStored(bool stored)
{
    m_stored = stored ? 1 : 0;
}
