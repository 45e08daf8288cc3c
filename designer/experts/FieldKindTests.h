#pragma once
// When a field is evaluated, as the summary and running-total dialogs ask
// it: fields constant over the whole report, fields read with each record,
// fields known only while printing, and the fields a grid (a chart or a
// cross-tab) may summarize.
class RDFieldDefinition;

// Evaluated without records: parameters, formulas and special fields that
// need none.
bool IsConstantField(const RDFieldDefinition& field);
// Read with each record: database fields, SQL expressions and formulas on
// database fields without summaries.
bool IsRecordLevelField(const RDFieldDefinition& field);
// Known only while printing: summaries, running totals, group names and
// print-time formulas.
bool IsGroupLevelField(const RDFieldDefinition& field);
// A formula a grid cannot evaluate per cell: it uses formula variables or
// is evaluated while printing.
bool IsGridUnsafeFormula(const RDFieldDefinition& field);
// Whether a grid may summarize the field: no summary, no running total
// that is not numeric, nothing constant but a formula, and no group-level
// formula that is grid-unsafe.
bool PassesGridFieldTest(const RDFieldDefinition& field);
