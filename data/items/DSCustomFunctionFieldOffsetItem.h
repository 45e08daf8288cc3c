#pragma once
// The item of a custom function: copies of the function's text and syntax
// word, taken from the definition when the item is made or read. Record
// 116: record 65 alone.
#include "data/items/DSFieldOffsetItem.h"
#include "platform/mfc/core/CString.h"

class DSCustomFunctionFieldOffsetItem : public DSFieldOffsetItem {
    DECLARE_DYNAMIC(DSCustomFunctionFieldOffsetItem)
public:
    static constexpr uint16_t RecordTag = 116;
    static constexpr uint16_t RecordVersion = 0x0701;

    DSCustomFunctionFieldOffsetItem() = default;
    // Offset 0 and number 0.
    explicit DSCustomFunctionFieldOffsetItem(RDFieldDefinition* definition);
    DSCustomFunctionFieldOffsetItem(const DSCustomFunctionFieldOffsetItem& other) = default;

    const CString& getFunctionText() const { return m_functionText; }
    uint32_t getFunctionSyntax() const { return m_functionSyntax; }

    DSCustomFunctionFieldOffsetItem* clone() const override;
    // Record 116.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 116, then copies text and syntax from the
    // definition read; a failure of record 65 is reported as 31619.
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);

private:
    // The definition's text and syntax, or empty and 0 without one.
    void copyFromDefinition();

    CString m_functionText;
    uint32_t m_functionSyntax = 0;
};
