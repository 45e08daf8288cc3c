#pragma once
// What records ask of the data source they belong to: filling their parts
// on demand, the items that place each field, the constant record, the
// record layout, the print-time values of summaries, the print-time
// formulas they evaluate themselves, and the report's two null-conversion
// settings. The data source implements it; records never own it.
#include <cstdint>

class DSConstantRecord;
class DSFieldOffsetItem;
class DSMemoValue;
class DSRecord;
class DSRecordLayout;
class DSRecurringRecord;
class RDFieldDefinition;

class DSRecordDataSource {
public:
    // Fills the asked parts of `record`: the row buffer, the formula
    // buffer, the memo values. The record relies only on its buffers
    // (setRowBuffer, setFormulaBuffer) and memo values being in place
    // afterwards. A status.
    [[nodiscard]] virtual uint32_t fillRecord(DSRecord& record, bool wantRow, bool wantFormulas, bool wantMemos) = 0;
    // Places the text of a long string of `record` in `memoValue` (made by
    // the record with the field and its slot's offset): loaded, or its
    // spill stream, position and size. A status.
    [[nodiscard]] virtual uint32_t loadLongValue(DSRecord& record, DSMemoValue& memoValue) = 0;
    // Takes back a buffer it gave a recurring record.
    virtual void releaseRowBuffer(uint8_t* buffer) = 0;
    virtual void releaseFormulaBuffer(uint8_t* buffer) = 0;
    // The item of `field` (none when the data source has none for it);
    // 14596 "Not supported." when the data source has no platform
    // information.
    [[nodiscard]] virtual uint32_t getFieldOffsetItem(RDFieldDefinition* field, DSFieldOffsetItem*& item) = 0;
    // A value that moves whenever the items getFieldOffsetItem answers may
    // change, shared with no other data source: an item found while it
    // stays may be used again without asking. 0: nothing found may be kept.
    virtual uint64_t getPlacementStamp() { return 0; }
    // The record of the values computed before reading; none.
    virtual DSConstantRecord* getConstantRecord() = 0;
    // The counts by which its records are sized; none before the report
    // state has laid them out.
    virtual const DSRecordLayout* getRecordLayout() = 0;
    // Stores the print-time values of the summaries of `groupLevel` in
    // `record` (setPrintValue). A status.
    [[nodiscard]] virtual uint32_t fillPrintTimeValues(DSRecurringRecord& record, uint16_t groupLevel) = 0;
    // The report's settings: absent database values read as their type's
    // default, and absent values of the other fields do.
    virtual bool getConvertNullFieldToDefault() = 0;
    virtual bool getConvertOtherNullsToDefault() = 0;
    // Whether the print-time formula `formula` depends on nothing of the
    // print state (none of its dependency flags set), so that a record may
    // evaluate it by itself.
    virtual bool isIndependentOfPrintState(RDFieldDefinition* formula) = 0;
    // Evaluates `formula` by its definition with an evaluation context on
    // `record`; `value` receives the result's bytes in the layout of the
    // formula's value type (none: a null result), valid until the next
    // evaluation. A status.
    [[nodiscard]] virtual uint32_t evaluatePrintTimeFormula(RDFieldDefinition* formula, DSRecurringRecord& record,
        const void*& value) = 0;
    // The items whose values the constant record keeps: with `formulas`
    // the report state's constant formula items, else its database field
    // items and special-variable items, of which the record keeps those
    // that are neither memo nor BLOB and, of the special variables, those
    // computed before reading.
    virtual int32_t getConstantItemCount(bool formulas) = 0;
    virtual DSFieldOffsetItem* getConstantItem(bool formulas, int32_t index) = 0;

protected:
    ~DSRecordDataSource() = default;
};
