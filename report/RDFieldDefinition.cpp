/*
 * Gives field definitions their shared naming, type tests, change notices and use and hold counts.
 * The kind is derived from the predicates that subclasses override, and dependents hear of a type
 * change or deletion through notifyDependents. AssignFieldDefinitionRef keeps a holder's pointer,
 * dependent link and count in step.
 */
#include "report/RDFieldDefinition.h"

#include "report/RDFieldManager.h"
#include "report/RDReportDefinition.h"
#include "report/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDFieldDefinition, CSObjectWithProxy)

RDFieldDefinition::RDFieldDefinition(RDFieldManager* manager) : m_fieldManager(manager) {}

RDFieldDefinition::~RDFieldDefinition()
{
    // Hint 2 lets holders such as RDBurstingField clear their pointers before this object is gone.
    notifyDependents(2, nullptr);
}

CSDoc* RDFieldDefinition::getDocument() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getDocument() : nullptr;
}

CSProxy* RDFieldDefinition::createProxy()
{
    return nullptr;
}

int32_t RDFieldDefinition::getFieldKind() const
{
    // The first predicate that answers true decides the kind.
    if (isDatabaseField())
        return DatabaseKind;
    if (isFormulaField())
        return FormulaKind;
    if (isCustomFunctionField())
        return CustomFunctionKind;
    if (isSummaryField())
        return SummaryKind;
    if (isRunningTotalField())
        return RunningTotalKind;
    if (isSpecialVarField())
        return SpecialVarKind;
    if (isGroupNameField())
        return GroupNameKind;
    if (isParameterField())
        return ParameterKind;
    if (isSQLExpressionField())
        return SQLExpressionKind;
    return NoKind;
}

CString RDFieldDefinition::getFormulaName() const
{
    return CString(formulaNamePrefix()) + m_name;
}

CString RDFieldDefinition::getFormulaForm() const
{
    CString name = getFormulaName();
    if (name.IsEmpty())
        return name;
    // "Orders.Id" becomes "{Orders.Id}"; an empty name stays empty instead of becoming "{}".
    return u"{" + name + u"}";
}

CString RDFieldDefinition::getLongName() const
{
    return getFormulaName();
}

void RDFieldDefinition::setValueType(int32_t valueType)
{
    int32_t old = m_valueType;
    if (old == valueType)
        return;
    m_valueType = valueType;
    // Dependents already see the new type here. The old one is passed as the address of a local,
    // so it must not be kept after the call.
    notifyDependents(ValueTypeChangedHint, &old);
    notifyDependents(DescriptionChangedHint, nullptr);
}

bool RDFieldDefinition::isNumericField() const
{
    int32_t type = getValueType();
    return type >= 0 && type < BooleanType;
}

bool RDFieldDefinition::isMemoField() const
{
    int32_t type = getValueType();
    return type == TransientMemoType || type == PersistentMemoType;
}

bool RDFieldDefinition::isBlobField() const
{
    return getValueType() == BlobType;
}

bool RDFieldDefinition::isBlobOrGraphicField() const
{
    int32_t type = getValueType();
    return type == BlobType || (type >= BitmapType && type <= ChartType);
}

void RDFieldDefinition::addUse()
{
    ++m_useCount;
}

void RDFieldDefinition::releaseUse()
{
    // A surplus release is ignored, so the count stops at zero.
    if (m_useCount > 0)
        --m_useCount;
}

void RDFieldDefinition::addHold()
{
    ++m_holdCount;
}

void RDFieldDefinition::releaseHold()
{
    if (m_holdCount > 0)
        --m_holdCount;
}

RDReportDefinition* RDFieldDefinition::getReportDefinition() const
{
    return m_fieldManager ? m_fieldManager->getReportDefinition() : nullptr;
}

// Mode 0 counts a use, any other mode a hold. A slot must be released with the mode it was filled
// with, or the wrong count drops. Assigning null empties the slot, and a null owner skips the
// dependent link.
void AssignFieldDefinitionRef(RDFieldDefinition*& slot, RDFieldDefinition* field, CSObject* owner, int32_t mode)
{
    RDFieldDefinition* old = slot;
    // Reassigning the same field leaves its link and count untouched.
    if (old == field)
        return;
    if (old) {
        if (owner)
            old->removeDependent(owner);
        if (mode == 0)
            old->releaseUse();
        else
            old->releaseHold();
    }
    slot = field;
    if (field) {
        if (owner)
            field->addDependent(owner);
        if (mode == 0)
            field->addUse();
        else
            field->addHold();
    }
}
