#pragma once
// The item of a database field: whether the field was a before-reading
// (constant) one when the item was made. Record 7: record 65 and that flag.
#include "data/items/DSFieldOffsetItem.h"

class DSDataFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSDataFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 7;
    static constexpr uint16_t RecordVersion = 0x0701;

    DSDataFieldOffsetItem() = default;
    // Takes the flag from the definition's before-reading test.
    DSDataFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset, uint16_t fieldNumber);
    DSDataFieldOffsetItem(const DSDataFieldOffsetItem& other) = default;

    bool isBeforeReading() const { return m_isBeforeReading != 0; }
    void setBeforeReading(bool beforeReading) { m_isBeforeReading = beforeReading ? 1 : 0; }

    DSDataFieldOffsetItem* clone() const override;
    // Record 7.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 7; a failure is reported as 31620 with the
    // archive's code as the cause.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);
    // Legacy load: the offset item's part and version 0x0500; the flag is
    // taken from the definition.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    int16_t m_isBeforeReading = 0;
};
