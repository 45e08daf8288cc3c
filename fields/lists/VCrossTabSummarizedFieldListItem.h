#pragma once
// The entry of one summary in the cross-tab expert's summary list: a report
// field with the summary's operation (LMSummaryType, 0 to 18), its second
// field, its N and its percentage settings, described as the summary reads
// ("Sum of {orders.freight}", "Nth largest (N = 3) of ...").
#include "fields/lists/VFieldListItem.h"

#include <cstdint>

class VCrossTabSummarizedFieldListItem : public VReportFieldListItem {
    DECLARE_DYNAMIC(VCrossTabSummarizedFieldListItem)
public:
    // The first of the descriptions, one per operation in code order.
    static constexpr UINT FirstDescriptionId = 22155;
    static constexpr UINT PercentageDescriptionId = 22174;

    // The item holds one use of `secondField` (may be none).
    VCrossTabSummarizedFieldListItem(const CString& text, RDFieldDefinition* field, int32_t operation,
        uint16_t nValue, RDFieldDefinition* secondField);
    ~VCrossTabSummarizedFieldListItem() override;

    int32_t getOperation() const { return m_operation; }
    void setOperation(int32_t operation) { m_operation = operation; }
    RDFieldDefinition* getSecondField() const { return m_secondField; }
    // Moves the item's use from the previous second field to `field`.
    void setSecondField(RDFieldDefinition* field);
    uint16_t getNValue() const { return m_nValue; }
    void setNValue(uint16_t nValue) { m_nValue = nValue; }
    uint16_t getPercentageBase() const { return m_percentageBase; }
    void setPercentageBase(uint16_t base) { m_percentageBase = base; }
    // 0 none, 1 of the row, 2 of the column.
    int32_t getPercentageMode() const { return m_percentageMode; }
    void setPercentageMode(int32_t mode) { m_percentageMode = mode; }

    // With `asFormulaName` the summary's description; else the field's name.
    CString getFieldText(bool asFormulaName) override;

private:
    int32_t m_operation;
    RDFieldDefinition* m_secondField = nullptr;
    uint16_t m_nValue;
    uint16_t m_percentageBase = 0;
    int32_t m_percentageMode = 0;
};
