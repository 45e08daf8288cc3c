#pragma once
// The item of a summary field: copies of what the summary was computed from
// (its group's area pair index, the analysis object that owns it, the
// summarized and second field, held, the operation, its parameter and the
// option values), its print-time place (a secondary recurring index and
// the print offset, used instead of the record offset), and a running-total
// item for each of its fields that is itself a running total.
//
// Record 20: record 65, then the group index, the owner, both fields, the
// operation, the parameter, the secondary index and the options; the later
// fields are read only while the record holds more.
//
// The report definition keeps no list of analysis objects yet: an owner's
// list index and identifier byte are kept as read and written again, and
// the owning object stays none until such a list exists.
#include "data/items/DSFieldOffsetItem.h"
#include "data/items/DSRunningTotalFieldOffsetItem.h"

#include <cstdint>
#include <memory>

class CSObArray;
class RDReportObject;

class DSSummaryFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSSummaryFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 20;
    static constexpr uint16_t RecordVersion = 0x0701;
    // The owner's list index that names none.
    static constexpr uint16_t NoOwnerIndex = 65535;

    DSSummaryFieldOffsetItem() = default;
    // Copies the settings of the summary `definition` (offset 0, number 0),
    // holds its fields and builds the running-total items.
    explicit DSSummaryFieldOffsetItem(RDFieldDefinition* definition);
    DSSummaryFieldOffsetItem(const DSSummaryFieldOffsetItem& other);
    // Lets go of both fields.
    ~DSSummaryFieldOffsetItem() override;

    int16_t getGroupIndex() const { return m_groupIndex; }
    RDReportObject* getOwningObject() const { return m_owningObject; }
    void setOwningObject(RDReportObject* owner) { m_owningObject = owner; }
    // The owner as last read: its list index (65535 none) and identifier
    // byte, and whether a byte was read.
    uint16_t getStoredOwnerIndex() const { return m_storedOwnerIndex; }
    bool hasStoredOwnerIdentifier() const { return m_hasStoredOwnerIdentifier; }
    uint8_t getStoredOwnerIdentifier() const { return m_storedOwnerIdentifier; }
    RDFieldDefinition* getSummarizedField() const { return m_summarizedField; }
    RDFieldDefinition* getSecondField() const { return m_secondField; }
    uint32_t getOperation() const { return m_operation; }
    uint16_t getOperationParameter() const { return m_operationParameter; }
    uint16_t getSecondaryIndex() const { return m_secondaryIndex; }
    void setSecondaryIndex(uint16_t index) { m_secondaryIndex = index; }
    uint32_t getPrintOffset() const { return m_printOffset; }
    void setPrintOffset(uint32_t offset) { m_printOffset = offset; }
    DSRunningTotalFieldOffsetItem* getSummarizedRunningTotal() const { return m_summarizedRunningTotal.get(); }
    DSRunningTotalFieldOffsetItem* getSecondRunningTotal() const { return m_secondRunningTotal.get(); }
    uint32_t getOptionLong() const { return m_optionLong; }
    uint16_t getOptionWord() const { return m_optionWord; }
    uint16_t getOptionFlag() const { return m_optionFlag; }

    // 1 when `definition` (a summary) sums up something else than the
    // saved data was made with: another group area pair, field, operation,
    // second field, parameter, option long or option flag, or, with the
    // flag set, another option word; else 1 when the summarized or the
    // second field depends on a field in `changedFields`, or is a running
    // total whose own change test answers changed; else 0. A definition
    // that is no summary is changed.
    int32_t hasChanged(const RDFieldDefinition* definition, const CSObArray& changedFields) const;

    DSSummaryFieldOffsetItem* clone() const override;
    // The change flag, the held definition's hint 2 as for every item, and
    // hint 2 from either field: both are let go.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 20.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 20; each field read is held and given its
    // running-total item. A failure is reported as 31623 with the cause.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);
    // Legacy load: the offset item's part, version 0x0500, the group index,
    // the owner (present flag and index), the summarized field in the
    // (present flag, kind, index) form, the operation (16 bits, widened
    // with its sign) and a word that is ignored.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    // Hold the field (the second one only when it differs from the
    // summarized field) and give it its running-total item: a copy of
    // `model` when one is given, else one built from the field.
    void holdSummarizedField(RDFieldDefinition* field, const DSRunningTotalFieldOffsetItem* model = nullptr);
    void holdSecondField(RDFieldDefinition* field, const DSRunningTotalFieldOffsetItem* model = nullptr);
    // The identifier byte written for the owner.
    uint8_t ownerIdentifier() const;
    void releaseFields();

    int16_t m_groupIndex = -1;
    RDReportObject* m_owningObject = nullptr;
    RDFieldDefinition* m_summarizedField = nullptr;
    uint32_t m_operation = 0;
    RDFieldDefinition* m_secondField = nullptr;
    uint16_t m_operationParameter = 0;
    uint16_t m_secondaryIndex = 0;
    uint32_t m_printOffset = 0;
    std::unique_ptr<DSRunningTotalFieldOffsetItem> m_summarizedRunningTotal;
    std::unique_ptr<DSRunningTotalFieldOffsetItem> m_secondRunningTotal;
    uint32_t m_optionLong = 0;
    uint16_t m_optionWord = 0;
    uint16_t m_optionFlag = 0;
    uint16_t m_storedOwnerIndex = NoOwnerIndex;
    bool m_hasStoredOwnerIdentifier = false;
    uint8_t m_storedOwnerIdentifier = 0;
};
