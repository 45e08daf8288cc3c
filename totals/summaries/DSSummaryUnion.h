#pragma once
// The summaries of one place that totals values (a group of a totaller
// level, a cross-tab cell, the running totals of a data context): one slot
// per summary info of a shared info list, fed record by record, merged
// with other unions when groups combine, finished into plain result bytes
// when the pass ends, and read back as values, numbers or raw pointers.
//
// States: 0 empty (no list), 1 accumulating with a slot array, 3
// accumulating with a single slot, 2 finished with an array, 4 finished
// with a single slot. While accumulating a slot holds a sum's number, a
// count's counter or the accumulator of any other operation (null: nothing
// yet); when finished, the sum and the count as before, a distinct count's
// count, and for every other operation the result bytes (null: no value).
// A slot may instead point to the shared zero marker, 8 zero bytes that
// stand for a zero result without an allocation: a sum over zeros never
// allocates.
//
// Summaries are named by index (their info's place in the list) or by
// their summary field definition; a definition the union does not hold is
// 14596 "Not supported.". accumulate, mergeUnion, compare, getResultValue
// belong to the accumulating states (getResultAsDouble to both); the
// result reads, setResultValue and computePercentage to the finished ones.
#include <cstdint>
#include <functional>
#include <memory>

class CSDWordArray;
class DSCachedDataValue;
class DSRecord;
class DSRecordFieldReads;
class DSSummary;
class DSSummaryInfo;
class DSSummaryInfoList;
class DSSummaryReadPlan;
class RDFieldDefinition;

class DSSummaryUnion {
public:
    static constexpr uint32_t Empty = 0;
    static constexpr uint32_t Accumulating = 1;
    static constexpr uint32_t Finished = 2;
    static constexpr uint32_t AccumulatingSingle = 3;
    static constexpr uint32_t FinishedSingle = 4;

    // The shared zero marker.
    static const void* zeroMarker();

    DSSummaryUnion();
    // Copies (see operator=).
    DSSummaryUnion(const DSSummaryUnion& other);
    // The target is cleared first; an accumulating source is rebuilt by
    // merging into the same list, a finished one has its results copied.
    // Memory shortage leaves the target empty.
    DSSummaryUnion& operator=(const DSSummaryUnion& other);
    virtual ~DSSummaryUnion();

    // Takes a use of `list` (dropping the previous one) with empty slots:
    // state 3 for one info, 1 for more; no list or an empty one changes
    // nothing. 14594 when the slots cannot be had.
    [[nodiscard]] virtual uint32_t initialize(DSSummaryInfoList* list);
    // Frees every slot, releases the list: state 0.
    void clear();
    // Takes the other's list, slots and state; the other is left empty.
    void takeFrom(DSSummaryUnion& other);

    uint32_t getState() const { return m_state; }
    // Holds plain result values (kind 2 or 4): emptying frees them as
    // values, and a totaller node writes them out only then.
    bool isKindTwoOrFour() const { return m_state == Finished || m_state == FinishedSingle; }
    // Holds live accumulators (kind 1 or 3): a copy from such a union merges
    // its accumulators into new ones instead of copying values.
    bool isKindOneOrThree() const { return m_state == Accumulating || m_state == AccumulatingSingle; }
    DSSummaryInfoList* getInfoList() const { return m_list; }
    uint16_t getSummaryCount() const;
    // The summary of info `index`; none past the end.
    RDFieldDefinition* getSummaryFieldDefinition(uint16_t index) const;
    // The index of `summary`'s info; 14596 (and 0xFFFF) when none has it.
    [[nodiscard]] uint32_t findIndex(const RDFieldDefinition* summary, uint16_t& index) const;
    // Whether the slot array was allocated (a single summary has none).
    bool hasSlotArray() const { return m_slots != nullptr; }

    // Folds `record` into summary `index`. An info that only forced
    // records reach is skipped unless `forced`. The value is read through
    // the info's override field when it has one, else its summarized field;
    // a record without a value object of that field leaves everything but
    // a count that does not yet exist (it is made, reading 0). A sum of 0.0
    // keeps the zero marker. Statuses of the record's reads and of the
    // accumulator are returned. With `reads` the record is read through
    // them.
    [[nodiscard]] uint32_t accumulate(uint16_t index, DSRecord& record, bool forced,
        DSRecordFieldReads* reads = nullptr);
    // accumulate for each listed index, stopping at the first failure.
    [[nodiscard]] uint32_t accumulateListed(DSRecord& record, const CSDWordArray& indices, bool forced,
        DSRecordFieldReads* reads = nullptr);
    // accumulateListed of the plan's indices, unforced, each field read at
    // its place in `reads`; a plan over another list than this union's
    // goes by its indices.
    [[nodiscard]] uint32_t accumulatePlanned(DSRecord& record, const DSSummaryReadPlan& plan,
        const CSDWordArray& indices, DSRecordFieldReads& reads);
    // Merges every filled slot of `other` (same list) into this union.
    [[nodiscard]] uint32_t mergeUnion(const DSSummaryUnion& other);
    // For each listed index i, merges `other`'s slot at the override index
    // of info i into slot i.
    [[nodiscard]] uint32_t mergeListed(const DSSummaryUnion& other, const CSDWordArray& indices);
    // For each listed index i, merges `other`'s slot i into slot i: the
    // same summary of another group of the level.
    [[nodiscard]] uint32_t mergeListedSame(const DSSummaryUnion& other, const CSDWordArray& indices);
    // Turns the accumulators into their results: state 2 or 4. A failure
    // gives up every slot and returns to state 0.
    [[nodiscard]] uint32_t finish();

    // Restarts a summary: a sum's zero marker stays, its number is freed
    // (the sum reads no value) or, with `keepSumStorage`, kept and set to
    // 0; a count's counter is freed; any other accumulator is reset and
    // stays.
    [[nodiscard]] virtual uint32_t resetSummary(const RDFieldDefinition* summary, bool keepSumStorage);
    // A new value of the summary's current result, with one use the caller
    // releases; none when there is no result (a count, and a distinct
    // count, without a slot read 0).
    [[nodiscard]] virtual uint32_t getResultValue(const RDFieldDefinition* summary, DSCachedDataValue*& value);
    // The current result as a number in hundredths: the sum, the count
    // (times 100), the distinct count (not scaled); `isNull` when there is
    // none. Once finished, every other result reads as the number form of
    // its bytes.
    [[nodiscard]] uint32_t getResultAsDouble(const RDFieldDefinition* summary, double& number, bool& isNull) const;

    // After finish: the result bytes of summary `index` (null: no value);
    // a distinct count answers the place that holds its count.
    [[nodiscard]] uint32_t getResultPointerAt(uint16_t index, const void*& pointer) const;
    // The same, whether the slot is the zero marker, and whether the info
    // is the copy that accumulates a percentage's base.
    [[nodiscard]] uint32_t getResultAt(uint16_t index, const void*& pointer, bool& isZero, bool& isBaseCopy) const;
    [[nodiscard]] uint32_t getResultPointer(const RDFieldDefinition* summary, const void*& pointer) const;
    // What putResults hands each result to: its summary field and its
    // result bytes (null: no value); a status.
    using ResultWriter = std::function<uint32_t(RDFieldDefinition* summary, const void* bytes)>;
    // Once finished, hands each result but the copies kept for percentage
    // bases to `write`, in the list's order, as a record's value store
    // takes them; the first failing write ends it with its status. 0 when
    // the union is not finished.
    [[nodiscard]] uint32_t putResults(const ResultWriter& write) const;
    // Stores a finished result: null `bytes` a null slot, `isZero` the zero
    // marker, a distinct count its u32 count, a number or currency summary
    // an f64 copy, any other `size` bytes. An accumulating union is
    // finished first. 14594 when the copy cannot be had.
    [[nodiscard]] uint32_t setResultValue(uint16_t index, const void* bytes, uint32_t size, bool isZero);
    // Turns a finished summary into its percentage of `baseBytes` (read by
    // the summary's type, a count's as a 32-bit integer): v / b x 10000, in
    // hundredths. A zero or missing base, or no own result, changes
    // nothing; 14596 before the union is finished.
    [[nodiscard]] uint32_t computePercentage(const RDFieldDefinition* summary, const void* baseBytes);
    // Three-way comparison of the same summary of two accumulating unions:
    // a null slot is below a filled one; sums by number, counts by count,
    // the others by their accumulators.
    [[nodiscard]] uint32_t compare(const DSSummaryUnion& other, const RDFieldDefinition* summary,
        int32_t& result) const;

    // The current result of summary `index` as a number in hundredths (a
    // count's and a distinct count's as counts times 100), in either state;
    // `has` false for none.
    [[nodiscard]] uint32_t resultNumber(uint16_t index, double& number, bool& has) const;

protected:
    struct Slot {
        // The number, counter, accumulator, result bytes or zero marker.
        void* content = nullptr;
        // A finished distinct count holds its count here.
        uint32_t count = 0;
        bool holdsCount = false;
        // A finished count turned into a percentage holds a number.
        bool isPercentage = false;
    };

    Slot* slotAt(uint16_t index);
    const Slot* slotAt(uint16_t index) const;
    DSSummaryInfo* infoAt(uint16_t index) const;

private:
    void freeSlot(uint16_t index);
    // Makes the accumulator of an empty slot (and shares a counted-value
    // list with an earlier summary of the same field).
    [[nodiscard]] uint32_t createSlot(uint16_t index);
    [[nodiscard]] uint32_t mergeSlot(uint16_t index, const Slot& other);
    [[nodiscard]] uint32_t copyFinishedSlot(uint16_t index, const Slot& other);
    // Folds the value at `bytes` of an entry's field into its slot, with
    // `second` the second field's (see accumulate).
    [[nodiscard]] uint32_t addToSlot(uint16_t index, const DSSummaryInfo& info, int32_t operation, int32_t type,
        bool fromOverride, const void* bytes, const void* second);

    Slot m_single;
    std::unique_ptr<Slot[]> m_slots;
    DSSummaryInfoList* m_list = nullptr;
    uint32_t m_state = Empty;
};
