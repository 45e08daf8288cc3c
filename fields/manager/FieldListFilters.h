#pragma once
// The filters the field lists are counted and indexed under, shared by the
// report's field manager and the data engine's working set so that both
// answer the same for the same definitions: report formulas (with or
// without the group-name formulas), parameters in use (with or without the
// ones the database supplies), summaries outside cross-tabs and group
// summaries in use.
#include "foundation/containers/CSObArray.h"
#include "fields/definitions/RDFieldDefinition.h"

class RDFormulaFieldDefinition;
class RDPromptingVarFieldDefinition;

namespace FieldListFilters {

bool isReportFormula(const RDFormulaFieldDefinition* formula, bool withGroupNameFormulas);
bool isParameterInUse(const RDPromptingVarFieldDefinition* parameter, bool withDatabaseParameters);
// A summary not inside a cross-tab; false for other kinds.
bool isOutsideCrossTab(const RDFieldDefinition* field);
// A summary in use whose area pair is a group pair.
bool isGroupSummaryInUse(const RDFieldDefinition* field);

// The entries of `list` that `test` passes, counted, and the n-th of them
// (none past the count or for a negative index).
template <typename Entry, typename Test>
int32_t countPassing(const CSObjectArray& list, Test test)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (test(static_cast<Entry*>(list.getAt(i))))
            ++count;
    }
    return count;
}

template <typename Entry, typename Test>
Entry* nthPassing(const CSObjectArray& list, int32_t index, Test test)
{
    if (index < 0)
        return nullptr;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<Entry*>(list.getAt(i));
        if (test(entry) && index-- == 0)
            return entry;
    }
    return nullptr;
}

} // namespace FieldListFilters
