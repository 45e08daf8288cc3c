/*
 * Holds a numbered run of equally sized items, in memory or as an image in a stream, and moves
 * them between the two. An image is a header, a 16-bit index table and the items in physical
 * order, their strings cut to the longest text found. Page-out settles the cut, appends the image
 * and then drops the items; reads map the logical index, fetch the stored bytes and widen them
 * again. An image still compressed is inflated at the first read that needs it. Pointer batches
 * keep an array of item pointers instead of one block, and record batches add flags, conversion
 * and spilled values.
 */
#include "data/saved/SRBatch.h"

#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRBatchManager.h"
#include "data/saved/SRBatchReadBuffer.h"
#include "data/saved/SRBatchReadBufferManager.h"
#include "data/saved/SRBatchWriteBuffer.h"
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRStreamLock.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SRZCompressorState.h"
#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/records/CSRecordArchiveDocument.h"
#include "foundation/records/DocumentKey.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(SRBatch, CSObject)
IMPLEMENT_DYNAMIC(SRPointerBatch, SRBatch)
IMPLEMENT_DYNAMIC(SRRecordBatch, SRPointerBatch)

namespace {

// Numbers in an image are stored low byte first whatever the machine's byte order, so 0x1234
// becomes the bytes 34 12; putDword and getDword follow the same rule.
void putWord(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void putDword(uint8_t* at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint32_t getDword(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

// A block for the caller, std::free to give it back; at least one byte, so
// that an empty block is told from a failed one.
uint8_t* allocateBlock(uint64_t size)
{
    // Callers multiply count by item size in 64 bits, so a product too large for 32 bits is still
    // whole here and is refused instead of wrapping to a small block.
    if (size > UINT32_MAX)
        return nullptr;
    return static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : static_cast<size_t>(size)));
}

// The bytes a string element needs of its `size`: up to its terminator, the
// sixteen of a long-string marker, or all of it when it holds no terminator.
uint32_t neededStringBytes(const uint8_t* element, uint32_t size)
{
    // The marker has to be tested before the terminator: it begins with a zero unit, so the loop
    // below would take it for an empty text of two bytes and the rest of the marker would be cut
    // away.
    if (size >= SRBatch::LongStringElementSize && element[0] == 0 && element[1] == 0 && element[2] == 0xFF
        && element[3] == 0xFF && element[4] == 0xFF && element[5] == 0xFF)
        return SRBatch::LongStringMarkerSize;
    // Characters are 16-bit units, so the terminator is looked for at even offsets only. The text
    // "ab" is 61 00 62 00 00 00 and gives 6, terminator included; an empty text gives 2.
    for (uint32_t unit = 0; unit + 1 < size; unit += 2) {
        if (element[unit] == 0 && element[unit + 1] == 0)
            return unit + 2;
    }
    return size;
}

// Whether every element lies inside an item of `itemSize` bytes, in offset
// order without overlap.
bool layoutFits(const SRItemLayout& layout, uint32_t itemSize)
{
    // Here end is where the previous element stopped; gaps between elements are allowed.
    // computeSqueeze walks the elements once and corrects each offset by what was cut before it,
    // which holds only for ascending, disjoint elements. The sums are made in 64 bits so that a
    // large offset cannot wrap into range.
    uint64_t end = 0;
    for (const SRElementDescription& element : layout.elements) {
        if (element.offset < end || uint64_t{element.offset} + element.size > itemSize)
            return false;
        end = uint64_t{element.offset} + element.size;
    }
    return true;
}

} // namespace

// The stored size starts equal to the full item size, which means that nothing is squeezed;
// computeSqueeze lowers it when a cut saves something.
SRBatch::SRBatch(const Creation& creation)
    : m_indexTable(creation.indexTable), m_capacity(creation.capacity), m_count(creation.count),
      m_itemSize(creation.itemSize), m_storedItemSize(creation.itemSize), m_fullItemSize(creation.itemSize),
      m_batchNumber(creation.batchNumber), m_stream(creation.stream), m_imageOffset(creation.imageOffset),
      m_kind(creation.kind), m_singleReadBuffer(creation.singleReadBuffer),
      m_compressedStream(creation.compressedStream), m_compressedOffset(creation.compressedOffset),
      m_compressedLength(creation.compressedLength), m_imageReady(creation.imageReady), m_manager(creation.manager)
{
}

// Makes a batch from a fill buffer, or one without items when a stream or no buffer is given. A
// buffer that is exactly full is taken over and the caller's pointer set to null; otherwise the
// items are copied and the buffer stays with the caller. After a failure the result is null and
// the buffer is still the caller's. A buffer taken over is later given to std::free, so it must
// come from malloc.
SRBatch* SRBatch::create(const Creation& creation, void*& fillBuffer)
{
    SRBatch* made = nullptr;
    try {
        made = new SRBatch(creation);
    } catch (const std::bad_alloc&) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    std::unique_ptr<SRBatch> batch(made);
    if (creation.stream || !fillBuffer)
        return batch.release();
    if (creation.count == creation.capacity) {
        batch->m_items = fillBuffer;
        fillBuffer = nullptr;
        return batch.release();
    }
    // Only the used part is copied: 10 items of 60 bytes in a buffer with room for 1000 cost 600
    // bytes, not 60000.
    const uint64_t bytes = uint64_t{creation.count} * creation.itemSize;
    uint8_t* items = allocateBlock(bytes);
    if (!items) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    std::memcpy(items, fillBuffer, static_cast<size_t>(bytes));
    batch->m_items = items;
    return batch.release();
}

SRBatch::~SRBatch()
{
    // For a pointer batch the derived destructor has already run and left m_items null, so this
    // frees only the single block of a plain batch.
    std::free(m_items);
    m_items = nullptr;
}

uint32_t SRBatch::getItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item, bool downwards)
{
    // The worker may be paging this batch out to the stream meanwhile: the
    // items and the image are looked at under the stream's lock.
    SRStreamLock lock(guardStream());
    return getItemUnderLock(target, readBuffers, item, downwards);
}

// Copies logical item `item` to `target`, which needs room for a whole unsqueezed item. It does
// not take guardStream's lock itself, so that SRRecordBatch::getItem can hold one lock over its
// window try and this call. The underlying failure is reported as the cause of GetItemFailed.
uint32_t SRBatch::getItemUnderLock(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item,
    bool downwards)
{
    if (!target)
        return ReportError(SRStatus::GetItemFailed, ReportError(Status::NotSupported));
    if (item >= m_count)
        return ReportError(SRStatus::GetItemFailed, ReportError(SRStatus::OutOfRange));
    // The image has to be loaded before mapItemIndex runs further down, because inflating it may
    // install the index table; mapping first would pick the wrong physical item.
    if (!m_items && !m_imageReady) {
        if (const uint32_t status = loadImageHeader())
            return ReportError(SRStatus::GetItemFailed, status);
    }
    if (m_items) {
        uint8_t* address = nullptr;
        if (const uint32_t status = readItemAddress(address, item))
            return ReportError(SRStatus::GetItemFailed, status);
        std::memcpy(target, address, m_itemSize);
        return Status::Ok;
    }
    if (const uint32_t status = readStoredItem(target, readBuffers, mapItemIndex(item), downwards))
        return ReportError(SRStatus::GetItemFailed, status);
    return Status::Ok;
}

// Fetches one item by its physical index, through a read buffer when a manager is at hand and
// straight from the stream otherwise. Either way the bytes arrive squeezed and are widened in
// place, so `target` must hold the full item size although fewer bytes are read.
uint32_t SRBatch::readStoredItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t physical,
    bool downwards)
{
    if (!m_stream)
        return ReportError(SRStatus::NoItemsInMemory);
    if (SRBatchReadBufferManager* buffers = resolveReadBuffers(readBuffers)) {
        SRBatchReadBuffer* buffer = nullptr;
        if (const uint32_t status = buffers->getReadBuffer(*this, buffer))
            return status;
        if (const uint32_t status = buffer->readItem(physical, target, downwards))
            return status;
    } else {
        // Items lie at a fixed stride of the stored size behind the header and table. With 3 items
        // stored in 28 bytes each, physical item 2 begins 18 + 6 + 56 = 80 bytes after the image's
        // start.
        const uint64_t at = uint64_t{m_imageOffset} + ImageHeaderSize + 2ull * m_count
            + uint64_t{physical} * m_storedItemSize;
        if (at > UINT32_MAX)
            return ReportError(SRStatus::ReadBufferFailed);
        if (const uint32_t status = readAt(static_cast<uint32_t>(at), target, m_storedItemSize))
            return status;
    }
    unsqueezeItem(target);
    return Status::Ok;
}

// Tries to serve an item from the window already held by this batch's newest read buffer, without
// loading an image. False is no error: it also covers items in memory and images not yet inflated,
// and the caller then takes the full path through getItemUnderLock. The caller must hold the lock
// that getItemUnderLock needs.
bool SRBatch::readWindowItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item)
{
    if (!target || item >= m_count || m_items || !m_imageReady || !m_stream)
        return false;
    const SRBatchReadBufferManager* buffers = resolveReadBuffers(readBuffers);
    const SRBatchReadBuffer* buffer = buffers ? buffers->newestBufferOf(*this) : nullptr;
    if (!buffer || !buffer->copyWindowItem(mapItemIndex(item), target))
        return false;
    unsqueezeItem(target);
    return true;
}

// The manager's stream comes first because a batch still in memory has no stream of its own, while
// the worker may be about to page it out to the manager's. Locking m_stream alone would leave that
// moment unguarded.
CSFileBase* SRBatch::guardStream() const
{
    CSFileBase* managerStream = m_manager ? m_manager->getStream() : nullptr;
    return managerStream ? managerStream : m_stream;
}

SRBatchReadBufferManager* SRBatch::resolveReadBuffers(SRBatchReadBufferManager* readBuffers)
{
    if (readBuffers)
        return readBuffers;
    return m_manager ? m_manager->getReadBufferManager() : nullptr;
}

// The lock covers seek and read together, since another user of the stream could move its position
// between them. A short read counts as a failure, so on success `target` is filled completely.
// Callers may already hold the lock on the same stream, so it must let its own thread in again.
uint32_t SRBatch::readAt(uint32_t offset, void* target, uint32_t count)
{
    SRStreamLock lock(m_stream);
    uint32_t position = 0;
    if (const uint32_t status = m_stream->seek(static_cast<int32_t>(offset), CSFileBase::begin, position))
        return status;
    uint32_t got = 0;
    if (count == 0)
        return Status::Ok;
    if (const uint32_t status = m_stream->read(target, count, got))
        return status;
    if (got != count)
        return ReportError(Status::EndOfFile);
    return Status::Ok;
}

// Fills bytes 0 to 17: kind at 0, count at 2, item size at 6, capacity at 10 and index count at
// 14. The item size is the full one even when the items are stored squeezed. An index count of 0
// tells that there is no table, though the table's space of two bytes per item is still there.
void SRBatch::imageHeader(uint8_t header[ImageHeaderSize]) const
{
    putWord(header, static_cast<uint16_t>(m_kind));
    putDword(header + 2, m_count);
    putDword(header + 6, m_fullItemSize);
    putDword(header + 10, m_capacity);
    putDword(header + 14, m_indexTable.empty() ? 0 : m_count);
}

// Appends the batch as an image at the stream's end, or, when it already has an image, only brings
// that image's index table up to date. In the second case the stream and keepInMemory arguments
// have no effect: no item is written or freed, and a batch without a table writes nothing.
uint32_t SRBatch::writeToStream(CSFileBase* stream, bool keepInMemory, SRBatchWriteBuffer*)
{
    SRStreamLock lock(m_stream ? m_stream : stream);
    if (m_stream) {
        if (m_indexTable.empty())
            return Status::Ok;
        // The index count is the header's last field, at offset 14, and the table follows it
        // directly, so one write covers both: 4 + 6 = 10 bytes for 3 items.
        const uint32_t size = 4 + 2 * m_count;
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
        if (!bytes)
            return ReportError(SRStatus::PageOutFailed, ReportError(Status::MemoryFull));
        putDword(bytes.get(), m_count);
        for (uint32_t item = 0; item < m_count; ++item)
            putWord(bytes.get() + 4 + 2 * item, m_indexTable[item]);
        uint32_t position = 0;
        uint32_t status = m_stream->seek(static_cast<int32_t>(m_imageOffset + 14), CSFileBase::begin, position);
        if (status == Status::Ok)
            status = m_stream->write(bytes.get(), size);
        return status == Status::Ok ? Status::Ok : ReportError(SRStatus::PageOutFailed, status);
    }
    // The cut is settled before the first item is written, because m_storedItemSize is the stride
    // by which the image is read later. It also has to come before m_stream is set, after which
    // computeSqueeze does nothing.
    computeSqueeze();
    if (!stream)
        return ReportError(SRStatus::PageOutFailed, ReportError(Status::NotSupported));
    if (!m_items)
        return ReportError(SRStatus::PageOutFailed, ReportError(SRStatus::NoItemsInMemory));
    const uint32_t prefixSize = ImageHeaderSize + 2 * m_count;
    std::unique_ptr<uint8_t[]> prefix(new (std::nothrow) uint8_t[prefixSize]);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[std::max<uint32_t>(m_itemSize, 1)]);
    if (!prefix || !scratch)
        return ReportError(SRStatus::PageOutFailed, ReportError(Status::MemoryFull));
    uint32_t position = 0;
    readImagePrefix(prefix.get(), prefixSize, position);
    uint32_t offset = 0;
    uint32_t status = stream->seekToEnd(offset);
    if (status == Status::Ok)
        status = stream->write(prefix.get(), prefixSize);
    for (uint32_t item = 0; status == Status::Ok && item < m_count; ++item) {
        std::memcpy(scratch.get(), physicalAddress(item), m_itemSize);
        squeezeItem(scratch.get());
        status = stream->write(scratch.get(), m_storedItemSize);
    }
    if (status != Status::Ok)
        return ReportError(SRStatus::PageOutFailed, status);
    // The batch takes on the stream only after every write has succeeded, so a failed page-out
    // leaves it whole in memory and able to try again at the stream's new end. m_stream must also
    // be set before freeItems, which would otherwise clear the index table that the image's items
    // need.
    m_stream = stream;
    m_imageOffset = offset;
    if (!keepInMemory)
        freeItems();
    return Status::Ok;
}

uint32_t SRBatch::freeItems()
{
    std::free(m_items);
    m_items = nullptr;
    // A batch in a stream keeps its table: its image's items are in
    // physical order, and the table is what maps them.
    if (!m_stream)
        m_indexTable.clear();
    return Status::Ok;
}

// Produces the header and table bytes from `position` on and moves `position` along, so an image
// can be read in pieces that break anywhere. Without a table its bytes come out as zeros. Position
// 21, for example, is 3 bytes into the table: entry 1, and being odd, its high byte. The result is
// less than `length` once the prefix is used up.
uint32_t SRBatch::readImagePrefix(uint8_t* target, uint32_t length, uint32_t& position) const
{
    uint8_t header[ImageHeaderSize];
    imageHeader(header);
    uint32_t copied = 0;
    const uint64_t prefixSize = ImageHeaderSize + 2ull * m_count;
    while (copied < length && position < prefixSize) {
        uint8_t byte = 0;
        if (position < ImageHeaderSize) {
            byte = header[position];
        } else if (!m_indexTable.empty()) {
            const uint32_t entry = (position - ImageHeaderSize) / 2;
            const uint16_t value = m_indexTable[entry];
            byte = static_cast<uint8_t>(((position - ImageHeaderSize) % 2) ? value >> 8 : value);
        }
        target[copied++] = byte;
        ++position;
    }
    return copied;
}

// Builds image bytes from the items in memory, going on from `position`, in physical order as the
// table in the prefix expects. Fewer bytes than asked for mean the end of the image, or that no
// memory was had for the scratch item.
uint32_t SRBatch::readImage(uint8_t* target, uint32_t length, uint32_t& position, bool squeezed)
{
    uint32_t copied = readImagePrefix(target, length, position);
    const uint32_t prefixSize = ImageHeaderSize + 2 * m_count;
    const uint32_t size = squeezed ? m_storedItemSize : m_itemSize;
    if (size == 0 || copied == length)
        return copied;
    const bool cut = squeezed && m_storedItemSize != m_itemSize;
    std::unique_ptr<uint8_t[]> scratch;
    uint32_t scratchItem = UINT32_MAX;
    if (cut) {
        scratch.reset(new (std::nothrow) uint8_t[m_itemSize]);
        if (!scratch) {
            (void)ReportError(Status::MemoryFull);
            return copied;
        }
    }
    while (copied < length) {
        // This cannot go below zero: the prefix read stops short of `length` only when `position`
        // has reached the prefix's end. With items of 28 bytes, a relative position of 70 is item
        // 2, byte 14, so at most 14 bytes are taken before the next item starts.
        const uint32_t relative = position - prefixSize;
        const uint32_t item = relative / size;
        if (item >= m_count)
            break;
        const uint8_t* source = physicalAddress(item);
        if (!source)
            break;
        // The items in memory are squeezed in a copy: the data engine's
        // thread may be reading them meanwhile.
        if (cut) {
            if (scratchItem != item) {
                std::memcpy(scratch.get(), source, m_itemSize);
                squeezeItem(scratch.get());
                scratchItem = item;
            }
            source = scratch.get();
        }
        const uint32_t within = relative % size;
        const uint32_t take = std::min(size - within, length - copied);
        std::memcpy(target + copied, source + within, take);
        copied += take;
        position += take;
    }
    return copied;
}

// Hands out the image in pieces, with cursor.used as the position kept between calls. The items
// come from memory if they are there, else from the stream. The result is 0 at the end of the
// image and also on a failure, so the count alone does not tell the two apart.
uint32_t SRBatch::readImageBytes(uint8_t* target, uint32_t length, bool squeezed, SRZCompressorState& cursor)
{
    SRStreamLock lock(guardStream());
    if (!m_items && !m_imageReady) {
        if (loadImageHeader() != Status::Ok)
            return 0;
    }
    if (m_items)
        return readImage(target, length, cursor.used, squeezed);
    if (!m_stream)
        return 0;
    // The caller wants full items but the stream holds squeezed ones. They are all expanded once
    // into the cursor's buffer, which later calls reuse, instead of reading the stream again for
    // each piece. The size is checked in 64 bits because bufferSize has only 32.
    if (!squeezed && m_storedItemSize != m_fullItemSize) {
        const uint64_t itemBytes = uint64_t{m_count} * m_fullItemSize;
        if (!cursor.buffer) {
            if (itemBytes > UINT32_MAX)
                return 0;
            cursor.buffer.reset(new (std::nothrow) uint8_t[std::max<uint64_t>(itemBytes, 1)]);
            if (!cursor.buffer) {
                (void)ReportError(Status::MemoryFull);
                return 0;
            }
            // The qualified call picks the plain read even for a record batch, whose own
            // readAllItems would convert the records; an image must carry them as they are stored.
            if (SRBatch::readAllItems(cursor.buffer.get()) != Status::Ok) {
                cursor.releaseBuffer();
                return 0;
            }
            cursor.bufferSize = static_cast<uint32_t>(itemBytes);
        }
        uint32_t copied = readImagePrefix(target, length, cursor.used);
        const uint32_t prefixSize = ImageHeaderSize + 2 * m_count;
        if (copied < length && cursor.used >= prefixSize) {
            const uint32_t relative = cursor.used - prefixSize;
            if (relative < cursor.bufferSize) {
                const uint32_t take = std::min(length - copied, cursor.bufferSize - relative);
                std::memcpy(target + copied, cursor.buffer.get() + relative, take);
                copied += take;
                cursor.used += take;
            }
        }
        return copied;
    }
    // From here the wanted form is the stored form, so the bytes are copied as they lie in the
    // stream, header and table included.
    const uint32_t total = imageSize(true);
    if (cursor.used >= total)
        return 0;
    const uint32_t take = std::min(length, total - cursor.used);
    if (readAt(m_imageOffset + cursor.used, target, take) != Status::Ok)
        return 0;
    cursor.used += take;
    return take;
}

// Copies the items one after another in physical order, not in the index table's order. `target`
// must hold count times the full item size even when the stream has less, because squeezed items
// are read packed into its front and then spread out in place.
uint32_t SRBatch::readAllItems(uint8_t* target)
{
    SRStreamLock lock(guardStream());
    if (m_items) {
        for (uint32_t item = 0; item < m_count; ++item)
            std::memcpy(target + uint64_t{item} * m_itemSize, physicalAddress(item), m_itemSize);
        return Status::Ok;
    }
    if (!m_stream)
        return ReportError(SRStatus::NoItemsInMemory);
    if (!m_imageReady) {
        if (const uint32_t status = loadImageHeader())
            return status;
    }
    const uint64_t bytes = uint64_t{m_count} * m_storedItemSize;
    if (const uint32_t status = readAt(m_imageOffset + ImageHeaderSize + 2 * m_count, target,
            static_cast<uint32_t>(bytes)))
        return status;
    expandStoredItems(target);
    return Status::Ok;
}

void SRBatch::setCompressedLocation(const SRBatchHeader& header)
{
    m_compressedStream = header.compressedStream;
    m_compressedOffset = header.compressedOffset;
    m_compressedLength = header.compressedLength;
    // A new place may hold what the old one did not.
    m_loadFailure = 0;
}

// Address of an item by its physical index, null when the items are not in memory or the index is
// out of range. SRPointerBatch has its own form, so code that goes through this method works for
// one block and for separate items alike.
uint8_t* SRBatch::physicalAddress(uint32_t physical) const
{
    if (!m_items || physical >= m_count)
        return nullptr;
    return static_cast<uint8_t*>(m_items) + uint64_t{physical} * m_itemSize;
}

// Gives the address of a logical item inside the batch's own memory, or null with an error. It is
// no copy: the address holds only until freeItems runs, which a page-out without keepInMemory
// does.
uint32_t SRBatch::readItemAddress(uint8_t*& address, uint32_t item)
{
    address = nullptr;
    if (!m_items)
        return ReportError(SRStatus::NoItemAddress, ReportError(SRStatus::NoItemsInMemory));
    if (item >= m_count)
        return ReportError(SRStatus::OutOfRange);
    address = physicalAddress(mapItemIndex(item));
    return Status::Ok;
}

uint32_t SRBatch::scanItemAddress(uint8_t*& address, uint32_t item)
{
    return readItemAddress(address, item);
}

// Takes a physical index: unlike getItem it does not go through the index table, and it never
// reads the stream.
uint32_t SRBatch::copyItem(uint16_t physical, uint8_t* target)
{
    const uint8_t* source = physicalAddress(physical);
    if (!m_items)
        return ReportError(SRStatus::NoItemAddress, ReportError(SRStatus::NoItemsInMemory));
    if (!source)
        return ReportError(SRStatus::OutOfRange);
    std::memcpy(target, source, m_itemSize);
    return Status::Ok;
}

// Finds how far the string elements can be shortened for the whole batch and records it as the
// stored item size and a list of moves. Where there is no layout, no saving or not enough memory,
// the items are simply stored at full size. Nothing is changed once the batch has a stream, since
// the image there was written with the earlier cut.
void SRBatch::computeSqueeze()
{
    if (m_squeezeComputed || m_stream)
        return;
    // Set before the work, so that a later page-out does not repeat it, whatever its outcome.
    m_squeezeComputed = 1;
    m_storedItemSize = m_fullItemSize;
    m_squeezeList.clear();
    const SRItemLayout* layout = m_manager ? m_manager->getItemLayout() : nullptr;
    if (!layout || !m_items || !layoutFits(*layout, m_fullItemSize))
        return;
    std::vector<uint32_t> needed;
    bool anyString = false;
    try {
        needed.reserve(layout->elements.size());
        for (const SRElementDescription& element : layout->elements) {
            const bool string = element.valueType == SRItemLayout::StringType;
            anyString = anyString || string;
            needed.push_back(string ? 0 : element.size);
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!anyString)
        return;
    // Each string keeps the largest need found in any item, as all the stored items share one
    // size. A single text of 40 bytes among texts of 8 therefore keeps 40 bytes in every item.
    for (uint32_t item = 0; item < m_count; ++item) {
        const uint8_t* address = physicalAddress(item);
        if (!address)
            return;
        for (size_t index = 0; index < layout->elements.size(); ++index) {
            const SRElementDescription& element = layout->elements[index];
            if (element.valueType != SRItemLayout::StringType)
                continue;
            needed[index] = std::max(needed[index], neededStringBytes(address + element.offset, element.size));
        }
    }
    uint32_t saving = 0;
    for (size_t index = 0; index < needed.size(); ++index) {
        if (needed[index] > layout->elements[index].size)
            return;
        saving += layout->elements[index].size - needed[index];
    }
    if (saving == 0)
        return;
    std::vector<uint32_t> list;
    try {
        uint32_t running = 0;
        for (size_t index = 0; index < needed.size(); ++index) {
            const SRElementDescription& element = layout->elements[index];
            if (needed[index] == element.size)
                continue;
            // Each triple is source, length and target, in offsets that hold after the earlier
            // cuts. Take 60-byte items with a string at 0 (20 bytes, 8 needed), a number at 20 (4
            // bytes), a string at 24 (30 bytes, 10 needed) and 6 bytes at 54. The first triple is
            // 20, 40, 8 and running becomes 12; the second is 54 - 12 = 42, 60 - 42 - 12 = 6 and
            // 34 - 12 = 22. The saving of 32 leaves 28 bytes stored.
            const uint32_t source = element.offset + element.size - running;
            const uint32_t target = element.offset + needed[index] - running;
            list.push_back(source);
            list.push_back(m_fullItemSize - source - running);
            list.push_back(target);
            running += element.size - needed[index];
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    // List and size are set together, and only after the list is complete, since the one without
    // the other would make squeezed items unreadable.
    m_squeezeList = std::move(list);
    m_storedItemSize = m_fullItemSize - saving;
}

// Closes the gaps in the order the triples were made, as each one counts on the moves before it.
// With the triples 20, 40, 8 and 42, 6, 22 the last 6 bytes go from 54 to 42 and then to 22. The
// item is changed in place, so callers pass a copy.
void SRBatch::squeezeItem(uint8_t* item) const
{
    for (size_t triple = 0; triple + 2 < m_squeezeList.size(); triple += 3)
        std::memmove(item + m_squeezeList[triple + 2], item + m_squeezeList[triple], m_squeezeList[triple + 1]);
}

// Opens the gaps again from front to back, adding to each offset what the earlier gaps have given
// back. For 20, 40, 8 and 42, 6, 22, bytes 8 to 47 first move to 20 and shift becomes 12; then 6
// bytes move from 34 to 54. The gaps are filled with zeros, so whatever stood behind a text's
// terminator does not come back. The item needs its full size of room.
void SRBatch::unsqueezeItem(uint8_t* item) const
{
    uint32_t shift = 0;
    for (size_t triple = 0; triple + 2 < m_squeezeList.size(); triple += 3) {
        const uint32_t source = m_squeezeList[triple] + shift;
        const uint32_t target = m_squeezeList[triple + 2] + shift;
        std::memmove(item + source, item + target, m_squeezeList[triple + 1]);
        std::memset(item + target, 0, source - target);
        shift += source - target;
    }
}

void SRBatch::expandStoredItems(uint8_t* buffer) const
{
    if (m_storedItemSize == m_fullItemSize)
        return;
    // The last item is moved first, because an item's wider place may overlap the packed bytes of
    // those after it. With 28 bytes stored and 60 in full, item 2 goes from 56 to 120 before item
    // 1 goes from 28 to 60. Only when all stand apart can each be widened without running into its
    // neighbour.
    for (uint32_t item = m_count; item-- > 0;)
        std::memmove(buffer + uint64_t{item} * m_fullItemSize, buffer + uint64_t{item} * m_storedItemSize,
            m_storedItemSize);
    for (uint32_t item = 0; item < m_count; ++item)
        unsqueezeItem(buffer + uint64_t{item} * m_fullItemSize);
}

// Appends the inflated data to the end of `stream` and returns where it begins and how long it is.
// The document's own key is used when it has one, else the general one, and the initial vector is
// derived from this batch. The limit bounds the output, so that damaged input cannot fill the
// stream.
uint32_t SRBatch::inflateInto(CSFileBase* compressed, uint32_t offset, uint32_t length, CSFileBase* stream,
    uint32_t& start, uint32_t& inflated, uint32_t limit)
{
    inflated = 0;
    if (!compressed || !stream)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = stream->seekToEnd(start))
        return status;
    const CSRecordArchiveDocument* document = m_manager ? m_manager->getProtectionDocument() : nullptr;
    const DocumentKeyBytes key = document && document->hasDocumentKey ? document->documentKey : GetDocumentKey();
    uint8_t vector[16];
    SRZCompressor::batchInitialVector(*this, vector);
    SRZCompressor inflater;
    inflater.setOutputLimit(limit);
    return inflater.decompress(compressed, offset, length, stream, inflated, false, 0, true, key.data(), vector);
}

// Makes sure that the image is in m_stream and its table loaded; once that is done, further calls
// return at once. An empty batch counts as ready without any inflating. A remembered failure is
// reported again until setCompressedLocation names a new place.
uint32_t SRBatch::loadImageHeader()
{
    if (m_imageReady)
        return Status::Ok;
    if (!m_stream)
        return ReportError(SRStatus::NoStream);
    SRStreamLock lock(m_stream);
    if (m_count == 0) {
        m_imageReady = 1;
        return Status::Ok;
    }
    // A damaged image is not inflated again for every read of it: each try
    // would append to the stream once more.
    if (m_loadFailure)
        return ReportError(m_loadFailure);
    const uint32_t status = inflateImage();
    // Memory may be had later; damage stays.
    if (status != Status::Ok && status != Status::MemoryFull)
        m_loadFailure = status;
    return status;
}

// Inflates the image and accepts it only if its length and header agree with what the batch
// already knows. The expected length depends on m_storedItemSize, so a batch with squeezed items
// must have that size and its squeeze list before the first read.
uint32_t SRBatch::inflateImage()
{
    uint32_t start = 0;
    uint32_t inflated = 0;
    if (const uint32_t status =
            inflateInto(m_compressedStream, m_compressedOffset, m_compressedLength, m_stream, start, inflated,
                imageSize(true)))
        return status;
    m_imageOffset = start;
    if (inflated != imageSize(true))
        return ReportError(Status::CompressedDataDamaged);
    uint8_t header[ImageHeaderSize];
    if (const uint32_t status = readAt(m_imageOffset, header, ImageHeaderSize))
        return status;
    const uint32_t count = getDword(header + 2);
    const uint32_t itemSize = getDword(header + 6);
    const uint32_t indexCount = getDword(header + 14);
    // The table is either absent or complete: an index count of 0, or one equal to the item count.
    // Anything else would leave some items without a mapping.
    if (count != m_count || itemSize != m_fullItemSize || (indexCount != 0 && indexCount != count))
        return ReportError(Status::CompressedDataDamaged);
    if (indexCount != 0) {
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> table;
        try {
            bytes.resize(2 * size_t{indexCount});
            table.resize(indexCount);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        if (const uint32_t status = readAt(m_imageOffset + ImageHeaderSize, bytes.data(), 2 * indexCount))
            return status;
        for (uint32_t entry = 0; entry < indexCount; ++entry)
            table[entry] = static_cast<uint16_t>(bytes[2 * entry] | (bytes[2 * entry + 1] << 8));
        if (!setIndexTable(std::move(table)))
            return ReportError(Status::CompressedDataDamaged);
    }
    // Set last, so that a failure at any earlier step leaves the batch not ready and no item is
    // read from a half-checked image.
    m_imageReady = 1;
    return Status::Ok;
}

// Turns a logical index into a physical one. Without a table the two are the same.
uint32_t SRBatch::mapItemIndex(uint32_t item) const
{
    return item < m_indexTable.size() ? m_indexTable[item] : item;
}

// Installs a table only if it has one entry per item and each entry names an existing item;
// otherwise the old table stays. The entries are used as physical indexes without a further look
// in readStoredItem, so this is where they are bounded. An empty table is accepted and means the
// items are in their natural order.
bool SRBatch::setIndexTable(std::vector<uint16_t> table)
{
    if (!table.empty()) {
        if (table.size() != m_count)
            return false;
        for (uint16_t entry : table)
            if (entry >= m_count)
                return false;
    }
    m_indexTable = std::move(table);
    return true;
}

// With 3 items of 60 bytes stored in 28, the image takes 18 + 6 + 84 = 108 bytes squeezed and 204
// in full. A size beyond 32 bits is given as UINT32_MAX.
uint32_t SRBatch::imageSize(bool squeezed) const
{
    const uint64_t size =
        ImageHeaderSize + 2ull * m_count + uint64_t{m_count} * (squeezed ? m_storedItemSize : m_fullItemSize);
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

// Accepts a list of moves for items squeezed earlier, after checking that neither squeezing nor
// widening with it can leave the item. On false the old list stays. The stored item size is not
// set here and has to match the list.
bool SRBatch::setSqueezeList(const std::vector<uint32_t>& list)
{
    if (list.size() % 3 != 0)
        return false;
    uint64_t shift = 0;
    for (size_t triple = 0; triple < list.size(); triple += 3) {
        const uint64_t source = list[triple];
        const uint64_t length = list[triple + 1];
        const uint64_t target = list[triple + 2];
        if (target > source || source + length > m_fullItemSize)
            return false;
        // Widening moves the bytes to the source plus all the gaps opened before it, so that place
        // has to fit too, not just the squeezed one checked above.
        if (source + shift + length > m_fullItemSize)
            return false;
        shift += source - target;
    }
    if (shift >= m_fullItemSize && !list.empty())
        return false;
    try {
        m_squeezeList = list;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void SRBatch::describe(uint32_t values[4]) const
{
    values[0] = m_capacity;
    values[1] = m_count;
    values[2] = m_fullItemSize;
    values[3] = m_batchNumber;
}

// Brings the items back into one block while the batch keeps its stream. Pointer batches are
// refused, because their m_items must be an array of pointers and not the items themselves.
// m_items is set only after a complete read, so a failure leaves the batch as it was.
uint32_t SRBatch::loadItemsFromStream()
{
    if (m_items)
        return Status::Ok;
    if (dynamic_cast<SRPointerBatch*>(this))
        return ReportError(Status::NotSupported);
    uint8_t* items = allocateBlock(uint64_t{m_count} * m_itemSize);
    if (!items)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = SRBatch::readAllItems(items)) {
        std::free(items);
        return status;
    }
    m_items = items;
    return Status::Ok;
}

// Writes the items in memory over those of the existing image. The stored size and the cut stay as
// they were at page-out, so a changed string must still fit the bytes its element kept then. The
// index table is not written here; writeToStream does that.
uint32_t SRBatch::rewriteItemsInStream()
{
    if (!m_items || !m_stream)
        return ReportError(SRStatus::NoItemsInMemory);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[std::max<uint32_t>(m_itemSize, 1)]);
    if (!scratch)
        return ReportError(Status::MemoryFull);
    SRStreamLock lock(m_stream);
    uint32_t position = 0;
    uint32_t status =
        m_stream->seek(static_cast<int32_t>(m_imageOffset + ImageHeaderSize + 2 * m_count), CSFileBase::begin, position);
    for (uint32_t item = 0; status == Status::Ok && item < m_count; ++item) {
        std::memcpy(scratch.get(), physicalAddress(item), m_itemSize);
        squeezeItem(scratch.get());
        status = m_stream->write(scratch.get(), m_storedItemSize);
    }
    return status;
}

uint32_t SRBatch::releaseItems()
{
    if (const uint32_t status = freeItems())
        return ReportError(SRStatus::PageOutFailed, status);
    return Status::Ok;
}

// Pointer batches.

SRPointerBatch* SRPointerBatch::create(const Creation& creation, void*& fillBuffer)
{
    SRPointerBatch* made = nullptr;
    try {
        made = new SRPointerBatch(creation);
    } catch (const std::bad_alloc&) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    std::unique_ptr<SRPointerBatch> batch(made);
    if (creation.stream || !fillBuffer)
        return batch.release();
    // On failure the batch is destroyed with m_items still null, so the items the fill buffer
    // points to are not freed and remain the caller's.
    if (!batch->takeItems(fillBuffer)) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    return batch.release();
}

SRPointerBatch::~SRPointerBatch()
{
    SRPointerBatch::freeItems();
}

// Takes over the items themselves in both cases; only the pointer array differs. A full array is
// kept and the caller's pointer cleared, while a partly filled one is copied and stays with the
// caller, who must then no longer free the items it points to.
bool SRPointerBatch::takeItems(void*& fillBuffer)
{
    if (m_count == m_capacity) {
        m_items = fillBuffer;
        fillBuffer = nullptr;
        return true;
    }
    uint8_t* pointers = allocateBlock(uint64_t{m_count} * sizeof(uint8_t*));
    if (!pointers)
        return false;
    std::memcpy(pointers, fillBuffer, m_count * sizeof(uint8_t*));
    m_items = pointers;
    return true;
}

uint8_t* SRPointerBatch::physicalAddress(uint32_t physical) const
{
    if (!m_items || physical >= m_count)
        return nullptr;
    return static_cast<uint8_t**>(m_items)[physical];
}

// Hands the batch a block in which some or all of its items lie, so that freeItems releases them
// together. The block must come from malloc, and the batch must not hold another one, as the old
// pointer is overwritten.
void SRPointerBatch::adoptItemBlock(uint8_t* block, size_t bytes)
{
    m_itemBlock = block;
    m_itemBlockBytes = block ? bytes : 0;
}

// Frees the items, then the pointer array, then the shared block. The block has to be known during
// the loop, since an item inside it was never allocated alone. As in the plain batch, the table is
// kept when there is a stream.
uint32_t SRPointerBatch::freeItems()
{
    if (m_items) {
        uint8_t** pointers = static_cast<uint8_t**>(m_items);
        const uintptr_t blockStart = reinterpret_cast<uintptr_t>(m_itemBlock);
        for (uint32_t item = 0; item < m_count; ++item) {
            // One unsigned comparison tests both ends of the block. With a block at 1000 of 100
            // bytes, an item at 1040 gives 40 and is left to the block; one at 960 wraps to a huge
            // number and is freed alone. Without a block the length is 0, so each item is freed.
            if (reinterpret_cast<uintptr_t>(pointers[item]) - blockStart >= m_itemBlockBytes)
                std::free(pointers[item]);
        }
        std::free(m_items);
        m_items = nullptr;
    }
    std::free(m_itemBlock);
    m_itemBlock = nullptr;
    m_itemBlockBytes = 0;
    if (!m_stream)
        m_indexTable.clear();
    return Status::Ok;
}

uint32_t SRPointerBatch::readItemAddress(uint8_t*& address, uint32_t item)
{
    address = nullptr;
    if (!m_items)
        return ReportError(SRStatus::NoPointerItemAddress, ReportError(SRStatus::NoItemsInMemory));
    if (item >= m_count)
        return ReportError(SRStatus::OutOfRange);
    address = physicalAddress(mapItemIndex(item));
    return Status::Ok;
}

uint32_t SRPointerBatch::scanItemAddress(uint8_t*& address, uint32_t item)
{
    return SRPointerBatch::readItemAddress(address, item);
}

uint32_t SRPointerBatch::copyItem(uint16_t physical, uint8_t* target)
{
    if (!m_items)
        return ReportError(SRStatus::NoPointerItemAddress, ReportError(SRStatus::NoItemsInMemory));
    const uint8_t* source = physicalAddress(physical);
    if (!source)
        return ReportError(SRStatus::OutOfRange);
    std::memcpy(target, source, m_itemSize);
    return Status::Ok;
}

// Record batches.

SRRecordBatch::SRRecordBatch(const Creation& creation, SRSavedRecords* savedRecords)
    : SRPointerBatch(creation), m_savedRecords(savedRecords)
{
}

SRRecordBatch::~SRRecordBatch() = default;

SRRecordBatch* SRRecordBatch::create(const Creation& creation, void*& fillBuffer, SRSavedRecords* savedRecords)
{
    SRRecordBatch* made = nullptr;
    try {
        made = new SRRecordBatch(creation, savedRecords);
    } catch (const std::bad_alloc&) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    std::unique_ptr<SRRecordBatch> batch(made);
    if (creation.stream || !fillBuffer)
        return batch.release();
    // The bitmap is had before the items are taken, so that a failure
    // leaves the fill buffer with its owner.
    if (creation.kind == 2) {
        // One bit per record, cleared, with a spare byte so that the size is never zero: 8 records
        // take 2 bytes.
        batch->m_flags.reset(new (std::nothrow) uint8_t[(creation.count + 7) / 8 + 1]());
        if (!batch->m_flags) {
            (void)ReportError(Status::MemoryFull);
            return nullptr;
        }
    }
    if (!batch->takeItems(fillBuffer)) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    batch->markFlaggedRecords();
    return batch.release();
}

// Makes a batch that only knows where its data lies. Its items are inflated by loadImageHeader,
// and its spilled values by inflateSpilledFields, when they are first asked for.
SRRecordBatch* SRRecordBatch::createFromHeader(const Creation& creation, SRSavedRecords* savedRecords,
    const SpillLocation& spill)
{
    SRRecordBatch* batch = nullptr;
    try {
        batch = new SRRecordBatch(creation, savedRecords);
    } catch (const std::bad_alloc&) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    batch->m_spillStream = spill.stream;
    batch->m_compressedSpillStream = spill.compressedStream;
    batch->m_compressedSpillOffset = spill.compressedOffset;
    batch->m_compressedSpillLength = spill.compressedLength;
    batch->m_spillPresent = spill.present;
    return batch;
}

// Moves the flag bit out of each record of kind 2 into the bitmap, so that the records in memory,
// and the image written from them, no longer carry it. Bits are only set here, so a second call
// keeps those found before. False means that no memory was had for the bitmap.
bool SRRecordBatch::markFlaggedRecords()
{
    if (m_kind != 2 || !m_items || m_itemSize < 4)
        return true;
    if (!m_flags) {
        m_flags.reset(new (std::nothrow) uint8_t[(m_count + 7) / 8 + 1]());
        if (!m_flags)
            return false;
    }
    for (uint32_t record = 0; record < m_count; ++record) {
        // The flag sits in the last four bytes of the record. They are copied out and back because
        // a record's end need not be aligned for a 32-bit access.
        uint8_t* word = physicalAddress(record) + m_itemSize - 4;
        uint32_t value = 0;
        std::memcpy(&value, word, 4);
        if (value & RecordFlag) {
            value &= ~RecordFlag;
            std::memcpy(word, &value, 4);
            m_flags[record / 8] = static_cast<uint8_t>(m_flags[record / 8] | (1u << (record % 8)));
        }
    }
    return true;
}

// `record` is a physical index, as the bitmap was filled in that order: record 10 is bit 2 of byte
// 1. The bitmap outlives freeItems, so this still answers after the items were paged out.
bool SRRecordBatch::isRecordFlagged(uint32_t record) const
{
    return m_flags && record < m_count && (m_flags[record / 8] & (1u << (record % 8))) != 0;
}

// Converts one record in place, in the caller's copy. Nothing is done without saved records, or
// when they keep this kind of record unconverted.
uint32_t SRRecordBatch::convert(uint8_t* record)
{
    if (!m_savedRecords)
        return Status::Ok;
    const uint32_t recordKind = m_kind == 2 ? SRSavedRecords::DatabaseRecordKind : SRSavedRecords::FormulaRecordKind;
    if (m_savedRecords->storesUnconverted(recordKind))
        return Status::Ok;
    return m_savedRecords->convertRecord(record, m_itemSize, recordKind);
}

uint32_t SRRecordBatch::getItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item,
    bool downwards)
{
    // Whether the record comes from the stream is told under the lock the
    // worker pages the batches out under; while the worker holds none of
    // its saved records' batches nothing else touches them or the stream.
    SRStreamLock lock(m_savedRecords && m_savedRecords->holdsNoBatch() ? nullptr : guardStream());
    // Read under the lock, since a page-out changes it. Records in memory are handed over as they
    // are; only those read from the stream go through convert.
    const bool fromStream = !m_items;
    // A record read in order is most often in the window read last.
    if (readWindowItem(target, readBuffers, item)) {
        if (const uint32_t status = convert(target))
            return ReportError(SRStatus::GetItemFailed, status);
        return Status::Ok;
    }
    if (const uint32_t status = getItemUnderLock(target, readBuffers, item, downwards))
        return status;
    if (fromStream) {
        if (const uint32_t status = convert(target))
            return ReportError(SRStatus::GetItemFailed, status);
    }
    return Status::Ok;
}

// Does the base class's page-out, but sends the records through a write buffer, the caller's or a
// local one. For a batch already in a stream it leaves the table update to the base class.
uint32_t SRRecordBatch::writeToStream(CSFileBase* stream, bool keepInMemory, SRBatchWriteBuffer* writeBuffer)
{
    if (m_stream) {
        if (const uint32_t status = SRBatch::writeToStream(stream, keepInMemory))
            return ReportError(SRStatus::RecordPageOutFailed, status);
        return Status::Ok;
    }
    computeSqueeze();
    if (!stream)
        return ReportError(SRStatus::RecordPageOutFailed, ReportError(Status::NotSupported));
    if (!m_items)
        return ReportError(SRStatus::RecordPageOutFailed, ReportError(SRStatus::NoItemsInMemory));
    SRStreamLock lock(stream);
    const uint32_t prefixSize = ImageHeaderSize + 2 * m_count;
    std::unique_ptr<uint8_t[]> prefix(new (std::nothrow) uint8_t[prefixSize]);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[std::max<uint32_t>(m_itemSize, 1)]);
    if (!prefix || !scratch)
        return ReportError(SRStatus::RecordPageOutFailed, ReportError(Status::MemoryFull));
    SRBatchWriteBuffer own;
    SRBatchWriteBuffer& buffer = writeBuffer ? *writeBuffer : own;
    uint32_t position = 0;
    readImagePrefix(prefix.get(), prefixSize, position);
    uint32_t offset = 0;
    uint32_t status = stream->seekToEnd(offset);
    if (status == Status::Ok)
        status = stream->write(prefix.get(), prefixSize);
    // The prefix is written directly and the buffer started only afterwards, so that the first
    // record lands right behind the table.
    if (status == Status::Ok)
        buffer.initialise(stream, m_storedItemSize, m_count);
    for (uint32_t item = 0; status == Status::Ok && item < m_count; ++item) {
        std::memcpy(scratch.get(), physicalAddress(item), m_itemSize);
        squeezeItem(scratch.get());
        status = buffer.writeItem(scratch.get());
    }
    // The buffer may still hold records, so it is flushed before the batch takes on the stream and
    // frees its items; otherwise the last ones could be lost.
    if (status == Status::Ok)
        status = buffer.flush();
    if (status != Status::Ok)
        return ReportError(SRStatus::RecordPageOutFailed, status);
    m_stream = stream;
    m_imageOffset = offset;
    if (!keepInMemory)
        freeItems();
    return Status::Ok;
}

uint32_t SRRecordBatch::readAllItems(uint8_t* target)
{
    if (!m_stream)
        return Status::Ok;
    if (const uint32_t status = SRBatch::readAllItems(target))
        return status;
    // The records have been widened by now and stand m_itemSize apart. The first one that cannot
    // be converted ends the loop, with those before it already converted.
    for (uint32_t record = 0; record < m_count; ++record) {
        if (const uint32_t status = convert(target + uint64_t{record} * m_itemSize))
            return status;
    }
    return Status::Ok;
}

void SRRecordBatch::setCompressedLocation(const SRBatchHeader& header)
{
    SRBatch::setCompressedLocation(header);
    m_compressedSpillStream = header.compressedSpillStream;
    m_compressedSpillOffset = header.spillOffset;
    m_compressedSpillLength = header.spillLength;
    m_spillPresent = header.spillPresent;
    m_spillLoadFailure = 0;
}

// Records spilled values that already lie uncompressed in `stream`, and marks them as inflated so
// that inflateSpilledFields leaves them alone.
void SRRecordBatch::setSpilledFields(CSFileBase* stream, uint32_t position, uint32_t length, uint32_t fieldCount)
{
    m_spillStream = stream;
    m_spillPosition = position;
    m_spillLength = length;
    m_spilledFieldCount = fieldCount;
    m_spillPresent = 1;
    m_spillInflated = 1;
}

// Inflates the values kept outside the records, once, to the end of the spill stream. A batch
// without such values, or with them already in place, succeeds at once. A failure other than a
// lack of memory is remembered until setCompressedLocation gives a new place.
uint32_t SRRecordBatch::inflateSpilledFields()
{
    if (!m_spillPresent || m_spillInflated)
        return Status::Ok;
    if (!m_spillStream)
        return ReportError(SRStatus::NoStream);
    SRStreamLock lock(m_spillStream);
    // Damaged spilled values are not inflated again for every read.
    if (m_spillLoadFailure)
        return ReportError(m_spillLoadFailure);
    uint32_t start = 0;
    uint32_t inflated = 0;
    // Deflate grows no data more than 1032 times, so the compressed length
    // the header gives bounds what a damaged piece may inflate to.
    const uint64_t bound = std::min<uint64_t>(uint64_t{m_compressedSpillLength} * 1032 + 64, MostSpillBytes);
    // A compressed piece of 100 bytes may give 100 x 1032 + 64 = 103264 bytes, or MostSpillBytes
    // if that is less. The exact length is not known beforehand, unlike that of an image, so only
    // this bound is applied.
    if (const uint32_t status = inflateInto(m_compressedSpillStream, m_compressedSpillOffset, m_compressedSpillLength,
            m_spillStream, start, inflated, static_cast<uint32_t>(bound))) {
        if (status != Status::MemoryFull)
            m_spillLoadFailure = status;
        return status;
    }
    // Position and length become known only through the inflating, so they are stored before the
    // flag that declares them valid.
    m_spillPosition = start;
    m_spillLength = inflated;
    m_spillInflated = 1;
    return Status::Ok;
}
