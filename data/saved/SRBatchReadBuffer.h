#pragma once
// A read-ahead window over the stored items of one paged-out batch. Each
// refill holds the stream's lock around its seek and read, so that a worker
// paging other batches out to the same stream cannot move its position in
// between. A batch of one item needs no buffer: the item is read straight
// into the caller's destination.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <cstring>
#include <memory>

class CSFileBase;

class SRBatchReadBuffer : public CSObject {
    DECLARE_DYNAMIC(SRBatchReadBuffer)
public:
    // The most item bytes a window holds: the largest window its manager
    // ever asks for.
    static constexpr uint32_t MaximumBufferSize = 0x40000;

    // Over the stored items (`itemSize` bytes each) of the batch image at
    // `imageOffset` of `stream`; `headerSize` is 18 + 2 × count; `window`
    // the items the owner wants buffered.
    SRBatchReadBuffer(CSFileBase* stream, uint32_t headerSize, uint32_t itemSize, uint32_t count, uint32_t window,
        uint32_t imageOffset, uint32_t batchNumber);
    SRBatchReadBuffer(const SRBatchReadBuffer&) = delete;
    SRBatchReadBuffer& operator=(const SRBatchReadBuffer&) = delete;

    // Copies stored item `item` into `destination` (one stored item);
    // `downwards` when the caller walks towards item 0. 14596 for a null
    // destination; 29613 for an item past the count or a failed refill.
    [[nodiscard]] uint32_t readItem(uint32_t item, uint8_t* destination, bool downwards);
    // Copies stored item `item` into `destination` when the window of the
    // own buffer holds it, as readItem would; false (nothing copied) when
    // only a refill would give it.
    bool copyWindowItem(uint32_t item, uint8_t* destination) const
    {
        if (!m_ownBuffer || item < m_firstItem || item - m_firstItem >= m_itemsInBuffer)
            return false;
        std::memcpy(destination, m_buffer + (item - m_firstItem) * m_itemSize, m_itemSize);
        return true;
    }
    // Makes the window's buffer, shrinking by one item while memory is
    // short; none for a window of one item.
    void allocateBuffer();
    // Fills the window from `item`, lowered so that it never runs past the
    // batch's last item.
    [[nodiscard]] uint32_t refill(uint32_t item);
    void releaseBuffer();

    // The items the next allocation makes room for; a held buffer keeps
    // its size.
    void setItemsPerFill(uint32_t items) { m_window = items; }
    uint32_t getItemsPerFill() const { return m_window; }
    uint32_t getBufferSize() const { return m_bufferSize; }
    uint32_t getHeaderSize() const { return m_headerSize; }
    uint32_t getItemSize() const { return m_itemSize; }
    uint32_t getCount() const { return m_count; }
    uint32_t getImageOffset() const { return m_imageOffset; }
    uint32_t getFirstItem() const { return m_firstItem; }
    uint32_t getItemsInBuffer() const { return m_itemsInBuffer; }
    uint32_t getLastStart() const { return m_lastStart; }
    bool hasOwnBuffer() const { return m_ownBuffer != nullptr; }
    bool holdsBuffer() const { return m_buffer != nullptr; }
    uint32_t getBatchNumber() const { return m_batchNumber; }
    CSFileBase* getStream() const { return m_stream; }

private:
    CSFileBase* m_stream;
    uint32_t m_headerSize;
    uint32_t m_bufferSize = 0;
    uint32_t m_firstItem = 0;
    uint32_t m_itemSize;
    uint32_t m_count;
    uint32_t m_itemsInBuffer = 0;
    uint32_t m_window;
    uint32_t m_imageOffset;
    uint32_t m_lastStart = 0;
    std::unique_ptr<uint8_t[]> m_ownBuffer;
    // The own buffer, or the caller's destination for one read.
    uint8_t* m_buffer = nullptr;
    uint32_t m_batchNumber;
};
