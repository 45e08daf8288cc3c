#pragma once
// How the samples show their values, as a reader of a printed report
// expects them rather than as the engine shows a field that sets no format:
// identifiers as plain whole numbers, quantities and counts as whole
// numbers, amounts with two decimals and separators, dates with the month's
// name and a four-digit year, booleans as words. The engine's defaults stay
// as they are (stored reports rely on them); the samples set each field
// object's own format.
#include <cstdint>

class RDFieldDefinition;
class RDFieldFormat;
class RDReportDefinition;

// Year and MonthAndYear for dates grouped by year or month ("2021",
// "Mar 2021").
enum class SampleValueForm : uint8_t { Kept, Identifier, WholeNumber, Amount, FullDate, Year, MonthAndYear, Words };

// The form a sample shows `field`'s values in: Kept for texts, pictures
// and formulas whose meaning only their sample knows.
SampleValueForm SampleValueFormOf(const RDFieldDefinition& field);

// Sets `format` to show values in `form` (Kept leaves it alone).
void SetSampleValueForm(RDFieldFormat& format, SampleValueForm form);

// Every field object of the report and of its subreports shown in the form
// its field calls for.
void FormatSampleFields(RDReportDefinition& definition);
