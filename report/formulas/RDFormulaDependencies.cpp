// Whether a field's value can be judged against the fields another formula
// depends on, without evaluating either: the check the formula language
// asks for alerts and formulas that compare values across groups.
#include "report/definition/RDReportDefinition.h"

#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDFieldDefinitionSet.h"

#include <vector>

namespace {

// Fields whose value belongs to a group and not to a single record.
bool isGroupedValue(const RDFieldDefinitionInterface* field)
{
    return field->isSummaryField() || field->isGroupNameField();
}

// The level of a summary's group (-1 without one) or of a group name's
// group.
int32_t groupLevel(const RDFieldDefinitionInterface* field)
{
    // Both branches give levels that count from 1 for the first group. A name's group number
    // counts from 0, hence the added 1: group number 0 becomes level 1.
    if (field->isSummaryField())
        return field->getGroupNumberOfSummary();
    return field->getGroupNumberOfName() + 1;
}

// A formula that assigns shared or global variables has effects beyond its
// fields, so its value cannot be judged from them.
bool assignsVariables(const RDFieldDefinitionInterface* formula)
{
    return formula->assignsSharedOrGlobalVariable() || formula->assignsSharedVariable();
}

// Answers one question by recursion: check sorts the field by kind, a formula is opened into the
// fields it refers to, and a grouped value is compared with what the other formulas refer to.
// m_path holds the formulas open at the moment, and both places that open one push it before
// recursing and pop it afterwards, which is what ends a circular reference.
class DependencyCheck {
public:
    explicit DependencyCheck(const RDReportDefinition& definition) : m_definition(definition) {}

    bool check(const RDFieldDefinitionInterface* field, const RDFieldDefinitionSet& fields)
    {
        // Tested before the kinds below, so a formula evaluated before reading records passes here
        // and is never opened.
        if (field->isBeforeReadingRecords() || field->isCustomFunctionField())
            return true;
        if (field->isSpecialVarField())
            return false;
        if (!field->isFormulaField())
            return checkPlainField(field, fields);
        return checkFormula(field, fields);
    }

private:
    bool checkPlainField(const RDFieldDefinitionInterface* field, const RDFieldDefinitionSet& fields)
    {
        // Two cases share the loop. A field that changes with the records needs each non-recurring
        // field to be in group scope with it; a grouped value needs each other field to be
        // grouped, in its scope, or a formula that passes when opened.
        const bool recurring = field->isWhileReadingRecords();
        if (!recurring && !isGroupedValue(field))
            return false;
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            const RDFieldDefinitionInterface* other = fields.field(i);
            if (recurring) {
                if (!other->isWhileReadingRecords() && !m_definition.sameGroupScope(other, field))
                    return false;
                continue;
            }
            if (isGroupedValue(other) || m_definition.sameGroupScope(field, other))
                continue;
            if (!other->isFormulaField() || !other->isWhileReadingRecords())
                return false;
            // Example: a sum for a group on field A against a formula that reads A passes, as A is
            // that group's condition field. If the formula also reads a database field B that no
            // enclosing group is on, B is no formula to open and the check fails.
            if (!checkAgainstReferences(field, other))
                return false;
        }
        return true;
    }

    bool checkFormula(const RDFieldDefinitionInterface* formula, const RDFieldDefinitionSet& fields)
    {
        if (!formula->isWhileReadingRecords() || assignsVariables(formula))
            return false;
        // Both flags are needed: if all the fields change with the records, allInScope stays true
        // with nothing compared, and the formula must still be judged by its references.
        bool anyNonRecurring = false;
        bool allInScope = true;
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            const RDFieldDefinitionInterface* other = fields.field(i);
            if (other->isWhileReadingRecords())
                continue;
            anyNonRecurring = true;
            if (!m_definition.sameGroupScope(other, formula)) {
                allInScope = false;
                break;
            }
        }
        if (anyNonRecurring && allInScope)
            return true;
        // A formula met again on its own path refers to itself: a damaged
        // or uncompiled report, not something that can be judged.
        if (isBeingChecked(formula))
            return false;
        m_path.push_back(formula);
        bool passes = true;
        for (int32_t i = 0; passes && i < formula->getNReferencedFields(); ++i) {
            // Null references are skipped, and a formula that refers to no field passes.
            if (const RDFieldDefinitionInterface* referenced = formula->getReferencedField(i))
                passes = check(referenced, fields);
        }
        m_path.pop_back();
        return passes;
    }

    // `field` checked against the fields `formula` refers to.
    bool checkAgainstReferences(const RDFieldDefinitionInterface* field, const RDFieldDefinitionInterface* formula)
    {
        if (isBeingChecked(formula))
            return false;
        RDFieldDefinitionSet referenced;
        for (int32_t i = 0; i < formula->getNReferencedFields(); ++i)
            referenced.add(formula->getReferencedField(i));
        // The formula stays on the path while `field` is checked against its references, so
        // meeting it again further down ends in false and not in endless recursion.
        m_path.push_back(formula);
        const bool passes = check(field, referenced);
        m_path.pop_back();
        return passes;
    }

    bool isBeingChecked(const RDFieldDefinitionInterface* formula) const
    {
        for (const RDFieldDefinitionInterface* seen : m_path) {
            if (seen == formula)
                return true;
        }
        return false;
    }

    const RDReportDefinition& m_definition;
    std::vector<const RDFieldDefinitionInterface*> m_path;
};

} // namespace

// Not symmetric: `a` is the grouped value and `b` the per-record field, so swapping them changes
// the answer. The walk goes from the level of `a` outwards. For a level 2 sum and the condition
// field of group 1, level 2 does not match, level 1 does, and the answer is true. A summary
// without a group has level -1, so the loop does not run and the answer is false.
bool RDReportDefinition::sameGroupScope(const RDFieldDefinitionInterface* a, const RDFieldDefinitionInterface* b) const
{
    if (a->isBeforeReadingRecords() || a->isCustomFunctionField() || b->isBeforeReadingRecords())
        return true;
    if (!isGroupedValue(a) || !b->isWhileReadingRecords())
        return false;
    for (int32_t level = groupLevel(a); level >= 1; --level) {
        // A level deeper than the report's groups has no area pair to ask for; the walk goes on to
        // the levels that exist.
        if (level > getNGroups())
            continue;
        const RDGroupAreaPair* group = getGroupAreaPair(level - 1);
        if (group && group->getGroupOptions().getConditionField() == b)
            return true;
    }
    return false;
}

bool RDReportDefinition::checkFormulaDependencies(const RDFieldDefinitionInterface* field,
    const RDFieldDefinitionSet& fields) const
{
    if (!field)
        return false;
    // A new checker for each question, so the path starts empty.
    DependencyCheck check(*this);
    return check.check(field, fields);
}
