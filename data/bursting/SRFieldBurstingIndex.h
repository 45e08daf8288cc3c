#pragma once
// Field bursting indexes: for every distinct value of one indexed field,
// the records of each saved-record batch (1000 records) that hold it. An
// entry of one batch is a run of consecutive record numbers while the
// records come in one after the other, and a 125-byte bitmap once they do
// not. Values and entries that outgrow the memory budget go to temporary
// streams as sorted runs (SRSpilledBurstingValues); completing the index
// merges the runs into one, which then answers searches and is what the
// saved data keeps.
//
// Stream formats, little-endian:
//   entry:  batch number (2), range flag (2: 1 range, 0 bitmap), then the
//           first and last record (2 + 2) or the bitmap (125).
//   value:  length L (4; 0 for the null value), L value bytes, entry count
//           n (2), n entry offsets relative to the entry region start (4).
// Value bytes by value type: 0, 1: 1 byte; 2, 3, 8: 2; 4, 5, 9, 10: 4;
// 6, 7: 8; 11: UTF-16 with its terminator; 15: day and seconds (4 + 4).
// A field of any other type has no written form and gets no index.
//
// Records of an index in the record archive: 112 (field reference, option,
// has null, single run), 114 (only when single run: value count and the
// value offsets), 113 (empty).
//
// Any failure while the index is built (a value, an entry, a spill, the
// merge) marks it failed: a failed index never answers a selection, so the
// caller evaluates the selection instead and no record is lost silently.
#include "data/values/CompareDataValues.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSFileBuffer;
class CSRecordArchive;
class RDBurstingField;
class RDFieldDefinitionInterface;
class SRFieldBurstingIndex;

namespace SRBursting {
constexpr uint32_t RecordsPerBatch = 1000;
constexpr uint32_t BitmapBytes = 125;
constexpr uint16_t NoRecord = 0xFFFF;
constexpr uint32_t RangeEntrySize = 8;
constexpr uint32_t BitmapEntrySize = 4 + BitmapBytes;
// The memory an entry, a distinct value and the budgets count.
constexpr uint32_t RangeEntryMemory = 24;
constexpr uint32_t BitmapEntryMemory = 149;
constexpr uint32_t DistinctValueMemory = 60;
constexpr uint32_t IndexBudgetTotal = 524288;
constexpr uint32_t IndexBudgetFloor = 65536;
constexpr uint32_t ValueBudgetTotal = 262144;
constexpr uint32_t ValueBudgetFloor = 32768;
// The longest value a value stream may hold (a string of 32,767 characters
// and its terminator); a longer length is damage.
constexpr uint32_t MaxValueLength = 65536;

// Records 112, 113, 114.
constexpr uint16_t IndexTag = 112;
constexpr uint16_t IndexEndTag = 113;
constexpr uint16_t RunTag = 114;
constexpr uint16_t RecordVersion = 0x701;

// Temporary-stream kinds of a group: database indexes from 8, formula
// indexes from 12; the roles in this order.
enum Group : uint16_t { DatabaseGroup = 0, FormulaGroup = 1 };
enum Role : uint32_t { EntryRole = 0, MergedEntryRole = 1, ValueRole = 2, RunValueRole = 3 };
constexpr uint32_t FirstKind = 8;
constexpr uint32_t kindOf(Group group, Role role)
{
    return FirstKind + 4 * static_cast<uint32_t>(group) + static_cast<uint32_t>(role);
}

// The fixed byte length of a value of `type`; 0 for strings (11), whose
// length varies, and false for a type without a written form.
bool valueLengthOf(int32_t type, uint32_t& length);
} // namespace SRBursting

// A value of an indexed field as stored: its raw bytes, or the null value.
struct SRBurstingValue {
    bool isNull = true;
    std::vector<uint8_t> bytes;
};

// The memory an index and one value's entries may hold before they are
// written out: max(total / number of bursting fields, floor) for an index,
// max(total / number of distinct values, floor) for a value.
struct SRBurstingBudgets {
    uint32_t indexTotal = SRBursting::IndexBudgetTotal;
    uint32_t indexFloor = SRBursting::IndexBudgetFloor;
    uint32_t valueTotal = SRBursting::ValueBudgetTotal;
    uint32_t valueFloor = SRBursting::ValueBudgetFloor;
};

// What an index needs of its manager: the files of its group, the region
// starts and lengths, the spilled-entries flag and the budgets.
class SRBurstingFiles {
public:
    virtual ~SRBurstingFiles() = default;
    // The buffered file of temporary-stream kind `kind`, made on first use;
    // null (14594 current) when it cannot be had.
    virtual CSFileBuffer* getFile(uint32_t kind) = 0;
    virtual uint32_t getRegionStart(uint32_t kind) const = 0;
    virtual void setRegionLength(uint32_t kind, uint32_t length) = 0;
    virtual bool hasSpilledEntries(SRBursting::Group group) const = 0;
    virtual void setSpilledEntries(SRBursting::Group group) = 0;
    // The report's number of bursting fields (at least 1 counts).
    virtual uint32_t getBurstingFieldCount() const = 0;
    virtual SRBurstingBudgets getBudgets() const { return {}; }
    // A field reference in the field manager's form, and its reading.
    [[nodiscard]] virtual uint32_t storeFieldReference(const RDFieldDefinitionInterface* field,
        CSRecordArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t loadFieldReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field) = 0;
};

// The entry of one value in one batch.
class SRBatchBurstingIndex {
public:
    explicit SRBatchBurstingIndex(uint16_t batchNumber) : m_batchNumber(batchNumber) {}

    // Records arrive in ascending order within a batch. 14596 for a record
    // beyond the batch, 14594 when the bitmap cannot be had.
    [[nodiscard]] uint32_t addRecord(uint16_t record);
    [[nodiscard]] uint32_t write(CSFileBuffer& file) const;
    // Reads an entry at the file's position; 14563 for a short or damaged
    // one.
    [[nodiscard]] static uint32_t read(CSFileBuffer& file, std::unique_ptr<SRBatchBurstingIndex>& entry);
    uint32_t getMemorySize() const;
    // Sets this entry's records in `batchBits` (125 bytes).
    void orInto(uint8_t* batchBits) const;

    uint16_t getBatchNumber() const { return m_batchNumber; }
    bool isRange() const { return !m_bitmap; }
    uint16_t getFirst() const { return m_first; }
    uint16_t getLast() const { return m_last; }
    const uint8_t* getBitmap() const { return m_bitmap.get(); }
    bool fromStream() const { return m_fromStream; }

private:
    uint16_t m_batchNumber;
    bool m_fromStream = false;
    uint16_t m_first = SRBursting::NoRecord;
    uint16_t m_last = SRBursting::NoRecord;
    std::unique_ptr<uint8_t[]> m_bitmap;
};
using SRBatchBurstingIndexList = std::vector<std::unique_ptr<SRBatchBurstingIndex>>;

// One distinct value of an index while it is built.
class SRDistinctBurstingValue {
public:
    SRDistinctBurstingValue(SRFieldBurstingIndex& index, SRBurstingValue value)
        : m_value(std::move(value)), m_index(index)
    {
    }

    // `grown` receives the memory the record added.
    [[nodiscard]] uint32_t addRecord(uint16_t batchNumber, uint16_t record, uint32_t& grown);
    // Writes the entries in memory to the end of the entry file and keeps
    // their offsets.
    [[nodiscard]] uint32_t spillEntries();
    uint32_t getMemorySize() const;
    // spillEntries, then the value in the value format at the position of
    // `valueFile`.
    [[nodiscard]] uint32_t writeValue(CSFileBuffer& valueFile);

    const SRBurstingValue& getValue() const { return m_value; }
    const SRBatchBurstingIndexList& getEntries() const { return m_entries; }
    const std::vector<uint32_t>& getEntryOffsets() const { return m_entryOffsets; }

private:
    SRBatchBurstingIndexList m_entries;
    SRBurstingValue m_value;
    SRFieldBurstingIndex& m_index;
    std::vector<uint32_t> m_entryOffsets;
    uint32_t m_memory = SRBursting::DistinctValueMemory;
};
using SRDistinctBurstingValueList = std::vector<std::unique_ptr<SRDistinctBurstingValue>>;

// A sorted run of values in a value stream.
class SRSpilledBurstingValues {
public:
    SRSpilledBurstingValues(SRFieldBurstingIndex& index, CSFileBuffer* valueFile, uint32_t valueStart,
        CSFileBuffer* entryFile, uint32_t entryStart);
    ~SRSpilledBurstingValues();
    SRSpilledBurstingValues(const SRSpilledBurstingValues&) = delete;
    SRSpilledBurstingValues& operator=(const SRSpilledBurstingValues&) = delete;

    uint32_t getValueCount() const { return static_cast<uint32_t>(m_offsets.size()); }
    const std::vector<uint32_t>& getOffsets() const { return m_offsets; }
    [[nodiscard]] uint32_t addOffset(uint32_t offset);
    uint32_t getPosition() const { return m_position; }
    // -1 moves to the next value. False when the position is past the last
    // value (it then becomes the last).
    bool moveTo(int64_t position);
    // Reads the current value and its entry count unless read already.
    [[nodiscard]] uint32_t readCurrentValue();
    const SRBurstingValue& getCurrentValue() const { return m_current; }
    uint16_t getEntryCount() const { return m_entryCount; }
    // Reads the current value's entries unless read already.
    [[nodiscard]] uint32_t readEntries();
    // moveTo, readCurrentValue and readEntries; `entries` then points at
    // the current entries (valid until the next move).
    [[nodiscard]] uint32_t getEntries(uint32_t position, const SRBatchBurstingIndexList*& entries);
    // Binary search: the position of the value, or where it would be
    // inserted (the first position after every smaller or equal value).
    [[nodiscard]] uint32_t findValue(const SRBurstingValue& value, uint32_t& position, bool& found);
    // Writes the current value's entry offsets to `valueTarget`; with
    // `entryTarget` the entries are copied there first and the offsets are
    // theirs, relative to `entryTargetStart`.
    [[nodiscard]] uint32_t copyEntries(CSFileBuffer& valueTarget, CSFileBuffer* entryTarget, uint32_t entryTargetStart);
    // From now on reads through a small buffer of its own.
    [[nodiscard]] uint32_t openOwnReader();

    // Record 114.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

private:
    void forgetCurrent();
    CSFileBuffer& reader() const;
    // Small readers of their own for the single run of a complete index,
    // made on its first read.
    [[nodiscard]] uint32_t openSearchReaders();

    SRFieldBurstingIndex& m_index;
    CSFileBuffer* m_valueFile;
    CSFileBuffer* m_entryFile;
    uint32_t m_valueStart;
    uint32_t m_entryStart;
    std::vector<uint32_t> m_offsets;
    uint32_t m_position = 0;
    bool m_read = false;
    SRBurstingValue m_current;
    uint16_t m_entryCount = 0;
    // Where the current value's entry offsets begin in the value file.
    uint32_t m_offsetsAt = 0;
    bool m_entriesRead = false;
    SRBatchBurstingIndexList m_entries;
    std::unique_ptr<CSFileBuffer> m_ownReader;
    std::unique_ptr<CSFileBuffer> m_entryReader;
    bool m_searchReaders = false;
};
using SRSpilledBurstingValuesList = std::vector<std::unique_ptr<SRSpilledBurstingValues>>;

class SRFieldBurstingIndex {
public:
    // How values of strings compare: the report's string comparison.
    struct StringSettings {
        DSStringCompareRoutine routine = nullptr;
        uintptr_t context = 0;
    };

    virtual ~SRFieldBurstingIndex();
    SRFieldBurstingIndex(const SRFieldBurstingIndex&) = delete;
    SRFieldBurstingIndex& operator=(const SRFieldBurstingIndex&) = delete;

    virtual SRBursting::Group getGroup() const = 0;
    CSFileBuffer* getFile(SRBursting::Role role) const;
    uint32_t getStart(SRBursting::Role role) const;
    void setRegionLength(SRBursting::Role role, uint32_t length) const;
    bool hasSpilledEntries() const { return m_files.hasSpilledEntries(getGroup()); }
    void setSpilledEntries() const { m_files.setSpilledEntries(getGroup()); }

    // Sets the field and its value type; false for a field of a type that
    // has no written form.
    bool setField(RDFieldDefinitionInterface* field);
    void setOption(uint32_t option) { m_option = option; }
    RDFieldDefinitionInterface* getField() const { return m_field; }
    int32_t getValueType() const { return m_valueType; }
    uint32_t getOption() const { return m_option; }

    // Adds record `record` of batch `batchNumber` with `value`. A failure
    // marks the index failed.
    [[nodiscard]] uint32_t addValue(const SRBurstingValue& value, uint16_t batchNumber, uint16_t record);
    // After a batch: spills what exceeds the budgets.
    [[nodiscard]] uint32_t checkMemory();
    // Merges every run into one; a failure marks the index failed.
    [[nodiscard]] uint32_t complete();
    // Writes the distinct values in memory as a new run.
    [[nodiscard]] uint32_t spillValues();

    uint32_t getDistinctValueCount() const;
    // The position of a value (the null value is position 0 when present)
    // and whether it is there; the insertion point when not. In the single
    // run once complete, else among the values in memory.
    [[nodiscard]] uint32_t findValue(const SRBurstingValue& value, uint32_t& position, bool& found);
    // The entries of the value at `position` of the single run; none when
    // the index is not complete.
    [[nodiscard]] uint32_t getEntries(uint32_t position, const SRBatchBurstingIndexList*& entries);
    // -1, 0 or 1; strings after trailing blanks are trimmed.
    int32_t compareValues(const SRBurstingValue& a, const SRBurstingValue& b) const;
    uint32_t getMemorySize() const;

    bool isComplete() const { return m_complete; }
    bool hasNull() const { return m_hasNull; }
    bool hasFailed() const { return m_failed; }
    void markFailed() { m_failed = true; }
    // Whether a selection may be answered from this index.
    bool isUsable() const { return m_complete && !m_failed && m_runs.size() <= 1; }
    const SRDistinctBurstingValueList& getDistinctValues() const { return m_values; }
    const SRSpilledBurstingValuesList& getRuns() const { return m_runs; }
    SRBurstingFiles& getFiles() const { return m_files; }
    void setStringSettings(const StringSettings& settings) { m_strings = settings; }

    // Records 112, 114 (single run only) and 113.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    // Reads records 112, 114 and 113 into an empty index; the index is then
    // complete.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

    // Reads a value in the value format at the file's position: 14563 for a
    // length that does not fit the value type or a short read.
    [[nodiscard]] uint32_t readValue(CSFileBuffer& file, SRBurstingValue& value) const;
    [[nodiscard]] uint32_t writeValueBytes(CSFileBuffer& file, const SRBurstingValue& value) const;

protected:
    explicit SRFieldBurstingIndex(SRBurstingFiles& files) : m_files(files) {}

private:
    [[nodiscard]] uint32_t addValueUnchecked(const SRBurstingValue& value, uint16_t batchNumber, uint16_t record);
    [[nodiscard]] uint32_t merge();

    RDFieldDefinitionInterface* m_field = nullptr;
    int32_t m_valueType = 0;
    uint32_t m_option = 0;
    StringSettings m_strings;
    SRBurstingFiles& m_files;
    SRDistinctBurstingValueList m_values;
    SRSpilledBurstingValuesList m_runs;
    bool m_complete = false;
    bool m_failed = false;
    uint32_t m_lastPosition = 0;
    // The null value was seen at all, and is among the values in memory.
    bool m_hasNull = false;
    bool m_memoryHasNull = false;
    uint32_t m_memory = 0;
};
using SRFieldBurstingIndexList = std::vector<std::unique_ptr<SRFieldBurstingIndex>>;

// Database and SQL-expression fields of database record batches (kinds 8
// to 11).
class SRDatabaseFieldBurstingIndex : public SRFieldBurstingIndex {
public:
    explicit SRDatabaseFieldBurstingIndex(SRBurstingFiles& files) : SRFieldBurstingIndex(files) {}
    SRBursting::Group getGroup() const override { return SRBursting::DatabaseGroup; }
};

// Formula fields of formula record batches (kinds 12 to 15).
class SRFormulaFieldBurstingIndex : public SRFieldBurstingIndex {
public:
    explicit SRFormulaFieldBurstingIndex(SRBurstingFiles& files) : SRFieldBurstingIndex(files) {}
    SRBursting::Group getGroup() const override { return SRBursting::FormulaGroup; }
};
