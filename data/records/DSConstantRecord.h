#pragma once
// The record of the values a data source computes before reading records:
// constant formulas in the formula part, and in the row the database
// fields, SQL expressions and special variables computed before reading
// (such as "Data Date" and "Data Time"). Each part holds its values either
// in a buffer laid out like any record's, or, once unpacked, as separate
// copies indexed by field number, which is how the data source keeps them
// between storing and loading: packing writes the copies back into a
// fresh buffer, unpacking copies every present value out of a loaded one.
//
// The offsets of a part are indexed by field number: those of the buffer
// that was unpacked (set by the data source when the stored layout is
// known, else the items'). A field whose stored offset differs from its
// item's gets an item of its own, made for this record, that places it in
// the stored buffer.
#include "data/records/DSRecord.h"

#include <map>
#include <memory>

class DSConstantRecord : public DSRecord {
    DECLARE_DYNAMIC(DSConstantRecord)
public:
    explicit DSConstantRecord(DSRecordDataSource* dataSource = nullptr);
    // Frees the copies and the items made for this record.
    ~DSConstantRecord() override;

    // As any record's, through the item made for this record when the field
    // has one.
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy = false,
        bool secondary = false, DSFieldOffsetItem* item = nullptr) override;
    // Also forgets the items made for this record.
    void reset() override;
    // In an unpacked part, the field number's copy is the value; an absent
    // one whose setting converts nulls becomes a new copy of the type's
    // default. A packed part reads as any record's.
    [[nodiscard]] uint32_t getValueLocation(const DSFieldOffsetItem& item, uint8_t*& pointer, uint32_t& size,
        bool& isNull) override;
    // The layout's constant count.
    uint16_t getValueCount() override;

    // ---- offsets ----
    const std::vector<uint32_t>& getFormulaOffsets() const { return m_formula.offsets; }
    const std::vector<uint32_t>& getRowOffsets() const { return m_row.offsets; }
    // Takes `offsets` (DSRecordSlots::NoOffset for a field number without
    // one) as the part's stored offsets, forgetting the previous ones and
    // the items made for the part.
    void setFormulaOffsets(std::vector<uint32_t> offsets);
    void setRowOffsets(std::vector<uint32_t> offsets);
    // For every constant item of the part, by field number: its offset
    // (the stored one where it has one, else the item's) and, with
    // `wantSizes`, its size: the slot's width, for a string its text's
    // size with terminator, taken from `buffer` (of `bufferSize` bytes)
    // when its bit is set there, else from its copy. 14594.
    [[nodiscard]] uint32_t buildFormulaOffsets(std::vector<uint32_t>& sizes, const uint8_t* buffer,
        uint32_t bufferSize, bool wantSizes);
    [[nodiscard]] uint32_t buildRowOffsets(std::vector<uint32_t>& sizes, const uint8_t* buffer, uint32_t bufferSize,
        bool wantSizes);

    // ---- packing ----
    // Only for an unpacked part (else none and 0): a new zero-filled buffer
    // of the part's size (as loaded, else up to its last slot) with every
    // copy at its offset, cut to its slot, its bit set; the caller frees it
    // with FreeRecordBuffer. 14594.
    [[nodiscard]] uint32_t packFormulaBuffer(uint8_t*& buffer, uint32_t& size);
    [[nodiscard]] uint32_t packRowBuffer(uint8_t*& buffer, uint32_t& size);
    // Takes `buffer` (of `size` bytes, from AllocateRecordBuffer; none: an
    // empty part) after loading: builds the offsets for it (the row's from
    // the items again unless `keepOffsets`), copies every present value
    // that lies inside it into a copy of its own and frees it. A text is
    // cut at its slot's or the buffer's end. 14594 (the buffer is freed).
    [[nodiscard]] uint32_t unpackFormulaBuffer(uint8_t* buffer, uint32_t size);
    [[nodiscard]] uint32_t unpackRowBuffer(uint8_t* buffer, uint32_t size, bool keepOffsets);
    bool isFormulaUnpacked() const { return m_formula.unpacked; }
    bool isRowUnpacked() const { return m_row.unpacked; }

    // ---- copies ----
    // Takes `copy` (a value buffer, ValueBuffers.h; none removes the value)
    // as the value of field number `fieldNumber`, sized by the field of its
    // item; the part becomes unpacked (a lent buffer's values are copied
    // out first). 14596 when no constant item has the number (the copy is
    // freed), 14594.
    [[nodiscard]] uint32_t setFormulaValue(uint16_t fieldNumber, void* copy);
    [[nodiscard]] uint32_t setRowValue(uint16_t fieldNumber, void* copy);
    // A 4-byte value of the row at `offset` (kept when the field number
    // already has an offset); all bits set removes the value. Serves the
    // data date and data time. 14594.
    [[nodiscard]] uint32_t setRowNumber(uint16_t fieldNumber, uint32_t offset, uint32_t value);
    // The copy of field number `fieldNumber` and its size; none.
    const void* getFormulaValue(uint16_t fieldNumber, uint32_t& size) const;
    const void* getRowValue(uint16_t fieldNumber, uint32_t& size) const;

    // ---- the special values behind the constant database values ----
    // Whether the row part holds its values as copies, as the special
    // values need.
    bool holdsRowValues() const { return m_row.unpacked; }
    // Makes the row part hold copies (a lent buffer's values copied out)
    // covering at least `count` field numbers. 14594.
    [[nodiscard]] uint32_t prepareRowValues(size_t count);
    // Drops the value objects answered over the copies; the copies stay.
    void dropCachedValues();
    // Writes `offset` as the start of field number `fieldNumber` in the
    // row image and takes `copy` (a value buffer of `size` bytes; none: no
    // value stored) as its value; `text` tells that the value is a text.
    // 14594 (the copy is freed).
    [[nodiscard]] uint32_t setSpecialValue(uint16_t fieldNumber, uint32_t offset, void* copy, uint32_t size,
        bool text);
    // The length of the row image: the constant database values and the
    // special values behind them; 0 until set or loaded.
    uint32_t getRowImageLength() const { return m_row.size; }
    void setRowImageLength(uint32_t length) { m_row.size = length; }
    // Frees every copy of the row part and the value objects over them.
    void clearRowValues();

private:
    // One part's unpacked state.
    struct Part {
        bool unpacked = false;
        // The part's byte size for packing; 0: up to its last slot.
        uint32_t size = 0;
        std::vector<uint32_t> offsets;
        std::vector<uint32_t> widths;
        // Whether the slot holds a text.
        std::vector<uint8_t> texts;
        std::vector<void*> values;
        std::vector<uint32_t> valueSizes;
        std::map<RDFieldDefinition*, std::unique_ptr<DSFieldOffsetItem>> ownItems;
    };

    Part& partOf(bool formulas) { return formulas ? m_formula : m_row; }
    const Part& partOf(bool formulas) const { return formulas ? m_formula : m_row; }
    // The data source's constant items that the part keeps.
    int32_t itemCount(bool formulas) const;
    DSFieldOffsetItem* itemAt(bool formulas, int32_t index) const;
    bool keepsItem(bool formulas, const DSFieldOffsetItem* item) const;
    DSFieldOffsetItem* itemOfNumber(bool formulas, uint16_t fieldNumber) const;
    [[nodiscard]] uint32_t buildOffsets(bool formulas, std::vector<uint32_t>* sizes, const uint8_t* buffer,
        uint32_t bufferSize);
    [[nodiscard]] uint32_t pack(bool formulas, uint8_t*& buffer, uint32_t& size);
    [[nodiscard]] uint32_t unpack(bool formulas, uint8_t* buffer, uint32_t size, bool keepOffsets, bool owned);
    // Makes the part unpacked, copying a lent buffer's values out first.
    [[nodiscard]] uint32_t makeUnpacked(bool formulas);
    [[nodiscard]] uint32_t setValue(bool formulas, uint16_t fieldNumber, void* copy, uint32_t size);
    [[nodiscard]] static bool growTo(Part& part, size_t count);
    static void freeValues(Part& part);

    Part m_formula;
    Part m_row;
};
