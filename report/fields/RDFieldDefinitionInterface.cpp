/*
 * Holds the behaviour field definitions share: answers worked out from the virtual kind and type
 * tests, neutral defaults for operations that belong to one kind, and two helpers for code that
 * refers to fields. AssignFieldDefinitionRef keeps the count and the dependant registration in
 * step, so a slot should be changed with the same owner and mode throughout its life.
 */
#include "report/fields/RDFieldDefinitionInterface.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldManagerInterface.h"

IMPLEMENT_DYNAMIC(RDFieldDefinitionInterface, CSObjectWithProxy)

int32_t RDFieldDefinitionInterface::getFieldKind() const
{
    // The first test that holds decides, and the order is not numeric: custom function (11) is
    // asked before summary (2), and running total (9) before special variable (3).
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
    if (isOlapDimensionField())
        return OlapDimensionKind;
    if (isOlapGenerationField())
        return OlapGenerationKind;
    if (isOlapGridSummaryField())
        return OlapGridSummaryKind;
    if (isSQLExpressionField())
        return SQLExpressionKind;
    return NoKind;
}

bool RDFieldDefinitionInterface::isNumericField() const
{
    int32_t type = getValueType();
    // Relies on the numeric types lying below BooleanType: currency (7) is numeric, boolean (8)
    // and a negative type are not.
    return type >= 0 && type < BooleanType;
}

bool RDFieldDefinitionInterface::isMemoField() const
{
    int32_t type = getValueType();
    return type == TransientMemoType || type == PersistentMemoType;
}

bool RDFieldDefinitionInterface::isBlobField() const
{
    return getValueType() == BlobType;
}

bool RDFieldDefinitionInterface::isBlobOrGraphicField() const
{
    int32_t type = getValueType();
    // The graphic types form the closed range 20 to 24, while the blob type, 14, lies outside it
    // and needs its own test.
    return type == BlobType || (type >= BitmapType && type <= ChartType);
}

const CString& RDFieldDefinitionInterface::getFormulaText() const
{
    // Static because a reference is returned; it must outlive the call.
    static const CString none;
    return none;
}

void RDFieldDefinitionInterface::setFormulaText(const CString&, uint32_t)
{
}

uint32_t RDFieldDefinitionInterface::compile()
{
    return ReportError(Status::NotSupported);
}

RDFieldDefinitionInterface* RDFieldDefinitionInterface::getReferencedField(int32_t) const
{
    return nullptr;
}

void RDFieldDefinitionInterface::getUsedFormulas(std::vector<RDFieldDefinitionInterface*>&) const {}

bool RDFieldDefinitionInterface::hasSummaryKey(const RDSummaryKey&) const
{
    return false;
}

RDReportDefinition* RDFieldDefinitionInterface::getReportDefinition() const
{
    const RDFieldManagerInterface* manager = getFieldManagerInterface();
    return manager ? manager->getReportDefinition() : nullptr;
}

void RDFieldDefinitionInterface::setGridIdentity(int32_t, uint16_t)
{
}

void RDFieldDefinitionInterface::setCustomNameFormula(RDFieldDefinitionInterface*)
{
}

void AssignFieldDefinitionRef(RDFieldDefinitionInterface*& slot, RDFieldDefinitionInterface* field, CSObject* owner,
    int32_t mode)
{
    RDFieldDefinitionInterface* old = slot;
    // Leaving early keeps a field's last use from being released just before it would be added
    // again. It also means that a different mode alone does not turn a use into a hold.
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
    // Moving a slot from A to B in mode 0 takes the owner and one use off A, then gives both to B.
    // A null field only releases, and a null owner moves the count alone.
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

void VisitFieldDefinition(RDFieldDefinitionInterface* field, RDFieldReferenceVisitor& visitor,
    bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas)
{
    if (field)
        field->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}
