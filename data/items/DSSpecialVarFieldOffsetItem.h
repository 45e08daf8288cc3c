#pragma once
// The item of a special variable ("Record Number", "Page Number", ...).
// Record 23: record 65 alone.
#include "data/items/DSFieldOffsetItem.h"

class DSSpecialVarFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSSpecialVarFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 23;
    static constexpr uint16_t RecordVersion = 0x0701;

    DSSpecialVarFieldOffsetItem() = default;
    DSSpecialVarFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset, uint16_t fieldNumber);
    DSSpecialVarFieldOffsetItem(const DSSpecialVarFieldOffsetItem& other) = default;

    DSSpecialVarFieldOffsetItem* clone() const override;
    // Record 23.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 23; a failure is reported as 31621 with the
    // archive's code as the cause.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);
    // Legacy load: the offset item's part and version 0x0500.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};
