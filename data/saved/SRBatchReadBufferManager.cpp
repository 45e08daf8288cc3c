/*
 * Hands out one read window per batch and bounds the memory the windows hold together. m_buffers
 * owns them by batch number, while m_recent holds plain pointers to those with memory, oldest
 * first, so a buffer must be unlisted before it is deleted. getReadBuffer tries the newest buffer
 * first, then finds or makes the batch's own, sizes it and passes it to touchBuffer, which evicts
 * from the old end. An evicted buffer loses its memory but keeps its place in m_buffers and is
 * sized anew on its next use.
 */
#include "data/saved/SRBatchReadBufferManager.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchManager.h"
#include "data/saved/SRBatchReadBuffer.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(SRBatchReadBufferManager, CSObject)

namespace {

// Whether `buffer` was made over the image `batch` has now.
bool readsImageOf(const SRBatchReadBuffer& buffer, const SRBatch& batch)
{
    return buffer.getStream() == batch.getStream() && buffer.getImageOffset() == batch.getImageOffset()
        && buffer.getCount() == batch.getCount() && buffer.getItemSize() == batch.getStoredItemSize()
        && buffer.getHeaderSize() == SRBatch::ImageHeaderSize + 2 * batch.getCount();
}

} // namespace

SRBatchReadBufferManager::SRBatchReadBufferManager(SRBatchManager* manager) : m_manager(manager) {}

SRBatchReadBufferManager::~SRBatchReadBufferManager()
{
    forgetAll();
}

uint32_t SRBatchReadBufferManager::getMaxBuffers() const
{
    if (!m_manager || !m_manager->allowsManyReadBuffers())
        return 1;
    return MaximumBuffers;
}

uint32_t SRBatchReadBufferManager::computeBufferSize() const
{
    const uint32_t itemSize = m_manager ? m_manager->getItemSize() : 0;
    if (itemSize == 0)
        return 0;
    uint64_t bytes = SequentialBytes;
    // With many buffers allowed, 8 batches of 100-byte items get 1048576 / 8 = 131072 bytes, so
    // 1310 items. For 100 batches of 4000-byte items the share of 10485 bytes is raised to five
    // items, 20000 bytes. The cap comes last, so items of 60000 bytes get 4, and an item larger
    // than SequentialBytes gives 0.
    if (m_manager && !m_manager->isInReadingOrder()) {
        const uint32_t open = std::min<uint32_t>(m_manager->getBatchCount(), getMaxBuffers());
        bytes = open == 0 ? 0 : TotalBytes / open;
        bytes = std::max<uint64_t>(bytes, uint64_t{LeastItemsPerBuffer} * itemSize);
        bytes = std::min<uint64_t>(bytes, SequentialBytes);
    }
    return static_cast<uint32_t>(bytes / itemSize);
}

uint32_t SRBatchReadBufferManager::findRecent(const SRBatchReadBuffer* buffer) const
{
    // The buffer asked for is most often among the newest.
    for (uint32_t index = m_recentCount; index > 0; --index)
        if (m_recent[index - 1] == buffer)
            return index - 1;
    return m_recentCount;
}

void SRBatchReadBufferManager::unlist(uint32_t index)
{
    // findRecent answers m_recentCount for an unlisted buffer, which makes this call do nothing.
    if (index >= m_recentCount)
        return;
    SRBatchReadBuffer* buffer = m_recent[index];
    // The byte count falls by the buffer's present size, so this has to run while the buffer still
    // holds its memory.
    m_recentBytes -= std::min(m_recentBytes, buffer->getBufferSize());
    std::copy(m_recent.begin() + index + 1, m_recent.begin() + m_recentCount, m_recent.begin() + index);
    --m_recentCount;
    m_recent[m_recentCount] = nullptr;
}

uint32_t SRBatchReadBufferManager::getReadBuffer(const SRBatch& batch, SRBatchReadBuffer*& buffer)
{
    // Reading on in the newest buffer: it stays the newest, nothing moves.
    buffer = newestBufferOf(batch);
    if (buffer)
        return Status::Ok;
    const uint32_t number = batch.getBatchNumber();
    if (number >= m_buffers.size()) {
        try {
            m_buffers.resize(size_t{number} + 1);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    std::unique_ptr<SRBatchReadBuffer>& slot = m_buffers[number];
    // A batch number can outlive its image. The stale buffer leaves the list before its owner
    // deletes it, or m_recent would keep a dangling pointer.
    if (slot && !readsImageOf(*slot, batch)) {
        unlist(findRecent(slot.get()));
        slot.reset();
    }
    bool listed = false;
    if (!slot) {
        slot.reset(new (std::nothrow) SRBatchReadBuffer(batch.getStream(),
            SRBatch::ImageHeaderSize + 2 * batch.getCount(), batch.getStoredItemSize(), batch.getCount(), 0,
            batch.getImageOffset(), number));
        if (!slot)
            return ReportError(Status::MemoryFull);
    } else {
        listed = slot->hasOwnBuffer();
    }
    SRBatchReadBuffer* found = slot.get();
    if (!found->hasOwnBuffer()) {
        found->setItemsPerFill(computeBufferSize());
        found->allocateBuffer();
    }
    // A buffer that got no memory is still handed out but stays unlisted, so the limits count only
    // memory really held.
    if (listed || found->hasOwnBuffer())
        touchBuffer(listed, found);
    buffer = found;
    return Status::Ok;
}

SRBatchReadBuffer* SRBatchReadBufferManager::newestBufferOf(const SRBatch& batch) const
{
    const uint32_t number = batch.getBatchNumber();
    if (number >= m_buffers.size() || m_recentCount == 0)
        return nullptr;
    SRBatchReadBuffer* newest = m_recent[m_recentCount - 1];
    // An empty slot cannot equal the newest pointer, so the later tests run on a real buffer.
    if (newest != m_buffers[number].get() || !newest->hasOwnBuffer() || !readsImageOf(*newest, batch))
        return nullptr;
    return newest;
}

void SRBatchReadBufferManager::touchBuffer(bool alreadyListed, SRBatchReadBuffer* buffer)
{
    if (!buffer)
        return;
    const uint32_t at = alreadyListed ? findRecent(buffer) : m_recentCount;
    if (at < m_recentCount) {
        if (at + 1 < m_recentCount) {
            // From A B C D, touching B gives A C D B; the others keep their order.
            std::rotate(m_recent.begin() + at, m_recent.begin() + at + 1, m_recent.begin() + m_recentCount);
        }
        return;
    }
    // New to the list (or lost from it): room is made from the oldest end.
    const uint32_t size = buffer->getBufferSize();
    // The inner min keeps the subtraction from wrapping. The loop ends on an empty list at the
    // latest, so a buffer larger than TotalBytes would still be listed, alone.
    while (m_recentCount > 0 && (size > TotalBytes - std::min(TotalBytes, m_recentBytes)
                                    || m_recentCount >= getMaxBuffers()))
        (void)releaseOldestBuffer();
    m_recent[m_recentCount++] = buffer;
    m_recentBytes += size;
}

uint32_t SRBatchReadBufferManager::releaseOldestBuffer()
{
    if (m_recentCount == 0) {
        m_recentBytes = 0;
        return ReportError(Status::NotSupported);
    }
    SRBatchReadBuffer* oldest = m_recent[0];
    unlist(0);
    oldest->releaseBuffer();
    return Status::Ok;
}

void SRBatchReadBufferManager::releaseAllBuffers()
{
    for (uint32_t index = 0; index < m_recentCount; ++index) {
        m_recent[index]->releaseBuffer();
        m_recent[index] = nullptr;
    }
    m_recentCount = 0;
    m_recentBytes = 0;
}

void SRBatchReadBufferManager::forget(const SRBatch& batch)
{
    const uint32_t number = batch.getBatchNumber();
    if (number >= m_buffers.size() || !m_buffers[number] || !readsImageOf(*m_buffers[number], batch))
        return;
    unlist(findRecent(m_buffers[number].get()));
    m_buffers[number].reset();
}

void SRBatchReadBufferManager::forgetAll()
{
    releaseAllBuffers();
    m_buffers.clear();
}
