#pragma once
// Saved data of a much older format, as the converter of old reports
// describes it: fixed-length records of 8-bit strings in a database-record
// stream (a constant part first, then the records, each with its formula
// values and their null flags at its end), the constant formula values at
// the start of a formula-record stream, memo and BLOB values in a memo
// stream, and an index file that tells where each record lies. The data
// source reads the old records one by one through it and converts each
// into the current layout with the report state's plan.
//
// It stands in as the report state's reader of older data
// (DSOldStateReader): the state takes over its items and lengths.
//
// The streams it is given are its own to close; only files it made (its
// index copy) are deleted from disk.
#include "data/older/DSOldFieldOffsets.h"
#include "data/older/SavedRecordsIndex.h"
#include "data/state/DSOldStateReader.h"
#include "data/state/DSReportState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CSFileBase;
class DSRecord;
class RDFieldDefinition;
class RDReportDefinition;

class DSOldSavedData : public CSObject, public DSOldStateReader {
    DECLARE_DYNAMIC(DSOldSavedData)
public:
    // Their own codes (no text in the string table).
    static constexpr uint32_t CreateItemFailed = 31626;
    static constexpr uint32_t ReadRecordsFailed = 31627;
    static constexpr uint32_t ReadMemoFailed = 31628;
    // A buffer holds this many bytes of records (one record at least).
    static constexpr uint32_t BufferBytes = 64512;
    // The records of one batch lie together, this many to a batch.
    static constexpr uint32_t RecordsPerBatch = 1000;
    // The index the converter's file is read with.
    static constexpr uint16_t IndexEntriesPerBlock = 16000;
    static constexpr uint16_t IndexBuffers = 6;
    // The largest memo or BLOB value read (a bound on what a damaged
    // length may make it allocate).
    static constexpr uint32_t MaximumMemoBytes = 64u * 1024 * 1024;

    // `firstRecordOffset` is where the records start in the database-record
    // stream; `recordLength` the bytes of a record's database values (also
    // where its formula values start).
    DSOldSavedData(uint16_t firstRecordOffset, uint16_t recordLength);
    ~DSOldSavedData() override;
    DSOldSavedData(const DSOldSavedData&) = delete;
    DSOldSavedData& operator=(const DSOldSavedData&) = delete;

    // ---- the description ----
    void setConstantLengths(uint16_t databaseConstant, uint16_t formulaConstant)
    {
        m_constantLength = databaseConstant;
        m_formulaConstantLength = formulaConstant;
    }
    // Nothing when the field has an item already; 31626 (cause 14594) when
    // one cannot be made.
    [[nodiscard]] uint32_t addDatabaseField(RDFieldDefinition* field, uint16_t index, uint32_t offset);
    [[nodiscard]] uint32_t addFormulaField(RDFieldDefinition* field, uint16_t index, uint32_t offset);
    // The item of `field`, out of the list (the caller owns it); none.
    DSDataFieldOffsetItem* takeDatabaseFieldItem(const RDFieldDefinition* field);
    // Every item of the database list into `toList`, in order; the list is
    // left empty.
    void moveItems(CSObArray& toList);
    // With `absent` the formula values are not in the records: their items
    // go.
    void setFormulaPartAbsent(bool absent);
    bool isFormulaPartAbsent() const { return m_formulaPartAbsent != 0; }
    // Takes the streams (none: none); they are closed when it goes.
    void setStreams(std::unique_ptr<CSFileBase> databaseRecords, std::unique_ptr<CSFileBase> formulaRecords,
        std::unique_ptr<CSFileBase> memos);
    // A new index over the file at `path` (a private copy is read), 16000
    // entries a block and at most 6 buffers.
    [[nodiscard]] uint32_t buildIndex(const CString& path, uint32_t recordCount);
    SavedRecordsIndex* getIndex() const { return m_index.get(); }
    bool hasDatabaseStream() const { return m_databaseStream != nullptr; }
    uint16_t countRecurringDatabaseFields() const;
    uint16_t countConstantDatabaseFields() const;
    // The formula fields in use kept in the old records, their widths from
    // `fieldWidths` (14596 for one missing there) and their null flags
    // grow the record; the record count follows from the stream's length.
    [[nodiscard]] uint32_t computeLayout(const RDReportDefinition* definition,
        const std::map<const RDFieldDefinition*, uint32_t>& fieldWidths);

    // The date and time the old data was read (-1 each until the converter
    // gives them); the data source takes them over.
    void setDataDateTime(int32_t date, int32_t time)
    {
        m_dataDate = date;
        m_dataTime = time;
    }
    int32_t getDataDate() const { return m_dataDate; }
    int32_t getDataTime() const { return m_dataTime; }

    const DSOldDatabaseFieldOffsets& getDatabaseItems() const { return m_databaseItems; }
    const DSOldFormulaFieldOffsets& getFormulaItems() const { return m_formulaItems; }
    uint16_t getFirstRecordOffset() const { return m_firstRecordOffset; }
    uint32_t getRecordLength() const { return m_recordLength; }
    uint16_t getFormulaStart() const { return m_formulaStart; }
    uint16_t getNullFlagFormulaCount() const { return m_nullFlagFormulaCount; }
    uint32_t getRecordCount() const { return m_recordCount; }
    uint32_t getRecordsPerBuffer() const { return m_recordsPerBuffer; }

    // ---- reading ----
    // The constant part (database values, or formula values from the
    // formula stream) from the start of its stream into `buffer`, its null
    // flags from the end of the part; `ok` once read. 31627 with the cause.
    [[nodiscard]] uint32_t readConstantPart(std::vector<uint8_t>& buffer, bool& ok);
    [[nodiscard]] uint32_t readFormulaConstantPart(std::vector<uint8_t>& buffer, bool& ok);
    // The next record, converted through `state`'s plan into
    // `databaseOut` (its new row length) and, when given and the formula
    // part is present, `formulaOut` (the new recurring formula length,
    // then the record's null-flag bytes). `gotRecord` is false once every
    // record was read. With `useIndex` the records are found through the
    // index. 31627 with the cause.
    [[nodiscard]] uint32_t readNextRecord(const DSReportState& state, std::vector<uint8_t>& databaseOut,
        std::vector<uint8_t>* formulaOut, bool& gotRecord, bool useIndex);
    // Every record's memo and BLOB values lie inside the memo stream, their
    // lengths included: 31628 (cause 14543) for one that does not, 31627
    // for a record that cannot be read. Once the layout is computed.
    [[nodiscard]] uint32_t checkMemoPlaces() const;
    // The last record read, as it was stored.
    const uint8_t* getLastRecord() const;
    uint32_t getNextRecordNumber() const { return m_nextRecord; }
    // The memo or BLOB value of `field` of the last record read, appended
    // to `record`'s memo list: the memo stream's 4-byte length at the
    // place the record's slot names, then 8-bit text (in the saved data's
    // code page) or the BLOB's bytes. Nothing when the field has no slot.
    // 31628 with the cause.
    [[nodiscard]] uint32_t readMemoValue(RDFieldDefinition* field, DSRecord& record);

    // ---- DSOldStateReader ----
    DSFormulaFieldOffsetItem* takeFormulaItem(const RDFieldDefinition* formula) override;
    void dropSQLExpressionItem(const RDFieldDefinition* field) override;
    bool suppliesRecordLengths() const override { return true; }
    uint32_t getDatabaseRecordLength() const override { return m_recordLength; }
    uint32_t getConstantDatabaseLength() const override { return m_constantLength; }
    std::vector<DSDataFieldOffsetItem*> takeDatabaseItems() override;

private:
    [[nodiscard]] uint32_t readPart(CSFileBase* stream, uint16_t length, std::vector<uint8_t>& buffer, bool& ok);
    [[nodiscard]] uint32_t fillBuffer(uint32_t wanted, bool useIndex);
    [[nodiscard]] uint32_t readRecordsAt(uint64_t position, uint32_t count);

    uint16_t m_firstRecordOffset;
    uint16_t m_constantLength = 0;
    uint16_t m_formulaConstantLength = 0;
    uint32_t m_recordLength;
    uint16_t m_formulaStart;
    uint16_t m_nullFlagFormulaCount = 0;
    uint32_t m_readPosition = 0;
    uint32_t m_recordCount = 0;
    DSOldDatabaseFieldOffsets m_databaseItems;
    DSOldFormulaFieldOffsets m_formulaItems;
    std::unique_ptr<CSFileBase> m_databaseStream;
    std::unique_ptr<CSFileBase> m_formulaStream;
    std::unique_ptr<CSFileBase> m_memoStream;
    uint16_t m_formulaPartAbsent = 0;
    std::unique_ptr<SavedRecordsIndex> m_index;
    uint32_t m_nextRecord = 0;
    std::vector<uint8_t> m_buffer;
    uint32_t m_bufferFirst = 0;
    uint32_t m_bufferCount = 0;
    uint32_t m_recordsPerBuffer = 0;
    uint16_t m_seeked = 0;
    int32_t m_dataDate = -1;
    int32_t m_dataTime = -1;
    // The memo and BLOB fields' places in the old record, kept when their
    // items are handed over.
    std::vector<std::pair<const RDFieldDefinition*, uint32_t>> m_takenMemoSlots;
};
