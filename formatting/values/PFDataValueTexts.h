#pragma once
// The data engine's value texts as the formatting layer gives them, in
// their least form: values are shown as ToText shows them by the default
// format of their type (or the field format given), and read by the
// formula language's own literal rules (FormulaExpertValueTexts.h);
// grouped dates and times stand for the first member of their period.
#include "data/values/DSValueTextServices.h"

class PFDataValueTexts : public DSValueTextServices {
public:
    [[nodiscard]] uint32_t formatValueText(int32_t type, const void* value, CString& text, bool& made) override;
    [[nodiscard]] uint32_t parseValueText(int32_t type, const CString& text, void*& value) override;
    [[nodiscard]] uint32_t parseDateTimeLiteral(const CString& text, bool& parsed, int32_t& type, int32_t& date,
        int32_t& time) override;
    [[nodiscard]] uint32_t groupDateValue(int32_t type, int32_t condition, int32_t& date, int32_t& time) override;
    [[nodiscard]] uint32_t formatGroupValueText(DSDataValue& value, int32_t condition, const RDFieldFormat* format,
        CString& text) override;
};

// Installs the process-wide texts for the data engine and the totals.
void InstallFormattingDataValueTexts();
