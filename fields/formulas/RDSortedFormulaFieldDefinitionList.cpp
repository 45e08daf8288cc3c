/*
 * Builds the entries of the formula index and looks formulas up in it by name. An entry registers
 * as a dependent of its formula, so update() can drop the pointer when the formula goes; from then
 * on the entry answers with an empty name. findByName halves the range on the order that
 * isLessThan defines, so a change to one comparison must be made in the other too.
 */
#include "fields/formulas/RDSortedFormulaFieldDefinitionList.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/nls/CaseFolding.h"

IMPLEMENT_DYNAMIC(RDSortedFormulaFieldDefinitionListBaseBase, CSSortedSubArray)
IMPLEMENT_DYNAMIC(RDSortedFormulaFieldDefinitionListBase, RDSortedFormulaFieldDefinitionListBaseBase)
IMPLEMENT_DYNAMIC(RDSortableFormulaFieldDefinition, CSSortableObject)
IMPLEMENT_DYNAMIC(RDSortedFormulaFieldDefinitionList, RDSortedFormulaFieldDefinitionListBase)

RDSortableFormulaFieldDefinition::RDSortableFormulaFieldDefinition(RDFormulaFieldDefinition* formula)
    : m_formula(formula)
{
    if (m_formula) {
        m_formula->addHold();
        m_formula->addDependent(this);
    }
}

RDSortableFormulaFieldDefinition::~RDSortableFormulaFieldDefinition()
{
    // Null once update() has seen the formula go, so neither call reaches a deleted formula. The
    // entry leaves the dependents first, while its hold still stands.
    if (m_formula) {
        m_formula->removeDependent(this);
        m_formula->releaseHold();
    }
}

CString RDSortableFormulaFieldDefinition::getFormulaName() const
{
    return m_formula ? m_formula->getFormulaName() : CString();
}

bool RDSortableFormulaFieldDefinition::isLessThan(const CSSortableObject* other) const
{
    const auto* entry = static_cast<const RDSortableFormulaFieldDefinition*>(other);
    // The order of the lookups by name, so that the index finds what a scan finds.
    return CompareNamesIgnoringCase(getFormulaName().view(), entry->getFormulaName().view()) < 0;
}

BOOL RDSortableFormulaFieldDefinition::isEqual(const CSObject* other) const
{
    if (!other || !other->IsKindOf(RUNTIME_CLASS(RDSortableFormulaFieldDefinition)))
        return FALSE;
    // Compares the formula's identity, not its name: two formulas whose names differ only in case
    // are different entries.
    return static_cast<const RDSortableFormulaFieldDefinition*>(other)->m_formula == m_formula;
}

void RDSortableFormulaFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender == m_formula)
        m_formula = nullptr;
    CSSortableObject::update(sender, hint, data);
}

RDFormulaFieldDefinition* RDSortedFormulaFieldDefinitionList::findByName(const CString& name, int32_t& position) const
{
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        const int32_t middle = lower + (upper - lower) / 2;
        const int32_t order = CompareNamesIgnoringCase(name.view(), entry(middle)->getFormulaName().view());
        if (order == 0 && entry(middle)->getFormula()) {
            position = middle;
            return entry(middle)->getFormula();
        }
        if (order < 0)
            upper = middle;
        else
            lower = middle + 1;
    }
    // `lower` is now the insertion position. With entries A, C, E and the name D, the halving
    // tests C, then E, and stops at 2, between them.
    position = lower;
    return nullptr;
}
