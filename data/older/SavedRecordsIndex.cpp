/*
 * Finds where each old record lies, from a private copy of an index file whose entries hold a
 * batch and a position as two 16-bit numbers. `open` makes the copy, cuts it into blocks of equal
 * entry count and loads them; `lookup` then answers from the block that covers the record. The
 * blocks share the index's one file through a plain pointer, so they go before it is closed. After
 * `releaseBuffers`, lookups read single entries from the file instead. Whether an entry points
 * inside the data is left to the caller, as in `DSOldSavedDataReceiver::checkIndex`.
 */
#include "data/older/SavedRecordsIndex.h"

#include "data/saved/SRBatchManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(SavedRecordsIndexBlock, CSObject)
IMPLEMENT_DYNAMIC(SavedRecordsIndex, CSObjectArray)

namespace {

constexpr uint32_t CopyPiece = 64 * 1024;

uint16_t littleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads up to `count` bytes at `position`; `got` what was there. The end
// of the file is no failure.
uint32_t readAt(CSFileBase& file, uint32_t position, void* buffer, uint32_t count, uint32_t& got)
{
    // Zeroed first, so a failed seek also reports nothing read.
    got = 0;
    uint32_t reached = 0;
    if (const uint32_t status = file.seek(static_cast<int32_t>(position), CSFileBase::begin, reached))
        return status;
    const uint32_t status = file.read(buffer, count, got);
    if (status == Status::EndOfFile) {
        (void)ClearCurrentError();
        return Status::Ok;
    }
    return status;
}

} // namespace

SavedRecordsIndexBlock::SavedRecordsIndexBlock(uint16_t blockNumber, uint16_t entriesPerBlock, CSFileBase* file)
    : m_blockNumber(blockNumber), m_entriesPerBlock(entriesPerBlock), m_file(file)
{
}

bool SavedRecordsIndexBlock::takeNewBuffer()
{
    m_buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(m_entriesPerBlock) * SavedRecordsIndex::EntryBytes]);
    m_bufferHeld = m_buffer ? 1 : 0;
    m_entriesRead = 0;
    return m_buffer != nullptr;
}

// The entry count starts again at zero because the bytes still belong to the other block; `load`
// must follow before `entryAt` answers. Both blocks must have the same entries per block, as the
// buffer's size is not passed on.
void SavedRecordsIndexBlock::takeBufferOf(SavedRecordsIndexBlock& other)
{
    m_buffer = std::move(other.m_buffer);
    m_bufferHeld = m_buffer ? 1 : 0;
    m_entriesRead = 0;
    other.m_bufferHeld = 0;
    other.m_entriesRead = 0;
}

// On a failed read the block gives up its buffer, and the owner must correct its own count of
// buffers held. A block that starts at or past the end of the file succeeds with no entries.
uint32_t SavedRecordsIndexBlock::load()
{
    m_entriesRead = 0;
    if (!m_buffer || !m_file)
        return ReportError(Status::NotSupported);
    const uint32_t bytes = static_cast<uint32_t>(m_entriesPerBlock) * SavedRecordsIndex::EntryBytes;
    // With 16000 entries of 4 bytes, block 1 starts at byte 64000.
    const uint64_t start = static_cast<uint64_t>(m_blockNumber) * bytes;
    uint32_t got = 0;
    // An index ending inside this block (its last) is read to its end.
    const uint32_t status = start >= m_file->getLength() ? Status::Ok
                                                         : readAt(*m_file, static_cast<uint32_t>(start), m_buffer.get(),
                                                               bytes, got);
    if (status != Status::Ok) {
        m_buffer.reset();
        m_bufferHeld = 0;
        return status;
    }
    // Rounds down, so a partial entry at the end is dropped: 4002 bytes give 1000 entries.
    m_entriesRead = got / SavedRecordsIndex::EntryBytes;
    // The entries are the file's own: a block read from it need never be
    // written back.
    m_writtenOut = 1;
    return Status::Ok;
}

bool SavedRecordsIndexBlock::entryAt(uint32_t index, SavedRecordsIndexEntry& entry) const
{
    if (!m_buffer || index >= m_entriesRead)
        return false;
    const uint8_t* bytes = m_buffer.get() + static_cast<size_t>(index) * SavedRecordsIndex::EntryBytes;
    entry.batch = littleEndian16(bytes);
    entry.position = littleEndian16(bytes + 2);
    return true;
}

// A zero or too large block size becomes the default, which keeps a zero out of the divisions in
// `open` and `lookup`.
SavedRecordsIndex::SavedRecordsIndex(uint32_t recordCount, uint16_t entriesPerBlock, uint16_t maximumBuffers)
    : m_recordCount(recordCount),
      m_entriesPerBlock(entriesPerBlock == 0 || entriesPerBlock > DefaultEntriesPerBlock ? DefaultEntriesPerBlock
                                                                                      : entriesPerBlock),
      m_maximumBuffers(maximumBuffers == 0 ? DefaultMaximumBuffers : maximumBuffers)
{
}

SavedRecordsIndex::~SavedRecordsIndex()
{
    deleteBlocks();
    if (m_file.isOpen())
        (void)m_file.abort();
    if (!m_path.IsEmpty())
        RemoveFileWithoutAllocating(m_path);
}

void SavedRecordsIndex::deleteBlocks()
{
    deleteAll();
    m_blockCount = 0;
    m_buffersHeld = 0;
    // It points at one of the blocks just deleted.
    m_blockInUse = nullptr;
    m_allLoaded = 0;
}

void SavedRecordsIndex::releaseBuffers()
{
    for (int32_t i = 0; i < getSize(); ++i) {
        SavedRecordsIndexBlock& each = *block(i);
        if (each.holdsBuffer()) {
            // This temporary block takes the buffer over and frees it when it goes out of scope;
            // it never loads, so it needs no file.
            SavedRecordsIndexBlock empty(each.getBlockNumber(), m_entriesPerBlock, nullptr);
            empty.takeBufferOf(each);
        }
    }
    m_buffersHeld = 0;
    m_allLoaded = 0;
}

uint32_t SavedRecordsIndex::open(const CString& path)
{
    deleteBlocks();
    // Rounds up: 16001 records at 16000 a block make 2 blocks, the second with a single entry.
    const uint64_t blocks = (static_cast<uint64_t>(m_recordCount) + m_entriesPerBlock - 1) / m_entriesPerBlock;
    // Block numbers and the block count are kept in 16 bits.
    if (blocks > 0xFFFF)
        return ReportError(Status::NotSupported);
    CSFile source;
    if (const uint32_t status = source.open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return status;
    // One object serves one file: once a copy exists, even from an `open` that failed later,
    // another is refused.
    if (m_file.isOpen() || !m_path.IsEmpty())
        return ReportError(Status::NotSupported);
    if (const uint32_t status = CSFile::createTempFile(m_file, nullptr,
            CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, u"idx"))
        return status;
    // Kept before the copying starts, so the destructor removes the copy even when a read or write
    // below fails.
    m_path = m_file.getPath();
    auto piece = std::make_unique<uint8_t[]>(CopyPiece);
    uint32_t copied = 0;
    for (;;) {
        uint32_t got = 0;
        if (const uint32_t status = readAt(source, copied, piece.get(), CopyPiece, got))
            return status;
        // `readAt` reports the end as success with nothing read. An index of 100000 bytes is
        // copied as 65536, then 34464, and the third read ends the loop.
        if (got == 0)
            break;
        copied += got;
        if (const uint32_t status = m_file.write(piece.get(), got))
            return status;
    }
    (void)source.close();

    for (uint64_t number = 0; number < blocks; ++number) {
        auto* made = new (std::nothrow) SavedRecordsIndexBlock(static_cast<uint16_t>(number), m_entriesPerBlock, &m_file);
        if (!made || !add(made)) {
            // The array did not take the block, so it is still ours to delete; deleting null does
            // nothing.
            delete made;
            deleteBlocks();
            return ReportError(Status::MemoryFull);
        }
        m_blockCount = static_cast<uint16_t>(number + 1);
        if (!made->takeNewBuffer()) {
            deleteBlocks();
            return ReportError(Status::MemoryFull);
        }
        ++m_buffersHeld;
        if (const uint32_t status = made->load()) {
            deleteBlocks();
            return status;
        }
    }
    m_allLoaded = 1;
    return Status::Ok;
}

uint32_t SavedRecordsIndex::readEntryFromFile(uint32_t record, SavedRecordsIndexEntry& entry)
{
    uint8_t bytes[EntryBytes] = {};
    uint32_t got = 0;
    const uint64_t position = static_cast<uint64_t>(record) * EntryBytes;
    // Keeps the entry's place and its end within 32 bits before the cast.
    if (position > 0xFFFFFFFFu - EntryBytes)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = readAt(m_file, static_cast<uint32_t>(position), bytes, EntryBytes, got))
        return status;
    if (got < EntryBytes)
        return ReportError(Status::NotSupported);
    entry.batch = littleEndian16(bytes);
    entry.position = littleEndian16(bytes + 2);
    return Status::Ok;
}

uint32_t SavedRecordsIndex::makePresent(SavedRecordsIndexBlock& wanted)
{
    if (wanted.holdsBuffer())
        return Status::Ok;
    // The order matters: a buffer is allocated only once the limit and the free memory allow it.
    // When any of the three fails, the lowest-numbered block holding a buffer hands it over, and
    // the number held stays the same.
    const bool newBuffer =
        m_buffersHeld < m_maximumBuffers && AvailableProcessMemory() >= MinimumFreeMemory && wanted.takeNewBuffer();
    if (newBuffer) {
        ++m_buffersHeld;
    } else {
        SavedRecordsIndexBlock* holder = nullptr;
        for (int32_t i = 0; i < getSize() && !holder; ++i) {
            if (block(i)->holdsBuffer())
                holder = block(i);
        }
        if (!holder)
            return ReportError(Status::MemoryFull);
        // Entries are only read, never changed: a block's entries are in
        // the file already, and its buffer passes on as it is.
        wanted.takeBufferOf(*holder);
        if (m_blockInUse == holder)
            m_blockInUse = nullptr;
    }
    // A failed read frees the buffer: one buffer fewer is held.
    if (const uint32_t status = wanted.load()) {
        --m_buffersHeld;
        return status;
    }
    return Status::Ok;
}

uint32_t SavedRecordsIndex::lookup(uint32_t record, SavedRecordsIndexEntry& entry)
{
    if (record >= m_recordCount || getSize() == 0)
        return ReportError(Status::NotSupported);
    // Record 16005 at 16000 a block is entry 5 of block 1.
    const int32_t number = static_cast<int32_t>(record / m_entriesPerBlock);
    if (number >= getSize())
        return ReportError(Status::NotSupported);
    SavedRecordsIndexBlock& wanted = *block(number);
    // With fewer than two buffers held, one entry is read directly rather than a whole block; this
    // is the path after `releaseBuffers`.
    if (!wanted.holdsBuffer() && !m_allLoaded && m_buffersHeld < 2) {
        if (const uint32_t status = readEntryFromFile(record, entry))
            return status;
    } else {
        if (const uint32_t status = makePresent(wanted))
            return status;
        if (!wanted.entryAt(record % m_entriesPerBlock, entry))
            return ReportError(Status::NotSupported);
    }
    // Reached only on success, so a failed lookup leaves the last entry as it was.
    m_blockInUse = &wanted;
    m_lastEntry = entry;
    return Status::Ok;
}
