/*
 * Packs an evaluated value into the raw bytes of its type and lets PFFormattedFieldValue make the
 * text; types without such a layout go to the plain formatter instead. The install function
 * registers this formatter together with the other services of the formatting layer.
 */
#include "formatting/values/PFValueFormatter.h"

#include "formatting/dates/PFDateTimeFormatMeasure.h"
#include "formatting/textlayout/TextLayoutInstallation.h"
#include "formatting/values/PFDataValueTexts.h"
#include "formatting/values/PFFieldDesignDrawer.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formatting/values/PFFormulaExpertValueTexts.h"
#include "formatting/values/PFHighlightingValueTexts.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cstring>

uint32_t PFValueFormatter::formatValue(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType,
                                       CString& text)
{
    // Eight bytes hold the largest layout, a double or a date followed by a time; shorter values
    // fill the front and leave zeros behind.
    uint8_t raw[8] = {};
    switch (valueType) {
    case RDFieldDefinitionInterface::NumberType:
    case RDFieldDefinitionInterface::CurrencyType: {
        // An integer is scaled to hundredths, so 12 becomes 1200.0; an amount is in hundredths
        // already.
        const double hundredths = value.kind == FLEvalKind::Integer ? value.integer * 100.0 : value.amount;
        std::memcpy(raw, &hundredths, 8);
        break;
    }
    case RDFieldDefinitionInterface::BooleanType: {
        const int16_t boolean = value.boolean ? 1 : 0;
        std::memcpy(raw, &boolean, 2);
        break;
    }
    case RDFieldDefinitionInterface::DateType:
        std::memcpy(raw, &value.date, 4);
        break;
    case RDFieldDefinitionInterface::TimeType:
        std::memcpy(raw, &value.time, 4);
        break;
    case RDFieldDefinitionInterface::DateTimeType:
        std::memcpy(raw, &value.date, 4);
        std::memcpy(raw + 4, &value.time, 4);
        break;
    default:
        return m_plain.formatValue(value, format, valueType, text);
    }
    PFFormattedFieldValue formatted;
    const uint32_t status = formatted.formatPlain(valueType, raw, format);
    // The text is handed over even with a non-zero status, so callers must check the status first.
    text = formatted.getText();
    return status;
}

void InstallFormattingValueFormatter()
{
    static PFValueFormatter formatter;
    SetFLValueFormatter(&formatter);
    InstallFormattingDateTimeFormatMeasure();
    InstallFormattingFormulaExpertValueTexts();
    InstallFormattingDataValueTexts();
    InstallFormattingHighlightingValueTexts();
    InstallFormattingTextLayout();
    InstallFieldDesignDrawer();
}
