/*
 * Keeps each record as a database part and a formula part in two batch managers, and finds,
 * compares and sorts records by number. addRecord closes both managers together, so one batch
 * number and position address both parts; outside reading order it also sorts the record into the
 * open batch. mapRecordNumber turns a number into that pair for the read methods. Sorting packs
 * fixed-width fields into a 16-byte key that orders like the records, and otherwise compares
 * extracted values. A formula rebuild runs resetFormulaRecords, addFormulaRecord in stored order,
 * then finishFormulaRecords. Comparisons and sorts share member buffers, so they must not overlap
 * on one store.
 */
#include "data/saved/SRRecordStore.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SavedStatus.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(SRRecordStore, CSObject)

namespace {

// Texts are read as two-byte units up to a zero unit; of these three types, fieldValue looks for a
// spill slot only in type 11.
bool isTextType(int32_t type)
{
    return type >= 11 && type <= 13;
}

// The default an absent value takes when nulls convert to defaults; false
// for the types without one.
bool defaultValue(int32_t type, std::vector<uint8_t>& bytes)
{
    // These bytes must agree with what fixedFieldValue hands out, or an absent value would sort
    // differently by key than by value comparison.
    if (type == 9 || type == 10 || type == 15) {
        bytes.assign(FixedValueSize(type), 0xFF);
        return true;
    }
    if ((type >= 0 && type <= 8) || isTextType(type)) {
        // Two zero bytes are an empty text's terminator, the same ending fieldValue puts after a
        // text it reads.
        bytes.assign(isTextType(type) ? 2 : FixedValueSize(type), 0);
        return true;
    }
    return false;
}

// The defaults of the fixed-width types: all ones for dates and times, zero
// for the others.
constexpr uint8_t kDefaultOnes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Eight bytes cover the widest value that sortKeyBits loads, a double or a day and time of four
// bytes each.
constexpr uint8_t kDefaultZeros[8] = {};

// The bytes a field takes in the fixed-width key, its presence byte
// included; 0 when its values do not order as numbers (texts, BLOBs, and
// the boolean conditions that test changes rather than order).
size_t sortKeyWidth(const SRSortField& field)
{
    // One presence byte plus the value: narrow integers are widened to four bytes, so an Int8
    // takes 5 like an Int32, and a double takes 1 + 8 = 9. A DateTime needs 9 only when its day
    // and its time both decide; by day period alone, 5 are enough.
    switch (field.valueType) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Date:
    case DSValueType::Time:
        return 5;
    case DSValueType::Boolean:
        // A single field of width 0 makes sortKeyLength return 0, so the whole sort then compares
        // values instead of keys.
        return field.condition >= 1 && field.condition <= 6 ? 0 : 5;
    case DSValueType::DateTime:
        return field.condition >= DateTimeComparisonTimeCodes ? 9 : 5;
    case DSValueType::Number:
    case DSValueType::Currency:
        return 9;
    default:
        return 0;
    }
}

// Copies the bytes because a field can lie at any offset in a record, where reading through a cast
// pointer could be misaligned.
template <typename T> T sortKeyLoad(const uint8_t* bytes, size_t at = 0)
{
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

// A signed number as an unsigned one of the same order.
uint32_t sortKeySigned(int32_t value)
{
    // Flipping the sign bit moves the negative numbers below the others: INT32_MIN becomes 0, -1
    // becomes 0x7FFFFFFF, 0 becomes 0x80000000 and 1 becomes 0x80000001.
    return static_cast<uint32_t>(value) ^ 0x80000000u;
}

// A period index, or 0 for every value when the granularity is unknown
// (the comparison then finds all values equal).
uint32_t sortKeyDatePeriod(int32_t day, int32_t granularity)
{
    int32_t index = 0;
    return GetDatePeriodIndex(day, granularity, index) ? sortKeySigned(index) : 0;
}

// The counterpart of sortKeyDatePeriod for times, with the same 0 for an unknown granularity.
uint32_t sortKeyTimePeriod(int32_t seconds, int32_t granularity)
{
    int32_t index = 0;
    return GetTimePeriodIndex(seconds, granularity, index) ? sortKeySigned(index) : 0;
}

// The key of the field's value at `bytes` (null: absent) as a number whose
// low `width` bytes are the key's, the first the highest: the presence byte
// (absent 0, present 1, a number that is not a number 2, after every
// number), then the value big-endian as an unsigned number that orders as
// the values compare; every byte inverted for a descending field, which
// reverses the whole order as the record comparison does.
unsigned __int128 sortKeyBits(const SRSortField& field, size_t width, const uint8_t* bytes)
{
    // An absent value keeps presence 0 and value 0, so an ascending sort puts it before each
    // present one and a descending sort, through the inversion at the end, after them.
    uint8_t presence = bytes ? 1 : 0;
    uint64_t value = 0;
    if (bytes) {
        switch (field.valueType) {
        case DSValueType::Int8:
            value = sortKeySigned(sortKeyLoad<int8_t>(bytes));
            break;
        case DSValueType::UInt8:
            value = sortKeyLoad<uint8_t>(bytes);
            break;
        case DSValueType::Int16:
        case DSValueType::Boolean:
            value = sortKeySigned(sortKeyLoad<int16_t>(bytes));
            break;
        case DSValueType::UInt16:
            value = sortKeyLoad<uint16_t>(bytes);
            break;
        case DSValueType::Int32:
            value = sortKeySigned(sortKeyLoad<int32_t>(bytes));
            break;
        case DSValueType::UInt32:
            value = sortKeyLoad<uint32_t>(bytes);
            break;
        case DSValueType::Date:
            value = sortKeyDatePeriod(sortKeyLoad<int32_t>(bytes), field.condition);
            break;
        case DSValueType::Time:
            value = sortKeyTimePeriod(sortKeyLoad<int32_t>(bytes), field.condition);
            break;
        case DSValueType::DateTime: {
            // The days by period, or exactly and then the times by period;
            // an unknown code finds all values equal.
            const int32_t day = sortKeyLoad<int32_t>(bytes);
            // The day is the first four bytes and the time the next four. With a time code the
            // exact day fills the upper half of the value, so the time period decides only between
            // equal days; without one, the time is not looked at.
            int32_t time = 0;
            if (field.condition < DateTimeComparisonTimeCodes)
                value = sortKeyDatePeriod(day, field.condition);
            else if (GetTimePeriodIndex(
                         sortKeyLoad<int32_t>(bytes, 4), field.condition - DateTimeComparisonTimeCodes, time))
                value = uint64_t{sortKeySigned(day)} << 32 | sortKeySigned(time);
            break;
        }
        case DSValueType::Number:
        case DSValueType::Currency: {
            const double number = sortKeyLoad<double>(bytes);
            if (std::isnan(number)) {
                // The value stays 0, so all NaNs get the same key whatever their other bits are.
                presence = 2;
            } else {
                // Minus zero equals zero.
                uint64_t bits = 0;
                const double positive = number == 0 ? 0.0 : number;
                std::memcpy(&bits, &positive, sizeof bits);
                // The bits of a double, taken as an unsigned number, grow with its magnitude.
                // Setting the top bit lifts the positive numbers above the negative ones, and
                // inverting a negative number makes the larger magnitude the smaller key: -1.0
                // (0xBFF0000000000000) becomes 0x400FFFFFFFFFFFFF, 1.0 (0x3FF0000000000000)
                // becomes 0xBFF0000000000000.
                value = (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
            }
            break;
        }
        default:
            break;
        }
    }
    // An Int32 of 5 with width 5 gives the bytes 01 80 00 00 05, and descending FE 7F FF FF FA.
    // The arithmetic is 128 bits wide because a 9-byte key needs 72 bits.
    const unsigned __int128 one = 1;
    const unsigned __int128 bits =
        static_cast<unsigned __int128>(presence) << (8 * (width - 1)) | (value & ((one << (8 * (width - 1))) - 1));
    if (!field.descending)
        return bits;
    return bits ^ ((one << (8 * width)) - 1);
}

// The byte `index` (0: the highest) of a key held as one number.
uint8_t packedKeyByte(unsigned __int128 key, size_t index)
{
    // With 16 key bytes, index 0 shifts by 120 bits and index 15 by none.
    return static_cast<uint8_t>(key >> (8 * (SRSortValues::KeyBytes - 1 - index)));
}

// Sorts `count` keys by their first `keyLength` bytes, stably (a radix
// sort from the last byte to the first): keys equal in those bytes keep
// their order. A byte every key shares is neither counted nor sorted by.
void radixSortPackedKeys(unsigned __int128* keys, unsigned __int128* scratch, uint32_t count, size_t keyLength)
{
    if (count < 2)
        return;
    // A bit set in the OR of all keys but not in their AND differs between at least two keys.
    // Bytes 05 and 07 give 05 ^ 07 = 02, so that byte is sorted by; 01 in every key gives 0 and
    // the byte is skipped.
    unsigned __int128 everyKey = ~static_cast<unsigned __int128>(0);
    unsigned __int128 anyKey = 0;
    for (uint32_t item = 0; item < count; ++item) {
        everyKey &= keys[item];
        anyKey |= keys[item];
    }
    const unsigned __int128 differing = everyKey ^ anyKey;
    std::array<size_t, SRSortValues::KeyLimit> sortBytes{};
    size_t sortByteCount = 0;
    for (size_t index = 0; index < keyLength; ++index)
        if (packedKeyByte(differing, index) != 0)
            sortBytes[sortByteCount++] = index;
    // All histograms are taken in one pass before anything moves; this holds because the sorting
    // passes only reorder the keys and leave the number of each byte value unchanged.
    std::array<std::array<uint32_t, 256>, SRSortValues::KeyLimit> counts{};
    for (uint32_t item = 0; item < count; ++item)
        for (size_t byte = 0; byte < sortByteCount; ++byte)
            ++counts[byte][packedKeyByte(keys[item], sortBytes[byte])];
    unsigned __int128* from = keys;
    unsigned __int128* to = scratch;
    // Goes from the least significant differing byte to the most significant. Each pass must be
    // stable, or it would undo the order the passes before it made among keys equal in this byte.
    for (size_t byte = sortByteCount; byte-- > 0;) {
        const size_t index = sortBytes[byte];
        std::array<uint32_t, 256>& places = counts[byte];
        uint32_t sum = 0;
        // Turns the counts into the first place of each byte value: counts 2, 0, 3 become 0, 2, 2.
        // Scanning the keys forward afterwards and advancing the place per key keeps equal ones in
        // order.
        for (uint32_t& place : places) {
            const uint32_t here = place;
            place = sum;
            sum += here;
        }
        for (uint32_t item = 0; item < count; ++item) {
            const unsigned __int128 key = from[item];
            to[places[packedKeyByte(key, index)]++] = key;
        }
        std::swap(from, to);
    }
    // After an odd number of passes the sorted keys lie in the scratch array and must be copied
    // back, as callers read `keys`. Both arrays therefore need room for `count` keys.
    if (from != keys)
        std::copy(from, from + count, keys);
}

} // namespace

// A length of 0 means the store has no such part and no manager for it; the methods below test the
// manager pointers for this.
SRRecordStore::SRRecordStore(SRSavedRecords* owner, SRBatchFileManager* files, uint32_t recordLength,
    uint32_t formulaRecordLength, uint32_t byteLimit)
    : m_owner(owner), m_files(files), m_recordLength(recordLength), m_formulaRecordLength(formulaRecordLength)
{
    // The callback holds the store's address, so the store must stay where it is as long as its
    // managers can close batches.
    auto queue = [this](uint32_t managerIndex, uint32_t batch) {
        return queueBatchForCompression(managerIndex, batch);
    };
    if (recordLength != 0) {
        m_database = std::make_unique<SRDatabaseRecordBatchManager>(recordLength, byteLimit);
        m_database->setOwner(owner);
        m_database->setBatchFileManager(files);
        m_database->setManagerIndex(DatabaseManagerIndex);
        m_database->setCompressionQueue(queue);
        m_database->setInReadingOrder(m_inReadingOrder);
    }
    if (formulaRecordLength != 0) {
        m_formula = std::make_unique<SRFormulaRecordBatchManager>(formulaRecordLength, byteLimit);
        m_formula->setOwner(owner);
        m_formula->setBatchFileManager(files);
        m_formula->setManagerIndex(FormulaManagerIndex);
        m_formula->setCompressionQueue(queue);
        m_formula->setInReadingOrder(m_inReadingOrder);
    }
}

SRRecordStore::~SRRecordStore() = default;

// Runs while a manager closes a batch, so a failure returned here fails that close. The manager is
// known by its index and the owner is asked by the manager's kind; an index other than
// DatabaseManagerIndex is taken as the formula part's.
uint32_t SRRecordStore::queueBatchForCompression(uint32_t managerIndex, uint32_t batch)
{
    // Without saved records around the store its batches stay in memory.
    if (!m_owner)
        return Status::Ok;
    const SRRecordBatchManager* manager =
        managerIndex == DatabaseManagerIndex ? static_cast<const SRRecordBatchManager*>(m_database.get())
                                             : static_cast<const SRRecordBatchManager*>(m_formula.get());
    if (!manager)
        return ReportError(Status::NotSupported);
    return m_owner->queueBatchForCompression(manager->getKind(), batch);
}

// Makes the index at first use, with the store's file manager and reading order. It is null when
// memory runs out, which mapRecordNumber reports as MemoryFull.
SRIndex* SRRecordStore::getIndex()
{
    if (!m_index) {
        m_index.reset(new (std::nothrow) SRIndex());
        if (m_index) {
            m_index->setBatchFileManager(m_files);
            m_index->setInReadingOrder(m_inReadingOrder);
        }
    }
    return m_index.get();
}

// Passes the order on to what exists now; an index or a formula manager made later takes it from
// m_inReadingOrder when it is made.
void SRRecordStore::setInReadingOrder(bool inOrder)
{
    m_inReadingOrder = inOrder;
    if (m_database)
        m_database->setInReadingOrder(inOrder);
    if (m_formula)
        m_formula->setInReadingOrder(inOrder);
    if (m_index)
        m_index->setInReadingOrder(inOrder);
}

// Sets the store's own counters after the managers were filled with saved batches. A record count
// that disagrees with the leading manager is refused before a member changes.
uint32_t SRRecordStore::restoreLoaded(uint32_t recordCount, bool unevenBatches)
{
    const SRRecordBatchManager* lead = leadManager();
    if (lead && lead->getTotalItems() != recordCount)
        return ReportError(Status::InvalidTlvRecord);
    m_recordCount = recordCount;
    m_passFinished = true;
    m_unevenBatches = unevenBatches;
    // Taken anew from the batches, because resetFormulaRecords sizes the rebuilt formula batches
    // by it.
    m_maxBatchRecords = 0;
    // Only the last batch may be short: 1000, 1000, 400 keeps the plain division, while 1000, 999,
    // 400 needs the batch-by-batch walk in mapRecordNumber.
    for (uint32_t batch = 0; lead && batch < lead->getBatchCount(); ++batch) {
        m_maxBatchRecords = std::max(m_maxBatchRecords, lead->getBatchRecordCount(batch));
        // Batches short of 1000 records before the last move every record
        // number off the plain division, whatever the flag said.
        if (batch + 1 < lead->getBatchCount() && lead->getBatchRecordCount(batch) != SRRecordBatchManager::RecordsPerBatch)
            m_unevenBatches = true;
    }
    return Status::Ok;
}

// The manager whose batch boundaries count for the store: the database part's, the formula part's
// when there is no other, null for a store with neither. One can speak for both since addRecord
// closes them at the same record.
SRRecordBatchManager* SRRecordStore::leadManager() const
{
    if (m_database)
        return m_database.get();
    return m_formula.get();
}

uint32_t SRRecordStore::getBatchCount() const
{
    const SRRecordBatchManager* lead = leadManager();
    return lead ? lead->getBatchCount() : 0;
}

// Passing the batch count itself asks for the open batch, which mapRecordNumber relies on to find
// records not yet closed into a batch.
uint32_t SRRecordStore::getBatchRecordCount(uint32_t batch) const
{
    const SRRecordBatchManager* lead = leadManager();
    return lead ? lead->getBatchRecordCount(batch) : 0;
}

// The flag belongs to the database part, so a store of formula records alone has none. A null
// batch or one of another class fails the cast and answers false.
bool SRRecordStore::isRecordFlagged(uint32_t batch, uint32_t position) const
{
    if (!m_database)
        return false;
    const auto* records = dynamic_cast<const SRRecordBatch*>(m_database->getBatch(batch));
    return records && records->isRecordFlagged(position);
}

// Added up in 64 bits and cut at UINT32_MAX, so a total past 4 GB reads as the maximum instead of
// wrapping to a small number. The index counts only once it is stored.
uint32_t SRRecordStore::getTotalMemoryUse() const
{
    uint64_t total = 0;
    if (m_database)
        total += m_database->memoryInUse();
    if (m_formula)
        total += m_formula->memoryInUse();
    if (m_index && m_index->isStored())
        total += m_index->memoryInUse();
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

void SRRecordStore::noteClosedBatches()
{
    const SRRecordBatchManager* lead = leadManager();
    if (!lead)
        return;
    const uint32_t batches = lead->getBatchCount();
    if (batches == 0)
        return;
    // A batch short of 1000 records before the end of the pass moves every
    // later record off the plain division.
    for (uint32_t batch = 0; batch < batches && !m_unevenBatches; ++batch) {
        // The last batch of a finished pass may be short without harm, as no record follows it:
        // 2400 records closed as 1000, 1000, 400 still map by division. The same 400 closed in the
        // middle of a pass sets the flag.
        const bool lastOfPass = m_passFinished && batch + 1 == batches && lead->getItemsInFillBuffer() == 0;
        if (!lastOfPass && lead->getBatchRecordCount(batch) != SRRecordBatchManager::RecordsPerBatch)
            m_unevenBatches = true;
    }
    m_maxBatchRecords = std::max(m_maxBatchRecords, lead->getBatchRecordCount(batches - 1));
}

// Both managers close at the same record, so batch n of one holds the parts of the same records as
// batch n of the other. The batch sizes are looked at only after both closes succeeded.
uint32_t SRRecordStore::closeBoth()
{
    if (m_database) {
        if (const uint32_t status = m_database->closeOpenBatch())
            return status;
    }
    if (m_formula) {
        if (const uint32_t status = m_formula->closeOpenBatch())
            return status;
    }
    noteClosedBatches();
    return Status::Ok;
}

uint32_t SRRecordStore::addRecord(const SRRecordParts& parts, bool checkOrder)
{
    // Fullness is tested for both before either part is added, as addRecordPart would close only
    // its own manager's batch and the two would drift apart. With a limit of 524288 bytes,
    // 1000-byte database parts fill a batch at 524 records, while 100-byte formula parts would run
    // on to 1000.
    const bool databaseFull = m_database && m_database->getItemsInFillBuffer() != 0 && m_database->isFillBufferFull();
    const bool formulaFull = m_formula && m_formula->getItemsInFillBuffer() != 0 && m_formula->isFillBufferFull();
    if (databaseFull || formulaFull) {
        if (const uint32_t status = closeBoth())
            return ReportError(SRDataStatus::AddRecordFailed, status);
    }
    if (m_database) {
        // A missing part is refused here, before anything of the record is stored.
        if (!parts.database)
            return ReportError(SRDataStatus::AddRecordFailed, ReportError(SRStatus::NullItem));
        if (const uint32_t status = m_database->addRecordPart(parts.database, parts.databaseSpilled))
            return ReportError(SRDataStatus::AddRecordFailed, status);
    }
    if (m_formula) {
        uint32_t status = parts.formula ? Status::Ok : ReportError(SRStatus::NullItem);
        if (status == Status::Ok)
            status = m_formula->addRecordPart(parts.formula, parts.formulaSpilled);
        if (status != Status::Ok) {
            // The database part is already stored; without taking it back, each later record would
            // have its two parts at different positions.
            if (m_database)
                m_database->dropLastOpenRecord();
            return ReportError(SRDataStatus::AddFormulaPartFailed, status);
        }
    }
    if (checkOrder && !m_inReadingOrder) {
        // A failed comparison takes both parts back, so the record is left out whole and the open
        // batch keeps its old order.
        if (const uint32_t status = insertInOrder()) {
            if (m_database)
                m_database->dropLastOpenRecord();
            if (m_formula)
                m_formula->dropLastOpenRecord();
            return ReportError(SRDataStatus::OrderFailed, status);
        }
    }
    // Counted only after both parts are stored and in place, so a record that failed does not use
    // up a record number.
    ++m_recordCount;
    return Status::Ok;
}

// Moves the record just appended, the last of the open batch, to its sorted place among the
// others, which earlier calls left in order. The work is done on the open records themselves and
// no index is touched. A record equal to the one before it gets the duplicate flag.
uint32_t SRRecordStore::insertInOrder()
{
    SRRecordBatchManager* lead = leadManager();
    if (!lead)
        return Status::Ok;
    const uint32_t added = lead->getItemsInFillBuffer();
    if (added < 2)
        return Status::Ok;
    const uint32_t last = added - 1;
    // The batch count names the open batch, whose spilled values the comparisons may have to read.
    const uint32_t batch = lead->getBatchCount();
    auto view = [this](uint32_t item) {
        RecordView record;
        record.database = m_database ? m_database->openRecord(item) : nullptr;
        record.formula = m_formula ? m_formula->openRecord(item) : nullptr;
        return record;
    };
    const RecordView record = view(last);
    uint32_t failure = Status::Ok;
    uint32_t place = last;
    // Stands for "not equal to the record before it", so that no flag is set where there is no
    // neighbour to compare with.
    int32_t beforeIt = 1;
    if (last >= 2) {
        // Data that arrives in order costs one comparison per record this way. A failed comparison
        // also returns 0, which would pass for a tie, so `failure` has to be looked at before the
        // result is used.
        beforeIt = compareRecords(record, view(last - 1), batch, m_sortFields, failure);
        if (failure)
            return failure;
    }
    if (last < 2 || beforeIt < 0) {
        // The first place whose record sorts after the new one: ties keep
        // their reading order.
        uint32_t low = 0;
        // With open records 10, 20, 20, 30 and a new 20, the middle 2 is a tie and sets low to 3,
        // then the middle 3 sorts after and sets high to 3: the place is 3, behind both equal
        // records. A new record thus never comes between a flagged record and the equal one before
        // it.
        uint32_t high = last;
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            const int32_t order = compareRecords(record, view(middle), batch, m_sortFields, failure);
            if (failure)
                return failure;
            if (order < 0)
                high = middle;
            else
                low = middle + 1;
        }
        // The search does not keep whether it met an equal record, so the neighbour in front is
        // compared once more; at place 0 there is none.
        place = low;
        beforeIt = place == 0 ? 1 : compareRecords(record, view(place - 1), batch, m_sortFields, failure);
        if (failure)
            return failure;
    }
    if (beforeIt == 0 && m_database && m_recordLength != 0) {
        // The flag is set while the record is still last, and the move below carries it along;
        // after the move this position holds another record. The length test keeps the index of
        // the last byte from wrapping.
        uint8_t* flagged = m_database->openRecord(last);
        flagged[m_recordLength - 1] = static_cast<uint8_t>(flagged[m_recordLength - 1] | SRRecordBatchManager::DuplicateFlag);
    }
    if (place != last) {
        if (m_database)
            m_database->moveOpenRecord(last, place);
        if (m_formula)
            m_formula->moveOpenRecord(last, place);
    }
    return Status::Ok;
}

// Appends one rebuilt formula part. The record number does not choose the place, it only shows
// where the batches break, so callers must come in stored order without gaps.
uint32_t SRRecordStore::addFormulaRecord(const uint8_t* formula, const std::vector<SRSpilledValue>& spilled,
    uint32_t recordNumber)
{
    if (!m_formula)
        return ReportError(SRDataStatus::AddRebuiltFormulaFailed, ReportError(Status::NotSupported));
    uint32_t batch = 0;
    uint32_t position = 0;
    if (const uint32_t status = mapRecordNumber(recordNumber, batch, position, true))
        return ReportError(SRDataStatus::AddRebuiltFormulaFailed, status);
    // Position 0 of a batch not yet made means the previous one is complete. With database batches
    // of 524 and 300 records, record 524 maps to batch 1, position 0, and the 524 open formula
    // parts are closed first; for record 0 nothing is open and nothing is closed.
    if (position == 0 && batch >= m_formula->getBatchCount() && m_formula->getItemsInFillBuffer() != 0) {
        if (const uint32_t status = m_formula->closeOpenBatch())
            return ReportError(SRDataStatus::AddRebuiltFormulaFailed, status);
        m_maxBatchRecords =
            std::max(m_maxBatchRecords, m_formula->getBatchRecordCount(m_formula->getBatchCount() - 1u));
    }
    if (const uint32_t status = m_formula->addRecordPart(formula, spilled))
        return ReportError(SRDataStatus::AddRebuiltFormulaFailed, status);
    return Status::Ok;
}

uint32_t SRRecordStore::finishFirstPass()
{
    // Must be set before noteClosedBatches, which would otherwise take a short last batch for an
    // uneven one. From here on, reading past the last record is an error and no longer "not
    // available yet".
    m_passFinished = true;
    if (m_database) {
        if (const uint32_t status = m_database->closeOpenBatch())
            return ReportError(SRDataStatus::FinishFailed, status);
    }
    if (m_formula) {
        if (const uint32_t status = m_formula->closeOpenBatch())
            return ReportError(SRDataStatus::FinishFailed, status);
    }
    noteClosedBatches();
    return Status::Ok;
}

// Closes the last rebuilt batch. The rebuilding flag falls only on success; until then
// readRecordPartsInto goes on answering unreached records with zeros.
uint32_t SRRecordStore::finishFormulaRecords()
{
    if (m_formula) {
        if (const uint32_t status = m_formula->closeOpenBatch())
            return ReportError(SRDataStatus::FinishFailed, status);
        if (m_formula->getBatchCount() != 0)
            m_maxBatchRecords =
                std::max(m_maxBatchRecords, m_formula->getBatchRecordCount(m_formula->getBatchCount() - 1u));
    }
    m_formulasRebuilding = false;
    return Status::Ok;
}

// Drops the formula part and, for a length other than 0, starts an empty one to be filled by
// addFormulaRecord. The database part, the record count and the batch boundaries stay as they are.
uint32_t SRRecordStore::resetFormulaRecords(uint32_t formulaRecordLength)
{
    // A sorted order held only in memory is thrown away and getIndex makes an empty index at the
    // next use; an index already stored is kept.
    if (!m_inReadingOrder && !(m_index && m_index->isStored()))
        m_index.reset();
    m_formula.reset();
    if (m_files) {
        // The old batches' images and spilled values go with them.
        m_files->releaseKind(5);
        m_files->releaseKind(SRRecordBatchManager::FormulaSpillKind);
    }
    m_formulaRecordLength = formulaRecordLength;
    m_formulasRebuilding = formulaRecordLength != 0;
    if (formulaRecordLength == 0)
        return Status::Ok;
    // A rebuilt batch must take as many records as the largest existing one, or its byte limit
    // would close it before the database batch ends. With 1000 records of 700 bytes the limit
    // rises from 524288 to 700000. The product is made in 64 bits and cut to fit.
    const uint64_t held = uint64_t{m_maxBatchRecords} * formulaRecordLength;
    const uint32_t limit = static_cast<uint32_t>(
        std::min<uint64_t>(std::max<uint64_t>(SRRecordBatchManager::DefaultBatchBytes, held), UINT32_MAX));
    try {
        m_formula = std::make_unique<SRFormulaRecordBatchManager>(formulaRecordLength, limit);
    } catch (const std::bad_alloc&) {
        return ReportError(SRDataStatus::ResetFormulaFailed, ReportError(Status::MemoryFull));
    }
    m_formula->setOwner(m_owner);
    m_formula->setBatchFileManager(m_files);
    m_formula->setManagerIndex(FormulaManagerIndex);
    m_formula->setCompressionQueue(
        [this](uint32_t managerIndex, uint32_t batch) { return queueBatchForCompression(managerIndex, batch); });
    m_formula->setInReadingOrder(m_inReadingOrder);
    return Status::Ok;
}

// Takes one of three ways: the index when the records have a sorted order, a walk over the batch
// sizes when they are uneven, plain division otherwise. `storedOrder` passes the index by, which a
// rebuild needs because it works through the batches as they lie.
uint32_t SRRecordStore::mapRecordNumber(uint32_t recordNumber, uint32_t& batch, uint32_t& position, bool storedOrder)
{
    if (!m_inReadingOrder && !storedOrder) {
        SRIndex* index = getIndex();
        if (!index)
            return ReportError(SRDataStatus::PositionFailed, ReportError(Status::MemoryFull));
        // The index gives its entries in 16 bits, so they are taken into variables of that width
        // and widened afterwards.
        uint16_t entryBatch = 0;
        uint16_t entryPosition = 0;
        if (const uint32_t status = index->getEntry(recordNumber, entryBatch, entryPosition))
            return ReportError(SRDataStatus::PositionFailed, status);
        batch = entryBatch;
        position = entryPosition;
    } else if (m_unevenBatches) {
        const SRRecordBatchManager* lead = leadManager();
        const uint32_t batches = lead ? lead->getBatchCount() : 0;
        uint32_t before = 0;
        batch = 0;
        // `before` never passes the record number, so the subtraction cannot wrap. With batches of
        // 524 and 300 records, record 600 leaves batch 0 with 76 remaining and ends at batch 1,
        // position 76. A number beyond the closed batches ends at the batch count, the open batch.
        while (batch < batches && recordNumber - before >= lead->getBatchRecordCount(batch)) {
            before += lead->getBatchRecordCount(batch);
            ++batch;
        }
        position = recordNumber - before;
    } else {
        // Record 2345 is position 345 of batch 2.
        batch = recordNumber / SRRecordBatchManager::RecordsPerBatch;
        position = recordNumber % SRRecordBatchManager::RecordsPerBatch;
    }
    // A batch equal to the count is allowed, as it is the open one. Testing the batch first keeps
    // a larger number from being asked for its size. A store with no manager has size 0 here and
    // refuses every number.
    if (batch > getBatchCount() || position >= getBatchRecordCount(batch))
        return ReportError(SRDataStatus::PositionFailed, ReportError(SRStatus::OutOfRange));
    return Status::Ok;
}

// Lets the caller use the same two vectors for many records: they grow to the record lengths when
// needed and are never made smaller.
uint32_t SRRecordStore::readRecordParts(uint32_t recordNumber, std::vector<uint8_t>& database,
    std::vector<uint8_t>& formula, bool& available)
{
    available = false;
    // A record the pass has not reached yet is no failure: the status is Ok and `available` stays
    // false, so callers must look at both.
    if (!m_passFinished && recordNumber >= m_recordCount)
        return Status::Ok;
    try {
        if (database.size() < m_recordLength)
            database.resize(m_recordLength);
        if (formula.size() < m_formulaRecordLength)
            formula.resize(m_formulaRecordLength);
    } catch (const std::bad_alloc&) {
        return ReportError(SRDataStatus::ReadDatabasePartFailed, ReportError(Status::MemoryFull));
    }
    return readRecordPartsInto(recordNumber, database.data(), static_cast<uint32_t>(database.size()), formula.data(),
        static_cast<uint32_t>(formula.size()), available);
}

uint32_t SRRecordStore::readRecordPartsInto(uint32_t recordNumber, uint8_t* database, uint32_t databaseSize,
    uint8_t* formula, uint32_t formulaSize, bool& available)
{
    available = false;
    if (!m_passFinished && recordNumber >= m_recordCount)
        return Status::Ok;
    uint32_t batch = 0;
    uint32_t position = 0;
    if (const uint32_t status = mapRecordNumber(recordNumber, batch, position))
        return status;
    if (m_database) {
        uint8_t* buffer = database;
        uint32_t size = databaseSize;
        if (const uint32_t status = m_database->getItemAt(batch, position, buffer, size, nullptr))
            return ReportError(SRDataStatus::ReadDatabasePartFailed, status);
    }
    // The formula records being made again hold only the records the
    // rebuild has reached.
    const uint32_t formulaBatches = m_formula ? m_formula->getBatchCount() : 0;
    // Formula batches break where the database batches do, so batch and position can be compared
    // directly. With one closed formula batch and 40 open parts, batch 1 position 39 is reached
    // and position 40 is not.
    const bool formulaReached = batch < formulaBatches
        || (batch == formulaBatches && position < (m_formula ? m_formula->getItemsInFillBuffer() : 0));
    if (m_formula && m_formulasRebuilding && !formulaReached) {
        // Zeros instead of an error let the database part be read during a rebuild; a formula
        // field with a presence bit then counts as absent.
        if (formula)
            std::fill(formula, formula + formulaSize, uint8_t{0});
    } else if (m_formula) {
        uint8_t* buffer = formula;
        uint32_t size = formulaSize;
        if (const uint32_t status = m_formula->getItemAt(batch, position, buffer, size, nullptr))
            return ReportError(SRDataStatus::ReadFormulaPartFailed, status);
    }
    available = true;
    return Status::Ok;
}

// The slot that tells where the value lies is inside the record, so the whole part is read first.
// Its batch number goes along because the slot's offset counts within that batch's spilled data.
uint32_t SRRecordStore::readSpilledValue(uint32_t recordNumber, uint16_t part, uint32_t fieldOffset,
    uint32_t fieldSize, std::vector<uint8_t>& value)
{
    SRRecordBatchManager* manager =
        part == SRSortField::FormulaPart ? static_cast<SRRecordBatchManager*>(m_formula.get()) : m_database.get();
    if (!manager)
        return ReportError(SRDataStatus::PositionFailed, ReportError(Status::NotSupported));
    uint32_t batch = 0;
    uint32_t position = 0;
    if (const uint32_t status = mapRecordNumber(recordNumber, batch, position))
        return status;
    std::vector<uint8_t> record;
    try {
        record.resize(manager->getItemSize());
    } catch (const std::bad_alloc&) {
        return ReportError(SRDataStatus::PositionFailed, ReportError(Status::MemoryFull));
    }
    uint8_t* buffer = record.data();
    uint32_t size = static_cast<uint32_t>(record.size());
    uint32_t status = manager->getItemAt(batch, position, buffer, size, nullptr);
    if (status == Status::Ok)
        status = manager->readSpilledValue(batch, record.data(), fieldOffset, fieldSize, value);
    if (status != Status::Ok)
        return ReportError(SRDataStatus::PositionFailed, status);
    return Status::Ok;
}

// A null part, a field reaching past the record, a cleared presence bit and a fixed type wider
// than its place all count as absent, so a caller that gets true may read the field's bytes
// without further checks.
bool SRRecordStore::isFieldPresent(const SRSortField& field, const uint8_t* part) const
{
    const uint32_t length = field.part == SRSortField::FormulaPart ? m_formulaRecordLength : m_recordLength;
    // Added in 64 bits, since offset plus size could wrap in 32 and pass the test.
    bool present = part != nullptr && uint64_t{field.offset} + field.size <= length;
    if (present && field.presenceBit >= 0) {
        // Bit 11 is tested as byte 1, mask 0x08. A negative presenceBit means the field has no bit
        // and is present whenever it fits.
        const uint32_t byte = static_cast<uint32_t>(field.presenceBit) / 8;
        present = byte < length && (part[byte] & (1u << (field.presenceBit % 8))) != 0;
    }
    return present && (isTextType(field.valueType) || FixedValueSize(field.valueType) <= field.size);
}

// The key road's way to a value: it points into the record or at constant default bytes and copies
// nothing. Null comes back only for an absent value whose nulls are not converted.
const uint8_t* SRRecordStore::fixedFieldValue(const SRSortField& field, const uint8_t* part) const
{
    if (isFieldPresent(field, part))
        return part + field.offset;
    if (!m_convertNulls)
        return nullptr;
    const int32_t type = field.valueType;
    return type == DSValueType::Date || type == DSValueType::Time || type == DSValueType::DateTime ? kDefaultOnes
                                                                                                     : kDefaultZeros;
}

// Puts the field's value into `bytes` in the form CompareDataValues takes, and returns whether
// there is one. False also comes back when a spilled value could not be read, so `failure` must be
// checked before the field is treated as absent. The batch matters only for spilled values.
bool SRRecordStore::fieldValue(const SRSortField& field, const uint8_t* part, uint32_t batch,
    std::vector<uint8_t>& bytes, uint32_t& failure)
{
    const bool formulaPart = field.part == SRSortField::FormulaPart;
    const uint32_t length = formulaPart ? m_formulaRecordLength : m_recordLength;
    if (!isFieldPresent(field, part))
        return m_convertNulls && defaultValue(field.valueType, bytes);
    const uint32_t width = FixedValueSize(field.valueType);
    const uint8_t* place = part + field.offset;
    if (isTextType(field.valueType)) {
        SRRecordBatchManager* manager =
            formulaPart ? static_cast<SRRecordBatchManager*>(m_formula.get()) : m_database.get();
        if (field.valueType == 11 && manager && SRRecordBatchManager::holdsSpillSlot(part, length, field.offset,
                field.size)) {
            if (const uint32_t status = manager->readSpilledValue(batch, part, field.offset, field.size, bytes)) {
                failure = status;
                return false;
            }
        } else {
            // Looks for the terminator two bytes at a time and stops at the end of the place,
            // since a text that fills its place may have none. The characters A and B in a place
            // of 6 bytes give an end of 4.
            uint32_t end = 0;
            while (end + 1 < field.size && (place[end] != 0 || place[end + 1] != 0))
                end += 2;
            bytes.assign(place, place + end);
        }
        // Cuts an odd last byte, then adds a zero unit, so the text ends in a terminator whether
        // it came from the record or from the spill stream.
        bytes.resize(bytes.size() & ~size_t{1});
        bytes.push_back(0);
        bytes.push_back(0);
        return true;
    }
    if (width == 0) {
        // BLOBs and unknown types compare equal whenever present.
        bytes.assign(1, 0);
        return true;
    }
    bytes.assign(place, place + width);
    return true;
}

// Compares records that may lie in different batches; each side brings its batch number because
// its spilled values are found by it.
int32_t SRRecordStore::compareRecordParts(const uint8_t* leftDatabase, const uint8_t* leftFormula,
    uint32_t leftBatch, const uint8_t* rightDatabase, const uint8_t* rightFormula, uint32_t rightBatch,
    const std::vector<SRSortField>& fields, uint32_t& failure)
{
    RecordView left;
    left.database = leftDatabase;
    left.formula = leftFormula;
    RecordView right;
    right.database = rightDatabase;
    right.formula = rightFormula;
    return compareRecords(left, leftBatch, right, rightBatch, fields, failure);
}

// The bytes of the whole key, or 0 when one field has no key form or the sum passes the limit;
// there is no partial key. An Int32 and a Number need 5 + 9 = 14 bytes. An empty field list gives
// 0 as well.
size_t SRRecordStore::sortKeyLength(const std::vector<SRSortField>& fields)
{
    size_t length = 0;
    for (const SRSortField& field : fields) {
        const size_t width = sortKeyWidth(field);
        if (width == 0 || length + width > SRSortValues::KeyLimit)
            return 0;
        length += width;
    }
    return length;
}

// Makes one key for each of `count` records lying one after another. Fields without a key form
// leave `keys` untouched, so callers ask sortKeyLength first.
void SRRecordStore::makeSortKeys(const uint8_t* database, const uint8_t* formula, uint32_t count,
    const std::vector<SRSortField>& fields, SRSortKey* keys) const
{
    // Where a field's value lies, and whether the record can hold it, is
    // the same for every record: only the presence bit is read per record.
    struct Place {
        const SRSortField* field = nullptr;
        const uint8_t* records = nullptr;
        size_t length = 0;
        uint32_t presenceByte = 0;
        uint8_t presenceMask = 0;
        const uint8_t* absent = nullptr;
        size_t width = 0;
    };
    // No field takes fewer than 5 bytes, so this bounds the number of fields in a key and a fixed
    // array holds them without allocating.
    constexpr size_t LeastFieldWidth = 5;
    std::array<Place, SRSortValues::KeyLimit / LeastFieldWidth> places;
    if (sortKeyLength(fields) == 0 || fields.size() > places.size())
        return;
    for (size_t index = 0; index < fields.size(); ++index) {
        const SRSortField& field = fields[index];
        Place& place = places[index];
        const bool formulaPart = field.part == SRSortField::FormulaPart;
        const uint32_t length = formulaPart ? m_formulaRecordLength : m_recordLength;
        const uint8_t* records = formulaPart ? formula : database;
        // These are the conditions of isFieldPresent that do not depend on the record, tested once
        // per field; the two must stay alike, or the same field would be present on one road and
        // absent on the other.
        const bool fits = uint64_t{field.offset} + field.size <= length && FixedValueSize(field.valueType) <= field.size
            && (field.presenceBit < 0 || static_cast<uint32_t>(field.presenceBit) / 8 < length);
        place.field = &field;
        place.records = fits ? records : nullptr;
        place.length = length;
        if (field.presenceBit >= 0) {
            // The mask stays 0 for a field without a presence bit, which the loop below reads as
            // present.
            place.presenceByte = static_cast<uint32_t>(field.presenceBit) / 8;
            place.presenceMask = static_cast<uint8_t>(1u << (field.presenceBit % 8));
        }
        // The null part makes the field absent, so this yields the default bytes when nulls are
        // converted and null otherwise.
        place.absent = fixedFieldValue(field, nullptr);
        place.width = sortKeyWidth(field);
    }
    // The fields' keys one after another from the key's first byte on; the
    // bytes after the last stay zero.
    const size_t unused = SRSortValues::KeyBytes - sortKeyLength(fields);
    for (uint32_t item = 0; item < count; ++item) {
        // Each field pushes the earlier ones up, so the first field ends in the highest bytes and
        // decides first. Two 5-byte fields fill the lower 10 bytes, and the last shift by 6 bytes
        // moves them to the top.
        unsigned __int128 key = 0;
        for (size_t index = 0; index < fields.size(); ++index) {
            const Place& place = places[index];
            const uint8_t* part = place.records ? place.records + item * place.length : nullptr;
            const bool present = part && (place.presenceMask == 0 || (part[place.presenceByte] & place.presenceMask));
            key = key << (8 * place.width)
                | sortKeyBits(*place.field, place.width, present ? part + place.field->offset : place.absent);
        }
        key <<= 8 * unused;
        keys[item] = {static_cast<uint64_t>(key >> 64), static_cast<uint64_t>(key)};
    }
}

// Takes a record's sort values out once, so that later comparisons need neither the record nor its
// spill stream. The result is either a key with keyLength above 0, or one entry per field with the
// value bytes in one array.
uint32_t SRRecordStore::extractSortValues(const uint8_t* database, const uint8_t* formula, uint32_t batch,
    const std::vector<SRSortField>& fields, SRSortValues& values)
{
    uint32_t failure = Status::Ok;
    if (const size_t keyLength = sortKeyLength(fields)) {
        values.bytes.clear();
        values.starts.clear();
        values.present.clear();
        values.keyLength = static_cast<uint8_t>(keyLength);
        SRSortKey key;
        makeSortKeys(database, formula, 1, fields, &key);
        values.keyHigh = key.high;
        values.keyLow = key.low;
        return Status::Ok;
    }
    values.keyLength = 0;
    try {
        values.bytes.clear();
        values.starts.assign(fields.size(), 0);
        values.present.assign(fields.size(), 0);
        // Borrows the buffer compareRecords uses for its left side.
        std::vector<uint8_t>& bytes = m_leftBytes;
        for (size_t index = 0; index < fields.size(); ++index) {
            const SRSortField& field = fields[index];
            const bool present =
                fieldValue(field, field.part == SRSortField::FormulaPart ? formula : database, batch, bytes, failure);
            if (failure)
                return failure;
            // Keeps an offset and not a pointer, because the byte array grows with the next fields
            // and may move. For an absent value the offset is not used.
            values.starts[index] = static_cast<uint32_t>(values.bytes.size());
            values.present[index] = present ? 1 : 0;
            if (present)
                values.bytes.insert(values.bytes.end(), bytes.begin(), bytes.end());
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Both sides must have been extracted with the same fields as given here.
int32_t SRRecordStore::compareSortValues(const SRSortValues& left, const SRSortValues& right,
    const std::vector<SRSortField>& fields)
{
    // Descending fields need no handling on this road, as sortKeyBits already inverted their
    // bytes; the two words compare as plain numbers.
    if (left.keyLength != 0 && left.keyLength == right.keyLength) {
        // Unused key bytes are zero on both sides.
        static_assert(SRSortValues::KeyBytes == 16);
        for (size_t index = 0; index < 2; ++index) {
            const uint64_t a = left.keyWord(index);
            const uint64_t b = right.keyWord(index);
            if (a != b)
                return a < b ? -1 : 1;
        }
        return 0;
    }
    const size_t count = std::min(fields.size(), std::min(left.present.size(), right.present.size()));
    const uint8_t* leftBytes = left.bytes.data();
    const uint8_t* rightBytes = right.bytes.data();
    for (size_t index = 0; index < count; ++index) {
        const SRSortField& field = fields[index];
        const bool leftPresent = left.present[index] != 0;
        const bool rightPresent = right.present[index] != 0;
        int32_t order = 0;
        if (leftPresent && rightPresent && field.valueType == DSValueType::Int32) {
            // The most common key, compared here: a merge compares millions
            // of times.
            int32_t a = 0;
            int32_t b = 0;
            std::memcpy(&a, leftBytes + left.starts[index], 4);
            std::memcpy(&b, rightBytes + right.starts[index], 4);
            order = a < b ? -1 : (b < a ? 1 : 0);
        } else {
            order = CompareDataValues(leftPresent ? leftBytes + left.starts[index] : nullptr,
                rightPresent ? rightBytes + right.starts[index] : nullptr, field.valueType, field.condition, 0,
                nullptr, 0);
        }
        // Negating also reverses where absent values go, just as inverting the presence byte does
        // in a key.
        if (field.descending)
            order = -order;
        if (order != 0)
            return order;
    }
    return 0;
}

int32_t SRRecordStore::compareRecords(const RecordView& left, const RecordView& right, uint32_t batch,
    const std::vector<SRSortField>& fields, uint32_t& failure)
{
    return compareRecords(left, batch, right, batch, fields, failure);
}

// Goes through the fields until one differs, reading each value from the record or its spill
// stream. m_decidingField then holds the index of that field, or -1 for equal records; after a
// failure it keeps its previous value.
int32_t SRRecordStore::compareRecords(const RecordView& left, uint32_t leftBatch, const RecordView& right,
    uint32_t rightBatch, const std::vector<SRSortField>& fields, uint32_t& failure)
{
    // The values' bytes go to buffers kept between comparisons: a sort or
    // a merge compares millions of times.
    std::vector<uint8_t>& leftBytes = m_leftBytes;
    std::vector<uint8_t>& rightBytes = m_rightBytes;
    for (size_t index = 0; index < fields.size(); ++index) {
        const SRSortField& field = fields[index];
        const bool formulaPart = field.part == SRSortField::FormulaPart;
        bool leftPresent = false;
        bool rightPresent = false;
        try {
            leftPresent =
                fieldValue(field, formulaPart ? left.formula : left.database, leftBatch, leftBytes, failure);
            if (!failure)
                rightPresent =
                    fieldValue(field, formulaPart ? right.formula : right.database, rightBatch, rightBytes, failure);
        } catch (const std::bad_alloc&) {
            failure = ReportError(Status::MemoryFull);
        }
        // The 0 returned here means nothing by itself; only an unset `failure` makes a 0 stand for
        // equality.
        if (failure)
            return 0;
        int32_t order = CompareDataValues(leftPresent ? leftBytes.data() : nullptr,
            rightPresent ? rightBytes.data() : nullptr, field.valueType, field.condition, 0, nullptr, 0);
        if (field.descending)
            order = -order;
        if (order != 0) {
            m_decidingField = static_cast<int32_t>(index);
            return order;
        }
    }
    m_decidingField = -1;
    return 0;
}

// Sorts a closed batch without moving its records. order[place] is the stored position of the
// record at that sorted place, while the bits of `duplicates` go by sorted place and say that a
// record equals the one before it. `keys`, if given, is filled by stored position and stays empty
// when the fields have no key form. The open batch is refused.
uint32_t SRRecordStore::sortBatch(uint32_t batch, const std::vector<SRSortField>& fields,
    std::vector<uint16_t>& order, std::vector<uint8_t>& duplicates, std::vector<SRSortKey>* keys)
{
    order.clear();
    duplicates.clear();
    if (keys)
        keys->clear();
    if (!leadManager() || batch >= getBatchCount())
        return ReportError(SRDataStatus::SortBatchFailed, ReportError(SRStatus::OutOfRange));
    const uint32_t count = getBatchRecordCount(batch);
    std::vector<uint8_t> databaseRecords;
    std::vector<uint8_t> formulaRecords;
    try {
        databaseRecords.resize(size_t{count} * m_recordLength);
        formulaRecords.resize(size_t{count} * m_formulaRecordLength);
        order.reserve(count);
        duplicates.assign((size_t{count} + 7) / 8, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
    }
    // A paged-out batch is read and expanded once, not record by record.
    auto load = [this, batch, count](SRRecordBatchManager* manager, std::vector<uint8_t>& records) {
        if (!manager)
            return Status::Ok;
        return manager->readBatchRecords(
            batch, count, [](uint32_t item) { return item; }, records.data(), m_batchScratch, nullptr);
    };
    uint32_t status = load(m_database.get(), databaseRecords);
    if (status == Status::Ok)
        status = load(m_formula.get(), formulaRecords);
    if (status != Status::Ok)
        return ReportError(SRDataStatus::SortBatchFailed, status);
    auto view = [&](uint32_t item) {
        RecordView record;
        if (m_database)
            record.database = databaseRecords.data() + size_t{item} * m_recordLength;
        if (m_formula)
            record.formula = formulaRecords.data() + size_t{item} * m_formulaRecordLength;
        return record;
    };
    if (const size_t keyLength = sortKeyLength(fields)) {
        try {
            m_keyedItems.resize(count);
            m_batchKeys.resize(count);
        } catch (const std::bad_alloc&) {
            return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
        }
        makeSortKeys(m_database ? databaseRecords.data() : nullptr, m_formula ? formulaRecords.data() : nullptr, count,
            fields, m_batchKeys.data());
        // Copied before the sort, while the keys still stand in stored order.
        if (keys) {
            try {
                keys->assign(m_batchKeys.begin(), m_batchKeys.begin() + count);
            } catch (const std::bad_alloc&) {
                return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
            }
        }
        return sortKeyedBatch(count, keyLength, order, duplicates);
    }
    // Each record's values are taken out once, into buffers kept from batch
    // to batch, and compared from there.
    try {
        // The buffer only grows, so after a larger batch it holds old entries behind `count`; the
        // loops below must go by `count` and not by its size.
        if (m_batchValues.size() < count)
            m_batchValues.resize(count);
    } catch (const std::bad_alloc&) {
        return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
    }
    for (uint32_t item = 0; item < count; ++item) {
        const RecordView record = view(item);
        if (const uint32_t status = extractSortValues(record.database, record.formula, batch, fields, m_batchValues[item]))
            return ReportError(SRDataStatus::SortBatchFailed, status);
    }
    // A stable sort: equal records keep their stored order, as inserting
    // each after the equal ones before it would give, without moving the
    // order for every record.
    for (uint32_t item = 0; item < count; ++item)
        order.push_back(static_cast<uint16_t>(item));
    // The positions fit 16 bits because a batch holds at most 1000 records. The sort may need
    // memory of its own, hence the catch.
    try {
        std::stable_sort(order.begin(), order.end(), [this, &fields](uint16_t left, uint16_t right) {
            return compareSortValues(m_batchValues[left], m_batchValues[right], fields) < 0;
        });
    } catch (const std::bad_alloc&) {
        return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
    }
    // Equal records are neighbours after the sort, so one comparison with the place before is
    // enough. Place 10 sets mask 0x04 of byte 1; place 0 never gets a bit.
    for (uint32_t place = 1; place < count; ++place) {
        if (compareSortValues(m_batchValues[order[place]], m_batchValues[order[place - 1]], fields) == 0)
            duplicates[place / 8] = static_cast<uint8_t>(duplicates[place / 8] | (1u << (place % 8)));
    }
    return Status::Ok;
}

// Expects what sortBatch has prepared: keys for `count` records, m_keyedItems of that size, an
// empty `order` and a zeroed bitmap.
uint32_t SRRecordStore::sortKeyedBatch(uint32_t count, size_t keyLength, std::vector<uint16_t>& order,
    std::vector<uint8_t>& duplicates)
{
    // The place breaks ties, so equal records keep their stored order. A
    // key that leaves two bytes unused before its last holds the place
    // there, and the keys, made in stored order, are sorted stably by their
    // own bytes.
    constexpr size_t PlaceShift = 8;
    constexpr size_t PlaceBytes = 2;
    if (keyLength + PlaceBytes <= SRSortValues::KeyLimit && count <= 0x10000) {
        try {
            m_packedKeys.resize(count);
        } catch (const std::bad_alloc&) {
            return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
        }
        // The key's own bytes are at the top, the stored position goes into bits 8 to 23, which
        // the length test left free, and the lowest byte stays zero. Up to 0x10000 records have a
        // position that fits those two bytes.
        for (uint32_t item = 0; item < count; ++item)
            m_packedKeys[item] = (static_cast<unsigned __int128>(m_batchKeys[item].high) << 64 | m_batchKeys[item].low)
                | static_cast<unsigned __int128>(item) << PlaceShift;
        try {
            m_radixScratch.resize(count);
        } catch (const std::bad_alloc&) {
            return ReportError(SRDataStatus::SortBatchFailed, ReportError(Status::MemoryFull));
        }
        // Only the key's own bytes are sorted by; the positions are already ascending among equal
        // keys, and the stable sort keeps them so.
        radixSortPackedKeys(m_packedKeys.data(), m_radixScratch.data(), count, keyLength);
        // Shifting by 24 bits drops the position and the last byte. Without that, two equal keys
        // would differ by their positions and no duplicate would be found.
        constexpr size_t KeyShift = 8 * (PlaceBytes + 1);
        for (uint32_t place = 0; place < count; ++place) {
            const unsigned __int128 here = m_packedKeys[place];
            order.push_back(static_cast<uint16_t>(here >> PlaceShift));
            if (place > 0 && (here >> KeyShift) == (m_packedKeys[place - 1] >> KeyShift))
                duplicates[place / 8] = static_cast<uint8_t>(duplicates[place / 8] | (1u << (place % 8)));
        }
        return Status::Ok;
    }
    // Otherwise the keys lie beside their records' places in one array.
    for (uint32_t item = 0; item < count; ++item)
        m_keyedItems[item] = {m_batchKeys[item].high, m_batchKeys[item].low, item};
    // std::sort is not stable, so comparing the stored positions last is what keeps equal records
    // in their stored order.
    std::sort(m_keyedItems.begin(), m_keyedItems.begin() + count, [](const KeyedItem& left, const KeyedItem& right) {
        if (left.high != right.high)
            return left.high < right.high;
        if (left.low != right.low)
            return left.low < right.low;
        return left.item < right.item;
    });
    for (uint32_t place = 0; place < count; ++place) {
        const KeyedItem& here = m_keyedItems[place];
        order.push_back(static_cast<uint16_t>(here.item));
        if (place > 0 && here.high == m_keyedItems[place - 1].high && here.low == m_keyedItems[place - 1].low)
            duplicates[place / 8] = static_cast<uint8_t>(duplicates[place / 8] | (1u << (place % 8)));
    }
    return Status::Ok;
}
