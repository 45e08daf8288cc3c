#include "designer/formula/RVReportTreeItemInfo.h"

#include "foundation/strings/TextComparison.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RVReportTreeItemInfo, CSSortableObject)
IMPLEMENT_DYNAMIC(RVReportTreeItemInfoList, CSObjectArray)
IMPLEMENT_DYNAMIC(RVReportTreeItemInfoSortedListBase, CSSortedSubArray)
IMPLEMENT_DYNAMIC(RVReportTreeItemInfoSortedList, RVReportTreeItemInfoSortedListBase)

namespace {

int32_t compareItemInfoNames(const CString& name, const CString& other)
{
    return CompareStringsNoCase(name.GetString(), other.GetString());
}

} // namespace

RVReportTreeItemInfo::RVReportTreeItemInfo(const CString& name, void* object, int32_t kind)
    : m_name(name), m_object(object), m_kind(kind)
{
    if (RDFieldDefinitionInterface* formula = getFormula())
        formula->addHold();
}

RVReportTreeItemInfo::~RVReportTreeItemInfo()
{
    if (RDFieldDefinitionInterface* formula = getFormula())
        formula->releaseHold();
}

RDFieldDefinitionInterface* RVReportTreeItemInfo::getFormula() const
{
    return m_kind == FormulaKind ? static_cast<RDFieldDefinitionInterface*>(m_object) : nullptr;
}

void RVReportTreeItemInfo::replaceFormula(RDFieldDefinitionInterface* formula)
{
    if (m_kind != FormulaKind || formula == m_object)
        return;
    if (formula)
        formula->addHold();
    if (RDFieldDefinitionInterface* old = getFormula())
        old->releaseHold();
    m_object = formula;
}

bool RVReportTreeItemInfo::isLessThan(const CSSortableObject* other) const
{
    const auto* info = dynamic_cast<const RVReportTreeItemInfo*>(other);
    return info && compareItemInfoNames(m_name, info->m_name) < 0;
}

BOOL RVReportTreeItemInfo::isEqual(const CSObject* other) const
{
    const auto* info = dynamic_cast<const RVReportTreeItemInfo*>(other);
    return info && compareItemInfoNames(m_name, info->m_name) == 0;
}
