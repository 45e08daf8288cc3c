#pragma once
// What converting saved records of an older layout to the current one
// needs, made once by the report state and shared by the conversion
// routines of every kind of record: for each kind the fields whose values
// move (in key order), the new and old record lengths, further lengths and
// counts of the conversion, and two scratch buffers.
//
// The set is counted: it is made with no reference, each holder adds one,
// and the last release deletes the items of its lists, its buffers and the
// set itself.
#include "data/changes/DSChangeArray.h"

#include <atomic>
#include <cstdint>
#include <memory>

class DSLayoutChangeSet : public CSObject {
    DECLARE_DYNAMIC(DSLayoutChangeSet)
public:
    // Longest string a converted database row or recurring formula keeps;
    // a memo or a BLOB keeps a reference of 4 bytes in the row.
    static constexpr uint32_t MaxRecordStringLength = 512;
    static constexpr uint32_t ReferenceLength = 4;

    // None when memory runs out.
    static DSLayoutChangeSet* create();
    DSLayoutChangeSet(const DSLayoutChangeSet&) = delete;
    DSLayoutChangeSet& operator=(const DSLayoutChangeSet&) = delete;

    uint32_t addReference() { return ++m_references; }
    // Deletes the set at zero: do not touch it afterwards.
    uint32_t releaseReference();
    uint32_t getReferenceCount() const { return m_references; }

    // Each makes an item of the field (its value type and length, `number`
    // its key) and inserts it in order; 14596 without field, 14594 when
    // memory runs out.
    // Database rows keep memos and BLOBs by reference and strings cut to
    // 512 bytes; recurring formulas cut strings likewise; the constant
    // records keep every length. `offsetItem` (none: none) is the report
    // state's item the value belongs to.
    [[nodiscard]] uint32_t addConstantDatabaseField(RDFieldDefinitionInterface* field, uint32_t number,
        DSFieldOffsetItem* offsetItem = nullptr);
    [[nodiscard]] uint32_t addDatabaseField(RDFieldDefinitionInterface* field, uint32_t number,
        DSFieldOffsetItem* offsetItem = nullptr);
    [[nodiscard]] uint32_t addConstantFormulaField(RDFieldDefinitionInterface* field, uint32_t number,
        DSFieldOffsetItem* offsetItem = nullptr);
    [[nodiscard]] uint32_t addRecurringFormulaField(RDFieldDefinitionInterface* field, uint32_t number,
        DSFieldOffsetItem* offsetItem = nullptr);
    // Deletes the first item of `field` in the database row list; nothing
    // when there is none.
    void removeDatabaseField(const RDFieldDefinitionInterface* field);

    int32_t getConstantDatabaseFieldCount() const { return m_constantDatabaseFields.getSize(); }
    int32_t getDatabaseFieldCount() const { return m_databaseFields.getSize(); }
    int32_t getConstantFormulaFieldCount() const { return m_constantFormulaFields.getSize(); }
    int32_t getRecurringFormulaFieldCount() const { return m_recurringFormulaFields.getSize(); }
    // The item at `index` of each list; none outside it.
    DSChangeItem* getConstantDatabaseField(int32_t index) const { return itemOf(m_constantDatabaseFields, index); }
    DSChangeItem* getDatabaseField(int32_t index) const { return itemOf(m_databaseFields, index); }
    DSChangeItem* getConstantFormulaField(int32_t index) const { return itemOf(m_constantFormulaFields, index); }
    DSChangeItem* getRecurringFormulaField(int32_t index) const { return itemOf(m_recurringFormulaFields, index); }

    // Record lengths, new and old.
    struct Lengths {
        uint32_t newLength = 0;
        uint32_t oldLength = 0;
    };
    Lengths constantDatabaseLengths;
    Lengths databaseLengths;
    Lengths constantFormulaLengths;
    // The recurring formula record's lengths and the counts the conversion
    // keeps between records.
    Lengths recurringFormulaLengths;
    uint16_t memoCount = 0;
    uint16_t blobCount = 0;
    uint32_t stringCount = 0;
    // The bits of the recurring formula record's presence bitmap.
    uint32_t recurringFormulaNullBits = 0;

    // The buffer, made with `size` bytes on the first call and kept until
    // the set goes (later sizes are ignored); none when memory runs out.
    uint8_t* getConversionBuffer1(uint32_t size) { return bufferOf(m_buffer1, m_buffer1Size, size); }
    uint8_t* getConversionBuffer2(uint32_t size) { return bufferOf(m_buffer2, m_buffer2Size, size); }
    uint32_t getConversionBuffer1Size() const { return m_buffer1Size; }
    uint32_t getConversionBuffer2Size() const { return m_buffer2Size; }

private:
    DSLayoutChangeSet() = default;
    ~DSLayoutChangeSet() override;

    static DSChangeItem* itemOf(const DSChangeArray& list, int32_t index)
    {
        return index >= 0 && index < list.getSize() ? static_cast<DSChangeItem*>(list.getAt(index)) : nullptr;
    }
    static uint8_t* bufferOf(std::unique_ptr<uint8_t[]>& buffer, uint32_t& held, uint32_t size);
    [[nodiscard]] static uint32_t addItem(DSChangeArray& list, RDFieldDefinitionInterface* field, uint32_t number,
        uint32_t length, DSFieldOffsetItem* offsetItem);

    DSChangeArray m_constantDatabaseFields;
    DSChangeArray m_databaseFields;
    DSChangeArray m_constantFormulaFields;
    DSChangeArray m_recurringFormulaFields;
    std::unique_ptr<uint8_t[]> m_buffer1;
    uint32_t m_buffer1Size = 0;
    std::unique_ptr<uint8_t[]> m_buffer2;
    uint32_t m_buffer2Size = 0;
    std::atomic<uint32_t> m_references{0};
};
