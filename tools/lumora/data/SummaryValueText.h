#pragma once
// Summary values as the host's listings print them (groups, crosstab,
// chart-data): plain numbers without separators or symbols, but rounded to
// the decimals and by the rounding of the field object that shows the
// summary on the report, through the pages' own number formatting
// (FormatPlainNumberText), so that a listing and the pages agree to the last
// digit. Where the report shows no such field, numbers keep two decimals,
// rounded as printf rounds the binary value.
//
// The formats found are the field objects' design formats: their condition
// formulas, which the pages evaluate for each record, are not evaluated.
#include <cstdint>
#include <string>

class RDCrossTabDefinition;
class RDFieldDefinition;
class RDFieldFormat;

// A summary's value of result type `type` as the host prints it: numbers
// and currency amounts by `format` (none: two decimals), signed integers
// rounded by it, other integers, booleans, dates and times as their
// numbers, texts as they are; "null" for none.
std::string SummaryValueText(int32_t type, const void* bytes, const RDFieldFormat* format);

// A number of a chart's value grid (the real value, not hundredths) of a
// field of `valueType` by `format`: a number or currency amount rounded by
// it, anything else, or without a format, with two decimals.
std::string ChartNumberText(double value, int32_t valueType, const RDFieldFormat* format);

// The design format of the first field object that shows `field` in its
// report's sections, those of the field's own area pair first (a
// summary's group); none when no section shows it.
const RDFieldFormat* FindShownFieldFormat(const RDFieldDefinition* field);

// The design format with which the cross-tab's cell of row level
// `rowLevel` and column level `columnLevel` (0 the totals, 1 the outermost
// grouping) shows `summary`; none when there is no such cell or it does
// not show the summary.
const RDFieldFormat* FindCrossTabCellFormat(const RDCrossTabDefinition& definition, int32_t rowLevel,
    int32_t columnLevel, const RDFieldDefinition* summary);
