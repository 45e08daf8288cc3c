#pragma once
// A field whose saved records the data engine indexes by value, so that a
// later selection on the field can pick records from the index instead of
// testing every record. The bursting field holds a use of its field and
// watches it: a date-time field is indexed with option 8, and a field that
// goes away drops out, the bursting field then telling its own dependants
// that it goes too (hint 2).
//
// Record 332 (version 0x701) holds the field reference by name; the legacy
// archive holds the field's identity after an absent word.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;

class RDBurstingField : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDBurstingField)
public:
    static constexpr uint16_t RecordTag = 332;
    static constexpr uint16_t RecordVersion = 0x701;
    static constexpr int32_t DestroyedHint = 2;
    static constexpr int32_t ValueTypeChangedHint = 4;
    // The option of a date-time field.
    static constexpr uint32_t DateTimeOption = 8;

    // No field, option 0.
    RDBurstingField() = default;
    explicit RDBurstingField(RDFieldDefinitionInterface* field);
    // The same field (a use of its own) and option.
    RDBurstingField(const RDBurstingField& other);
    RDBurstingField& operator=(const RDBurstingField&) = delete;
    // Releases the field.
    ~RDBurstingField() override;

    // A new bursting field read from record 332; 14594 when it cannot be
    // made, else the reader's status (the bursting field is then deleted).
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDBurstingField*& burstingField);

    // From the field: hint 2 lets it go and tells the dependants hint 2;
    // hint 4 recomputes the option.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The same object, or a bursting field of the same class on the same
    // field.
    BOOL isEqual(const CSObject* other) const override;
    // Record 332.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Legacy form, both ways: absent word (1 = no field), then the field's
    // kind and index in the field manager of the archive's report.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    RDFieldDefinitionInterface* getField() const { return m_field; }
    void getOption(uint32_t& option) const { option = m_option; }
    // Replaces the field and recomputes the option.
    void setField(RDFieldDefinitionInterface* field);
    // Reads record 332, resolving the field through the field manager of
    // the report the archive reads.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

private:
    void computeOption();

    RDFieldDefinitionInterface* m_field = nullptr;
    uint32_t m_option = 0;
};

// The definition's bursting fields; owns them. A copy holds the same
// pointers.
class RDBurstingFieldList : public CSObjectArray {
    DECLARE_DYNAMIC(RDBurstingFieldList)
public:
    RDBurstingFieldList() = default;
    RDBurstingFieldList(const RDBurstingFieldList& other);
    RDBurstingFieldList& operator=(const RDBurstingFieldList&) = delete;
    RDBurstingField* field(int32_t index) const { return static_cast<RDBurstingField*>(getAt(index)); }
};
