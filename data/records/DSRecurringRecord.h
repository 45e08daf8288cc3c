#pragma once
// The record of one database record as the report reads and formats it:
// the row and the recurring formulas, filled on demand through the data
// source, and the print-time values (summaries, group names, special
// variables and print-time formulas), which live in a print-time buffer of
// its own laid out by the record layout and are never saved. The data
// context keeps three of them (previous, current and next record) and moves
// the print-time values from one to the next.
//
// A print-time text longer than 512 bytes (terminator included) lives
// outside the print-time buffer, as a cached value in one of two lists (one
// for formulas that do not depend on the print state, one for the rest);
// its slot then holds the long-value marker. A slot needs 6 bytes for the
// marker: a narrower one whose text is too long reads null.
//
// Values are found by their item's evaluation time: constant values in the
// data source's constant record, recurring ones in this record's buffers,
// print-time ones in the print-time buffer.
#include "data/records/DSRecord.h"
#include "data/values/DSDataValueList.h"

#include <memory>

class DSPrintValueSnapshot;
class RDGroupOptions;

class DSRecurringRecord : public DSRecord {
    DECLARE_DYNAMIC(DSRecurringRecord)
public:
    explicit DSRecurringRecord(DSRecordDataSource* dataSource = nullptr);
    ~DSRecurringRecord() override;

    // By the evaluation time of the field's item: 0 from the data source's
    // constant record, 1 from this record's buffers, 2 (and every summary)
    // the print-time value. A summary whose item has the secondary flag is
    // read as a recurring value when `secondary` asks for it. While values
    // are suppressed, recurring values and summaries answer no value.
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy = false,
        bool secondary = false, DSFieldOffsetItem* item = nullptr) override;
    // As every record's buffered values are located: final, as this
    // record's reads work the place out in line (readBufferedValue).
    [[nodiscard]] uint32_t getValueLocation(const DSFieldOffsetItem& item, uint8_t*& pointer, uint32_t& size,
        bool& isNull) final;
    // Also forgets the print-time states (with 0).
    void clear(uint16_t keepFlags) override;
    // Also frees the print-time values and buffer and the long print
    // values, hands the row and formula buffers back to the data source and
    // zeroes the counters and flags.
    void reset() override;
    // As reset, but the row and formula buffers stay with the record,
    // unread, for the next read into it to take again (takeKeptBuffer), so
    // that reading record after record into one object lends no new ones.
    // They go back to the data source that lent them at the next reset or
    // with the record.
    void resetKeepingBuffers();
    // A buffer of `size` bytes kept by resetKeepingBuffers from `source`,
    // no longer kept; none when there is none.
    uint8_t* takeKeptBuffer(const DSRecordDataSource* source, uint32_t size);
    // Memo and BLOB fields need the memos, database, SQL expression and
    // formula fields the row, formulas the formula buffer: each part is
    // filled once through the data source.
    [[nodiscard]] uint32_t prepareForField(RDFieldDefinition* field) override;
    // Through the data source, from the saved spill fields.
    [[nodiscard]] uint32_t loadLongValue(DSMemoValue& memoValue) override;
    // The layout's recurring count.
    uint16_t getValueCount() override;

    // ---- print-time values ----
    // The print-time arrays and the zeroed buffer, sized by the layout
    // (nothing when they exist). 14594.
    [[nodiscard]] uint32_t allocatePrintValues();
    // Stores the print-time value of `field` at its item's place (a
    // summary's print offset, else its record offset): none makes it null,
    // a text of more than 512 bytes becomes a long print value, any other
    // value is copied into its slot. Nothing for a field that is not in use.
    // 14594.
    [[nodiscard]] uint32_t setPrintValue(RDFieldDefinition* field, const void* bytes, DSFieldOffsetItem* item);
    // Moves to the next record: the print-time buffer of `from` is copied,
    // the long print values dropped (with `keepLongValues` those of `from`
    // taken over with a use each) and the states copied from the first
    // value that may be kept on; then a pending reset is applied. 14594.
    [[nodiscard]] uint32_t copyPrintValues(DSRecurringRecord& from, bool keepLongValues);
    // Makes the print-time values of `level` and the levels inside it be
    // computed again, dropping the long texts of their group names and
    // summaries.
    void resetPrintValuesFromLevel(uint16_t level);
    // The early print-time values are computed again.
    void resetEarlyPrintStates();
    // Stores the level; resets from it when the reset on the first level
    // is on.
    void setFirstResetLevel(uint16_t level);
    // Stores the level; resets from it when the reset on the second level
    // is on and armed.
    void setSecondResetLevel(uint16_t level);
    // Fills the formulas through the data source unless they are filled.
    [[nodiscard]] uint32_t ensureFormulasLoaded();
    // A copy of the print-time buffer, states and long print values (none
    // while there are no print-time values). 14594.
    [[nodiscard]] uint32_t makePrintSnapshot(std::unique_ptr<DSPrintValueSnapshot>& snapshot);
    // Puts a snapshot's states and buffer back and adds its long values,
    // each with a use, in place of those of the same fields.
    [[nodiscard]] uint32_t restorePrintSnapshot(const DSPrintValueSnapshot& snapshot);

    uint32_t getPrintState(uint16_t index) const;
    uint16_t getPrintCount() const { return m_printCount; }
    uint8_t* getPrintBuffer() const { return m_printBuffer; }
    uint32_t getPrintBufferSize() const { return m_printBufferSize; }
    DSFieldDataValueList& getLongPrintValues() { return m_longPrintValues; }
    DSFieldDataValueList& getLongFormulaPrintValues() { return m_longFormulaPrintValues; }

    // ---- the data context's settings ----
    uint16_t getValuesSuppressed() const { return m_valuesSuppressed; }
    void setValuesSuppressed(uint16_t flag) { m_valuesSuppressed = flag; }
    uint16_t getResetOnFirstLevel() const { return m_resetOnFirstLevel; }
    void setResetOnFirstLevel(uint16_t flag) { m_resetOnFirstLevel = flag; }
    uint16_t getResetOnSecondLevel() const { return m_resetOnSecondLevel; }
    void setResetOnSecondLevel(uint16_t flag) { m_resetOnSecondLevel = flag; }
    uint16_t getSecondResetArmed() const { return m_secondResetArmed; }
    void setSecondResetArmed(uint16_t flag) { m_secondResetArmed = flag; }
    uint16_t getFirstResetLevel() const { return m_firstResetLevel; }
    uint16_t getSecondResetLevel() const { return m_secondResetLevel; }
    // The outermost group level (1 the first group) the record starts, as
    // the record's reading found it: a group begun by records a selection
    // skipped starts at the next record shown. 0: it starts none.
    uint16_t getGroupStartLevel() const { return m_groupStartLevel; }
    void setGroupStartLevel(uint16_t level) { m_groupStartLevel = level; }
    // The group level the record ends, as a window onto one group marks
    // its last record; 0: it ends none that the reading marked.
    uint16_t getGroupEndLevel() const { return m_groupEndLevel; }
    void setGroupEndLevel(uint16_t level) { m_groupEndLevel = level; }
    // Three words the data context keeps with the record: all bits set at
    // construction, 0 after reset.
    static constexpr int32_t ContextWordCount = 3;
    uint32_t getContextWord(int32_t index) const { return m_contextWords[index]; }
    void setContextWord(int32_t index, uint32_t word) { m_contextWords[index] = word; }

private:
    // Hands the row and formula buffers back to the data source that lent
    // them (a record that goes without a reset too: otherwise the data
    // source keeps them lent for as long as it lives).
    void giveBuffersBack();
    // The reset of resetKeepingBuffers, after the record's own: the buffers
    // held become the kept ones (those kept before go back).
    void keepBuffers();
    void giveKeptBuffersBack();
    // getFieldValue of a field whose item is not kept: found through the
    // data source first.
    [[nodiscard]] uint32_t fieldValueOfFoundItem(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy,
        bool secondary);
    [[nodiscard]] uint32_t ensureRowLoaded();
    [[nodiscard]] uint32_t printTimeValue(RDFieldDefinition* field, DSFieldOffsetItem& item, DSFieldDataValue*& value,
        bool copy);
    // Computes a print-time value that was not asked yet: a summary's
    // through the data source, a group name's text, a print-time formula
    // that does not depend on the print state; the others become null.
    [[nodiscard]] uint32_t computePrintValue(RDFieldDefinition* field, DSFieldOffsetItem& item, uint16_t index);
    // Sets a state; nothing past the end or while no print values are made
    // (they may have gone while the data source computed a value).
    void setPrintState(uint16_t index, uint32_t state);
    // The slot of `item`'s print-time value and its width; none outside the
    // buffer. The slot counts as written from then on (see m_printWritten).
    uint8_t* printSlot(const RDFieldDefinition* field, const DSFieldOffsetItem& item, uint32_t& width);
    // Bytes `first` to `first + size` of the print buffer may be written.
    void notePrintWrite(uint32_t first, uint32_t size);
    // Stores `bytes` (none: null) as the print-time value at `index`.
    [[nodiscard]] uint32_t storePrintValue(RDFieldDefinition* field, const DSFieldOffsetItem& item, uint16_t index,
        const void* bytes);
    // The list that keeps `field`'s long print value.
    DSFieldDataValueList& longListOf(RDFieldDefinition* field);
    // The long print value of `field` in either list; none.
    DSFieldDataValue* findLongPrintValue(const RDFieldDefinition* field) const;
    void removeLongPrintValue(const RDFieldDefinition* field);
    // Releases the print values; the buffer is kept aside and the arrays
    // stay, the states not asked, for the next allocation (a record read
    // again and again takes them back). The print values are made exactly
    // while there is a print buffer.
    void freePrintValues();
    // A zeroed print buffer of `size` bytes: the one kept aside when it has
    // that size, else a new one; none when memory is short.
    uint8_t* takePrintBuffer(uint32_t size);
    // The group options that name `field`'s groups; none.
    static const RDGroupOptions* groupOptionsOfName(const RDFieldDefinition* field);

    uint32_t m_contextWords[ContextWordCount] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    uint16_t m_valuesSuppressed = 0;
    uint16_t m_groupStartLevel = 0;
    uint16_t m_groupEndLevel = 0;
    uint16_t m_resetOnSecondLevel = 0;
    uint16_t m_resetOnFirstLevel = 0;
    uint16_t m_firstResetLevel = 0;
    uint16_t m_secondResetLevel = 0;
    std::vector<DSFieldDataValue*> m_printValues;
    std::vector<uint32_t> m_printStates;
    // A value object was put into m_printValues since they were last
    // released.
    bool m_printValuesHeld = false;
    uint16_t m_printCount = 0;
    uint8_t* m_printBuffer = nullptr;
    uint32_t m_printBufferSize = 0;
    uint8_t* m_sparePrintBuffer = nullptr;
    uint32_t m_sparePrintBufferSize = 0;
    // The bytes of the print buffer (or, while there is none, of the one
    // kept aside) written since it was zeroed: all others are still 0, so
    // taking it back zeroes only these. Empty when `end` is 0.
    struct WrittenBytes {
        uint32_t first = 0;
        uint32_t end = 0;
    };
    WrittenBytes m_printWritten;
    uint16_t m_secondResetArmed = 0;
    DSFieldDataValueList m_longPrintValues;
    DSFieldDataValueList m_longFormulaPrintValues;
    // The row's buffer and the formulas' kept over a reset, with the data
    // source that lent them.
    struct KeptBuffer {
        DSRecordDataSource* source = nullptr;
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
    };
    KeptBuffer m_keptRow;
    KeptBuffer m_keptFormulas;
    bool m_keepingBuffers = false;
};
