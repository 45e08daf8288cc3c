#pragma once
// Data values: the small objects that carry a field's value to formulas,
// totals, grids, formatting and export. Each knows the field it belongs to
// and points at the value's bytes (null: the value is null), in the layout
// of the field's internal value type (DataValueTypes.h).
//
// DSDataValue and its subclasses are shared by a 16-bit use count: whoever
// keeps one calls addRef, and release deletes it at zero. A field value
// borrows its bytes (usually from a record buffer); a cached value owns a
// copy; a spilled value (DSSpilledDataValue.h) fetches its bytes from a
// spill stream into global memory that it owns.
//
// Comparisons answer a status with the result as an out parameter: a value
// that cannot be fetched stops the sort or the group break that asked.
#include "foundation/object/CSObject.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstdint>

class CSArchive;
class RDFieldDefinition;

class DSDataValueBase : public CSSortableObject {
    DECLARE_DYNAMIC(DSDataValueBase)
public:
    // Version word of each level's legacy form.
    static constexpr uint16_t LegacyVersion = 0x0500;

    ~DSDataValueBase() override = default;

    // Legacy form: the version word (any other than 0x0500 read: 14598).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Values without a field have no order: false.
    bool isLessThan(const CSSortableObject* other) const override;
    // The value's bytes (none: null) and a status; the base has none.
    [[nodiscard]] virtual uint32_t getValuePointer(const void*& value);
    // Use counting; the base is not counted.
    virtual void addRef() {}
    virtual void release() {}
    virtual uint16_t getUseCount() const { return 0; }
    // Hands the value global memory that already holds its bytes; only a
    // spilled value takes it (0 for every other).
    [[nodiscard]] virtual uint32_t setGlobalMemory(HGLOBAL handle);

protected:
    DSDataValueBase() = default;
};

class DSDataValue : public DSDataValueBase {
    DECLARE_DYNAMIC(DSDataValue)
public:
    DSDataValue() = default;
    DSDataValue(const DSDataValue&) = delete;
    DSDataValue& operator=(const DSDataValue&) = delete;
    ~DSDataValue() override = default;

    // Legacy form: the base's, then a version word of its own.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    void addRef() override;
    // One use less; the last deletes the object.
    void release() override;
    uint16_t getUseCount() const override { return m_useCount; }

    // The global memory holding the value (fetching it first where it must
    // be fetched); none and 0 for values that have none.
    [[nodiscard]] virtual uint32_t getGlobalMemory(HGLOBAL& handle);
    // Unlocks and frees the value's global memory; nothing for values that
    // have none.
    virtual void releaseGlobalMemory() {}
    // Lets go of an owned copy without freeing it (its new owner frees it);
    // nothing for values that own none.
    virtual void detachValue() {}

    // The tests of field values; false and 0 for a value without a field.
    [[nodiscard]] virtual uint32_t isEqualValue(DSDataValue* other, bool& equal);
    [[nodiscard]] virtual uint32_t isLessValue(DSDataValue* other, bool& less);
    [[nodiscard]] virtual uint32_t isGreaterValue(DSDataValue* other, bool& greater);
    // The field the value belongs to; none here.
    virtual RDFieldDefinition* getFieldDefinition() const { return nullptr; }
    // The three-way comparison (-1, 0 or 1) of this value with `other`;
    // 0 and 0 for a value without a field.
    [[nodiscard]] virtual uint32_t compareValue(DSDataValue* other, int16_t& result);

protected:
    uint16_t m_useCount = 0;
};

class DSFieldDataValue : public DSDataValue {
    DECLARE_DYNAMIC(DSFieldDataValue)
public:
    // Neither field nor value.
    DSFieldDataValue() = default;
    // The value of `field` at `value` (null: null); neither is owned.
    DSFieldDataValue(RDFieldDefinition* field, const void* value);
    ~DSFieldDataValue() override = default;

    // The same object, or a value of the same field definition.
    BOOL isEqual(const CSObject* other) const override;
    // Legacy form: the levels above, then a version word of its own and the
    // field reference in the field manager's form (the legacy archive's
    // document gives the field manager on reading).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Lists of field values are sorted and searched by field: true when
    // this value's field orders before `other`'s (a fixed total order of
    // the definitions: their addresses; a value without a field first).
    bool isLessThan(const CSSortableObject* other) const override;
    // The borrowed bytes, 0.
    [[nodiscard]] uint32_t getValuePointer(const void*& value) override;

    [[nodiscard]] uint32_t isEqualValue(DSDataValue* other, bool& equal) override;
    [[nodiscard]] uint32_t isLessValue(DSDataValue* other, bool& less) override;
    [[nodiscard]] uint32_t isGreaterValue(DSDataValue* other, bool& greater) override;
    RDFieldDefinition* getFieldDefinition() const override { return m_fieldDefinition; }
    // Both values' bytes (a failing fetch is the status, `result` 0), then
    // CompareDataValues over the field's type (11 in string form) with
    // condition 8 for date-times (exact to the second) and 0 otherwise,
    // ascending; strings by the report's string comparison: ignoring case
    // when the report's CaseInsensitiveSQLData setting is on (its
    // case-sensitive SQL data option off), else with case.
    [[nodiscard]] uint32_t compareValue(DSDataValue* other, int16_t& result) override;

    // What a record sets when it points the value at its buffer.
    void setFieldDefinition(RDFieldDefinition* field) { m_fieldDefinition = field; }
    void setValuePointer(const void* value) { m_value = value; }
    // Set: the value compares as a string (type 11) whatever the field's type.
    uint16_t getStringForm() const { return m_isStringForm; }
    void setStringForm(uint16_t stringForm) { m_isStringForm = stringForm; }
    // The type the value compares as: 11 in string form, else the field's
    // value type (-1 without a field).
    int32_t getComparedType() const;

protected:
    RDFieldDefinition* m_fieldDefinition = nullptr;
    const void* m_value = nullptr;
    uint16_t m_isStringForm = 0;
};

class DSCachedDataValue : public DSFieldDataValue {
    DECLARE_DYNAMIC(DSCachedDataValue)
public:
    DSCachedDataValue() = default;
    // A copy of `bytes` as setValue makes it; when memory is short the value
    // is null and 29954 is reported (make tells the caller).
    DSCachedDataValue(RDFieldDefinition* field, const void* bytes);
    ~DSCachedDataValue() override;

    // A new cached value of `field` holding a copy of `bytes`: 14594 when
    // the object cannot be made, 29954 (cause 14594) when the copy cannot.
    [[nodiscard]] static uint32_t make(RDFieldDefinition* field, const void* bytes, DSCachedDataValue*& made);

    // Legacy form: the levels above, then its own version word, a u32 size
    // of the copy, a reserved u16 (0), the u16 value type, the value in the
    // legacy value form and a second value written null and discarded on
    // reading.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The owned copy, 0.
    [[nodiscard]] uint32_t getValuePointer(const void*& value) override;
    // Forgets the copy without freeing it: take it with getOwnValue first.
    void detachValue() override;
    // Frees the previous copy and keeps a copy of `bytes` (null: the value
    // becomes null), sized by the field: its value length, for a string
    // field (length + 1) x 2. Nothing without a field. When memory is short
    // the value is null, its size 0, and 29954 with the cause 14594 is
    // reported and answered.
    [[nodiscard]] virtual uint32_t setValue(const void* bytes);

    void* getOwnValue() const { return m_ownValue; }
    uint32_t getOwnSize() const { return m_ownSize; }

protected:
    void* m_ownValue = nullptr;
    uint32_t m_ownSize = 0;
};

// A value supplied by the export routing: no field, no use count.
class RFDataValue : public DSDataValueBase {
    DECLARE_DYNAMIC(RFDataValue)
public:
    explicit RFDataValue(const void* value = nullptr) : m_value(value) {}
    // The supplied bytes, 0.
    [[nodiscard]] uint32_t getValuePointer(const void*& value) override;

private:
    const void* m_value;
};
