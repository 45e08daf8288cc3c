/*
 * Answers what a summary may compute and keeps its settings consistent. Fixed tables, picked by
 * value type, pair each operation with its text, and changeOperation resets the settings that
 * belonged to the previous operation.
 */
#include "designer/experts/WizardSummaryChoices.h"

#include "automation/designer/GroupWizardInfo.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryOperation.h"

#include <algorithm>

namespace {

// The order here is the order offered. Operation numbers do not follow the text ids (19061 is 17,
// 19062 is 15), so neither can be computed from the other.
constexpr WizardSummaryOperation numericOperations[] = {
    {19050, 0}, {19051, 1}, {19052, 2}, {19053, 3}, {19054, 4}, {19055, 5}, {19056, 6}, {19057, 9}, {19058, 10},
    {19059, 11}, {19060, 13}, {19061, 17}, {19062, 15}, {19063, 16}, {19064, 18}, {19065, 14}, {19066, 7},
    {19067, 8}, {19068, 12},
};
constexpr WizardSummaryOperation memoOperations[] = {{19056, 6}};
constexpr WizardSummaryOperation otherOperations[] = {
    {19054, 4}, {19055, 5}, {19056, 6}, {19057, 9}, {19061, 17}, {19062, 15}, {19063, 16}, {19064, 18},
};

constexpr int32_t largestParameter = 100;

} // namespace

std::vector<WizardSummaryOperation> WizardSummaryChoices::operationsFor(int32_t valueType)
{
    // A range test: it relies on the numeric types being numbered from 0 up to CurrencyType. A
    // negative type falls through to the later lists.
    if (valueType >= 0 && valueType <= RDFieldDefinitionInterface::CurrencyType)
        return {std::begin(numericOperations), std::end(numericOperations)};
    if (valueType == RDFieldDefinitionInterface::TransientMemoType
        || valueType == RDFieldDefinitionInterface::PersistentMemoType)
        return {std::begin(memoOperations), std::end(memoOperations)};
    return {std::begin(otherOperations), std::end(otherOperations)};
}

int32_t WizardSummaryChoices::startingParameter(int32_t operation)
{
    if (operation == PercentileOperation)
        return 50;
    return takesParameter(operation) ? 1 : 0;
}

int32_t WizardSummaryChoices::boundedParameter(int32_t operation, int32_t typed)
{
    int32_t value = std::min(typed, largestParameter);
    // For operation 15, a typed 0 becomes 1 and 250 becomes 100; for the percentile, 0 stays 0.
    if (operation != PercentileOperation && value < 1)
        value = 1;
    return value;
}

void WizardSummaryChoices::changeOperation(SummaryWizardInfo& summary, int32_t operation)
{
    // Choosing the same operation again must not lose the second field and parameter already set.
    if (summary.operation == operation)
        return;
    summary.operation = operation;
    summary.secondField = nullptr;
    summary.parameter = startingParameter(operation);
}

CString WizardSummaryChoices::displayName(const SummaryWizardInfo& summary)
{
    if (!summary.summary)
        return CString();
    return FormatSummaryName(summary.operation, summary.summary->getLongName(false),
        summary.secondField ? summary.secondField->getLongName(false) : CString(), summary.parameter, false);
}
