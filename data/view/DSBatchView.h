#pragma once
// One batch of the saved records as a data view sees it: its place among
// the saved records, its sorted order (absent: the stored order is the
// sorted order), which records equal the one before them in that order,
// how many pass the filter, and a cursor with the current record's sort
// values for the merge of all batches. Stored as record 94.
#include "data/saved/SRRecordStore.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <vector>

class CSRecordArchive;
class DSDataFilter;

class DSBatchView : public CSObject {
    DECLARE_DYNAMIC(DSBatchView)
public:
    static constexpr uint16_t RecordTag = 94;
    static constexpr uint16_t RecordVersion = 0x0800;
    static constexpr int16_t MostRecords = 1000;

    DSBatchView() = default;
    DSBatchView(uint16_t batchNumber, uint32_t firstRecord, int16_t recordCount)
        : batchNumber(batchNumber), firstRecord(firstRecord), recordCount(recordCount)
    {
    }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the next record, which must be record 94 (14563) of a version up
    // to 0x0800 (14598). Counts, positions and order entries are checked
    // against the record count: 14563 when they do not agree. The view is
    // left as it was on failure.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

    // Before the first record.
    void resetPosition();
    // To the next record that passes the filter, or to the end.
    void advance();
    bool atEnd() const { return position >= recordCount; }
    // The stored position of the current record (or of sorted place `place`).
    uint32_t storedPosition() const { return storedPositionAt(static_cast<uint32_t>(position)); }
    uint32_t storedPositionAt(uint32_t place) const;
    // The stored position of the current record for the merge: the one its
    // read-ahead carried beside its key when it did, so that the order is
    // not looked up.
    uint32_t mergePosition() const { return currentPlace == position ? currentStored : storedPosition(); }
    // The batch's sorted order (recordCount entries, each below it); false
    // (order unchanged) otherwise. An empty order drops it.
    bool setOrder(std::vector<uint16_t> newOrder);
    // ceil(recordCount / 8) bytes, or empty: no equal bits.
    bool setEqualBits(std::vector<uint8_t> bits);
    // The filter the view tests its records with (not owned; null: none);
    // the pass count is counted again.
    void setFilter(DSDataFilter* viewFilter);
    // Records of the batch that pass; counted once and kept when the
    // filter's counts are cached.
    int16_t getPassCount();
    // Whether the record at sorted place `place` passes.
    bool passesAt(uint32_t place) const;
    // The current record compares equal to the one before it, which passes.
    bool isEqualToPrevious() const;
    bool hasOrder() const { return !order.empty(); }

    // The cursor as the merge of the batches reads it. The item number under
    // the cursor: the order's entry there, else the position itself; -1
    // before the first item or past the last.
    int16_t currentItem() const;
    // The item number at sorted place `place`: the order's entry, else the
    // place itself (a place outside the order is its own item).
    uint16_t itemAt(uint16_t place) const;
    // Before the first item, the current key to be fetched again.
    void rewind() { resetPosition(); }
    // Drops the order, then takes `table` (recordCount entries, each below
    // recordCount) as the sorted order: a copy of the caller's entries, which
    // stay the caller's, or the vector itself, which the view adopts. None,
    // or a table that does not fit the batch, leaves the stored order.
    void setIndexTable(const uint16_t* table);
    void setIndexTable(std::vector<uint16_t> table);
    // The marks of the items equal to the one before them: ceil(recordCount
    // / 8) bytes, bit i for item i; none, or marks of another size, drop
    // them.
    void setItemMarks(std::vector<uint8_t> marks);
    bool hasEqualBits() const { return !equalBits.empty(); }

    // What the merge reads for every record it takes from the batch comes
    // first, close together.
    uint16_t batchNumber = 0;
    uint32_t firstRecord = 0;
    int16_t position = -1;
    int16_t recordCount = 0;
    int16_t passCount = -1;
    int16_t loaded = 0;
    // The sorted place whose stored position currentStored is; none when it
    // is not the current position.
    int16_t currentPlace = -1;
    uint16_t currentStored = 0;
    // The parts of the records at sorted places aheadFirst onwards, read
    // ahead of the merge in one read of the batch; or, when the sort fields
    // have fixed-width keys, only the records' keys, each with the record's
    // stored position in two bytes the key leaves unused before its last,
    // when it leaves them.
    uint32_t aheadFirst = 0;
    uint32_t aheadCount = 0;
    DSDataFilter* filter = nullptr;
    std::vector<SRSortKey> aheadKeys;
    std::vector<uint16_t> order;
    // The sort fields' values of the current record, for the merge.
    SRSortValues sortValues;
    std::vector<uint8_t> equalBits;
    std::vector<uint8_t> aheadDatabase;
    std::vector<uint8_t> aheadFormula;
};
