#pragma once
// The data engine's value texts as the formatting layer gives them: values
// are shown by FormatValueText (DefaultValueTexts.h; memos as they are) and
// read by the value text parsing (ValueTextParsing.h), integers only within
// their type's range; grouped dates and times stand for the first member
// of their period, and group names are shown by the field format given or
// the default holder of the type as it stands.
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
