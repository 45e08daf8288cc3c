#pragma once
// A field item with the place of its value: the field's number in the list
// of field offsets it was built from, the byte offset of the value in the
// record buffer of its evaluation time, the secondary flag (a print-time
// value that also takes a recurring index), the memo index of recurring
// memo and blob values, and an optional counted interface that copies
// share. Bound to a rowset, it holds the column that carries its field and
// that column's nullable flag (DBRowset::bindColumns).
//
// Record 65 (version 0x0701, 0x0702 once the offset passes 65535): record
// 64, the field number, the offset (16 bits in 0x0701, 32 in 0x0702) and
// the secondary flag. Every kind's record nests it first.
#include "data/items/DSFieldItem.h"
#include "database/query/DBColumnBinding.h"

#include <cstdint>

struct IUnknown;
class RDFieldDefinitionInterface;

// The evaluation time of `definition`: 0 before reading records, 1 while
// reading them, 2 while printing, -1 for none of the three (and for no
// definition).
int32_t GetFieldEvaluationTime(const RDFieldDefinitionInterface* definition);

class DSFieldOffsetItem : public DSFieldItem, public DBColumnBinding {
    DECLARE_DYNAMIC(DSFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 65;
    static constexpr uint16_t RecordVersion = 0x0701;
    // The version whose offset is 32 bits, written only for offsets above
    // 65535.
    static constexpr uint16_t LongOffsetVersion = 0x0702;

    DSFieldOffsetItem();
    DSFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset, uint16_t fieldNumber);
    // The same contents, with holds and an interface reference of its own.
    DSFieldOffsetItem(const DSFieldOffsetItem& other);
    // Releases the attached interface.
    ~DSFieldOffsetItem() override;

    uint16_t getFieldNumber() const { return m_fieldNumber; }
    void setFieldNumber(uint16_t number) { m_fieldNumber = number; }
    uint32_t getRecordOffset() const { return m_recordOffset; }
    void setRecordOffset(uint32_t offset) { m_recordOffset = offset; }
    int16_t getSecondaryFlag() const { return m_secondaryFlag; }
    void setSecondaryFlag(int16_t flag) { m_secondaryFlag = flag; }
    int16_t getMemoIndex() const { return m_memoIndex; }
    void setMemoIndex(int16_t index) { m_memoIndex = index; }
    IUnknown* getAttachedInterface() const { return m_attachedInterface; }
    // Takes a reference on `attached` and releases the previous one.
    void setAttachedInterface(IUnknown* attached);

    RDFieldDefinition* getBindingDefinition() const override { return getFieldDefinition(); }

    // A new item of the same kind and contents, taking its own holds and
    // references; none when memory runs out.
    virtual DSFieldOffsetItem* clone() const;
    // The definition's evaluation time (GetFieldEvaluationTime).
    virtual int32_t getEvaluationTime() const;

    // Record 65 around record 64.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 65 with record 64 inside it; the secondary
    // flag only while bytes remain (else 0), the rest of the record
    // skipped. A failure is reported as 31619 with the archive's code as
    // the cause; a version above 0x0702 is 14598.
    [[nodiscard]] uint32_t loadItem(CSRecordArchive& archive, uint32_t& byteCount) override;
    // Legacy load: the item's part, version 0x0500, the offset and the
    // field number (16 bits each).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    // The kind records' frame: record `tag` (version 0x0701, four-byte
    // length) opened with record 65 nested first.
    [[nodiscard]] uint32_t beginKindRecord(CSRecordArchive& archive, uint16_t tag);
    // Finds the kind record `tag` (accepting up to version 0x0701) and
    // reads the record 65 nested in it; a failure inside is reported under
    // `failureCode` (none: passed on as it is).
    [[nodiscard]] uint32_t openKindRecord(CSRecordArchive& archive, uint16_t tag, uint32_t failureCode);
    // Ends a kind record read: skips what is left; a failure under
    // `failureCode` as above.
    [[nodiscard]] static uint32_t closeKindRecord(CSRecordArchive& archive, uint32_t failureCode);

private:
    uint16_t m_fieldNumber = 0;
    uint32_t m_recordOffset = 0;
    int16_t m_secondaryFlag = 0;
    int16_t m_memoIndex = -1;
    IUnknown* m_attachedInterface = nullptr;
};
