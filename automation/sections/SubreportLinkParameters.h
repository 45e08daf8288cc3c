#pragma once
// What a subreport link needs beyond its item: the value types that may be
// linked, the parameter made for a link and the clause that makes the
// subreport select on that parameter. The links' collection and the
// designer's link commands share them.
#include <cstdint>

class RDFieldDefinitionInterface;
class RDPromptingVarFieldDefinition;
class RDReportDefinition;

// The six integer types and number (internal value types 0 to 6); currency
// (7) is not one of them.
bool IsNumericValueType(int32_t valueType);
// Equal types, or two numeric ones: an integer field may feed a number
// parameter, currency only currency.
bool ValueTypesLinkCompatible(int32_t first, int32_t second);

// The parameter "Pm-" + the main field's formula name in the subreport, on
// the first free name of that base, base??01 up to base??98: a number
// parameter for a numeric main field (currency included), else of the
// main field's value type, with an empty prompt and marked as made for a
// link. False when every name is taken or the parameter cannot be made.
bool CreateLinkParameter(const RDFieldDefinitionInterface& mainField, RDReportDefinition& subreport,
    RDPromptingVarFieldDefinition*& parameter);

// Appends "{field}={?parameter}" to the subreport's group selection formula
// when `subreportField` is evaluated while printing, else to its record
// selection formula, after "\r\nand\r\n" when the formula has text. False
// when the formula cannot be made.
bool AddLinkSelectionClause(RDReportDefinition& subreport, const RDFieldDefinitionInterface& subreportField,
    const RDFieldDefinitionInterface& parameter);
