#pragma once
// The records of the saved records of a data source: the database and the
// formula record managers, whose batches always close together so that
// batch b of one holds the same records as batch b of the other, and the
// stored record order. Records are numbered in reading order; when the
// records are sorted locally each open batch is kept in sort order as it
// fills, and the batch's records of equal keys after the first carry the
// duplicate flag.
//
// A record number maps to a batch and a position: through the stored order
// when the records are not in reading order, else by the batches' summed
// counts once a batch holds fewer than 1000 records (a byte limit, a
// smaller fill buffer), else by dividing by 1000.
#include "data/saved/SRIndex.h"
#include "data/saved/SRRecordBatchManager.h"
#include "foundation/object/CSObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SRBatchFileManager;
class SRSavedRecords;

// One key of the local sort, in the order of the sort.
struct SRSortField {
    // The formula part for FormulaPart, the database part otherwise.
    static constexpr uint16_t FormulaPart = 1;
    uint16_t part = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    int32_t valueType = 0;
    // The value's bit in the part's presence bitmap; -1: always present.
    int32_t presenceBit = -1;
    // The group condition dates, times and booleans compare by.
    int32_t condition = 0;
    bool descending = false;
};

// The values of the sort fields of one record, taken out once so that the
// record can be compared many times: the bytes of each present value (a
// string terminated) one after another, where each begins, and whether it
// is present.
//
// When every sort field orders as a number (integers, booleans compared by
// value, dates and times by the periods of their condition, numbers and
// currency) and their keys fit in KeyLimit bytes, the values are one fixed-width
// key instead, held in the record's entry itself so that a sort or a merge
// compares without following pointers: per field a presence byte (absent
// first) and the value big-endian as an unsigned number of the same order,
// every byte inverted for a descending field, so that the keys compared
// byte by byte order the records as their fields do. An integer, date or
// time takes 5 bytes, a number or a date-time compared to the second 9.
struct SRSortValues {
    static constexpr size_t KeyBytes = 16;
    // The bytes a key may use: the last stays zero, so that a key of all
    // ones lies above every record's.
    static constexpr size_t KeyLimit = KeyBytes - 1;
    // The key as two words read big-endian, bytes 0-7 and 8-15: the words
    // compare as the key's bytes do.
    uint64_t keyHigh = 0;
    uint64_t keyLow = 0;
    // The key's length in use; 0: the values are in the vectors.
    uint8_t keyLength = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> starts;
    std::vector<uint8_t> present;

    uint64_t keyWord(size_t index) const { return index == 0 ? keyHigh : keyLow; }
};

// A record's fixed-width key (as SRSortValues holds it) on its own.
struct SRSortKey {
    uint64_t high = 0;
    uint64_t low = 0;
};

// The two parts of one record and the values of each that are spilled.
struct SRRecordParts {
    const uint8_t* database = nullptr;
    std::vector<SRSpilledValue> databaseSpilled;
    const uint8_t* formula = nullptr;
    std::vector<SRSpilledValue> formulaSpilled;
};

class SRRecordStore : public CSObject {
    DECLARE_DYNAMIC(SRRecordStore)
public:
    static constexpr uint32_t DatabaseManagerIndex = 0;
    static constexpr uint32_t FormulaManagerIndex = 1;

    // Parts of the given lengths (0: no such part); `byteLimit` 0 is 512 KB
    // a batch. The batch file manager and `owner` are not owned.
    SRRecordStore(SRSavedRecords* owner, SRBatchFileManager* files, uint32_t recordLength,
        uint32_t formulaRecordLength, uint32_t byteLimit = 0);
    ~SRRecordStore() override;
    SRRecordStore(const SRRecordStore&) = delete;
    SRRecordStore& operator=(const SRRecordStore&) = delete;

    // Stores one record read in the first pass; with `checkOrder` and the
    // records not in reading order, puts it in its place in the open batch.
    // 29636 (database part), 29637 (formula part), 29656 (order) with the
    // cause; the record count is then unchanged.
    [[nodiscard]] uint32_t addRecord(const SRRecordParts& parts, bool checkOrder);
    // Stores the formula part of record `recordNumber` while the formula
    // records are rebuilt over saved records: the formula batches close
    // where the database batches begin. 29663 with the cause.
    [[nodiscard]] uint32_t addFormulaRecord(const uint8_t* formula, const std::vector<SRSpilledValue>& spilled,
        uint32_t recordNumber);
    // Closes the open batches. 29639 with the cause.
    [[nodiscard]] uint32_t finishFirstPass();
    // Closes the open formula batch. 29639 with the cause.
    [[nodiscard]] uint32_t finishFormulaRecords();
    // Throws the formula batches away and prepares new ones of
    // `formulaRecordLength` (0: none), whose byte limit holds the largest
    // database batch. 29665 with the cause.
    [[nodiscard]] uint32_t resetFormulaRecords(uint32_t formulaRecordLength);

    // 29642 with the cause.
    [[nodiscard]] uint32_t mapRecordNumber(uint32_t recordNumber, uint32_t& batch, uint32_t& position,
        bool storedOrder = false);
    // Both parts of a record into the buffers, grown to the part lengths.
    // Before the pass ends a record not yet read gives 0 with `available`
    // false. 29642, 29643, 29644 with the cause.
    [[nodiscard]] uint32_t readRecordParts(uint32_t recordNumber, std::vector<uint8_t>& database,
        std::vector<uint8_t>& formula, bool& available);
    // As readRecordParts, into the caller's buffers of `databaseSize` and
    // `formulaSize` bytes (none of 0), which hold the part lengths.
    [[nodiscard]] uint32_t readRecordPartsInto(uint32_t recordNumber, uint8_t* database, uint32_t databaseSize,
        uint8_t* formula, uint32_t formulaSize, bool& available);
    // The lengths of the two parts of a record (the formula part's 0 when
    // the records have none).
    uint32_t getRecordLength() const { return m_recordLength; }
    uint32_t getFormulaRecordLength() const { return m_formulaRecordLength; }
    // The spilled value whose slot is at `fieldOffset` of a place of
    // `fieldSize` bytes of part `part` (SRSortField::FormulaPart or not) of
    // a record. 29642 with the cause.
    [[nodiscard]] uint32_t readSpilledValue(uint32_t recordNumber, uint16_t part, uint32_t fieldOffset,
        uint32_t fieldSize, std::vector<uint8_t>& value);
    // The records of closed batch `batch` in sort order: the stored position
    // of each, and one bit per sorted position (least significant first) set
    // when its record compares equal to the one before. When the fields have
    // fixed-width keys, `keys` (if given) receives each record's key by
    // stored position; it is emptied otherwise. 29666 with the cause.
    [[nodiscard]] uint32_t sortBatch(uint32_t batch, const std::vector<SRSortField>& fields,
        std::vector<uint16_t>& order, std::vector<uint8_t>& duplicates, std::vector<SRSortKey>* keys = nullptr);

    // The order of two records of any batches by `fields`: -1, 0 or 1, as
    // the sort of one batch compares; a spilled value that cannot be read
    // is `failure`.
    int32_t compareRecordParts(const uint8_t* leftDatabase, const uint8_t* leftFormula, uint32_t leftBatch,
        const uint8_t* rightDatabase, const uint8_t* rightFormula, uint32_t rightBatch,
        const std::vector<SRSortField>& fields, uint32_t& failure);

    // The values of `fields` of a record of batch `batch`, for
    // compareSortValues; a spilled value that cannot be read is its status.
    [[nodiscard]] uint32_t extractSortValues(const uint8_t* database, const uint8_t* formula, uint32_t batch,
        const std::vector<SRSortField>& fields, SRSortValues& values);
    // The length of the fixed-width key of `fields`; 0 when they have none
    // (no fields, a field that does not order as a number, or longer than
    // SRSortValues::KeyLimit).
    static size_t sortKeyLength(const std::vector<SRSortField>& fields);
    // The fixed-width keys of `count` records of fields that have one
    // (sortKeyLength not 0), the parts of record i at `database + i *
    // record length` and `formula + i * formula record length` (null: no
    // such part): the keys extractSortValues makes, made with the fields'
    // places looked at once for all records.
    void makeSortKeys(const uint8_t* database, const uint8_t* formula, uint32_t count,
        const std::vector<SRSortField>& fields, SRSortKey* keys) const;
    // The order of two records by the values extractSortValues took out of
    // them for the same fields, as compareRecordParts orders the records.
    static int32_t compareSortValues(const SRSortValues& left, const SRSortValues& right,
        const std::vector<SRSortField>& fields);

    uint32_t getBatchCount() const;
    uint32_t getBatchRecordCount(uint32_t batch) const;
    // The items of a batch as the data view's filter sizes its rows.
    uint16_t batchItemCount(uint32_t batch) const { return static_cast<uint16_t>(getBatchRecordCount(batch)); }
    uint32_t getRecordsPerBatch() const { return SRRecordBatchManager::RecordsPerBatch; }
    // Whether record `position` of closed batch `batch` carried the flag.
    bool isRecordFlagged(uint32_t batch, uint32_t position) const;
    uint32_t getTotalMemoryUse() const;

    void setSortFields(std::vector<SRSortField> fields) { m_sortFields = std::move(fields); }
    // Either null-conversion option of the report: absent values compare as
    // their type's default.
    void setConvertNulls(bool convert) { m_convertNulls = convert; }
    // Whether records are numbered in reading order; the managers size
    // their read buffers by it.
    void setInReadingOrder(bool inOrder);
    bool isInReadingOrder() const { return m_inReadingOrder; }
    // After the batches were made from saved data: `recordCount` records,
    // the pass finished, record numbers mapped by summed counts when
    // `unevenBatches`. 14563 when the batches do not hold that many.
    [[nodiscard]] uint32_t restoreLoaded(uint32_t recordCount, bool unevenBatches);
    // Forgets the stored order.
    void resetIndex() { m_index.reset(); }
    SRIndex* findIndex() const { return m_index.get(); }
    // The stored order, made on first use; null without memory.
    SRIndex* getIndex();

    SRDatabaseRecordBatchManager* getDatabaseManager() const { return m_database.get(); }
    SRFormulaRecordBatchManager* getFormulaManager() const { return m_formula.get(); }
    uint32_t getRecordCount() const { return m_recordCount; }
    bool hasUnevenBatches() const { return m_unevenBatches; }
    uint32_t getMaxBatchRecords() const { return m_maxBatchRecords; }
    bool isPassFinished() const { return m_passFinished; }
    // The sort field that decided the last comparison, -1 when none did.
    int32_t getDecidingField() const { return m_decidingField; }

protected:
    // Hands a closed batch to the compression worker of the saved records
    // under its manager's kind; without saved records it stays in memory.
    [[nodiscard]] virtual uint32_t queueBatchForCompression(uint32_t managerIndex, uint32_t batch);

private:
    // One record as the comparison sees it.
    struct RecordView {
        const uint8_t* database = nullptr;
        const uint8_t* formula = nullptr;
    };
    // The manager that answers for the batches: the database one, else the
    // formula one.
    SRRecordBatchManager* leadManager() const;
    void noteClosedBatches();
    [[nodiscard]] uint32_t closeBoth();
    [[nodiscard]] uint32_t insertInOrder();
    // -1, 0 or 1; a spilled value that cannot be read is `failure`.
    int32_t compareRecords(const RecordView& left, const RecordView& right, uint32_t batch,
        const std::vector<SRSortField>& fields, uint32_t& failure);
    int32_t compareRecords(const RecordView& left, uint32_t leftBatch, const RecordView& right, uint32_t rightBatch,
        const std::vector<SRSortField>& fields, uint32_t& failure);
    // sortBatch's order of the `count` records whose fixed-width keys are
    // in m_batchKeys.
    [[nodiscard]] uint32_t sortKeyedBatch(uint32_t count, size_t keyLength, std::vector<uint16_t>& order,
        std::vector<uint8_t>& duplicates);
    // The bytes of a field to compare (strings terminated), or none (null).
    bool fieldValue(const SRSortField& field, const uint8_t* part, uint32_t batch, std::vector<uint8_t>& bytes,
        uint32_t& failure);
    // Whether the field's value is present in `part`.
    bool isFieldPresent(const SRSortField& field, const uint8_t* part) const;
    // Where a value of a fixed-width type lies in `part`, its type's default
    // when absent and nulls convert, else null; never copied, for the keys.
    const uint8_t* fixedFieldValue(const SRSortField& field, const uint8_t* part) const;

    std::unique_ptr<SRDatabaseRecordBatchManager> m_database;
    std::unique_ptr<SRFormulaRecordBatchManager> m_formula;
    std::unique_ptr<SRIndex> m_index;
    SRSavedRecords* m_owner;
    SRBatchFileManager* m_files;
    std::vector<SRSortField> m_sortFields;
    // The bytes of the two values a comparison holds.
    std::vector<uint8_t> m_leftBytes;
    std::vector<uint8_t> m_rightBytes;
    // A paged-out batch read whole for its sort.
    std::vector<uint8_t> m_batchScratch;
    // The sort values of the records of the batch sortBatch sorts.
    std::vector<SRSortValues> m_batchValues;
    // Their fixed-width keys with each record's place, when they have one.
    struct KeyedItem {
        uint64_t high;
        uint64_t low;
        uint32_t item;
    };
    std::vector<KeyedItem> m_keyedItems;
    // The keys of the records of the batch sortBatch sorts, when they have
    // one.
    std::vector<SRSortKey> m_batchKeys;
    // The same keys with each record's place in two bytes the key leaves
    // unused, when it leaves them.
    std::vector<unsigned __int128> m_packedKeys;
    std::vector<unsigned __int128> m_radixScratch;
    uint32_t m_recordLength;
    uint32_t m_formulaRecordLength;
    uint32_t m_recordCount = 0;
    uint32_t m_maxBatchRecords = 0;
    int32_t m_decidingField = -1;
    bool m_unevenBatches = false;
    bool m_passFinished = false;
    // Between resetFormulaRecords and finishFormulaRecords: records the
    // new formula batches do not hold yet read with a formula part of 0.
    bool m_formulasRebuilding = false;
    bool m_inReadingOrder = true;
    bool m_convertNulls = false;
};
