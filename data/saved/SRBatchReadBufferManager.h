#pragma once
// The read buffers of a batch manager's paged-out batches, one per batch
// number, made on first read. Those that hold memory are kept in a list of
// the most recently read under two limits, at most getMaxBuffers buffers and
// at most TotalBytes bytes together, and the least recently read one gives
// its memory up first.
//
// A buffer's size follows how the items are read: batch after batch in
// stored order, one large window (SequentialBytes) serves; in a sorted
// order that jumps between batches, TotalBytes is shared among the batches
// that may be open at once.
#include "foundation/object/CSObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SRBatch;
class SRBatchManager;
class SRBatchReadBuffer;

class SRBatchReadBufferManager : public CSObject {
    DECLARE_DYNAMIC(SRBatchReadBufferManager)
public:
    static constexpr uint32_t MaximumBuffers = 100;
    // The most bytes the listed buffers hold together.
    static constexpr uint32_t TotalBytes = 0x100000;
    // The window of stored-order reading, and the most any buffer takes.
    static constexpr uint32_t SequentialBytes = 0x40000;
    // A shared window still holds this many items, below SequentialBytes.
    static constexpr uint32_t LeastItemsPerBuffer = 5;

    // For the batches of `manager` (not owned; null: a lone reader that
    // keeps one buffer and reads in stored order).
    explicit SRBatchReadBufferManager(SRBatchManager* manager);
    ~SRBatchReadBufferManager() override;
    SRBatchReadBufferManager(const SRBatchReadBufferManager&) = delete;
    SRBatchReadBufferManager& operator=(const SRBatchReadBufferManager&) = delete;

    // MaximumBuffers when the manager allows several read buffers, else 1.
    uint32_t getMaxBuffers() const;
    // The items one read buffer holds; 0 for items of no bytes.
    uint32_t computeBufferSize() const;
    // The read buffer of `batch`, made and sized when needed and marked the
    // most recently used. 14594 when the list or the buffer cannot be had.
    // A buffer left from another batch of the same number (the batches were
    // rebuilt, or the batch moved to another image) is made afresh.
    [[nodiscard]] uint32_t getReadBuffer(const SRBatch& batch, SRBatchReadBuffer*& buffer);
    // The buffer of `batch` when it is the newest listed one, holds its
    // memory and reads the batch's image as it is now: the one getReadBuffer
    // would hand back without moving anything. Null otherwise.
    SRBatchReadBuffer* newestBufferOf(const SRBatch& batch) const;
    // Marks `buffer` the most recently used; one not listed yet is listed
    // after the oldest have made room for it.
    void touchBuffer(bool alreadyListed, SRBatchReadBuffer* buffer);
    // Frees the memory of the least recently used buffer and unlists it;
    // 14596 (the byte count set to 0) when none is listed.
    [[nodiscard]] uint32_t releaseOldestBuffer();
    // Frees the memory of every listed buffer and empties the list.
    void releaseAllBuffers();
    // Deletes the buffer of `batch`'s number, if it is that batch's.
    void forget(const SRBatch& batch);
    // Deletes every buffer.
    void forgetAll();

    uint32_t getRecentCount() const { return m_recentCount; }
    uint32_t getRecentBytes() const { return m_recentBytes; }
    // The listed buffer `index` places from the oldest end; null past the
    // count.
    SRBatchReadBuffer* getRecent(uint32_t index) const
    {
        return index < m_recentCount ? m_recent[index] : nullptr;
    }
    // The buffer made for batch number `batchNumber`, null when none.
    SRBatchReadBuffer* getBuffer(uint32_t batchNumber) const
    {
        return batchNumber < m_buffers.size() ? m_buffers[batchNumber].get() : nullptr;
    }

private:
    // Where `buffer` stands in the list, the count when it is not listed.
    uint32_t findRecent(const SRBatchReadBuffer* buffer) const;
    void unlist(uint32_t index);

    std::vector<std::unique_ptr<SRBatchReadBuffer>> m_buffers;
    SRBatchManager* m_manager;
    // The least recently used first.
    std::array<SRBatchReadBuffer*, MaximumBuffers> m_recent{};
    uint16_t m_recentCount = 0;
    uint32_t m_recentBytes = 0;
};
