/*
 * Stores the merged order as packed four-byte entries that gather in the fill buffer and move into
 * batches when it is flushed. appendEntry writes straight into the buffer where it can and
 * otherwise goes through appendItem; getEntry looks in the buffer first and then in the batches.
 * Both append paths share the check counter, which decides when memory use is examined. After the
 * last append, markComplete flushes the partly filled buffer, and batches page out through their
 * own writeToStream.
 */
#include "data/view/DVSortIndex.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SavedStatus.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(DVSortIndex, SRBatchManager)

namespace {

// A batch of the sort index, whose items are never squeezed: paged out, its
// image is written in one piece rather than item by item.
class DVSortIndexBatch : public SRBatch {
public:
    // A full fill buffer is handed over without copying and the caller's pointer set to null, so
    // the batch now holds it. A partly filled one is copied at its used size and stays with the
    // caller.
    static DVSortIndexBatch* create(const Creation& creation, void*& fillBuffer)
    {
        std::unique_ptr<DVSortIndexBatch> batch(new (std::nothrow) DVSortIndexBatch(creation));
        if (!batch) {
            (void)ReportError(Status::MemoryFull);
            return nullptr;
        }
        // A batch that already lies in a stream, or comes without a buffer, starts with no items
        // in memory.
        if (creation.stream || !fillBuffer)
            return batch.release();
        if (creation.count == creation.capacity) {
            batch->m_items = fillBuffer;
            fillBuffer = nullptr;
            return batch.release();
        }
        const size_t bytes = size_t{creation.count} * creation.itemSize;
        // malloc may return null for 0 bytes, which would pass for a lack of memory, so an empty
        // batch asks for 1.
        void* items = std::malloc(bytes == 0 ? 1 : bytes);
        if (!items) {
            (void)ReportError(Status::MemoryFull);
            return nullptr;
        }
        std::memcpy(items, fillBuffer, bytes);
        batch->m_items = items;
        return batch.release();
    }

    uint32_t writeToStream(CSFileBase* stream, bool keepInMemory, SRBatchWriteBuffer* writeBuffer) override
    {
        // The base class handles a batch that already has a stream, was given none, or holds no
        // items to write.
        if (m_stream || !stream || !m_items)
            return SRBatch::writeToStream(stream, keepInMemory, writeBuffer);
        computeSqueeze();
        // The single copy below is right only for items stored at their full size, so a squeezed
        // batch goes item by item.
        if (m_storedItemSize != m_itemSize || !m_squeezeList.empty())
            return SRBatch::writeToStream(stream, keepInMemory, writeBuffer);
        // The prefix takes two bytes per item after the header. A full batch of 16,000 items
        // therefore writes 32,000 bytes of these and 64,000 bytes of items.
        const uint32_t prefixSize = ImageHeaderSize + 2 * m_count;
        const size_t itemBytes = size_t{m_count} * m_itemSize;
        std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[prefixSize + itemBytes]);
        if (!image)
            return ReportError(SRStatus::PageOutFailed, ReportError(Status::MemoryFull));
        uint32_t position = 0;
        readImagePrefix(image.get(), prefixSize, position);
        std::memcpy(image.get() + prefixSize, m_items, itemBytes);
        uint32_t offset = 0;
        uint32_t status = stream->seekToEnd(offset);
        if (status == Status::Ok)
            status = stream->write(image.get(), static_cast<uint32_t>(prefixSize + itemBytes));
        if (status != Status::Ok)
            return ReportError(SRStatus::PageOutFailed, status);
        // The stream and offset are recorded only after the write succeeded; until then the items
        // in memory are the batch's data and must not be freed.
        m_stream = stream;
        m_imageOffset = offset;
        if (!keepInMemory)
            freeItems();
        return Status::Ok;
    }

private:
    explicit DVSortIndexBatch(const Creation& creation) : SRBatch(creation) {}
};

} // namespace

SRBatch* DVSortIndex::createFillBatch(const SRBatch::Creation& creation)
{
    // The member itself is passed, so that create can take the buffer and leave null behind.
    return DVSortIndexBatch::create(creation, m_fillBuffer);
}

DVSortIndex::DVSortIndex(SRBatchFileManager* files) : SRBatchManager(Kind, ItemsPerBatch, ItemSize, ByteLimit)
{
    setBatchFileManager(files);
}

bool DVSortIndex::isOverMemoryLimit()
{
    ++m_checks;
    // Calls 1 to 20 answer false without looking, and call 21 looks.
    if (m_checks % CheckEvery != 0)
        return false;
    return memoryInUse() >= m_memoryLimit || isMemoryLow();
}

bool DVSortIndex::isMemoryLow()
{
    const auto now = std::chrono::steady_clock::now();
    // The default time marks that memory was never read, so the first call reads it whatever the
    // clock says.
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
    // Batch 3 and position 5 give 0x00030005. Each half has 16 bits: the mask keeps a large
    // position out of the batch, and a batch above 65,535 would lose its upper bits.
    const uint32_t value = batch << 16 | (position & 0xFFFF);
    // Most appends only write into the fill buffer: it has room and the
    // memory check of this append does not look. Those are written here;
    // the others take the general way.
    if (m_autoPage && m_fillBuffer && m_itemsInFillBuffer < m_capacity && (m_checks + 1) % CheckEvery != 0) {
        // This append counts as a check too, which keeps the rhythm the same on both paths: at a
        // count of 20 the next append goes the general way.
        ++m_checks;
        std::memcpy(static_cast<uint8_t*>(m_fillBuffer) + size_t{m_itemsInFillBuffer} * ItemSize, &value, ItemSize);
        ++m_itemsInFillBuffer;
        ++m_totalItems;
        return Status::Ok;
    }
    uint8_t entry[ItemSize];
    std::memcpy(entry, &value, ItemSize);
    uint8_t* item = entry;
    return appendItem(item, false);
}

uint32_t DVSortIndex::getEntry(uint32_t number, uint32_t& batch, uint32_t& position)
{
    if (number >= m_totalItems)
        return ReportError(SRStatus::OutOfRange);
    uint32_t value = 0;
    // The items merged last are still in the fill buffer.
    if (const uint32_t inFill = m_totalItems - m_itemsInFillBuffer; m_fillBuffer && number >= inFill) {
        // With 16,500 items of which 500 are in the buffer, inFill is 16,000 and item 16,200 lies
        // in slot 200.
        std::memcpy(&value, static_cast<const uint8_t*>(m_fillBuffer) + size_t{number - inFill} * ItemSize, ItemSize);
        batch = value >> 16;
        position = value & 0xFFFF;
        return Status::Ok;
    }
    uint8_t entry[ItemSize] = {};
    uint8_t* buffer = entry;
    uint32_t size = ItemSize;
    if (const uint32_t status = getItemByNumber(number, buffer, size, nullptr))
        return status;
    // Reads through buffer rather than entry, which also holds if the call has pointed buffer
    // elsewhere.
    std::memcpy(&value, buffer, ItemSize);
    batch = value >> 16;
    position = value & 0xFFFF;
    return Status::Ok;
}

uint32_t DVSortIndex::markComplete()
{
    // Set before the flush, so the index counts as complete even when the flush returns an error.
    m_complete = 1;
    if (m_itemsInFillBuffer == 0)
        return Status::Ok;
    return flushFillBuffer();
}
