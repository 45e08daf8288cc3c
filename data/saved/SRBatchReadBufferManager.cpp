#include "data/saved/SRBatchReadBufferManager.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchReadBuffer.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(SRBatchReadBufferManager, CSObject)

SRBatchReadBufferManager::SRBatchReadBufferManager(bool single) : m_single(single) {}

SRBatchReadBufferManager::~SRBatchReadBufferManager() = default;

SRBatchReadBuffer* SRBatchReadBufferManager::getReadBuffer(const SRBatch& batch)
{
    for (auto entry = m_buffers.begin(); entry != m_buffers.end(); ++entry) {
        if (entry->batch == &batch && entry->buffer->getStream() == batch.getStream()) {
            m_buffers.splice(m_buffers.begin(), m_buffers, entry);
            return m_buffers.front().buffer.get();
        }
    }
    const uint32_t itemSize = batch.getStoredItemSize();
    uint32_t window = batch.getCount();
    if (m_single && itemSize != 0)
        window = std::max<uint32_t>(SingleBufferBytes / itemSize, 1);
    try {
        auto buffer = std::make_unique<SRBatchReadBuffer>(batch.getStream(),
            SRBatch::ImageHeaderSize + 2 * batch.getCount(), itemSize, batch.getCount(), window,
            batch.getImageOffset(), batch.getBatchNumber());
        const size_t keep = m_single ? 1 : MaximumBuffers;
        while (m_buffers.size() >= keep)
            m_buffers.pop_back();
        m_buffers.push_front(Entry{&batch, std::move(buffer)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_buffers.front().buffer.get();
}

void SRBatchReadBufferManager::forget(const SRBatch& batch)
{
    m_buffers.remove_if([&batch](const Entry& entry) { return entry.batch == &batch; });
}

void SRBatchReadBufferManager::releaseAll()
{
    m_buffers.clear();
}
