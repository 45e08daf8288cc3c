#pragma once
// The dependency search of the change tests: whether a field that a total
// rests on is among the fields that changed since the saved data was made.
// A field is a hit when it is in the list itself or, for a formula, when a
// field the formula refers to is a hit (through formulas only, each formula
// looked at once).
#include <cstdint>

class CSObArray;
class RDFieldDefinitionInterface;
class RDRTotalConditionRef;

// Whether `field` (none: never) is a hit in `changedFields`.
bool FieldDependsOnChangedField(const RDFieldDefinitionInterface* field, const CSObArray& changedFields);
// Whether the condition's own field (on change of a field) or formula
// (formula condition) is a hit; never for other kinds or none.
bool ConditionDependsOnChangedField(const RDRTotalConditionRef* condition, const CSObArray& changedFields);
// The search of a running total, stopping at the first hit: the summarized
// field, the evaluate condition, the reset condition, the second field.
// Summaries pass no conditions.
bool RunningTotalDependsOnChangedField(const RDFieldDefinitionInterface* summarizedField,
    const RDRTotalConditionRef* evaluateCondition, const RDRTotalConditionRef* resetCondition,
    const RDFieldDefinitionInterface* secondField, const CSObArray& changedFields);
// Whether two conditions are the same: both none, or of the same kind
// watching the same field, group and formula.
bool SameRunningTotalCondition(const RDRTotalConditionRef* left, const RDRTotalConditionRef* right);
