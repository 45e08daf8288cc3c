#include "formatting/values/PFValueFormatter.h"

#include "formatting/dates/PFDateTimeFormatMeasure.h"
#include "formatting/values/PFDataValueTexts.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formatting/values/PFFormulaExpertValueTexts.h"
#include "report/fields/RDFieldDefinitionInterface.h"

uint32_t PFValueFormatter::formatValue(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType,
                                       CString& text)
{
    PFFormattedFieldValue formatted;
    uint32_t status = 0;
    switch (valueType) {
    case RDFieldDefinitionInterface::DateType:
        status = formatted.formatDate(value.date, format);
        break;
    case RDFieldDefinitionInterface::TimeType:
        status = formatted.formatTime(value.time, format);
        break;
    case RDFieldDefinitionInterface::DateTimeType:
        status = formatted.formatDateTime(value.date, value.time, format);
        break;
    default:
        return m_plain.formatValue(value, format, valueType, text);
    }
    text = formatted.getFirstLineText();
    return status;
}

void InstallFormattingValueFormatter()
{
    static PFValueFormatter formatter;
    SetFLValueFormatter(&formatter);
    InstallFormattingDateTimeFormatMeasure();
    InstallFormattingFormulaExpertValueTexts();
    InstallFormattingDataValueTexts();
}
