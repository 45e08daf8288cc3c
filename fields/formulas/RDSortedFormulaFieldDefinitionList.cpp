#include "fields/formulas/RDSortedFormulaFieldDefinitionList.h"

#include "foundation/strings/TextComparison.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDSortedFormulaFieldDefinitionListBaseBase, CSSortedSubArray)
IMPLEMENT_DYNAMIC(RDSortedFormulaFieldDefinitionListBase, RDSortedFormulaFieldDefinitionListBaseBase)
IMPLEMENT_DYNAMIC(RDSortableFormulaFieldDefinition, CSSortableObject)
IMPLEMENT_DYNAMIC(RDSortedFormulaFieldDefinitionList, RDSortedFormulaFieldDefinitionListBase)

namespace {

// CompareStringsNoCase answers -1 for less; a failed comparison (-2) does
// not count as less.
bool isLessNoCase(const CString& left, const CString& right)
{
    return CompareStringsNoCase(left.GetString(), right.GetString()) == -1;
}

} // namespace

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
    return isLessNoCase(getFormulaName(), entry->getFormulaName());
}

BOOL RDSortableFormulaFieldDefinition::isEqual(const CSObject* other) const
{
    if (!other || !other->IsKindOf(RUNTIME_CLASS(RDSortableFormulaFieldDefinition)))
        return FALSE;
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
        const int32_t order = CompareStringsNoCase(name.GetString(), entry(middle)->getFormulaName().GetString());
        if (order == 0 && entry(middle)->getFormula()) {
            position = middle;
            return entry(middle)->getFormula();
        }
        if (order == -1)
            upper = middle;
        else
            lower = middle + 1;
    }
    position = lower;
    return nullptr;
}
