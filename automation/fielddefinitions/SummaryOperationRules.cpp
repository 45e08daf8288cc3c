/*
 * Answers each check from the row FindSummaryOperation gives for an operation number; apart from
 * the percentage, a number without a row is refused.
 */
#include "automation/fielddefinitions/SummaryOperationRules.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "fields/summaries/RDSummaryOperation.h"

bool isSummaryOperationAllowed(int32_t operation, const RDFieldDefinition& field)
{
    // A percentage is judged by the operation of the summary beneath it, not by a row for 19. Any
    // field that is not a summary leaves `base` null and is refused.
    if (operation == PercentageSummaryType) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(&field);
        const RDSummaryOperation* base = summary && field.isSummaryField()
            ? FindSummaryOperation(summary->getOperation())
            : nullptr;
        return base && base->percentageKeyword;
    }
    const RDSummaryOperation* entry = FindSummaryOperation(operation);
    return entry && (field.isNumericField() || !entry->numericOnly);
}

bool summaryOperationFitsField(int32_t operation, const RDFieldDefinition& field)
{
    const RDSummaryOperation* entry = FindSummaryOperation(operation);
    if (!entry)
        return false;
    // Settled before the numeric test: maximum needs no numbers and would pass below, yet a memo
    // field must refuse it.
    if (field.isMemoField())
        return operation == RDSummaryFieldDefinitionBase::CountOperation;
    return field.isNumericField() || !entry->numericOnly;
}

bool summaryOperationTakesParameter(int32_t operation)
{
    const RDSummaryOperation* entry = FindSummaryOperation(operation);
    return entry && entry->hasParameter;
}

bool summaryOperationTakesSecondField(int32_t operation)
{
    const RDSummaryOperation* entry = FindSummaryOperation(operation);
    return entry && entry->hasSecondField;
}
