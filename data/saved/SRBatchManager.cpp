/*
 * Keeps items of one size in batches. New items gather in a fill buffer, flushFillBuffer turns it
 * into a batch, and pageOutAll writes batch images to the manager's temporary stream. Reads name a
 * batch and an item, or one running number that locateItem splits by the sums in m_batchStarts; a
 * batch number equal to the number of batches means the fill buffer. Saved batches come back
 * through loadFromStream or loadFromHeaders. The pointer manager follows the same path, but its
 * fill buffer holds pointers to items that are allocated singly or cut from a shared block.
 */
#include "data/saved/SRBatchManager.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchReadBufferManager.h"
#include "data/saved/SRStreamLock.h"
#include "data/saved/SRZCompressorState.h"
#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(SRBatchManager, CSObject)
IMPLEMENT_DYNAMIC(SRPointerBatchManager, SRBatchManager)

namespace {

// The most items a batch of saved data may claim, and the most bytes of
// items, before its header is taken for damage.
constexpr uint32_t MostBatchItems = 0xFFFF;
constexpr uint32_t MostItemSize = 0xFFFF;
constexpr uint64_t MostBatchBytes = 0x10000000;

// Reads little-endian whatever the machine's own order: bytes 01 02 00 00 give 513. Each byte is
// widened before its shift, as a top byte of 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t dwordAt(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

// The current error's code, for a failure whose callee left one.
uint32_t currentCode(uint32_t fallback)
{
    const uint32_t code = GetCurrentError().getCode();
    return code != 0 ? code : fallback;
}

// -1 lets IsVirtualMemoryLow measure; 0 and 1 are fixed answers.
std::atomic<int32_t> forcedMemoryLow{-1};

constexpr uint64_t LowMemoryBytes = 750000;

// The first number of a one-line file, false when there is none ("max").
bool readNumberFile(const char* path, uint64_t& value)
{
    std::ifstream in(path);
    std::string text;
    if (!(in >> text) || text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    try {
        value = std::stoull(text);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

// Asks the control group's version 2 files, then those of version 1, then the machine's own
// figure. A group's answer is its limit less its use, or 0 once use has passed the limit: 500 MB
// with 450 MB used leaves 50 MB.
uint64_t AvailableProcessMemory()
{
    uint64_t limit = 0;
    uint64_t used = 0;
    // A group without a limit holds a word here instead of a number, so the next source is asked.
    if (readNumberFile("/sys/fs/cgroup/memory.max", limit) && readNumberFile("/sys/fs/cgroup/memory.current", used))
        return limit > used ? limit - used : 0;
    // Version 1 shows a huge number when there is no limit; 2^60 or more is taken as that.
    if (readNumberFile("/sys/fs/cgroup/memory/memory.limit_in_bytes", limit) && limit < (1ull << 60)
        && readNumberFile("/sys/fs/cgroup/memory/memory.usage_in_bytes", used))
        return limit > used ? limit - used : 0;
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> name >> kilobytes >> unit) {
        // The figure is in units of 1024 bytes: 2048 there is 2097152 bytes here.
        if (name == "MemAvailable:")
            return kilobytes * 1024;
    }
    // Nothing to read: no reason to think memory is short.
    return UINT64_MAX;
}

bool IsVirtualMemoryLow()
{
    const int32_t forced = forcedMemoryLow.load();
    if (forced >= 0)
        return forced != 0;
    return AvailableProcessMemory() < LowMemoryBytes;
}

void SetVirtualMemoryLowForTesting(int32_t answer)
{
    // Negative answers go back to measuring and positive ones count as low, so 5 is stored as 1.
    forcedMemoryLow.store(answer < 0 ? -1 : (answer != 0 ? 1 : 0));
}

SRBatchManager::SRBatchManager(uint32_t kind, uint32_t capacity, uint32_t itemSize, uint32_t memoryLimit)
    : m_memoryLimit(memoryLimit), m_capacity(capacity), m_nominalCapacity(capacity), m_itemSize(itemSize), m_kind(kind)
{
}

SRBatchManager::~SRBatchManager()
{
    // The read buffers go before the batches they are filled from, the order deleteAllBatches
    // keeps as well.
    std::free(m_scratchItem);
    std::free(m_fillBuffer);
    std::free(m_secondBuffer);
    m_readBuffers.reset();
    m_batches.clear();
}

// Makes the scratch item on first use and again after one was given away. It comes from malloc
// because it may become the caller's, and appendItem frees taken-over items with free. One byte is
// the least asked for, since malloc of 0 may answer null and look like a lack of memory.
uint8_t* SRBatchManager::scratchItem()
{
    if (!m_scratchItem)
        m_scratchItem = static_cast<uint8_t*>(std::malloc(std::max<uint32_t>(m_itemSize, 1)));
    return m_scratchItem;
}

uint8_t* SRBatchManager::fillItemAddress(uint32_t item) const
{
    // Item 3 of 40 bytes lies at byte 120. The product is taken in 64 bits so that a large number
    // and size do not wrap.
    return static_cast<uint8_t*>(m_fillBuffer) + uint64_t{item} * m_itemSize;
}

// The body shared by both managers' getItemAt, which differ in the failure code they report around
// the cause. A given buffer is filled in place when size covers an item; otherwise the item goes
// to the scratch item and both buffer and size are changed.
uint32_t SRBatchManager::getItemAtReporting(uint32_t batchNumber, uint32_t item, uint8_t*& buffer, uint32_t& size,
    SRBatchReadBufferManager* readBuffers, uint32_t failure)
{
    if (batchNumber > m_batches.size())
        return ReportError(failure, ReportError(SRStatus::OutOfRange));
    SRBatchReadBufferManager* buffers = readBuffers ? readBuffers : getReadBufferManager();
    if (!buffers)
        return ReportError(failure, ReportError(Status::MemoryFull));
    // Noted before buffer can be changed, as it decides below who owns the scratch item.
    const bool callerGaveNone = buffer == nullptr;
    uint8_t* target = buffer;
    if (!target || size < m_itemSize) {
        target = scratchItem();
        if (!target)
            return ReportError(failure, ReportError(Status::MemoryFull));
    }
    if (batchNumber == m_batches.size()) {
        if (!m_fillBuffer)
            return ReportError(failure, ReportError(SRStatus::NoItemsInMemory));
        if (item >= m_itemsInFillBuffer)
            return ReportError(failure, ReportError(SRStatus::OutOfRange));
        std::memcpy(target, fillItemAddress(item), m_itemSize);
    } else if (const uint32_t status = m_batches[batchNumber]->getItem(target, buffers, item, false)) {
        return ReportError(failure, status);
    }
    // Who owns the result depends on what came in. A null buffer gets memory the caller must free.
    // A buffer that was too small is replaced by a pointer to the manager's scratch item, which
    // the caller must not free and which a later read may overwrite; the caller's own buffer is
    // left unfilled and must be kept track of elsewhere.
    if (target == m_scratchItem) {
        if (callerGaveNone) {
            // The scratch item becomes the caller's; another is made next time.
            m_scratchItem = nullptr;
        }
        buffer = target;
        size = m_itemSize;
    }
    return Status::Ok;
}

uint32_t SRBatchManager::getItemAt(uint32_t batchNumber, uint32_t item, uint8_t*& buffer, uint32_t& size,
    SRBatchReadBufferManager* readBuffers)
{
    return getItemAtReporting(batchNumber, item, buffer, size, readBuffers, SRStatus::ManagerGetItemFailed);
}

// Splits a running number into batch and item. With batches of 100, 150 and 50 items the starts
// are 0, 100 and 250: number 120 finds the batch starting at 100 and gives batch 1, item 20. An
// empty batch shares its start with the next one, and the search lands on the later of the two.
void SRBatchManager::locateItem(uint32_t number, uint32_t& batchNumber, uint32_t& item) const
{
    // The first batch whose summed counts pass the number.
    const auto after = std::upper_bound(m_batchStarts.begin(), m_batchStarts.end(), number);
    if (after != m_batchStarts.begin()) {
        const size_t index = static_cast<size_t>(after - m_batchStarts.begin()) - 1;
        const uint32_t start = m_batchStarts[index];
        if (number - start < m_batches[index]->getCount()) {
            batchNumber = static_cast<uint32_t>(index);
            item = number - start;
            return;
        }
    }
    const uint32_t inBatches =
        m_batches.empty() ? 0 : m_batchStarts.back() + m_batches.back()->getCount();
    // Past the batches the number counts into the fill buffer: 310 in the example gives batch 3,
    // item 10. Whether that item exists is left to the read, which reports it as out of range.
    batchNumber = static_cast<uint32_t>(m_batches.size());
    item = number >= inBatches ? number - inBatches : number;
}

uint32_t SRBatchManager::getItemByNumber(uint32_t number, uint8_t*& buffer, uint32_t& size,
    SRBatchReadBufferManager* readBuffers)
{
    uint32_t batchNumber = 0;
    uint32_t item = 0;
    locateItem(number, batchNumber, item);
    return getItemAt(batchNumber, item, buffer, size, readBuffers);
}

uint32_t SRBatchManager::getItemAtNoSize(uint32_t batchNumber, uint32_t item, uint8_t*& buffer,
    SRBatchReadBufferManager* readBuffers)
{
    // Size 0 makes any given buffer too small when items have a size, so the result is the scratch
    // item. A null buffer still yields memory that the caller owns.
    uint32_t size = 0;
    return getItemAt(batchNumber, item, buffer, size, readBuffers);
}

uint32_t SRBatchManager::getItemByNumberNoSize(uint32_t number, uint8_t*& buffer,
    SRBatchReadBufferManager* readBuffers)
{
    uint32_t size = 0;
    return getItemByNumber(number, buffer, size, readBuffers);
}

// Copies the item into the fill buffer, making room first. With m_autoPage a full buffer is
// flushed before the memory limit is tested, so that its items can be paged out with the rest. The
// item stays the caller's on failure, even with takeOver.
uint32_t SRBatchManager::appendItem(uint8_t*& item, bool takeOver)
{
    if (!item)
        return ReportError(SRStatus::ManagerAppendFailed, ReportError(SRStatus::NullItem));
    if (m_autoPage) {
        if (isFillBufferFull()) {
            if (const uint32_t status = flushFillBuffer())
                return ReportError(SRStatus::ManagerAppendFailed, status);
        }
        if (isOverMemoryLimit()) {
            if (const uint32_t status = pageOutAll())
                return ReportError(SRStatus::ManagerAppendFailed, status);
        }
    }
    // A capacity lowered while the buffer was full, or a manager that pages
    // by itself no more: the buffer is made a batch before it overflows.
    if (m_fillBuffer && m_itemsInFillBuffer >= m_capacity) {
        if (const uint32_t status = flushFillBuffer())
            return ReportError(SRStatus::ManagerAppendFailed, status);
    }
    if (!m_fillBuffer) {
        // This may lower m_capacity when memory is short, so the buffer can hold fewer items than
        // the manager was made for.
        if (const uint32_t status = allocateFillBuffer())
            return ReportError(SRStatus::ManagerAppendFailed, status);
    }
    std::memcpy(fillItemAddress(m_itemsInFillBuffer), item, m_itemSize);
    ++m_itemsInFillBuffer;
    ++m_totalItems;
    if (takeOver) {
        // An item handed over must therefore have come from malloc.
        std::free(item);
        item = nullptr;
    }
    return Status::Ok;
}

uint32_t SRBatchManager::getItemSize() const
{
    return m_itemSize;
}

// Moves everything to the stream, however few items wait in the fill buffer; pageOutAll by itself
// refuses a handful. The stream is obtained first, so that without one the fill buffer is left as
// it was.
uint32_t SRBatchManager::spillAll()
{
    if (const uint32_t status = ensureStreamQuietly())
        return ReportError(SRStatus::FlushBeforePagingFailed, status);
    if (m_itemsInFillBuffer > 0) {
        if (const uint32_t status = flushFillBuffer())
            return ReportError(SRStatus::FlushBeforePagingFailed, status);
    }
    return pageOutAll();
}

// Takes ownership of the batch even when it fails: held deletes it on the early return, so callers
// must not touch it after false.
bool SRBatchManager::addBatch(SRBatch* batch)
{
    std::unique_ptr<SRBatch> held(batch);
    if (!batch)
        return false;
    try {
        // Both lists get their room before either grows. The pushes below then cannot throw, and
        // m_batchStarts keeps one entry per batch.
        m_batches.reserve(m_batches.size() + 1);
        m_batchStarts.reserve(m_batches.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // With a last start of 100 and a last count of 150 the new batch starts at 250. The sums are
    // taken once, so a batch's count must be final when it is added.
    const uint32_t start = m_batches.empty() ? 0 : m_batchStarts.back() + m_batches.back()->getCount();
    m_batchStarts.push_back(start);
    m_batches.push_back(std::move(held));
    return true;
}

// Rebuilds batches from images lying end to end in the manager's region, without reading their
// items. An empty region is success with no batches. After a bad image the batches already added
// stay in the manager.
uint32_t SRBatchManager::loadFromStream()
{
    if (const uint32_t status = ensureStream())
        return status;
    uint32_t start = 0;
    uint32_t length = 0;
    // A manager given its stream alone takes all of it as its region.
    if (m_fileManager)
        m_fileManager->getRegion(m_kind, start, length);
    else
        length = m_stream->getLength();
    if (length == 0)
        return Status::Ok;
    // The region may claim more than the stream holds: start 100 and length 900 in a stream of 800
    // bytes end at 800.
    const uint64_t end = std::min<uint64_t>(uint64_t{start} + length, m_stream->getLength());
    uint64_t position = start;
    while (position < end) {
        if (end - position < SRBatch::ImageHeaderSize)
            return ReportError(SRStatus::NoStream, ReportError(Status::InvalidTlvRecord));
        uint8_t header[SRBatch::ImageHeaderSize];
        {
            SRStreamLock lock(m_stream);
            uint32_t at = 0;
            uint32_t got = 0;
            uint32_t status = m_stream->seek(static_cast<int32_t>(position), CSFileBase::begin, at);
            if (status == Status::Ok)
                status = m_stream->read(header, SRBatch::ImageHeaderSize, got);
            if (status == Status::Ok && got != SRBatch::ImageHeaderSize)
                status = ReportError(Status::EndOfFile);
            if (status != Status::Ok)
                return ReportError(SRStatus::NoStream, status);
        }
        // The image header holds the kind in two bytes, then count, item size, capacity and number
        // of index entries in four bytes each.
        const uint16_t kind = static_cast<uint16_t>(header[0] | (header[1] << 8));
        const uint32_t count = dwordAt(header + 2);
        const uint32_t itemSize = dwordAt(header + 6);
        const uint32_t capacity = dwordAt(header + 10);
        const uint32_t indexCount = dwordAt(header + 14);
        // Two bytes per item are set aside for the index table even when the image has none: 100
        // items of 40 bytes take 4200 bytes after the header.
        const uint64_t step = SRBatch::ImageHeaderSize + (uint64_t{itemSize} + 2) * count;
        if (step > end - position)
            return ReportError(SRStatus::NoStream, ReportError(Status::InvalidTlvRecord));
        // Kinds filed together share one region, 2 with 3 and 5 with 6, so images of another kind
        // are stepped over.
        if (kind == static_cast<uint16_t>(m_kind)) {
            // An index table is absent or has one entry per item. A manager that knows its item
            // size accepts no other, and a size of 0 passes only for an empty batch.
            if (count > MostBatchItems || itemSize > MostItemSize || (itemSize == 0 && count != 0)
                || uint64_t{count} * itemSize > MostBatchBytes
                || (indexCount != 0 && indexCount != count) || (m_itemSize != 0 && itemSize != m_itemSize))
                return ReportError(SRStatus::NoStream, ReportError(Status::InvalidTlvRecord));
            std::vector<uint16_t> table;
            if (indexCount != 0) {
                std::vector<uint8_t> bytes;
                try {
                    bytes.resize(2 * size_t{count});
                    table.resize(count);
                } catch (const std::bad_alloc&) {
                    return ReportError(SRStatus::NoStream, ReportError(Status::MemoryFull));
                }
                SRStreamLock lock(m_stream);
                uint32_t got = 0;
                const uint32_t status = m_stream->read(bytes.data(), 2 * count, got);
                if (status != Status::Ok || got != 2 * count)
                    return ReportError(SRStatus::NoStream, status ? status : ReportError(Status::EndOfFile));
                for (uint32_t entry = 0; entry < count; ++entry)
                    table[entry] = static_cast<uint16_t>(bytes[2 * entry] | (bytes[2 * entry + 1] << 8));
            }
            // A manager made without an item size takes it from its first image, and later images
            // must then agree.
            if (m_itemSize == 0)
                m_itemSize = itemSize;
            // An older image keeps the capacity it was written with.
            const uint32_t keepCapacity = m_capacity;
            const uint32_t keepNominal = m_nominalCapacity;
            m_capacity = m_nominalCapacity = capacity;
            SRBatch* batch = createBatchInStream(count, static_cast<uint32_t>(position));
            // Put back before the result is tested, so that a failure does not leave the manager
            // with the image's capacity.
            m_capacity = keepCapacity;
            m_nominalCapacity = keepNominal;
            if (!batch)
                return ReportError(SRStatus::NoStream);
            // An image without a table passes an empty one. The batch is not yet in the list, so
            // it is deleted by hand if the table is refused.
            if (!batch->setIndexTable(std::move(table))) {
                delete batch;
                return ReportError(SRStatus::NoStream, ReportError(Status::InvalidTlvRecord));
            }
            if (!addBatch(batch))
                return ReportError(SRStatus::NoStream, ReportError(Status::MemoryFull));
            m_totalItems += count;
            ++m_batchesInStream;
        }
        position += step;
    }
    return Status::Ok;
}

bool SRBatchManager::isFillBufferFull() const
{
    return m_itemsInFillBuffer >= m_capacity;
}

SRBatch* SRBatchManager::createFillBatch(const SRBatch::Creation& creation)
{
    return SRBatch::create(creation, m_fillBuffer);
}

// Fills in what every new batch shares. The batch number is the current length of the list, the
// place the batch will take when added next, so this must run before addBatch; callers building
// from elsewhere set their own number.
SRBatch::Creation SRBatchManager::baseCreation() const
{
    SRBatch::Creation creation;
    creation.manager = const_cast<SRBatchManager*>(this);
    creation.capacity = m_nominalCapacity;
    creation.itemSize = m_itemSize;
    creation.batchNumber = static_cast<uint16_t>(m_batches.size());
    creation.kind = m_kind;
    creation.singleReadBuffer = m_singleReadBuffer;
    return creation;
}

// Turns the fill buffer's items into the next batch. An empty buffer is success and adds no batch.
// m_totalItems stays as it is, since the items change place and not number.
uint32_t SRBatchManager::flushFillBuffer()
{
    if (m_itemsInFillBuffer == 0)
        return Status::Ok;
    // Batch numbers are kept in 16 bits, so the last batch that can be made is number 65534.
    if (m_batches.size() >= 0xFFFF)
        return ReportError(SRStatus::FlushFailed, ReportError(SRStatus::OutOfRange));
    try {
        m_batches.reserve(m_batches.size() + 1);
        m_batchStarts.reserve(m_batches.size() + 1);
    } catch (const std::bad_alloc&) {
        return ReportError(SRStatus::FlushFailed, ReportError(Status::MemoryFull));
    }
    SRBatch::Creation creation = baseCreation();
    creation.count = m_itemsInFillBuffer;
    SRBatch* batch = createFillBatch(creation);
    if (!batch)
        return ReportError(SRStatus::FlushFailed, currentCode(Status::MemoryFull));
    // Room was reserved above: adding cannot fail.
    (void)addBatch(batch);
    // Cleared before pageOutAll, which flushes a fill buffer that still has items. The two call
    // each other, and this zero ends the round.
    m_itemsInFillBuffer = 0;
    if (isOverMemoryLimit()) {
        if (const uint32_t status = pageOutAll())
            return ReportError(SRStatus::FlushFailed, status);
    }
    return Status::Ok;
}

// Writes every batch to the stream and extends the kind's region by the images written for the
// first time. When the batches are all there already, the fill buffer is the one thing left to
// free and is flushed into a batch first.
uint32_t SRBatchManager::pageOutAll()
{
    if (const uint32_t status = ensureStreamQuietly())
        return ReportError(SRStatus::PagingFailed, status);
    if (m_batchesInStream >= m_batches.size() && m_itemsInFillBuffer > 0) {
        // Nothing is left to free but the fill buffer, and a few items are
        // not worth a batch of their own.
        if (m_itemsInFillBuffer < LeastItemsWorthPaging)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = flushFillBuffer())
            return ReportError(SRStatus::FlushBeforePagingFailed, status);
    }
    uint32_t growth = 0;
    for (const auto& batch : m_batches) {
        // Asked before the write, while a batch without a stream is still known to be new. A batch
        // written earlier adds nothing to the count or the region: new images of 5000 and 3000
        // bytes beside an old one grow it by 8000.
        const bool fresh = batch->getStream() == nullptr;
        if (const uint32_t status = batch->writeToStream(m_stream, keepBatchesInMemory(0)))
            return ReportError(SRStatus::PagingFailed, status);
        if (fresh) {
            ++m_batchesInStream;
            growth += batch->imageSize(true);
        }
    }
    if (m_fileManager)
        m_fileManager->addRegionLength(m_kind, growth);
    return Status::Ok;
}

bool SRBatchManager::allowsManyReadBuffers() const
{
    return m_singleReadBuffer == 0;
}

// Counts the items held, not the buffer's full capacity, and stops at the largest 32-bit value
// instead of wrapping.
uint32_t SRBatchManager::memoryInUse() const
{
    uint64_t bytes = m_fillBuffer ? uint64_t{m_itemsInFillBuffer} * m_itemSize : 0;
    for (const auto& batch : m_batches)
        if (batch->hasItemsInMemory())
            bytes += uint64_t{batch->getCount()} * m_itemSize;
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

// Copies the batch images as one run of bytes, with cursor keeping the place between calls. For
// two images of 3000 bytes and a length of 4000, the first call takes 3000 and 1000, the next
// returns the remaining 2000. A return below length means the images have ended or a batch gave
// nothing.
uint32_t SRBatchManager::readImageBytes(uint8_t* target, uint32_t length, bool squeezed, SRZCompressorState& cursor)
{
    uint32_t delivered = 0;
    while (delivered < length && cursor.piece < m_batches.size()) {
        SRBatch& batch = *m_batches[cursor.piece];
        const uint32_t got = batch.readImageBytes(target + delivered, length - delivered, squeezed, cursor);
        delivered += got;
        // Tested before got, so that an image of no bytes is passed over and does not end the
        // loop.
        if (cursor.used >= batch.imageSize(squeezed))
            cursor.nextPiece();
        else if (got == 0)
            break;
    }
    return delivered;
}

// The answer goes to writeToStream with each write; the plain manager gives the same one for any
// keep value.
bool SRBatchManager::keepBatchesInMemory(uint32_t) const
{
    return false;
}

uint32_t SRBatchManager::ensureStream()
{
    if (const uint32_t status = ensureStreamQuietly())
        return ReportError(SRStatus::NoStream, status);
    return Status::Ok;
}

// Asks the file manager once and keeps the pointer, which is borrowed: the file manager gives the
// stream back. The first call may make the temporary stream. Callers wrap the failure in a code of
// their own, as ensureStream does with NoStream.
uint32_t SRBatchManager::ensureStreamQuietly()
{
    if (m_stream)
        return Status::Ok;
    if (!m_fileManager)
        return ReportError(SRStatus::NoFileManager);
    CSFileBase* stream = nullptr;
    if (!m_fileManager->getStream(m_kind, stream) || !stream)
        return ReportError(SRStatus::NoStreamGiven);
    m_stream = stream;
    return Status::Ok;
}

uint32_t SRBatchManager::prepareBatchForCompression(uint32_t)
{
    return Status::Ok;
}

// Finds out by reading the item into a buffer of its own. That buffer is large enough by its
// stated size, so the scratch item is left alone and nothing passes to a caller.
bool SRBatchManager::hasItem(uint32_t batchNumber, uint32_t item)
{
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[std::max<uint32_t>(m_itemSize, 1)]);
    if (!buffer)
        return false;
    uint8_t* target = buffer.get();
    uint32_t size = m_itemSize;
    return getItemAt(batchNumber, item, target, size, nullptr) == Status::Ok;
}

const SRItemLayout* SRBatchManager::getItemLayout() const
{
    return nullptr;
}

const CSRecordArchiveDocument* SRBatchManager::getProtectionDocument() const
{
    return nullptr;
}

// Drops items that are not in a batch yet, so they leave the total as well: 250 items with 50 in
// the buffer become 200. After a flush the buffer counts none and the total stays.
void SRBatchManager::freeFillBuffer()
{
    std::free(m_fillBuffer);
    m_fillBuffer = nullptr;
    std::free(m_secondBuffer);
    m_secondBuffer = nullptr;
    m_totalItems -= std::min(m_totalItems, m_itemsInFillBuffer);
    m_itemsInFillBuffer = 0;
}

// Gets a fill buffer in three tries of growing cost: at full capacity, again after paging batches
// out, then with ever smaller capacities. m_nominalCapacity keeps the first value and is what new
// batches are told.
uint32_t SRBatchManager::allocateFillEntries(uint32_t entrySize, uint32_t failure)
{
    auto attempt = [&]() {
        // A buffer of 0 bytes or of more than 32 bits can count is treated as not to be had, so a
        // smaller capacity may still succeed.
        const uint64_t bytes = uint64_t{m_capacity} * entrySize;
        if (bytes != 0 && bytes <= UINT32_MAX)
            m_fillBuffer = std::malloc(static_cast<size_t>(bytes));
    };
    attempt();
    if (!m_fillBuffer && !m_batches.empty()) {
        (void)pageOutAll();
        attempt();
    }
    // With a step of 100 and a capacity of 250 the tries are 150 and 50. The test keeps the
    // capacity above 0.
    while (!m_fillBuffer && m_capacity > CapacityStep) {
        m_capacity -= CapacityStep;
        attempt();
    }
    if (!m_fillBuffer)
        return ReportError(failure, ReportError(Status::MemoryFull));
    m_itemsInFillBuffer = 0;
    return Status::Ok;
}

uint32_t SRBatchManager::allocateFillBuffer()
{
    return allocateFillEntries(m_itemSize, SRStatus::FillBufferFailed);
}

// The read buffers forget the batches before these are destroyed. Items in the fill buffer are
// kept and stay in the total.
void SRBatchManager::deleteAllBatches()
{
    if (m_readBuffers)
        m_readBuffers->forgetAll();
    for (const auto& batch : m_batches)
        m_totalItems -= std::min(m_totalItems, batch->getCount());
    m_batches.clear();
    m_batchStarts.clear();
    m_batchesInStream = 0;
}

// Makes a batch whose image is still compressed. The items' size is the manager's own; the header
// gives the count and where the compressed bytes lie.
SRBatch* SRBatchManager::createBatchFromHeader(uint32_t index, const SRBatchHeader* header)
{
    if (!header) {
        (void)ReportError(Status::NotSupported);
        return nullptr;
    }
    // The count alone may pass and the bytes still be too many: 65535 items of 5000 bytes exceed
    // the limit of 268435456.
    if (header->count > MostBatchItems || uint64_t{header->count} * m_itemSize > MostBatchBytes) {
        (void)ReportError(Status::InvalidTlvRecord);
        return nullptr;
    }
    SRBatch::Creation creation = baseCreation();
    creation.count = header->count;
    creation.batchNumber = static_cast<uint16_t>(index);
    creation.stream = m_stream;
    creation.imageOffset = 0;
    creation.compressedStream = header->compressedStream;
    creation.compressedOffset = header->compressedOffset;
    creation.compressedLength = header->compressedLength;
    // Marks the image as not yet in m_stream, in contrast to createBatchInStream, which describes
    // one that is already there.
    creation.imageReady = 0;
    void* none = nullptr;
    return SRBatch::create(creation, none);
}

// Describes an image already lying at offset; no items are read, so the batch gets a null buffer.
SRBatch* SRBatchManager::createBatchInStream(uint32_t count, uint32_t offset)
{
    SRBatch::Creation creation = baseCreation();
    creation.count = count;
    creation.stream = m_stream;
    creation.imageOffset = offset;
    creation.imageReady = 1;
    void* none = nullptr;
    return SRBatch::create(creation, none);
}

SRBatch* SRBatchManager::getBatch(uint32_t batchNumber) const
{
    return batchNumber < m_batches.size() ? m_batches[batchNumber].get() : nullptr;
}

// A number past the batches, the fill buffer's included, answers true, as there is no image to
// wait for.
bool SRBatchManager::isBatchImageReady(uint32_t batchNumber) const
{
    return batchNumber >= m_batches.size() || m_batches[batchNumber]->isImageReady();
}

uint32_t SRBatchManager::flushAndFreeFillBuffer()
{
    // On failure the buffer is kept, for freeing it would drop its items.
    if (const uint32_t status = flushFillBuffer())
        return status;
    freeFillBuffer();
    return Status::Ok;
}

void SRBatchManager::releaseReadBuffers()
{
    if (m_readBuffers)
        m_readBuffers->releaseAllBuffers();
}

// Writes one batch and extends the region if its image is new. It leaves m_batchesInStream alone;
// markBatchPaged counts the batch and releases its items.
uint32_t SRBatchManager::pageOutBatch(uint32_t batchNumber, uint32_t keepValue)
{
    if (const uint32_t status = ensureStreamQuietly())
        return ReportError(SRStatus::PagingFailed, status);
    SRBatch* batch = getBatch(batchNumber);
    if (!batch)
        return ReportError(SRStatus::PagingFailed, ReportError(SRStatus::OutOfRange));
    bool fresh = false;
    if (const uint32_t status = writeBatchImage(*batch, keepValue, fresh))
        return status;
    if (fresh)
        noteBatchWritten(*batch);
    return Status::Ok;
}

// Writes the image and tells through fresh whether the batch had no stream before. The region
// length is the caller's to update with noteBatchWritten, and fresh means something only when the
// write succeeded.
uint32_t SRBatchManager::writeBatchImage(SRBatch& batch, uint32_t keepValue, bool& fresh)
{
    fresh = false;
    if (!m_stream)
        return ReportError(SRStatus::PagingFailed, ReportError(SRStatus::NoStreamGiven));
    SRStreamLock lock(m_stream);
    fresh = batch.getStream() == nullptr;
    if (const uint32_t status = batch.writeToStream(m_stream, keepBatchesInMemory(keepValue)))
        return ReportError(SRStatus::PagingFailed, status);
    return Status::Ok;
}

void SRBatchManager::noteBatchWritten(const SRBatch& batch)
{
    if (m_fileManager)
        m_fileManager->addRegionLength(m_kind, batch.imageSize(true));
}

// Call it once for a batch, as each call raises m_batchesInStream. pageOutAll counts for itself
// the batches it writes first.
uint32_t SRBatchManager::markBatchPaged(uint32_t batchNumber)
{
    SRBatch* batch = getBatch(batchNumber);
    if (!batch)
        return ReportError(SRStatus::OutOfRange);
    ++m_batchesInStream;
    SRStreamLock lock(m_stream);
    return batch->releaseItems();
}

uint32_t SRBatchManager::getTotalImageSize(bool squeezed) const
{
    uint64_t total = 0;
    for (const auto& batch : m_batches)
        total += batch->imageSize(squeezed);
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

uint32_t SRBatchManager::getBatchImageSize(uint32_t batchNumber, bool squeezed) const
{
    const SRBatch* batch = getBatch(batchNumber);
    return batch ? batch->imageSize(squeezed) : 0;
}

// Compares with the present capacity, which may have been lowered. Counts of 100, 100 and 40 at
// capacity 100 are uneven, but even with the last left out, which may be part full.
bool SRBatchManager::hasUnevenBatches(bool leaveLastOut) const
{
    const size_t checked = leaveLastOut && !m_batches.empty() ? m_batches.size() - 1 : m_batches.size();
    for (size_t index = 0; index < checked; ++index)
        if (m_batches[index]->getCount() != m_capacity)
            return true;
    return false;
}

// Replaces the batches with those the headers describe. The old ones go first, so a failure does
// not bring them back, and batches made before the failing header remain.
uint32_t SRBatchManager::loadFromHeaders(const SRBatchHeaderCollection& headers)
{
    deleteAllBatches();
    if (const uint32_t status = ensureStream())
        return status;
    if (headers.size() > 0xFFFF)
        return ReportError(SRStatus::FlushFailed, ReportError(Status::InvalidTlvRecord));
    for (size_t index = 0; index < headers.size(); ++index) {
        const SRBatchHeader* header = headers[index].get();
        SRBatch* made = createBatchFromHeader(static_cast<uint32_t>(index), header);
        if (!made)
            return ReportError(SRStatus::FlushFailed, currentCode(Status::MemoryFull));
        std::unique_ptr<SRBatch> batch(made);
        // The stored layout must turn stored items back into full ones
        // without leaving them.
        uint64_t saving = 0;
        // The first value of a triple less its third is what it saves per item: 20 and 4 save 16.
        // A third value above the first saves 0 and does not wrap.
        for (size_t triple = 0; triple + 2 < header->squeezeList.size(); triple += 3)
            saving += uint64_t{header->squeezeList[triple]} - std::min(header->squeezeList[triple],
                header->squeezeList[triple + 2]);
        const uint32_t full = batch->getFullItemSize();
        // A stored size of 0 is worked out from the saving: 100 full bytes less 16 give 84. A
        // given size must agree, so 84 passes and 90 is refused. A saving of 120 would give 0
        // stored bytes and fail as well, since 120 is not 100.
        const uint64_t stored = header->storedItemSize != 0 ? header->storedItemSize : full - std::min<uint64_t>(saving, full);
        if (!batch->setSqueezeList(header->squeezeList) || stored > full || saving != full - stored
            || (stored == 0 && header->count != 0))
            return ReportError(SRStatus::FlushFailed, ReportError(Status::InvalidTlvRecord));
        batch->setStoredItemSize(static_cast<uint32_t>(stored));
        // Read before release, which leaves batch empty.
        const uint32_t count = batch->getCount();
        if (!addBatch(batch.release()))
            return ReportError(SRStatus::FlushFailed, ReportError(Status::MemoryFull));
        m_totalItems += count;
        // Counted as in the stream although the image is still compressed: these batches hold no
        // items that would need paging out.
        ++m_batchesInStream;
    }
    return Status::Ok;
}

// Pairs headers and batches by position; surplus ones on either side and null headers are left
// out.
void SRBatchManager::setCompressedLocations(const SRBatchHeaderCollection& headers)
{
    const size_t count = std::min(headers.size(), m_batches.size());
    for (size_t index = 0; index < count; ++index)
        if (headers[index])
            m_batches[index]->setCompressedLocation(*headers[index]);
}

// Made on the first read that brings no buffers of its own. Null means no memory, and
// getItemAtReporting reports it.
SRBatchReadBufferManager* SRBatchManager::getReadBufferManager()
{
    if (!m_readBuffers)
        m_readBuffers.reset(new (std::nothrow) SRBatchReadBufferManager(this));
    return m_readBuffers.get();
}

// Pointer managers.

SRPointerBatchManager::SRPointerBatchManager(uint32_t kind, uint32_t capacity, uint32_t itemSize,
    uint32_t memoryLimit)
    : SRBatchManager(kind, capacity, itemSize, memoryLimit)
{
}

SRPointerBatchManager::~SRPointerBatchManager()
{
    // Must happen here: the base destructor frees the array of pointers but not the items they
    // lead to.
    freeFillItems();
}

// Frees the items and the block but not the array or its count, which the base class still needs.
// Items inside the block are not freed singly, as they are no allocations of their own, and the
// block goes last because the test depends on it.
void SRPointerBatchManager::freeFillItems()
{
    uint8_t** pointers = static_cast<uint8_t**>(m_fillBuffer);
    for (uint32_t item = 0; pointers && item < m_itemsInFillBuffer; ++item) {
        if (!liesInItemBlock(pointers[item]))
            std::free(pointers[item]);
        pointers[item] = nullptr;
    }
    std::free(m_itemBlock);
    m_itemBlock = nullptr;
    m_itemBlockBytes = 0;
    m_itemBlockUsed = 0;
}

// One unsigned comparison covers both ends. For a block of 400 bytes at 1000, address 1120 gives
// 120 and is inside, 1400 gives 400 and is not, and 960 wraps to a huge number. Without a block
// the size is 0 and nothing is inside.
bool SRPointerBatchManager::liesInItemBlock(const uint8_t* item) const
{
    return reinterpret_cast<uintptr_t>(item) - reinterpret_cast<uintptr_t>(m_itemBlock) < m_itemBlockBytes;
}

// Allocates a block and returns its first slot, or null when there are no slots or no memory. The
// old block pointer is overwritten, so that block must have been handed to a batch or freed
// before. With 500 slots of 40 bytes the first block takes 2560 bytes and later ones 20000.
uint8_t* SRPointerBatchManager::takeSlotOfNewBlock()
{
    // A manager's first block is small, so that a source of a few records
    // (a subreport's, say) holds no room for a whole batch; blocks after it
    // hold one.
    constexpr uint32_t FirstBlockSlots = 64;
    uint32_t slots = itemBlockSlots();
    if (slots == 0 || m_itemSize == 0)
        return nullptr;
    if (!m_madeItemBlock)
        slots = std::min(slots, FirstBlockSlots);
    m_madeItemBlock = true;
    m_itemBlock = static_cast<uint8_t*>(std::malloc(size_t{slots} * m_itemSize));
    if (!m_itemBlock)
        return nullptr;
    m_itemBlockBytes = size_t{slots} * m_itemSize;
    m_itemBlockUsed = m_itemSize;
    return m_itemBlock;
}

// Gives back an item that was not appended. A single allocation is freed; in the block just the
// slot taken last can be reused. With 40-byte slots and 120 bytes used, the item at 80 brings the
// use down to 80, while the one at 40 keeps its room until the block goes.
void SRPointerBatchManager::releaseItem(uint8_t* item)
{
    if (!liesInItemBlock(item)) {
        std::free(item);
        return;
    }
    if (m_itemBlockUsed >= m_itemSize && item == m_itemBlock + (m_itemBlockUsed - m_itemSize))
        m_itemBlockUsed -= m_itemSize;
}

// Passes the block to the batch whose items lie in it, and the manager forgets it without freeing.
// A batch with no items in memory has no use for it, so the block then stays here for the next
// items.
void SRPointerBatchManager::handItemBlockTo(SRPointerBatch& batch)
{
    if (!m_itemBlock || !batch.hasItemsInMemory())
        return;
    batch.adoptItemBlock(m_itemBlock, m_itemBlockBytes);
    m_itemBlock = nullptr;
    m_itemBlockBytes = 0;
    m_itemBlockUsed = 0;
}

uint8_t* SRPointerBatchManager::fillItemAddress(uint32_t item) const
{
    return static_cast<uint8_t**>(m_fillBuffer)[item];
}

SRBatch* SRPointerBatchManager::createFillBatch(const SRBatch::Creation& creation)
{
    return SRPointerBatch::create(creation, m_fillBuffer);
}

uint32_t SRPointerBatchManager::getItemAt(uint32_t batchNumber, uint32_t item, uint8_t*& buffer, uint32_t& size,
    SRBatchReadBufferManager* readBuffers)
{
    return getItemAtReporting(batchNumber, item, buffer, size, readBuffers, SRStatus::PointerGetItemFailed);
}

uint32_t SRPointerBatchManager::getItemByNumber(uint32_t number, uint8_t*& buffer, uint32_t& size,
    SRBatchReadBufferManager* readBuffers)
{
    // By the summed counts, as every manager: the batches before the last
    // need not be full once the capacity has been lowered.
    return SRBatchManager::getItemByNumber(number, buffer, size, readBuffers);
}

// Keeps the pointer and copies nothing, so a successful call takes the item over whatever the
// second argument says, and sets item to null. On failure it stays the caller's. Items must come
// from malloc or the item block, since freeFillItems treats them so.
uint32_t SRPointerBatchManager::appendItem(uint8_t*& item, bool)
{
    if (!item)
        return ReportError(SRStatus::PointerAppendFailed, ReportError(SRStatus::NullItem));
    if (m_autoPage) {
        if (m_itemsInFillBuffer >= m_capacity) {
            if (const uint32_t status = flushFillBuffer())
                return ReportError(SRStatus::PointerAppendFailed, status);
        }
        if (isOverMemoryLimit()) {
            if (const uint32_t status = pageOutAll())
                return ReportError(SRStatus::PointerAppendFailed, status);
        }
    }
    if (m_fillBuffer && m_itemsInFillBuffer >= m_capacity) {
        if (const uint32_t status = flushFillBuffer())
            return ReportError(SRStatus::PointerAppendFailed, status);
    }
    if (!m_fillBuffer) {
        if (const uint32_t status = allocateFillBuffer())
            return ReportError(SRStatus::PointerAppendFailed, status);
    }
    static_cast<uint8_t**>(m_fillBuffer)[m_itemsInFillBuffer++] = item;
    item = nullptr;
    ++m_totalItems;
    return Status::Ok;
}

// The pointer array counts at full capacity, the items as they come: capacity 1000 with 10 items
// of 40 bytes and 8-byte pointers makes 8400.
uint32_t SRPointerBatchManager::memoryInUse() const
{
    uint64_t bytes = m_fillBuffer ? uint64_t{m_capacity} * sizeof(uint8_t*) : 0;
    bytes += uint64_t{m_itemsInFillBuffer} * m_itemSize;
    for (const auto& batch : m_batches)
        if (batch->hasItemsInMemory())
            bytes += uint64_t{batch->getCount()} * (m_itemSize + sizeof(uint8_t*));
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

void SRPointerBatchManager::freeFillBuffer()
{
    // Goes first, as it needs the array and the item count that the base call clears.
    freeFillItems();
    SRBatchManager::freeFillBuffer();
}

uint32_t SRPointerBatchManager::allocateFillBuffer()
{
    // An entry is a pointer, whatever the item size: capacity 1000 takes 8000 bytes where pointers
    // have 8.
    return allocateFillEntries(sizeof(uint8_t*), SRStatus::PointerFillBufferFailed);
}

void SRPointerBatchManager::deleteAllBatches()
{
    SRBatchManager::deleteAllBatches();
}

uint32_t SRPointerBatchManager::flushFillBuffer()
{
    return SRBatchManager::flushFillBuffer();
}
