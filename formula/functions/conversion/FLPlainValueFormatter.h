#pragma once
// The formula language's own value formatter for ToText: numbers, currency
// amounts and booleans as a field shows them on its own, outside any page
// (the currency symbol shown, numbers right-aligned, so the floating texts
// join the number). It follows the field format it is given: rounding,
// decimals, leading zero, thousands and decimal symbols, the zero-value
// text, the sign's form, the currency symbol's kind and place, a reversed
// sign; booleans by their output type's texts.
//
// Dates, times and date-times are the page formatter's: this formatter
// answers 14593 "Not implemented." for them, and the formatting layer
// installs its own over this one, which passes it the other types.
#include "formula/functions/conversion/FLValueFormatter.h"

class RDNumericFieldFormatInstance;

class FLPlainValueFormatter : public FLValueFormatter {
public:
    // 30020 when a boolean's text is missing from the string table, 14593
    // for dates and times, 30017 for any other value type.
    [[nodiscard]] uint32_t formatValue(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType,
                                       CString& text) override;
};

// Installs the process-wide plain formatter as ToText's formatter.
void InstallPlainValueFormatter();

// The text of `hundredths` (a value on the scale of 100) by `format`.
CString FormatPlainNumber(double hundredths, const RDNumericFieldFormatInstance& format);
