#include "data/items/DSFieldDependencies.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "foundation/containers/CSObArray.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace {

bool isChangedField(const RDFieldDefinitionInterface* field, const CSObArray& changedFields)
{
    return changedFields.find(field) >= 0;
}

// Walks the formulas reached from `field` without recursion, each once, so
// that a damaged report whose formulas refer to each other ends.
bool searchChangedField(const RDFieldDefinitionInterface* field, const CSObArray& changedFields)
{
    std::vector<const RDFieldDefinitionInterface*> pending{field};
    std::unordered_set<const RDFieldDefinitionInterface*> seen;
    while (!pending.empty()) {
        const RDFieldDefinitionInterface* next = pending.back();
        pending.pop_back();
        if (isChangedField(next, changedFields))
            return true;
        if (!next->isFormulaField())
            continue;
        if (!seen.insert(next).second)
            continue;
        for (int32_t i = 0; i < next->getNReferencedFields(); ++i) {
            if (const RDFieldDefinitionInterface* referenced = next->getReferencedField(i))
                pending.push_back(referenced);
        }
    }
    return false;
}

uint32_t conditionKindOf(const RDRTotalConditionRef* condition)
{
    return condition ? condition->getConditionKind() : RDRTotalConditionRef::NoCondition;
}

} // namespace

bool FieldDependsOnChangedField(const RDFieldDefinitionInterface* field, const CSObArray& changedFields)
{
    try {
        return field && searchChangedField(field, changedFields);
    } catch (const std::bad_alloc&) {
        // Without memory to finish the search the field counts as changed:
        // the saved data is then computed again rather than trusted.
        return true;
    }
}

bool ConditionDependsOnChangedField(const RDRTotalConditionRef* condition, const CSObArray& changedFields)
{
    switch (conditionKindOf(condition)) {
    case RDRTotalConditionRef::OnChangeOfField:
        return FieldDependsOnChangedField(condition->getField(), changedFields);
    case RDRTotalConditionRef::OnFormula:
        return FieldDependsOnChangedField(condition->getFormula(), changedFields);
    default:
        return false;
    }
}

bool RunningTotalDependsOnChangedField(const RDFieldDefinitionInterface* summarizedField,
    const RDRTotalConditionRef* evaluateCondition, const RDRTotalConditionRef* resetCondition,
    const RDFieldDefinitionInterface* secondField, const CSObArray& changedFields)
{
    return FieldDependsOnChangedField(summarizedField, changedFields)
        || ConditionDependsOnChangedField(evaluateCondition, changedFields)
        || ConditionDependsOnChangedField(resetCondition, changedFields)
        || FieldDependsOnChangedField(secondField, changedFields);
}

bool SameRunningTotalCondition(const RDRTotalConditionRef* left, const RDRTotalConditionRef* right)
{
    if (left == right)
        return true;
    const uint32_t kind = conditionKindOf(left);
    if (kind != conditionKindOf(right))
        return false;
    switch (kind) {
    case RDRTotalConditionRef::OnChangeOfField:
        return left->getField() == right->getField();
    case RDRTotalConditionRef::OnChangeOfGroup:
        return left->getGroupNumber() == right->getGroupNumber();
    case RDRTotalConditionRef::OnFormula:
        return left->getFormula() == right->getFormula();
    default:
        // A missing condition is one of no kind.
        return true;
    }
}
