#pragma once
// What a drill-down from a group shows: the totaller node's kind word, two
// numbers and a flag word (kept and compared, not interpreted here), up to
// two conditions (a field and its value) and the group path. Written as
// record 50.
#include "data/parameters/GroupPath.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldManager;
class RDFieldDefinition;

class DSDrillDownParameters : public CSObject {
    DECLARE_DYNAMIC(DSDrillDownParameters)
public:
    using Value = RDPromptingVarFieldDefinition::Value;
    static constexpr uint16_t RecordTag = 50;
    static constexpr uint16_t RecordVersion = 0x0702;
    // Number 2 once a condition's field changed.
    static constexpr uint32_t NoNumber2 = 0xFFFFFFFF;

    DSDrillDownParameters() = default;
    // The order the totaller nodes give them in.
    DSDrillDownParameters(uint16_t kind, uint32_t number2, uint32_t number1, RDFieldDefinition* firstField,
        const Value* firstValue, RDFieldDefinition* secondField, const Value* secondValue, const GroupPath& path,
        uint16_t flags);
    DSDrillDownParameters(const DSDrillDownParameters& other);
    DSDrillDownParameters& operator=(const DSDrillDownParameters&) = delete;
    ~DSDrillDownParameters() override;

    uint16_t getKind() const { return m_kind; }
    uint32_t getNumber1() const { return m_number1; }
    uint32_t getNumber2() const { return m_number2; }
    uint16_t getFlags() const { return m_flags; }
    const GroupPath& getGroupPath() const { return m_path; }
    void setGroupPath(const GroupPath& path) { m_path = path; }
    // Condition 0 or 1: its field and value (none when not held).
    RDFieldDefinition* getConditionField(int index) const { return m_conditions[index & 1].field; }
    const Value* getConditionValue(int index) const
    {
        const Condition& condition = m_conditions[index & 1];
        return condition.hasValue ? &condition.value : nullptr;
    }
    // Lets go of the held value, holds `field` and a copy of `value` (no
    // copy when either is none).
    void setCondition(int index, RDFieldDefinition* field, const Value* value);

    // The same object, or equal group paths.
    BOOL isEqual(const CSObject* other) const override;
    // Kind, both numbers, flag word and group path equal.
    bool matches(const DSDrillDownParameters* other) const;
    // A condition's field destroyed (2) drops field and value; retyped (4)
    // drops the value. Either way number 2 becomes 0xFFFFFFFF and number 1
    // 0.
    void update(CSObject* sender, int32_t hint, void* data) override;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 50 up to version 0x0702; the fields through the archive's
    // report.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);

    // The older archive's form (version 0x0650, read from 0x0500): the
    // words and numbers, both fields by kind and index, both values, and
    // from 0x0650 on the group path. A failure is 29755 with the cause.
    static constexpr uint16_t LegacyVersion = 0x0650;
    static constexpr uint32_t LegacyFailed = 29755;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManager* fields);

private:
    struct Condition {
        RDFieldDefinition* field = nullptr;
        Value value;
        bool hasValue = false;
    };
    void dropField(Condition& condition);

    uint16_t m_kind = 0;
    uint32_t m_number1 = 0;
    uint32_t m_number2 = 0;
    uint16_t m_flags = 0;
    Condition m_conditions[2];
    GroupPath m_path;
};
