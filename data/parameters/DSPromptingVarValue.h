#pragma once
// The values given to one parameter field, kept apart from its definition:
// discrete values, or ranges (start and end) with a byte of inclusion flags
// each. Written as record 49; read back before the report's fields exist
// (the field's id is kept) and bound to the field once they do.
#include "database/parameters/DBPromptingVarInfo.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSPromptingVarValue : public DBPromptingVarValueItem {
    DECLARE_DYNAMIC(DSPromptingVarValue)
public:
    static constexpr uint16_t RecordTag = 49;
    static constexpr uint16_t RecordVersion = 0x0702;

    // Without values, for `field` (none: not bound).
    explicit DSPromptingVarValue(RDPromptingVarFieldDefinition* field = nullptr);
    // The same field, equal values (each its own copy), flags and has-value.
    DSPromptingVarValue(const DSPromptingVarValue& other);
    DSPromptingVarValue& operator=(const DSPromptingVarValue&) = delete;
    ~DSPromptingVarValue() override;

    // Makes the data interface read remembered values through this class
    // and make its new ones of it (the kind of value a replaced table's
    // values are handed over in).
    static void installRecordReader();

    RDPromptingVarFieldDefinition* getFieldDefinition() const override { return m_field; }
    // Ranges are kept when the field takes them; values held as discrete
    // values go when the new field takes ranges.
    void setFieldDefinition(RDPromptingVarFieldDefinition* field);

    void clearValues() override;
    // A null `value` is the null value: it sets has-value and adds nothing.
    // A field without several values keeps only the last one; with ranges a
    // value becomes the range [value, value], both ends included. 14594
    // when memory runs out.
    [[nodiscard]] uint32_t addValue(const Value* value) override;
    // 14596 unless the values are held as ranges.
    [[nodiscard]] uint32_t addRange(const Value* start, const Value* end, uint8_t flags) override;
    // The value as the only one.
    [[nodiscard]] uint32_t setValue(const Value* value) override;

    bool holdsRanges() const override { return m_rangeFlag != 0; }
    bool hasValue() const override { return m_hasValue != 0; }
    // An accepted answer counts as given, also when it is no value.
    void markHasValue();
    int32_t getNumberOfValues() const override { return holdsRanges() ? 0 : static_cast<int32_t>(m_values.size()); }
    int32_t getNumberOfRanges() const override
    {
        return holdsRanges() ? static_cast<int32_t>(m_values.size() / 2) : 0;
    }
    // None when the values are ranges or `index` is past the end.
    const Value* getNthDiscreteValue(int32_t index) const override;
    // False (and nothing) past the last range.
    bool getNthRange(int32_t index, const Value*& start, const Value*& end, uint8_t& flags) const override;
    // The field allows null, no value is held and has-value is set.
    bool isNullValue() const override;

    CString getParameterFieldName() const override;
    uint16_t getParameterFieldId() const override;
    // Finds the field of the kept id among `fields`' parameters and holds
    // the values read for it; 14598 when there is none.
    [[nodiscard]] uint32_t resolve(RDFieldManager* fields) override;
    DBPromptingVarValueItem* clone() const override;
    // The key is the field's id in decimal.
    bool matchesKey(const CString& key) const override;
    // The field destroyed (2), retyped (4) or given other options (1065):
    // it is let go and the values with it.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 49: field id, value type, range flag, the values, the flag
    // bytes, a reserved word and has-value.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 49 (up to version 0x0702) without binding it: the field
    // id and the values wait for resolve.
    [[nodiscard]] uint32_t loadRecordDeferred(CSRecordArchive& archive);
    // Reads record 49 and binds it to the field of its id among `fields`
    // (14598 when there is none). The record's first form holds one value,
    // which becomes the only value as setValue makes it.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, RDFieldManager* fields);

    // The older archive's form (version 0x0501; 0x0500 held one value): field
    // id, value type, range flag, the discrete values and the flag bytes;
    // ranges are not carried. A failure is 29750 with the cause.
    static constexpr uint16_t LegacyVersion = 0x0501;
    static constexpr uint32_t LegacyFailed = 29750;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    // Binds the values to the field of their id among `fields` (14598 when
    // there is none).
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, RDFieldManager* fields);

    // The field's id is `id`.
    bool matchesFieldId(uint16_t id) const { return m_field && m_field->getNumber() == id; }
    // A field that counts: used (use count above 0) or a database
    // procedure's parameter (types 2 and 3).
    static bool isProcedureParameter(const RDPromptingVarFieldDefinition* field);
    // Has a field that is used or a procedure parameter; with
    // `requireValue`, holds a value (or, where the field allows null, at
    // least has-value); and holds ranges exactly when the field now takes
    // them.
    bool hasValidCurrentValue(bool requireValue) const;
    // Equal range flags, has-value flags, values and inclusion flags.
    bool isEqualTo(const DSPromptingVarValue& other) const;
    bool differsFrom(const DSPromptingVarValue& other) const { return !isEqualTo(other); }
    // Takes the other's field, then its values (each its own copy), range
    // flag, inclusion flags and has-value; 14594 when memory runs out.
    [[nodiscard]] uint32_t copyFrom(const DSPromptingVarValue& other);
    // Whether the field takes ranges.
    static bool fieldTakesRanges(const RDPromptingVarFieldDefinition* field);

private:
    using Held = std::shared_ptr<const Value>;
    [[nodiscard]] static uint32_t makeFromRecord(CSRecordArchive& archive, DBPromptingVarValueItem*& made);
    static DBPromptingVarValueItem* makeForField(RDPromptingVarFieldDefinition* field);
    [[nodiscard]] uint32_t append(const Held& value);
    void dropField();
    int32_t valueType() const;
    // The field has a password mask: its values are not written.
    bool holdsPassword() const;

    RDPromptingVarFieldDefinition* m_field = nullptr;
    // A range whose two ends were given as one value holds it twice.
    std::vector<Held> m_values;
    uint16_t m_rangeFlag = 0;
    std::vector<uint8_t> m_rangeFlags;
    uint16_t m_hasValue = 0;
    // Read from a record, until resolve finds the field.
    uint16_t m_pendingFieldId = 0;
    int32_t m_pendingValueType = 0;
    // The record read was of the first form: its one value is set once the
    // field is known.
    bool m_pendingSingleValue = false;
};
