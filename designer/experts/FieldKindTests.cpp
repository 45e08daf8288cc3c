/*
 * Classifies field definitions by when they are evaluated; PassesGridFieldTest builds on these
 * answers to decide what a grid may summarize.
 */
#include "designer/experts/FieldKindTests.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"

bool IsConstantField(const RDFieldDefinition& field)
{
    return field.isParameterField() || field.isBeforeReadingRecords();
}

bool IsRecordLevelField(const RDFieldDefinition& field)
{
    return field.isWhileReadingRecords() && !field.isSummaryField() && !field.isRunningTotalField();
}

bool IsGroupLevelField(const RDFieldDefinition& field)
{
    return field.isSummaryField() || field.isRunningTotalField() || field.isGroupNameField()
        || field.isWhilePrintingRecords();
}

bool IsGridUnsafeFormula(const RDFieldDefinition& field)
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&field);
    return formula && (formula->getNReferencedVariables() > 0 || formula->isWhilePrintingRecords());
}

bool PassesGridFieldTest(const RDFieldDefinition& field)
{
    if (field.isSummaryField())
        return false;
    if (field.isRunningTotalField() && !field.isNumericField())
        return false;
    if (IsConstantField(field) && !field.isFormulaField())
        return false;
    // A formula is turned away here only when both tests hold: one evaluated while printing meets
    // both, while one that uses variables but is not group-level passes.
    return !(field.isFormulaField() && IsGroupLevelField(field) && IsGridUnsafeFormula(field));
}
