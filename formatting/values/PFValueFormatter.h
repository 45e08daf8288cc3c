#pragma once
// ToText's value formatter of the formatting layer: numbers, currency
// amounts, booleans, dates, times and date-times as a field of the type
// shows them (PFFormattedFieldValue), every other value type by the formula
// language's plain formatter, which this one stands over.
#include "formula/functions/conversion/FLPlainValueFormatter.h"

class PFValueFormatter : public FLValueFormatter {
public:
    // Types 6 to 10 and 15 by the sub-formats of `format` (30017 with the
    // cause, 30018 for a date part that cannot be made, 30020 for missing
    // boolean texts); the others as FLPlainValueFormatter answers them.
    [[nodiscard]] uint32_t formatValue(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType,
                                       CString& text) override;

private:
    FLPlainValueFormatter m_plain;
};

// Installs the process-wide formatter as ToText's, the measure of date
// pictures for the string-size deducer (PFDateTimeFormatMeasure.h), the
// formula expert's value texts (PFFormulaExpertValueTexts.h) and the data
// engine's value texts (PFDataValueTexts.h), the field objects' design
// drawer (PFFieldDesignDrawer.h) and the text layout; after the
// formula language, whose installation puts the plain formatter in place.
void InstallFormattingValueFormatter();
