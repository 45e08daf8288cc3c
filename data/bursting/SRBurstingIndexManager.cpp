// The bursting index manager: building per batch, completing, storing and
// loading the indexes of one data source.
#include "data/bursting/SRBurstingIndexManager.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRZCompressor.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFileBuffer.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/DocumentKey.h"
#include "report/fields/RDBurstingField.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The kind whose region each permanent stream holds, by description.
constexpr uint32_t StoredKinds[SRBurstingIndexManager::StreamCount] = {8, 10, 12, 14};
// Position in this table, in StoredKinds and in StreamNames is the stream's description, so the
// three have to keep the same order: description 2 is kind 12, the formula group and
// "FormulaBatchIndexStream".
constexpr SRBursting::Group StoredGroups[SRBurstingIndexManager::StreamCount] = {SRBursting::DatabaseGroup,
    SRBursting::DatabaseGroup, SRBursting::FormulaGroup, SRBursting::FormulaGroup};
// Deflate compresses at most 1032 to 1: a stream that inflates to more is
// damage, and is not let fill the temporary stream.
uint32_t inflateLimitOf(uint32_t compressed)
{
    // The product is taken in 64 bits so that it cannot wrap before the cap applies. 1000
    // compressed bytes may inflate to 1032000 + 65536 = 1097536; from about 2 MB of compressed
    // data on, the limit stays at 0x7FFFFFFF.
    return static_cast<uint32_t>(std::min<uint64_t>(0x7FFFFFFF, uint64_t{compressed} * 1032 + 65536));
}

// Decides a field's group both when indexes are made and when they are looked up. The two uses
// must agree, or findIndex would search the wrong list.
bool isDatabaseKindField(const RDFieldDefinitionInterface& field)
{
    return field.isDatabaseField() || field.isSQLExpressionField();
}

} // namespace

const char16_t* const SRBurstingIndexManager::StreamNames[StreamCount] = {
    u"DBBatchIndexStream", u"DBBurstValueStream", u"FormulaBatchIndexStream", u"FormulaBurstValueStream"};

// --- SRSavedBurstingBatch ---

uint16_t SRSavedBurstingBatch::getBatchNumber() const
{
    return m_batch.getBatchNumber();
}

uint32_t SRSavedBurstingBatch::getRecordCount() const
{
    return m_batch.getCount();
}

uint32_t SRSavedBurstingBatch::getRecord(uint32_t record, const uint8_t*& bytes, uint32_t& size)
{
    // Only a record batch can have spilled fields; for another kind of batch the cast gives null
    // and the read goes on.
    if (const auto* records = dynamic_cast<const SRRecordBatch*>(&m_batch); records && records->hasSpilledFields())
        return ReportError(Status::NotSupported);
    uint8_t* address = nullptr;
    if (const uint32_t status = m_batch.readItemAddress(address, record))
        return status;
    // The caller gets a pointer into the batch itself, not a copy, so the batch has to stay in
    // memory while its records are indexed.
    bytes = address;
    size = m_batch.getItemSize();
    return Status::Ok;
}

// --- SRBurstingTempStreams ---

CSFileBase* SRBurstingTempStreams::getTempStream(uint32_t kind, uint32_t& regionStart)
{
    regionStart = 0;
    if (!m_streams)
        return nullptr;
    uint32_t length = 0;
    CSFileBase* stream = m_streams->getTempStream(kind, length, 0);
    // The length the stream already has becomes the region's start: a stream holding 500 bytes
    // gives a region from 500 on. Without a stream the start stays 0.
    regionStart = stream ? length : 0;
    return stream;
}

void SRBurstingTempStreams::releaseTempStream(CSFileBase* stream, bool destroy)
{
    if (m_streams && stream)
        (void)m_streams->releaseTempStream(stream, destroy);
}

// --- SRBurstingDataSource ---

uint32_t SRBurstingDataSource::storeFieldReference(const RDFieldDefinitionInterface* field, CSRecordArchive& archive)
{
    return RDFieldManagerInterface::storeReference(field, archive);
}

uint32_t SRBurstingDataSource::loadFieldReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field)
{
    return RDFieldManagerInterface::loadReference(archive, field);
}

// --- SRBurstingIndexManager ---

SRBurstingIndexManager::SRBurstingIndexManager(SRBurstingDataSource& dataSource) : m_dataSource(dataSource)
{
    for (uint32_t i = 0; i < StreamCount; ++i) {
        m_permanent[i].baseName = CString(StreamNames[i]);
        m_permanent[i].word = StreamFormat;
    }
}

SRBurstingIndexManager::~SRBurstingIndexManager()
{
    resetAll();
}

uint32_t SRBurstingIndexManager::getBurstingFieldCount() const
{
    const RDBurstingFieldList* fields = m_dataSource.getBurstingFields();
    // A negative size is raised to 0 first; cast directly it would become a huge count and
    // indexBatch would not take its early exit.
    return fields ? static_cast<uint32_t>(std::max<int32_t>(0, fields->getSize())) : 0;
}

// Opens a kind's temporary stream on first use and hands out the same buffered file from then on,
// so users of one kind share its position. The manager keeps ownership; the pointer ends with
// releaseKind, or moves to another kind when completeAll swaps the slots.
CSFileBuffer* SRBurstingIndexManager::getFile(uint32_t kind)
{
    if (kind < SRBursting::FirstKind || kind >= SRBursting::FirstKind + KindCount) {
        (void)ReportError(Status::NotSupported);
        return nullptr;
    }
    // Kinds 8 to 15 map to slots 0 to 7, so kind 10 is slot 2.
    TempStream& temp = m_temp[kind - SRBursting::FirstKind];
    if (temp.file)
        return temp.file.get();
    uint32_t start = 0;
    CSFileBase* stream = m_dataSource.getTempStream(kind, start);
    if (!stream) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    temp.file.reset(new (std::nothrow) CSFileBuffer(stream, CSFileBuffer::DefaultSize));
    if (!temp.file || !temp.file->hasBuffer()) {
        temp.file.reset();
        // The slot has not recorded the stream yet, so releaseKind would not find it; it has to be
        // given back here.
        m_dataSource.releaseTempStream(kind, stream);
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    temp.stream = stream;
    temp.start = start;
    temp.length = 0;
    return temp.file.get();
}

uint32_t SRBurstingIndexManager::flushFiles()
{
    // Stops at the first file that fails, leaving the files after it unflushed.
    for (TempStream& temp : m_temp)
        if (temp.file)
            if (const uint32_t status = temp.file->flush())
                return status;
    return Status::Ok;
}

uint32_t SRBurstingIndexManager::getRegionStart(uint32_t kind) const
{
    if (kind < SRBursting::FirstKind || kind >= SRBursting::FirstKind + KindCount)
        return 0;
    return m_temp[kind - SRBursting::FirstKind].start;
}

void SRBurstingIndexManager::setRegionLength(uint32_t kind, uint32_t length)
{
    if (kind >= SRBursting::FirstKind && kind < SRBursting::FirstKind + KindCount)
        m_temp[kind - SRBursting::FirstKind].length = length;
}

uint32_t SRBurstingIndexManager::getRegionLength(uint32_t kind) const
{
    if (kind < SRBursting::FirstKind || kind >= SRBursting::FirstKind + KindCount)
        return 0;
    return m_temp[kind - SRBursting::FirstKind].length;
}

uint32_t SRBurstingIndexManager::storeFieldReference(const RDFieldDefinitionInterface* field,
    CSRecordArchive& archive)
{
    return m_dataSource.storeFieldReference(field, archive);
}

uint32_t SRBurstingIndexManager::loadFieldReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field)
{
    return m_dataSource.loadFieldReference(archive, field);
}

// Does no range check, so callers must pass one of the eight kinds. A second call for the same
// kind finds an empty slot and does nothing.
void SRBurstingIndexManager::releaseKind(uint32_t kind)
{
    TempStream& temp = m_temp[kind - SRBursting::FirstKind];
    if (temp.file) {
        (void)temp.file->flush();
        temp.file.reset();
    }
    if (temp.stream)
        m_dataSource.releaseTempStream(kind, temp.stream);
    temp = TempStream();
}

// Walks the report's bursting fields and appends an index for each one that belongs to the group
// and has an indexable type. If it fails part way, the indexes already appended stay in the list
// and indexBatch marks them failed.
uint32_t SRBurstingIndexManager::makeIndexes(SRBursting::Group group)
{
    const RDBurstingFieldList* fields = m_dataSource.getBurstingFields();
    if (!fields)
        return Status::Ok;
    const SRFieldBurstingIndex::StringSettings strings = m_dataSource.getStringSettings();
    for (int32_t i = 0; i < fields->getSize(); ++i) {
        RDBurstingField* bursting = fields->field(i);
        RDFieldDefinitionInterface* field = bursting ? bursting->getField() : nullptr;
        if (!field)
            continue;
        const bool databaseField = isDatabaseKindField(*field);
        if (databaseField != (group == SRBursting::DatabaseGroup))
            continue;
        // A field that is neither of the database kind nor a formula gets no index in either
        // group; findIndex later looks for it among the formula indexes and returns null.
        if (group == SRBursting::FormulaGroup && !field->isFormulaField())
            continue;
        std::unique_ptr<SRFieldBurstingIndex> index;
        if (group == SRBursting::DatabaseGroup)
            index.reset(new (std::nothrow) SRDatabaseFieldBurstingIndex(*this));
        else
            index.reset(new (std::nothrow) SRFormulaFieldBurstingIndex(*this));
        if (!index)
            return ReportError(Status::MemoryFull);
        // A field of a type without a written form has no index; its
        // selections are evaluated.
        if (!index->setField(field))
            continue;
        // Starts at 0 so that the index gets a defined option even if the call sets none.
        uint32_t option = 0;
        bursting->getOption(option);
        index->setOption(option);
        index->setStringSettings(strings);
        try {
            m_indexes[group].push_back(std::move(index));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Cuts one field's value out of a record's bytes. An absent value succeeds and leaves the value in
// its default state; a value that does not fit in the record is an error, which makes indexRecords
// fail that index.
uint32_t SRBurstingIndexManager::readValue(const uint8_t* record, uint32_t size, const SRBurstingFieldPlace& place,
    const SRFieldBurstingIndex& index, SRBurstingValue& value) const
{
    value = SRBurstingValue();
    if (place.presenceBit >= 0) {
        // Presence bit 10 is tested as byte 1 with mask 4. A bit beyond the record's end counts as
        // absent and is not read.
        const uint32_t byte = static_cast<uint32_t>(place.presenceBit) / 8;
        if (byte >= size || !(record[byte] & (1u << (place.presenceBit % 8))))
            return Status::Ok;
    }
    // A fixed length other than 0 is copied as it stands; 0 sends the value down the text path
    // below.
    uint32_t fixed = 0;
    if (!SRBursting::valueLengthOf(index.getValueType(), fixed))
        return ReportError(Status::NotSupported);
    // Checked before the subtraction, which is unsigned and would wrap to a huge room. An offset
    // equal to the size passes with room 0 and is refused by the length checks that follow.
    if (place.offset > size)
        return ReportError(Status::NotSupported);
    const uint32_t room = size - place.offset;
    const uint8_t* at = record + place.offset;
    value.isNull = false;
    if (fixed != 0) {
        if (room < fixed)
            return ReportError(Status::NotSupported);
        value.bytes.assign(at, at + fixed);
        return Status::Ok;
    }
    uint32_t slot = place.slotSize != 0 ? place.slotSize : (index.getField() ? index.getField()->getValueLength() : 0);
    // The slot is cut to what the record still holds and rounded down to whole two-byte
    // characters: a slot of 41 with 100 bytes left becomes 40, with 30 left it becomes 30.
    slot = std::min(slot, room) / 2 * 2;
    if (slot < 2)
        return ReportError(Status::NotSupported);
    // A long value's text lives outside the record: it cannot be indexed
    // from here, and the index must not pretend it can.
    static const uint8_t marker[6] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // The marker begins with two zero bytes, so without this test the scan below would take a long
    // value for empty text. In slots under 512 bytes the same bytes are read as ordinary text.
    if (slot >= 512 && std::memcmp(at, marker, sizeof marker) == 0)
        return ReportError(Status::NotSupported);
    uint32_t length = 0;
    // Looks at whole characters, so one zero byte does not end the text. The bytes 41 00 42 00 00
    // 00 give length 4.
    while (length + 2 <= slot && (at[length] != 0 || at[length + 1] != 0))
        length += 2;
    value.bytes.assign(at, at + length);
    // The terminator is added even when the text fills its slot, so a text value always ends in
    // two zero bytes: the four bytes above are stored as six.
    value.bytes.push_back(0);
    value.bytes.push_back(0);
    return Status::Ok;
}

// Feeds each record of the batch to each index of the group that has not failed. A failure of one
// index marks that index and lets the others go on; a failure to locate a field or to read a
// record ends the batch at once.
uint32_t SRBurstingIndexManager::indexRecords(SRBursting::Group group, SRBurstingBatch& batch)
{
    SRFieldBurstingIndexList& indexes = m_indexes[group];
    // Places are looked up once per batch and run parallel to the indexes, so the list must not
    // change until the loop ends.
    std::vector<SRBurstingFieldPlace> places(indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i)
        if (const uint32_t status = m_dataSource.locateField(group, indexes[i]->getField(), places[i]))
            return status;
    const uint32_t count = std::min(batch.getRecordCount(), SRBursting::RecordsPerBatch);
    // An oversized batch is refused before any value is added, because the record number is handed
    // to the index as 16 bits.
    if (batch.getRecordCount() > SRBursting::RecordsPerBatch)
        return ReportError(Status::NotSupported);
    uint32_t firstFailure = Status::Ok;
    SRBurstingValue value;
    for (uint32_t r = 0; r < count; ++r) {
        const uint8_t* bytes = nullptr;
        uint32_t size = 0;
        if (const uint32_t status = batch.getRecord(r, bytes, size))
            return status;
        for (size_t i = 0; i < indexes.size(); ++i) {
            SRFieldBurstingIndex& index = *indexes[i];
            // A failed index is skipped for good. Its values are not counted in m_valuesSeen
            // either, so the ordinal for tests counts only values offered to working indexes.
            if (index.hasFailed())
                continue;
            uint32_t status = readValue(bytes, size, places[i], index, value);
            ++m_valuesSeen;
            if (status == Status::Ok && m_failAt != 0 && m_valuesSeen == m_failAt)
                status = ReportError(Status::MemoryFull);
            if (status == Status::Ok)
                status = index.addValue(value, batch.getBatchNumber(), static_cast<uint16_t>(r));
            if (status != Status::Ok) {
                // The record stays out of this index, so the index can no
                // longer answer.
                index.markFailed();
                // Only the first failure is kept for the caller; later ones still mark their own
                // indexes.
                if (firstFailure == Status::Ok)
                    firstFailure = status;
            }
        }
    }
    return firstFailure;
}

// Holds the mutex for the whole batch, and the helpers it calls rely on that and take no lock
// themselves. The group's indexes are made when its first batch arrives, because the fields are
// not asked for earlier.
uint32_t SRBurstingIndexManager::indexBatch(SRBursting::Group group, SRBurstingBatch& batch)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (getBurstingFieldCount() == 0)
        return Status::Ok;
    SRFieldBurstingIndexList& indexes = m_indexes[group];
    if (indexes.empty())
        if (const uint32_t status = makeIndexes(group)) {
            for (auto& index : indexes)
                index->markFailed();
            return status;
        }
    // No field of this group can be indexed. The list stays empty, so the next batch tries
    // makeIndexes again.
    if (indexes.empty())
        return Status::Ok;
    uint32_t status = indexRecords(group, batch);
    if (status != Status::Ok) {
        bool anyFailed = false;
        for (auto& index : indexes)
            anyFailed = anyFailed || index->hasFailed();
        // A batch that could not be read at all leaves every index short of
        // its records.
        if (!anyFailed)
            for (auto& index : indexes)
                index->markFailed();
    }
    // Memory is checked after each batch, over both groups and even after a failure. The batch's
    // own failure takes precedence in the result.
    const uint32_t memory = checkAllMemory();
    return status != Status::Ok ? status : memory;
}

void SRBurstingIndexManager::indexClosedBatch(uint32_t kind, SRBatch& batch)
{
    SRSavedBurstingBatch records(batch);
    // Every kind other than the formula record manager's is treated as database records, so
    // callers must pass only the two record kinds.
    const SRBursting::Group group =
        kind == SRSavedRecords::FormulaRecordManager ? SRBursting::FormulaGroup : SRBursting::DatabaseGroup;
    // A failure marks the indexes it touched; they answer nothing later.
    if (indexBatch(group, records) != Status::Ok)
        ClearCurrentError();
}

// Takes no lock, because indexBatch calls it with the mutex held and locking again would deadlock.
// Each index is checked even after one has failed.
uint32_t SRBurstingIndexManager::checkAllMemory()
{
    uint32_t first = Status::Ok;
    for (auto& group : m_indexes)
        for (auto& index : group) {
            const uint32_t status = index->checkMemory();
            if (first == Status::Ok)
                first = status;
        }
    return first;
}

uint32_t SRBurstingIndexManager::completeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t first = Status::Ok;
    for (SRBursting::Group group : {SRBursting::DatabaseGroup, SRBursting::FormulaGroup}) {
        for (auto& index : m_indexes[group]) {
            // Every index of the group is completed before the streams are exchanged below, since
            // all of them share the group's files.
            const uint32_t status = index->complete();
            if (first == Status::Ok)
                first = status;
        }
        const uint32_t entries = SRBursting::kindOf(group, SRBursting::EntryRole);
        const uint32_t merged = SRBursting::kindOf(group, SRBursting::MergedEntryRole);
        if (m_spilled[group]) {
            // The merged entries become the group's entries.
            std::swap(m_temp[entries - SRBursting::FirstKind], m_temp[merged - SRBursting::FirstKind]);
            TempStream& now = m_temp[entries - SRBursting::FirstKind];
            uint32_t end = now.start;
            // The length is measured from the file's end: a region starting at 100 in a file that
            // ends at 340 is 240 bytes long. If the seek fails, the length the slot already had is
            // kept.
            if (now.file && now.file->seekToEnd(end) == Status::Ok && end >= now.start)
                now.length = end - now.start;
            // Cleared so that a second call does not swap the slots back.
            m_spilled[group] = false;
        }
    }
    // Run values and merged entries are needed only while merging. This has to follow the swap:
    // after a spill the merged slots hold the old, unmerged entries, and releasing earlier would
    // drop the merged ones.
    for (uint32_t kind : {11u, 15u, 9u, 13u})
        releaseKind(kind);
    return first;
}

SRFieldBurstingIndex* SRBurstingIndexManager::findIndex(const RDFieldDefinitionInterface* field) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!field)
        return nullptr;
    const SRFieldBurstingIndexList& indexes =
        m_indexes[isDatabaseKindField(*field) ? SRBursting::DatabaseGroup : SRBursting::FormulaGroup];
    for (const auto& index : indexes)
        if (index->getField() == field)
            return index.get();
    return nullptr;
}

bool SRBurstingIndexManager::isUsableFor(const RDFieldDefinitionInterface* field) const
{
    // findIndex locks and unlocks the same mutex, which is not recursive, so it has to be called
    // before the lock is taken here.
    const SRFieldBurstingIndex* index = findIndex(field);
    std::lock_guard<std::mutex> lock(m_mutex);
    return index && index->isUsable();
}

void SRBurstingIndexManager::resetGroup(SRBursting::Group group)
{
    // The indexes work on this manager's files, so they go before the streams are released.
    m_indexes[group].clear();
    m_spilled[group] = false;
    for (uint32_t role = 0; role < 4; ++role)
        releaseKind(SRBursting::kindOf(group, static_cast<SRBursting::Role>(role)));
    for (uint32_t i = 0; i < StreamCount; ++i)
        if (StoredGroups[i] == group) {
            // Stream number 0 means that no stream is stored, both in the records and in load.
            m_permanent[i].streamNumber = 0;
            m_permanent[i].first = 0;
            m_permanent[i].second = 0;
            m_permanent[i].word = StreamFormat;
        }
}

// Takes no lock, because load calls it with the mutex already held.
void SRBurstingIndexManager::resetAll()
{
    resetGroup(SRBursting::DatabaseGroup);
    resetGroup(SRBursting::FormulaGroup);
}

// Appends one finished region, deflated, to a permanent stream and fills in its description. Where
// there is nothing to write it succeeds with stream number 0, which load skips.
uint32_t SRBurstingIndexManager::storeStream(uint32_t description, DSPmtStreamInfo& info,
    const SRPermanentStreams& target)
{
    TempStream& temp = m_temp[StoredKinds[description] - SRBursting::FirstKind];
    if (!temp.file || temp.length == 0) {
        info.streamNumber = 0;
        info.first = info.second = 0;
        return Status::Ok;
    }
    if (!target.manager) {
        // Records alone (a copy kept with the document elsewhere): the
        // streams stay where they are.
        info.streamNumber = 0;
        info.first = info.second = 0;
        return Status::Ok;
    }
    if (!target.document)
        return ReportError(Status::NotSupported);
    // The compressor reads the temporary stream directly, past the buffer, so whatever is still
    // buffered has to reach the stream first.
    if (const uint32_t status = temp.file->flush())
        return status;
    info.streamNumber = target.document->nextObjectNumber();
    const CString name(StreamNames[description]);
    CSFileBase* stream =
        target.manager->openPermStream(info.streamNumber, name, DSPmtStreamMgr::CreateMode, target.document, target.storage);
    if (!stream || target.manager->addRef(info.streamNumber, name, target.storage) != Status::Ok)
        return ReportError(Status::MemoryFull);
    uint32_t start = 0;
    // The data goes after what the stream already holds; this start and the compressed length are
    // what loadStream needs to find it again.
    uint32_t status = stream->seekToEnd(start);
    uint32_t written = 0;
    if (status == Status::Ok) {
        const SavedDataCipherSettings settings = GetSavedDataCipherSettings();
        SRZCompressor compressor;
        status = compressor.compressStream(temp.stream, temp.start, temp.length, stream, written, settings.key.data(),
            settings.initialVector.data(), true);
    }
    info.first = start;
    info.second = written;
    info.word = StreamFormat;
    (void)target.manager->releasePermStream(info.streamNumber, name, target.storage, target.document, false);
    return status;
}

uint32_t SRBurstingIndexManager::store(CSRecordArchive& archive, const SRPermanentStreams& target)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Works on a copy, so a failure anywhere below leaves the descriptions in m_permanent as they
    // were. The streams are written before the records because the records carry their numbers,
    // starts and lengths.
    std::array<DSPmtStreamInfo, StreamCount> working = m_permanent;
    for (uint32_t i = 0; i < StreamCount; ++i)
        if (const uint32_t status = storeStream(i, working[i], target))
            return status;
    // An index that failed or never completed is left out: loaded back it
    // would look whole and answer without the records it is missing.
    std::array<std::vector<const SRFieldBurstingIndex*>, 2> stored;
    try {
        for (uint32_t group = 0; group < stored.size(); ++group)
            for (const auto& index : m_indexes[group])
                if (index->isUsable() && stored[group].size() < 0xFFFF)
                    stored[group].push_back(index.get());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = archive.beginRecord(HeaderTag, RecordVersion, 1))
        return status;
    // load reads in exactly this order: the two counts, the four descriptions, the indexes of each
    // group and the end record.
    for (const auto& group : stored)
        if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(group.size())))
            return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    for (DSPmtStreamInfo& info : working)
        if (const uint32_t status = info.store(archive))
            return status;
    for (const auto& group : stored)
        for (const SRFieldBurstingIndex* index : group)
            if (const uint32_t status = index->store(archive))
                return status;
    if (const uint32_t status = archive.beginRecord(EndTag, RecordVersion, 0))
        return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    m_permanent = working;
    return Status::Ok;
}

// An index joins the list only once it has loaded whole. Those added before a failure stay there
// until load resets everything.
uint32_t SRBurstingIndexManager::loadIndexes(CSRecordArchive& archive, SRBursting::Group group, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<SRFieldBurstingIndex> index;
        if (group == SRBursting::DatabaseGroup)
            index.reset(new (std::nothrow) SRDatabaseFieldBurstingIndex(*this));
        else
            index.reset(new (std::nothrow) SRFormulaFieldBurstingIndex(*this));
        if (!index)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = index->load(archive))
            return status;
        // The string comparison is taken from the data source as it is now, after the index has
        // been read.
        index->setStringSettings(m_dataSource.getStringSettings());
        try {
            m_indexes[group].push_back(std::move(index));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Inflates one permanent stream into the temporary stream of its kind, where the loaded indexes
// find it through getFile.
uint32_t SRBurstingIndexManager::loadStream(uint32_t description, const SRPermanentStreams& source)
{
    const DSPmtStreamInfo& info = m_permanent[description];
    if (!source.manager)
        return ReportError(Status::NotSupported);
    const CString name(StreamNames[description]);
    CSFileBase* stream =
        source.manager->openPermStream(info.streamNumber, name, DSPmtStreamMgr::ReadMode, source.document, source.storage);
    if (!stream || source.manager->addRef(info.streamNumber, name, source.storage) != Status::Ok)
        return ReportError(Status::InvalidTlvRecord);
    uint32_t status = Status::Ok;
    const uint32_t kind = StoredKinds[description];
    CSFileBuffer* file = getFile(kind);
    if (!file)
        status = ReportError(Status::MemoryFull);
    TempStream& temp = m_temp[kind - SRBursting::FirstKind];
    uint32_t inflated = 0;
    if (status == Status::Ok) {
        uint32_t at = 0;
        // The region may start behind other data in the stream, so output has to begin at its
        // start and not at 0.
        status = file->seek(static_cast<int32_t>(temp.start), CSFileBase::begin, at);
    }
    // Added in 64 bits: in 32 bits a start of 0xFFFFFF00 and a length of 0x200 would wrap to 0x100
    // and pass the test.
    if (status == Status::Ok && uint64_t{info.first} + info.second > stream->getLength())
        status = ReportError(Status::InvalidTlvRecord);
    if (status == Status::Ok) {
        const SavedDataCipherSettings settings = GetSavedDataCipherSettings();
        SRZCompressor inflater;
        inflater.setOutputLimit(inflateLimitOf(info.second));
        status = inflater.decompress(stream, info.first, info.second, file, inflated, false, 0, true,
            settings.key.data(), settings.initialVector.data());
    }
    if (status == Status::Ok)
        status = file->flush();
    if (status == Status::Ok)
        temp.length = inflated;
    (void)source.manager->releasePermStream(info.streamNumber, name, source.storage, source.document, false);
    return status;
}

uint32_t SRBurstingIndexManager::load(CSRecordArchive& archive, const SRPermanentStreams& source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // What the manager held is dropped before anything is read, so even an archive without the
    // header record leaves it empty.
    resetAll();
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    version = RecordVersion;
    if (const uint32_t status = archive.findRecord(HeaderTag, version, EndTag, length))
        return status;
    uint16_t counts[2] = {0, 0};
    for (uint16_t& count : counts)
        if (const uint32_t status = archive.readWord(count))
            return status;
    if (const uint32_t status = archive.endRecordRead())
        return status;
    for (DSPmtStreamInfo& info : m_permanent)
        if (const uint32_t status = info.load(archive)) {
            resetAll();
            return status;
        }
    uint32_t status = loadIndexes(archive, SRBursting::DatabaseGroup, counts[0]);
    if (status == Status::Ok)
        status = loadIndexes(archive, SRBursting::FormulaGroup, counts[1]);
    version = RecordVersion;
    if (status == Status::Ok)
        status = archive.findRecord(EndTag, version, EndTag, length);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // Up to this point a failure empties both groups, since the records cannot be told apart any
    // further. Failures below cost only the group whose stream is affected.
    if (status != Status::Ok) {
        resetAll();
        return status;
    }
    std::array<bool, 2> drop{};
    for (uint32_t i = 0; i < StreamCount; ++i) {
        const DSPmtStreamInfo& info = m_permanent[i];
        if (info.streamNumber == 0)
            continue;
        // Lower format words are accepted. A higher one drops the group without an error, so load
        // can still succeed.
        if (info.word > StreamFormat) {
            // A later format: the group is dropped rather than misread.
            drop[StoredGroups[i]] = true;
            continue;
        }
        // Once one stream of a group is lost the other is of no use, so it is not inflated.
        if (drop[StoredGroups[i]])
            continue;
        if (const uint32_t streamStatus = loadStream(i, source)) {
            // The group's streams cannot be had: its indexes cannot answer.
            drop[StoredGroups[i]] = true;
            // The first stream failure is returned even though the other group may have loaded and
            // stay usable.
            if (status == Status::Ok)
                status = streamStatus;
        }
    }
    // Done after the loop because resetGroup clears the stream descriptions the loop reads. It
    // also gives back a stream of the group that had already been inflated.
    for (SRBursting::Group group : {SRBursting::DatabaseGroup, SRBursting::FormulaGroup})
        if (drop[group])
            resetGroup(group);
    // Asked only now, so the records are read through to the end record even when the indexes are
    // not kept.
    if (!m_dataSource.keepsLoadedIndexes())
        resetAll();
    return status;
}
