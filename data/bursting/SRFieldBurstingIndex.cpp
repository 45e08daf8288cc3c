// Field bursting indexes: distinct values with per-batch entries, their
// spilling into sorted runs, the runs' reading and search, and the merge of
// the runs into one.
#include "data/bursting/SRFieldBurstingIndex.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFileBuffer.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The size of a run's own reader while it is merged.
constexpr uint32_t OwnReaderSize = 8192;
// The readers of a complete index's run: a search reads a value here and
// there, and a value's entries lie together.
constexpr uint32_t SearchValueReaderSize = 512;
constexpr uint32_t SearchEntryReaderSize = 4096;

uint32_t damaged()
{
    return ReportError(Status::InvalidTlvRecord);
}

uint32_t memoryFull()
{
    return ReportError(Status::MemoryFull);
}

// Words are laid down low byte first by shifting, so the stored form does not depend on the byte
// order of the machine: 0x1234 becomes the bytes 34 12. getWord is the exact inverse, and putDword
// and getDword follow the same order over four bytes.
void putWord(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void putDword(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t getWord(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

// Each byte is widened to 32 bits before its shift; without that the top byte would be shifted as
// a signed int and could reach the sign bit.
uint32_t getDword(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

// Exactly `count` bytes, else damage.
uint32_t readExact(CSFileBuffer& file, void* target, uint32_t count)
{
    // A read that succeeds but delivers fewer bytes than asked is turned into an error here, so
    // callers can use the target in full once the status is Ok. A failure of the stream itself is
    // passed on as it is.
    uint32_t got = 0;
    if (const uint32_t status = file.read(target, count, got))
        return status;
    return got == count ? Status::Ok : damaged();
}

// Callers add a region start and a stored offset in 64 bits, so a damaged offset cannot wrap round
// to a plausible position: 0xFFFFFFF0 + 0x20 arrives as 0x100000010 and is refused, where a 32-bit
// sum would have given 0x10. The limit is the largest value that the signed argument of seek can
// carry.
uint32_t seekTo(CSFileBuffer& file, uint64_t position)
{
    if (position > 0x7FFFFFFFu)
        return damaged();
    uint32_t at = 0;
    return file.seek(static_cast<int32_t>(position), CSFileBase::begin, at);
}

uint32_t seekEnd(CSFileBuffer& file, uint32_t& end)
{
    return file.seekToEnd(end);
}

// The text of a string value without its trailing blanks, terminated.
std::vector<char16_t> trimmedText(const std::vector<uint8_t>& bytes)
{
    // One unit more than the bytes hold, all zero, so the scan below meets a terminator even when
    // the value has none. An odd last byte is dropped by the division.
    std::vector<char16_t> text(bytes.size() / 2 + 1, u'\0');
    // Copied rather than cast, because a byte vector promises no alignment for char16_t; an empty
    // vector may have a null data pointer, which memcpy must not be given.
    if (!bytes.empty())
        std::memcpy(text.data(), bytes.data(), bytes.size() / 2 * 2);
    // The text ends at the first zero unit, and only then are blanks taken off its end. "ab  "
    // with two blanks gives length 4, then 2, and compares as "ab"; a text of blanks alone becomes
    // the empty text. Blanks at the front or in the middle stay.
    size_t length = 0;
    while (length < text.size() && text[length] != u'\0')
        ++length;
    while (length > 0 && text[length - 1] == u' ')
        --length;
    text.resize(length + 1);
    text[length] = u'\0';
    return text;
}

} // namespace

namespace SRBursting {

// Tells both whether a value type can be indexed and how many bytes its values take. A length of 0
// with a true result means that the length varies, which holds for type 11, handled elsewhere as
// 16-bit text. With a false result the length is left untouched, so callers must look at the
// result first.
bool valueLengthOf(int32_t type, uint32_t& length)
{
    switch (type) {
    case 0:
    case 1:
        length = 1;
        return true;
    case 2:
    case 3:
    case 8:
        length = 2;
        return true;
    case 4:
    case 5:
    case 9:
    case 10:
        length = 4;
        return true;
    case 6:
    case 7:
    case 15:
        length = 8;
        return true;
    case 11:
        length = 0;
        return true;
    default:
        return false;
    }
}

} // namespace SRBursting

// --- SRBatchBurstingIndex ---

uint32_t SRBatchBurstingIndex::addRecord(uint16_t record)
{
    // The bound keeps every later bit index inside the bitmap. An entry starts as a range from
    // m_first to m_last and turns into a bitmap when a record does not directly follow the last
    // one; it does not turn back.
    if (record >= SRBursting::RecordsPerBatch)
        return ReportError(Status::NotSupported);
    if (m_bitmap) {
        m_bitmap[record / 8] = static_cast<uint8_t>(m_bitmap[record / 8] | (1u << (record % 8)));
        return Status::Ok;
    }
    if (m_first == SRBursting::NoRecord) {
        m_first = m_last = record;
        return Status::Ok;
    }
    // Only the direct successor extends the range. A gap, an earlier record or a repeat of m_last
    // goes on to the bitmap, which can hold them all. The sum is taken in int, so it does not wrap
    // at the end of 16 bits.
    if (record == m_last + 1) {
        m_last = record;
        return Status::Ok;
    }
    // The parentheses zero the bytes, which the OR operations below rely on.
    uint8_t* bits = new (std::nothrow) uint8_t[SRBursting::BitmapBytes]();
    if (!bits)
        return memoryFull();
    m_bitmap.reset(bits);
    // The range so far is replayed into the bitmap before the new record is set. With 5 to 7 held
    // and 10 arriving, byte 0 becomes 0xE0 (bits 5, 6, 7) and byte 1 becomes 0x04 (bit 10 % 8 =
    // 2).
    for (uint32_t r = m_first; r <= m_last; ++r)
        bits[r / 8] = static_cast<uint8_t>(bits[r / 8] | (1u << (r % 8)));
    bits[record / 8] = static_cast<uint8_t>(bits[record / 8] | (1u << (record % 8)));
    // From here on m_bitmap alone decides the form of the entry; the range is cleared so that the
    // two cannot contradict each other.
    m_first = m_last = SRBursting::NoRecord;
    return Status::Ok;
}

// An entry is stored as batch number, form flag and then either first and last record (flag 1) or
// the bitmap (flag 0). The two forms differ in size, so a reader has to take the four leading
// bytes before it knows how much follows; read and copyEntries both do this.
uint32_t SRBatchBurstingIndex::write(CSFileBuffer& file) const
{
    uint8_t bytes[SRBursting::BitmapEntrySize];
    putWord(bytes, m_batchNumber);
    putWord(bytes + 2, m_bitmap ? 0 : 1);
    if (!m_bitmap) {
        putWord(bytes + 4, m_first);
        putWord(bytes + 6, m_last);
        return file.write(bytes, SRBursting::RangeEntrySize);
    }
    std::memcpy(bytes + 4, m_bitmap.get(), SRBursting::BitmapBytes);
    return file.write(bytes, SRBursting::BitmapEntrySize);
}

// Everything is read into a fresh object that is handed over at the very end, so a failing read
// leaves the caller's entry as it was.
uint32_t SRBatchBurstingIndex::read(CSFileBuffer& file, std::unique_ptr<SRBatchBurstingIndex>& entry)
{
    uint8_t head[4];
    if (const uint32_t status = readExact(file, head, sizeof head))
        return status;
    const uint16_t flag = getWord(head + 2);
    if (flag > 1)
        return damaged();
    auto made = std::unique_ptr<SRBatchBurstingIndex>(new (std::nothrow) SRBatchBurstingIndex(getWord(head)));
    if (!made)
        return memoryFull();
    made->m_fromStream = true;
    if (flag == 1) {
        uint8_t range[4];
        if (const uint32_t status = readExact(file, range, sizeof range))
            return status;
        made->m_first = getWord(range);
        made->m_last = getWord(range + 2);
        // The records of a range are used as bit positions later, so a range that runs backwards
        // or past the batch is taken as damage here.
        if (made->m_first > made->m_last || made->m_last >= SRBursting::RecordsPerBatch)
            return damaged();
    } else {
        // Not zeroed, because readExact either fills the whole bitmap or fails, and then the
        // object is dropped.
        made->m_bitmap.reset(new (std::nothrow) uint8_t[SRBursting::BitmapBytes]);
        if (!made->m_bitmap)
            return memoryFull();
        if (const uint32_t status = readExact(file, made->m_bitmap.get(), SRBursting::BitmapBytes))
            return status;
    }
    entry = std::move(made);
    return Status::Ok;
}

uint32_t SRBatchBurstingIndex::getMemorySize() const
{
    return m_bitmap ? SRBursting::BitmapEntryMemory : SRBursting::RangeEntryMemory;
}

// Adds the entry's records to bits that are already there instead of replacing them. That matters
// because one value can have several entries for the same batch, for instance when its entries
// were spilled in the middle of that batch; OR-ing them together gives the full set.
void SRBatchBurstingIndex::orInto(uint8_t* batchBits) const
{
    if (m_bitmap) {
        for (uint32_t i = 0; i < SRBursting::BitmapBytes; ++i)
            batchBits[i] = static_cast<uint8_t>(batchBits[i] | m_bitmap[i]);
        return;
    }
    if (m_first == SRBursting::NoRecord)
        return;
    for (uint32_t r = m_first; r <= m_last && r < SRBursting::RecordsPerBatch; ++r)
        batchBits[r / 8] = static_cast<uint8_t>(batchBits[r / 8] | (1u << (r % 8)));
}

// --- SRDistinctBurstingValue ---

uint32_t SRDistinctBurstingValue::addRecord(uint16_t batchNumber, uint16_t record, uint32_t& grown)
{
    // Only the newest entry is compared with the batch number, so records should come batch by
    // batch. Coming back to an earlier batch, or going on with one after spillEntries has emptied
    // the list, opens a further entry for it. The growth is reported through grown so that the
    // index can keep its own total without adding up its values again.
    grown = 0;
    if (m_entries.empty() || m_entries.back()->getBatchNumber() != batchNumber) {
        auto entry = std::unique_ptr<SRBatchBurstingIndex>(new (std::nothrow) SRBatchBurstingIndex(batchNumber));
        if (!entry)
            return memoryFull();
        try {
            m_entries.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            return memoryFull();
        }
        grown += SRBursting::RangeEntryMemory;
    }
    SRBatchBurstingIndex& entry = *m_entries.back();
    // The entry may change from range to bitmap while the record is added, so its size is taken
    // before and after. The difference is zero as long as the form stays the same.
    const uint32_t before = entry.getMemorySize();
    if (const uint32_t status = entry.addRecord(record))
        return status;
    grown += entry.getMemorySize() - before;
    m_memory += grown;
    return Status::Ok;
}

// Appends the entries in memory to the entry stream and keeps only their offsets, four bytes each.
// The value itself stays and can take more records. If a write fails halfway, some offsets are
// already noted while the entries are still held; checkMemory and complete then mark the whole
// index as failed, so that state is not built on.
uint32_t SRDistinctBurstingValue::spillEntries()
{
    if (m_entries.empty())
        return Status::Ok;
    CSFileBuffer* file = m_index.getFile(SRBursting::EntryRole);
    if (!file)
        return memoryFull();
    const uint32_t start = m_index.getStart(SRBursting::EntryRole);
    uint32_t end = 0;
    if (const uint32_t status = seekEnd(*file, end))
        return status;
    try {
        // Room for all offsets is made before the first byte is written, so the push_back calls in
        // the loop cannot run out of memory between a noted offset and its entry.
        m_entryOffsets.reserve(m_entryOffsets.size() + m_entries.size());
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    for (const auto& entry : m_entries) {
        const uint32_t position = file->getPosition();
        if (position < start)
            return ReportError(Status::NotSupported);
        // Offsets count from the start of the region, not of the file; the reader adds its own
        // m_entryStart again.
        m_entryOffsets.push_back(position - start);
        if (const uint32_t status = entry->write(*file))
            return status;
    }
    // The sizes have to be subtracted while the entries still exist, hence before clear.
    for (const auto& entry : m_entries)
        m_memory -= entry->getMemorySize();
    m_entries.clear();
    m_index.setRegionLength(SRBursting::EntryRole, file->getPosition() - start);
    return Status::Ok;
}

uint32_t SRDistinctBurstingValue::getMemorySize() const
{
    return m_memory;
}

// Writes one value of a run: length and bytes, a 16-bit count of entries, then a 32-bit offset for
// each entry. Spilling first makes m_entryOffsets complete, so older spills and the entries still
// in memory end up in one list. A value with 3 entries has 2 + 12 bytes after its own bytes.
uint32_t SRDistinctBurstingValue::writeValue(CSFileBuffer& valueFile)
{
    if (const uint32_t status = spillEntries())
        return status;
    // The count is stored in one word; a larger number would be cut off silently and the reader
    // would miss entries.
    if (m_entryOffsets.size() > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = m_index.writeValueBytes(valueFile, m_value))
        return status;
    uint8_t bytes[4];
    putWord(bytes, static_cast<uint16_t>(m_entryOffsets.size()));
    if (const uint32_t status = valueFile.write(bytes, 2))
        return status;
    for (uint32_t offset : m_entryOffsets) {
        putDword(bytes, offset);
        if (const uint32_t status = valueFile.write(bytes, 4))
            return status;
    }
    return Status::Ok;
}

// --- SRSpilledBurstingValues ---

SRSpilledBurstingValues::SRSpilledBurstingValues(SRFieldBurstingIndex& index, CSFileBuffer* valueFile,
    uint32_t valueStart, CSFileBuffer* entryFile, uint32_t entryStart)
    : m_index(index), m_valueFile(valueFile), m_entryFile(entryFile), m_valueStart(valueStart), m_entryStart(entryStart)
{
}

SRSpilledBurstingValues::~SRSpilledBurstingValues() = default;

// Offsets must be added in the sort order of their values, since findValue searches them by halves
// and merge walks them from front to back.
uint32_t SRSpilledBurstingValues::addOffset(uint32_t offset)
{
    try {
        m_offsets.push_back(offset);
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    return Status::Ok;
}

// Drops all that was read for the current position. It has to go with every change of position,
// because m_read and m_entriesRead alone tell the read methods whether the held data can be
// reused.
void SRSpilledBurstingValues::forgetCurrent()
{
    m_read = false;
    m_current = SRBurstingValue();
    m_entryCount = 0;
    m_entriesRead = false;
    m_entries.clear();
}

// A negative position means the next one. Nothing is read here; readCurrentValue does that on
// demand. Past the end the run stays on its last value and the result is false: with 3 values and
// position 2, moveTo(-1) aims at 3, leaves 2 and returns false. What was read is forgotten in
// either case.
bool SRSpilledBurstingValues::moveTo(int64_t position)
{
    int64_t target = position < 0 ? int64_t{m_position} + 1 : position;
    forgetCurrent();
    if (target >= static_cast<int64_t>(m_offsets.size())) {
        m_position = m_offsets.empty() ? 0 : static_cast<uint32_t>(m_offsets.size() - 1);
        return false;
    }
    m_position = static_cast<uint32_t>(target);
    return true;
}

CSFileBuffer& SRSpilledBurstingValues::reader() const
{
    return m_ownReader ? *m_ownReader : *m_valueFile;
}

// Gives a finished index's only run its own small buffers, so that searches do not move the shared
// streams. Runs that are still being collected are left alone. A reader that openOwnReader has
// already made is kept.
uint32_t SRSpilledBurstingValues::openSearchReaders()
{
    if (m_searchReaders || !m_index.isComplete() || m_index.getRuns().size() != 1 || m_index.getRuns()[0].get() != this)
        return Status::Ok;
    // Set before the readers are made, so they are tried only once. If one cannot be made, this
    // call fails and later calls go on with the shared stream.
    m_searchReaders = true;
    if (!m_ownReader && m_valueFile) {
        // The new buffer reads the underlying file by itself and would not see bytes still waiting
        // in the shared buffer.
        if (const uint32_t status = m_valueFile->flush())
            return status;
        m_ownReader.reset(new (std::nothrow) CSFileBuffer(m_valueFile->getFile(), SearchValueReaderSize));
        if (!m_ownReader)
            return memoryFull();
    }
    if (!m_entryReader && m_entryFile) {
        if (const uint32_t status = m_entryFile->flush())
            return status;
        m_entryReader.reset(new (std::nothrow) CSFileBuffer(m_entryFile->getFile(), SearchEntryReaderSize));
        if (!m_entryReader)
            return memoryFull();
    }
    return Status::Ok;
}

// Reads the value at the current position and the count of its entries, but not the entries.
// m_offsetsAt remembers where their offsets begin, so readEntries and copyEntries can come back to
// them after the stream has moved. m_read is set last: after a failure the next call reads again.
uint32_t SRSpilledBurstingValues::readCurrentValue()
{
    if (m_read)
        return Status::Ok;
    if (const uint32_t status = openSearchReaders())
        return status;
    if (m_position >= m_offsets.size() || !m_valueFile)
        return ReportError(Status::NotSupported);
    CSFileBuffer& file = reader();
    if (const uint32_t status = seekTo(file, uint64_t{m_valueStart} + m_offsets[m_position]))
        return status;
    if (const uint32_t status = m_index.readValue(file, m_current))
        return status;
    uint8_t count[2];
    if (const uint32_t status = readExact(file, count, 2))
        return status;
    m_entryCount = getWord(count);
    m_offsetsAt = file.getPosition();
    m_read = true;
    return Status::Ok;
}

uint32_t SRSpilledBurstingValues::readEntries()
{
    if (const uint32_t status = readCurrentValue())
        return status;
    if (m_entriesRead)
        return Status::Ok;
    if (!m_entryFile)
        return ReportError(Status::NotSupported);
    // A previous attempt may have failed with part of the list filled; starting empty avoids
    // having its entries twice.
    m_entries.clear();
    try {
        m_entries.reserve(m_entryCount);
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    CSFileBuffer& file = reader();
    for (uint32_t i = 0; i < m_entryCount; ++i) {
        uint8_t bytes[4];
        // The position is worked out anew for each offset, so the loop does not depend on where
        // reading the entry before has left the streams.
        if (const uint32_t status = seekTo(file, uint64_t{m_offsetsAt} + 4 * i))
            return status;
        if (const uint32_t status = readExact(file, bytes, 4))
            return status;
        CSFileBuffer& entryFile = m_entryReader ? *m_entryReader : *m_entryFile;
        if (const uint32_t status = seekTo(entryFile, uint64_t{m_entryStart} + getDword(bytes)))
            return status;
        std::unique_ptr<SRBatchBurstingIndex> entry;
        if (const uint32_t status = SRBatchBurstingIndex::read(entryFile, entry))
            return status;
        m_entries.push_back(std::move(entry));
    }
    m_entriesRead = true;
    return Status::Ok;
}

// The list belongs to the run and holds good only until the run moves or is destroyed. Asking
// again for the same position is answered from memory; anything else goes through moveTo, which
// also refuses a position past the last value.
uint32_t SRSpilledBurstingValues::getEntries(uint32_t position, const SRBatchBurstingIndexList*& entries)
{
    entries = nullptr;
    if (position != m_position || !m_entriesRead) {
        if (!moveTo(position))
            return ReportError(Status::NotSupported);
    }
    if (const uint32_t status = readEntries())
        return status;
    entries = &m_entries;
    return Status::Ok;
}

// When the value is missing, position is the place where it would have to stand. A null sorts
// before all values, so only position 0 has to be read to find one. After a hit the run stands on
// the value found.
uint32_t SRSpilledBurstingValues::findValue(const SRBurstingValue& value, uint32_t& position, bool& found)
{
    position = 0;
    found = false;
    if (m_offsets.empty())
        return Status::Ok;
    if (value.isNull) {
        moveTo(0);
        if (const uint32_t status = readCurrentValue())
            return status;
        found = m_current.isNull;
        return Status::Ok;
    }
    // The first probe is where the run stands: searches in order cost one
    // comparison.
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(m_offsets.size()) - 1;
    int64_t probe = std::min<int64_t>(m_position, hi);
    while (lo <= hi) {
        // Moving throws away the value that was read, so the run stays put when the probe is
        // already the current, read position.
        if (probe != m_position || !m_read)
            moveTo(probe);
        if (const uint32_t status = readCurrentValue())
            return status;
        const int32_t order = m_index.compareValues(value, m_current);
        if (order == 0) {
            position = static_cast<uint32_t>(probe);
            found = true;
            return Status::Ok;
        }
        if (order < 0)
            hi = probe - 1;
        else
            lo = probe + 1;
        // With 10, 20, 30, 40 and the run on position 0, a search for 30 compares 10, sets lo to 1
        // and probes 1 + (3 - 1) / 2 = 2, which is the hit. A search for 25 goes on from there
        // with hi = 1, compares 20, and ends with lo = 2, the place before 30.
        probe = lo + (hi - lo) / 2;
    }
    // The first position after every smaller value (and there is no equal
    // one).
    position = static_cast<uint32_t>(lo);
    return Status::Ok;
}

uint32_t SRSpilledBurstingValues::copyEntries(CSFileBuffer& valueTarget, CSFileBuffer* entryTarget,
    uint32_t entryTargetStart)
{
    // Appends the current value's offsets to the merged run, after merge has written the value and
    // the total count. Without an entryTarget the offsets are carried over unchanged, as the
    // merged run then uses the same entry region. With one, the entries are copied as well and
    // each offset is replaced by the new place.
    if (const uint32_t status = readCurrentValue())
        return status;
    if (entryTarget && !m_entryFile)
        return ReportError(Status::NotSupported);
    CSFileBuffer& file = reader();
    std::vector<uint32_t> offsets;
    try {
        offsets.resize(m_entryCount);
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    if (const uint32_t status = seekTo(file, m_offsetsAt))
        return status;
    // All offsets are fetched before any entry is copied, so the value reader needs no further
    // seeks in between.
    for (uint32_t i = 0; i < m_entryCount; ++i) {
        uint8_t bytes[4];
        if (const uint32_t status = readExact(file, bytes, 4))
            return status;
        offsets[i] = getDword(bytes);
    }
    if (entryTarget) {
        uint32_t end = 0;
        if (const uint32_t status = seekEnd(*entryTarget, end))
            return status;
        for (uint32_t& offset : offsets) {
            uint8_t entry[SRBursting::BitmapEntrySize];
            if (const uint32_t status = seekTo(*m_entryFile, uint64_t{m_entryStart} + offset))
                return status;
            if (const uint32_t status = readExact(*m_entryFile, entry, 4))
                return status;
            const uint16_t flag = getWord(entry + 2);
            if (flag > 1)
                return damaged();
            // The flag alone gives the size, so the entry can be passed on as raw bytes without
            // building an object for it.
            const uint32_t size = flag == 1 ? SRBursting::RangeEntrySize : SRBursting::BitmapEntrySize;
            if (const uint32_t status = readExact(*m_entryFile, entry + 4, size - 4))
                return status;
            const uint32_t at = entryTarget->getPosition();
            if (at < entryTargetStart)
                return ReportError(Status::NotSupported);
            // An entry written at 1300 in a region that starts at 1000 gets the offset 300.
            offset = at - entryTargetStart;
            if (const uint32_t status = entryTarget->write(entry, size))
                return status;
        }
    }
    for (uint32_t offset : offsets) {
        uint8_t bytes[4];
        putDword(bytes, offset);
        if (const uint32_t status = valueTarget.write(bytes, 4))
            return status;
    }
    return Status::Ok;
}

// During a merge many runs take turns on the same value stream. With a buffer of its own each run
// keeps its place, and stepping from one run to another does not discard what has been buffered.
uint32_t SRSpilledBurstingValues::openOwnReader()
{
    if (m_ownReader || !m_valueFile)
        return Status::Ok;
    if (const uint32_t status = m_valueFile->flush())
        return status;
    m_ownReader.reset(new (std::nothrow) CSFileBuffer(m_valueFile->getFile(), OwnReaderSize));
    if (!m_ownReader)
        return memoryFull();
    // Values read through the shared stream are dropped along with the position noted for their
    // offsets.
    forgetCurrent();
    return Status::Ok;
}

uint32_t SRSpilledBurstingValues::store(CSRecordArchive& archive) const
{
    if (const uint32_t status = archive.beginRecord(SRBursting::RunTag, SRBursting::RecordVersion, 4))
        return status;
    if (const uint32_t status = archive.writeDword(static_cast<uint32_t>(m_offsets.size())))
        return status;
    for (uint32_t offset : m_offsets)
        if (const uint32_t status = archive.writeDword(offset))
            return status;
    return archive.endRecord();
}

uint32_t SRSpilledBurstingValues::load(CSRecordArchive& archive)
{
    uint16_t version = SRBursting::RecordVersion;
    uint32_t length = 0;
    version = SRBursting::RecordVersion;
    if (const uint32_t status = archive.findRecord(SRBursting::RunTag, version, SRBursting::IndexEndTag, length))
        return status;
    uint32_t count = 0;
    if (const uint32_t status = archive.readDword(count))
        return status;
    // Every offset takes four bytes of the record: a count the record
    // cannot hold is damage, and nothing is allocated for it.
    if (count > archive.bytesLeftInRecord() / 4)
        return damaged();
    // The list is read aside and taken over as a whole, so a broken record does not leave a
    // half-filled run.
    std::vector<uint32_t> offsets;
    try {
        offsets.resize(count);
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    for (uint32_t& offset : offsets)
        if (const uint32_t status = archive.readDword(offset))
            return status;
    m_offsets = std::move(offsets);
    forgetCurrent();
    m_position = 0;
    return archive.endRecordRead();
}

// --- SRFieldBurstingIndex ---

SRFieldBurstingIndex::~SRFieldBurstingIndex() = default;

// The group of the index and the role together choose the stream. getStart and setRegionLength use
// the same pair, so stream, start and length belong to one region.
CSFileBuffer* SRFieldBurstingIndex::getFile(SRBursting::Role role) const
{
    return m_files.getFile(SRBursting::kindOf(getGroup(), role));
}

uint32_t SRFieldBurstingIndex::getStart(SRBursting::Role role) const
{
    return m_files.getRegionStart(SRBursting::kindOf(getGroup(), role));
}

void SRFieldBurstingIndex::setRegionLength(SRBursting::Role role, uint32_t length) const
{
    m_files.setRegionLength(SRBursting::kindOf(getGroup(), role), length);
}

// Field and type are stored even when the result is false; an index with that result has no usable
// value type and callers must not go on with it.
bool SRFieldBurstingIndex::setField(RDFieldDefinitionInterface* field)
{
    m_field = field;
    m_valueType = field ? field->getValueType() : 0;
    uint32_t length = 0;
    return field && SRBursting::valueLengthOf(m_valueType, length);
}

// This is the one order that searching, spilling and merging share; a change of type, option or
// string routine between them would make sorted runs look unsorted. Two nulls are equal and a null
// is smaller than any value.
int32_t SRFieldBurstingIndex::compareValues(const SRBurstingValue& a, const SRBurstingValue& b) const
{
    if (a.isNull || b.isNull)
        return a.isNull == b.isNull ? 0 : (a.isNull ? -1 : 1);
    // Trailing blanks do not count, so "ab" and "ab " fall on the same distinct value, and the
    // form that was added first is the one stored.
    if (m_valueType == 11) {
        const std::vector<char16_t> left = trimmedText(a.bytes);
        const std::vector<char16_t> right = trimmedText(b.bytes);
        return CompareDataValues(left.data(), right.data(), m_valueType, static_cast<int32_t>(m_option), 0,
            m_strings.routine, m_strings.context);
    }
    uint32_t length = 0;
    // The size check keeps CompareDataValues from reading past the end of a value that is too
    // short.
    if (!SRBursting::valueLengthOf(m_valueType, length) || a.bytes.size() < length || b.bytes.size() < length)
        return 0;
    return CompareDataValues(a.bytes.data(), b.bytes.data(), m_valueType, static_cast<int32_t>(m_option), 0,
        m_strings.routine, m_strings.context);
}

uint32_t SRFieldBurstingIndex::readValue(CSFileBuffer& file, SRBurstingValue& value) const
{
    uint8_t head[4];
    if (const uint32_t status = readExact(file, head, 4))
        return status;
    const uint32_t length = getDword(head);
    // Length 0 is the mark of a null. An empty text is still told apart from it, because its
    // terminator alone takes 2 bytes.
    if (length == 0) {
        value = SRBurstingValue();
        return Status::Ok;
    }
    uint32_t fixed = 0;
    if (!SRBursting::valueLengthOf(m_valueType, fixed))
        return damaged();
    // The length comes from the stream and is checked before memory is taken for it: exact for
    // types of fixed length, otherwise even and within MaxValueLength.
    if (fixed != 0 ? length != fixed : (length % 2 != 0 || length > SRBursting::MaxValueLength))
        return damaged();
    SRBurstingValue read;
    read.isNull = false;
    try {
        read.bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    if (const uint32_t status = readExact(file, read.bytes.data(), length))
        return status;
    // Text must end in a zero unit. The indexes cannot fall below zero, since the length is even
    // and not 0 at this point.
    if (fixed == 0 && (read.bytes[length - 1] != 0 || read.bytes[length - 2] != 0))
        return damaged();
    value = std::move(read);
    return Status::Ok;
}

uint32_t SRFieldBurstingIndex::writeValueBytes(CSFileBuffer& file, const SRBurstingValue& value) const
{
    uint8_t head[4];
    if (value.isNull) {
        putDword(head, 0);
        return file.write(head, 4);
    }
    // A value without bytes would be written with length 0 and come back as a null, so it is
    // refused.
    if (value.bytes.empty() || value.bytes.size() > SRBursting::MaxValueLength)
        return ReportError(Status::NotSupported);
    putDword(head, static_cast<uint32_t>(value.bytes.size()));
    if (const uint32_t status = file.write(head, 4))
        return status;
    return file.write(value.bytes.data(), static_cast<uint32_t>(value.bytes.size()));
}

// A failure is kept: after one lost record the index would give incomplete answers, so all later
// calls are refused and complete fails too. Adding to a completed index counts as such a failure.
uint32_t SRFieldBurstingIndex::addValue(const SRBurstingValue& value, uint16_t batchNumber, uint16_t record)
{
    if (m_failed)
        return ReportError(Status::NotSupported);
    if (m_complete) {
        m_failed = true;
        return ReportError(Status::NotSupported);
    }
    const uint32_t status = addValueUnchecked(value, batchNumber, record);
    if (status != Status::Ok)
        m_failed = true;
    return status;
}

uint32_t SRFieldBurstingIndex::addValueUnchecked(const SRBurstingValue& value, uint16_t batchNumber, uint16_t record)
{
    // Finds or creates the value in m_values, which is kept sorted with a null at position 0, and
    // adds the record to it. The lengths are checked first because comparing and storing depend on
    // them.
    uint32_t fixed = 0;
    if (!value.isNull) {
        if (!SRBursting::valueLengthOf(m_valueType, fixed))
            return ReportError(Status::NotSupported);
        if (fixed != 0 ? value.bytes.size() != fixed : value.bytes.size() < 2 || value.bytes.size() % 2 != 0)
            return ReportError(Status::NotSupported);
    }
    uint32_t position = 0;
    bool found = false;
    if (value.isNull) {
        found = m_memoryHasNull;
    } else {
        const int64_t count = static_cast<int64_t>(m_values.size());
        // Position 0 is skipped when it holds the null, so that only real values are compared.
        int64_t lo = m_memoryHasNull ? 1 : 0;
        int64_t hi = count - 1;
        // The search starts where the last record went, so a run of equal values costs one
        // comparison each. The clamp is needed because that position can lie outside the searched
        // part, for example 0 when a null stands there.
        int64_t probe = std::clamp<int64_t>(m_lastPosition, lo, std::max<int64_t>(lo, hi));
        while (lo <= hi) {
            const int32_t order = compareValues(value, m_values[static_cast<size_t>(probe)]->getValue());
            if (order == 0) {
                found = true;
                break;
            }
            if (order < 0)
                hi = probe - 1;
            else
                lo = probe + 1;
            probe = lo + (hi - lo) / 2;
        }
        position = static_cast<uint32_t>(found ? probe : lo);
    }
    if (!found) {
        SRBurstingValue copy;
        try {
            copy = value;
            auto made = std::make_unique<SRDistinctBurstingValue>(*this, std::move(copy));
            m_values.insert(m_values.begin() + position, std::move(made));
        } catch (const std::bad_alloc&) {
            return memoryFull();
        }
        m_memory += SRBursting::DistinctValueMemory;
        if (value.isNull) {
            m_memoryHasNull = true;
            // m_hasNull lasts for the whole index and is stored with it, whereas m_memoryHasNull
            // speaks only of the values in memory and is reset by spillValues.
            m_hasNull = true;
        }
    }
    m_lastPosition = position;
    uint32_t grown = 0;
    const uint32_t status = m_values[position]->addRecord(batchNumber, record, grown);
    m_memory += grown;
    return status;
}

uint32_t SRFieldBurstingIndex::getMemorySize() const
{
    return m_memory;
}

// Keeps the index inside its share of memory. If the total has reached the budget, all values go
// out as a sorted run; otherwise only values with many entries write those out and stay in memory
// themselves. A total of 800 over 4 fields gives 200 for each index, unless indexFloor is higher.
uint32_t SRFieldBurstingIndex::checkMemory()
{
    if (m_failed || m_complete)
        return Status::Ok;
    // At least 1, so the division below cannot be by zero.
    const uint32_t fields = std::max<uint32_t>(1, m_files.getBurstingFieldCount());
    const SRBurstingBudgets budgets = m_files.getBudgets();
    const uint32_t indexBudget = std::max(budgets.indexTotal / fields, budgets.indexFloor);
    uint32_t status = Status::Ok;
    if (m_memory >= indexBudget) {
        status = spillValues();
        if (status == Status::Ok)
            setSpilledEntries();
    } else if (!m_values.empty()) {
        const uint32_t valueBudget =
            std::max(budgets.valueTotal / static_cast<uint32_t>(m_values.size()), budgets.valueFloor);
        for (auto& value : m_values) {
            // Only the entries are held against the budget, since spillEntries cannot free the
            // fixed part of a value.
            if (value->getMemorySize() - SRBursting::DistinctValueMemory < valueBudget)
                continue;
            const uint32_t before = value->getMemorySize();
            status = value->spillEntries();
            if (status != Status::Ok)
                break;
            // The value has already lowered its own size; the index takes off the same difference
            // to keep both sums in step.
            m_memory -= before - value->getMemorySize();
            setSpilledEntries();
        }
    }
    if (status != Status::Ok)
        m_failed = true;
    return status;
}

// Writes all values in memory as one run and starts again with an empty memory. Because m_values
// is sorted, the run is sorted too. The same value may turn up again in a later run; merge brings
// these together.
uint32_t SRFieldBurstingIndex::spillValues()
{
    if (m_complete)
        return ReportError(Status::NotSupported);
    if (m_values.empty())
        return Status::Ok;
    CSFileBuffer* valueFile = getFile(SRBursting::RunValueRole);
    CSFileBuffer* entryFile = getFile(SRBursting::EntryRole);
    if (!valueFile || !entryFile)
        return memoryFull();
    const uint32_t valueStart = getStart(SRBursting::RunValueRole);
    auto run = std::unique_ptr<SRSpilledBurstingValues>(new (std::nothrow)
            SRSpilledBurstingValues(*this, valueFile, valueStart, entryFile, getStart(SRBursting::EntryRole)));
    if (!run)
        return memoryFull();
    for (auto& value : m_values) {
        uint32_t end = 0;
        if (const uint32_t status = seekEnd(*valueFile, end))
            return status;
        if (end < valueStart)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = run->addOffset(end - valueStart))
            return status;
        if (const uint32_t status = value->writeValue(*valueFile))
            return status;
    }
    // The run joins m_runs only after all its values are written, and the values are dropped only
    // after that. An earlier error leaves no partial run in the list.
    try {
        m_runs.push_back(std::move(run));
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    m_values.clear();
    m_memory = 0;
    m_lastPosition = 0;
    m_memoryHasNull = false;
    return Status::Ok;
}

// Ends the collecting phase: the rest in memory becomes the last run, then all runs are merged
// into one that findValue and getEntries use. A second call does nothing, and an index without any
// records is complete with no run.
uint32_t SRFieldBurstingIndex::complete()
{
    if (m_complete && !m_failed)
        return Status::Ok;
    uint32_t status = m_failed ? ReportError(Status::NotSupported) : Status::Ok;
    if (status == Status::Ok)
        status = spillValues();
    // Set only now because spillValues refuses a complete index.
    m_complete = true;
    if (status == Status::Ok && !m_runs.empty())
        status = merge();
    if (status != Status::Ok) {
        // Whatever runs remain are no answer: the index is failed and lets
        // them go before their streams are given back.
        m_failed = true;
        m_runs.clear();
        m_values.clear();
        m_memory = 0;
    }
    return status;
}

uint32_t SRFieldBurstingIndex::merge()
{
    CSFileBuffer* target = getFile(SRBursting::ValueRole);
    const bool spilled = hasSpilledEntries();
    // With spilled entries, those of one value can be scattered over the entry stream, so they are
    // copied one after another into a stream of their own. Otherwise they stay where they are and
    // only their offsets are copied.
    CSFileBuffer* entryTarget = spilled ? getFile(SRBursting::MergedEntryRole) : nullptr;
    CSFileBuffer* mergedEntries = spilled ? entryTarget : getFile(SRBursting::EntryRole);
    if (!target || !mergedEntries)
        return memoryFull();
    const uint32_t base = getStart(SRBursting::ValueRole);
    const uint32_t entryBase = getStart(spilled ? SRBursting::MergedEntryRole : SRBursting::EntryRole);
    auto merged = std::unique_ptr<SRSpilledBurstingValues>(
        new (std::nothrow) SRSpilledBurstingValues(*this, target, base, mergedEntries, entryBase));
    if (!merged)
        return memoryFull();
    uint32_t end = 0;
    // The target is moved to its end once; after that it is only written to, so its position is
    // also the place of the next value.
    if (const uint32_t status = seekEnd(*target, end))
        return status;

    // The runs that still have values, sorted by their current value, so the smallest one is in
    // front and equal ones stand side by side.
    std::vector<SRSpilledBurstingValues*> active;
    try {
        active.reserve(m_runs.size());
    } catch (const std::bad_alloc&) {
        return memoryFull();
    }
    // Each run placed after the runs whose current value is smaller or
    // equal: equal values keep the order of the runs.
    auto place = [&](SRSpilledBurstingValues* run) -> uint32_t {
        // The value must be read before the run is compared, as moveTo has just forgotten the one
        // before.
        if (const uint32_t status = run->readCurrentValue())
            return status;
        size_t lo = 0;
        size_t hi = active.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (compareValues(run->getCurrentValue(), active[mid]->getCurrentValue()) < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        active.insert(active.begin() + static_cast<std::ptrdiff_t>(lo), run);
        return Status::Ok;
    };
    for (auto& run : m_runs) {
        if (const uint32_t status = run->openOwnReader())
            return status;
        if (run->getValueCount() == 0)
            continue;
        run->moveTo(0);
        if (const uint32_t status = place(run.get()))
            return status;
    }
    while (!active.empty()) {
        // Takes the group of runs that share the smallest value and writes that value once with
        // the sum of their entries. If two runs stand on 3 with 2 and 5 entries, one value 3 with
        // a count of 7 results. The count precedes the offsets, so the sum must be known before
        // copyEntries runs.
        size_t equal = 1;
        uint32_t total = active[0]->getEntryCount();
        while (equal < active.size()
            && compareValues(active[0]->getCurrentValue(), active[equal]->getCurrentValue()) == 0) {
            total += active[equal]->getEntryCount();
            ++equal;
        }
        if (total > 0xFFFF)
            return ReportError(Status::NotSupported);
        const uint32_t at = target->getPosition();
        if (at < base)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = merged->addOffset(at - base))
            return status;
        if (const uint32_t status = writeValueBytes(*target, active[0]->getCurrentValue()))
            return status;
        uint8_t count[2];
        putWord(count, static_cast<uint16_t>(total));
        if (const uint32_t status = target->write(count, 2))
            return status;
        for (size_t i = 0; i < equal; ++i)
            if (const uint32_t status = active[i]->copyEntries(*target, entryTarget, entryBase))
                return status;
        // The whole group leaves the list before any of its runs moves on: a moved run has no
        // current value and would spoil the comparisons in place. Runs that have reached their end
        // are not put back.
        std::vector<SRSpilledBurstingValues*> moved(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(equal));
        active.erase(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(equal));
        for (SRSpilledBurstingValues* run : moved) {
            if (!run->moveTo(-1))
                continue;
            if (const uint32_t status = place(run))
                return status;
        }
    }
    // active is empty by now, so no pointer to the old runs is left. The vector keeps its capacity
    // after clear, and complete calls merge only with at least one run, so push_back needs no new
    // memory.
    m_runs.clear();
    m_runs.push_back(std::move(merged));
    if (const uint32_t status = seekEnd(*target, end))
        return status;
    setRegionLength(SRBursting::ValueRole, end - base);
    return Status::Ok;
}

// Before completion this counts only the values in memory; those in spilled runs are not included,
// as a value could occur in several of them.
uint32_t SRFieldBurstingIndex::getDistinctValueCount() const
{
    if (!m_complete)
        return static_cast<uint32_t>(m_values.size());
    return m_runs.size() == 1 ? m_runs[0]->getValueCount() : 0;
}

// Before completion only memory is searched, so a value that has gone out in a run is not found.
// In both phases a miss gives the place where the value would be inserted, except that a complete
// index without a run gives 0.
uint32_t SRFieldBurstingIndex::findValue(const SRBurstingValue& value, uint32_t& position, bool& found)
{
    position = 0;
    found = false;
    if (m_complete) {
        if (m_runs.size() != 1)
            return Status::Ok;
        return m_runs[0]->findValue(value, position, found);
    }
    if (value.isNull) {
        found = m_memoryHasNull;
        return Status::Ok;
    }
    size_t lo = m_memoryHasNull ? 1 : 0;
    size_t hi = m_values.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const int32_t order = compareValues(value, m_values[mid]->getValue());
        if (order == 0) {
            position = static_cast<uint32_t>(mid);
            found = true;
            return Status::Ok;
        }
        if (order < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    position = static_cast<uint32_t>(lo);
    return Status::Ok;
}

// Before completion, or when there is no run, the status is Ok and entries is null, so callers
// must check the pointer as well as the status.
uint32_t SRFieldBurstingIndex::getEntries(uint32_t position, const SRBatchBurstingIndexList*& entries)
{
    entries = nullptr;
    if (!m_complete || m_runs.size() != 1)
        return Status::Ok;
    return m_runs[0]->getEntries(position, entries);
}

// Only a single run is stored, and the last word of the index record says whether its record
// follows. load depends on this word to know what to read next, so both must keep the same order
// of fields.
uint32_t SRFieldBurstingIndex::store(CSRecordArchive& archive) const
{
    const bool single = m_runs.size() == 1;
    if (const uint32_t status = archive.beginRecord(SRBursting::IndexTag, SRBursting::RecordVersion, 1))
        return status;
    if (const uint32_t status = m_files.storeFieldReference(m_field, archive))
        return status;
    if (const uint32_t status = archive.writePackedWord(m_option))
        return status;
    if (const uint32_t status = archive.writeWord(m_hasNull ? 1 : 0))
        return status;
    if (const uint32_t status = archive.writeWord(single ? 1 : 0))
        return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    if (single)
        if (const uint32_t status = m_runs[0]->store(archive))
            return status;
    if (const uint32_t status = archive.beginRecord(SRBursting::IndexEndTag, SRBursting::RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t SRFieldBurstingIndex::load(CSRecordArchive& archive)
{
    uint16_t version = SRBursting::RecordVersion;
    uint32_t length = 0;
    version = SRBursting::RecordVersion;
    if (const uint32_t status = archive.findRecord(SRBursting::IndexTag, version, SRBursting::IndexEndTag, length))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (const uint32_t status = m_files.loadFieldReference(archive, field))
        return status;
    uint32_t option = 0;
    uint16_t hasNull = 0;
    uint16_t single = 0;
    if (const uint32_t status = archive.readPackedWord(option))
        return status;
    if (const uint32_t status = archive.readWord(hasNull))
        return status;
    if (const uint32_t status = archive.readWord(single))
        return status;
    if (const uint32_t status = archive.endRecordRead())
        return status;
    // The field has to be set before any value is read, because readValue and compareValues depend
    // on its type. A missing field or a type that cannot be indexed ends the load here.
    if (!setField(field))
        return ReportError(Status::NotSupported);
    m_option = option;
    m_hasNull = hasNull != 0;
    if (single == 1) {
        auto run = std::unique_ptr<SRSpilledBurstingValues>(new (std::nothrow) SRSpilledBurstingValues(*this,
            getFile(SRBursting::ValueRole), getStart(SRBursting::ValueRole), getFile(SRBursting::EntryRole),
            getStart(SRBursting::EntryRole)));
        if (!run)
            return memoryFull();
        if (const uint32_t status = run->load(archive))
            return status;
        try {
            m_runs.push_back(std::move(run));
        } catch (const std::bad_alloc&) {
            return memoryFull();
        }
    }
    // A loaded index takes no more values and is searched only through its run, like one that
    // complete has finished.
    m_complete = true;
    version = SRBursting::RecordVersion;
    if (const uint32_t status = archive.findRecord(SRBursting::IndexEndTag, version, SRBursting::IndexTag, length))
        return status;
    return archive.endRecordRead();
}
