#pragma once
// The item of an SQL expression field: the before-reading flag and the SQL
// text given at creation. Record 63: record 65, the flag and the text.
#include "data/items/DSFieldOffsetItem.h"
#include "platform/mfc/core/CString.h"

class DSSQLExpressionFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSSQLExpressionFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 63;
    static constexpr uint16_t RecordVersion = 0x0701;

    DSSQLExpressionFieldOffsetItem() = default;
    // Takes the flag from the definition's before-reading test.
    DSSQLExpressionFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset, uint16_t fieldNumber,
        const CString& sqlText);
    DSSQLExpressionFieldOffsetItem(const DSSQLExpressionFieldOffsetItem& other) = default;

    bool isBeforeReading() const { return m_isBeforeReading != 0; }
    void setBeforeReading(bool beforeReading) { m_isBeforeReading = beforeReading ? 1 : 0; }
    const CString& getSQLText() const { return m_sqlText; }
    void setSQLText(const CString& text) { m_sqlText = text; }

    DSSQLExpressionFieldOffsetItem* clone() const override;
    // Record 63.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 63; a failure of record 65 is reported as
    // 31619, one of the kind's own fields is passed on as it is.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);

private:
    int16_t m_isBeforeReading = 0;
    CString m_sqlText;
};
