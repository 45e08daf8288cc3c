/*
 * Each function here judges a single field definition, and the counting and indexing templates in
 * the header do the walking. The formula and parameter tests read through their argument at once,
 * so it must not be null. The two summary tests take any field, null included, and answer false
 * for what is not a summary.
 */
#include "fields/manager/FieldListFilters.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"

namespace {

// The run-time class check is what makes the cast valid. Null and other kinds both come back as
// null, so callers need one test only.
const RDSummaryFieldDefinition* asSummary(const RDFieldDefinition* field)
{
    return field && field->IsKindOf(RUNTIME_CLASS(RDSummaryFieldDefinition))
        ? static_cast<const RDSummaryFieldDefinition*>(field)
        : nullptr;
}

} // namespace

namespace FieldListFilters {

bool isReportFormula(const RDFormulaFieldDefinition* formula, bool withGroupNameFormulas)
{
    const uint32_t useKind = formula->getUseKind();
    return useKind == RDFormulaFieldDefinition::ReportFormula
        || (withGroupNameFormulas && useKind == RDFormulaFieldDefinition::GroupNameFormula);
}

bool isParameterInUse(const RDPromptingVarFieldDefinition* parameter, bool withDatabaseParameters)
{
    // Parameters that the database supplies: stored-procedure parameters and
    // the kind after them (a connection's).
    const uint32_t type = parameter->getParameterType();
    const bool fromDatabase = type == RDPromptingVarFieldDefinition::StoredProcedureParameter
        || type == RDPromptingVarFieldDefinition::StoredProcedureParameter + 1;
    // A use is enough by itself. With no use, a stored-procedure parameter passes only if the
    // caller asked for database parameters.
    return parameter->getUseCount() > 0 || (withDatabaseParameters && fromDatabase);
}

bool isOutsideCrossTab(const RDFieldDefinition* field)
{
    const RDSummaryFieldDefinition* summary = asSummary(field);
    return summary && summary->getLocationKind() != RDSummaryFieldDefinition::CrossTabLocation;
}

bool isGroupSummaryInUse(const RDFieldDefinition* field)
{
    const RDSummaryFieldDefinition* summary = asSummary(field);
    // A summary may have no area pair, so that is tested before the pair's kind is read.
    return summary && summary->getUseCount() > 0 && summary->getAreaPair()
        && summary->getAreaPair()->getKind() == RDAreaPairCode::GroupKind;
}

} // namespace FieldListFilters
