/*
 * These routines keep lists of condition formula slots in step with the objects around them:
 * putting formulas in, binding them to an owner or field, forgetting destroyed ones, and moving
 * them through archives. A slot's formula and default value are dropped together, because the
 * default belongs to the formula it was bound for. The walks that bind formulas go on after a
 * failure, while the archive routines stop at the first one, since what follows in the stream can
 * no longer be placed. Load routines null their output first, so a failed load leaves no stale
 * pointer.
 */
#include "objects/formats/shared/RDConditionFormula.h"

#include "fields/formulas/ConditionFormulaChanges.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "report/fields/RDFieldManagerInterface.h"

bool IsNullOrEmptyFormula(const RDFieldDefinitionInterface* formula)
{
    return !formula || formula->getFormulaText().GetLength() == 0;
}

bool IsSameConditionFormula(const RDFieldDefinitionInterface* a, const RDFieldDefinitionInterface* b)
{
    if (!a || !b)
        return a == b;
    return a->getFormulaText() == b->getFormulaText() && a->getSyntax() == b->getSyntax();
}

void ReplaceConditionFormula(RDConditionFormula& slot, RDFormulaFieldDefinition* formula, CSObject* owner)
{
    // Filling a slot is noted as a change; emptying one with null is not.
    if (formula)
        NoteConditionFormulaChange();
    AssignFieldDefinitionRef(slot.formula, formula, owner, 0);
    // The default binders keep a value they find in the slot, so without this release the new
    // formula would go on with the default of the old one.
    ReleaseDefaultValue(slot.defaultValue);
}

RDFormulaFieldDefinition* DuplicateConditionFormula(const RDFormulaFieldDefinition* formula)
{
    return formula ? RDFormulaFieldDefinition::DuplicateFieldDefinition(formula) : nullptr;
}

bool AnyConditionFormulaPresent(const RDConditionFormula* slots, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!IsNullOrEmptyFormula(slots[i].formula))
            return true;
    }
    return false;
}

bool ForgetDestroyedFormula(RDConditionFormula* slots, int32_t count, const CSObject* sender)
{
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i].formula && static_cast<const CSObject*>(slots[i].formula) == sender) {
            // The pointer is cleared directly and not through AssignFieldDefinitionRef, because
            // the formula is already being destroyed and must not be touched again.
            slots[i].formula = nullptr;
            ReleaseDefaultValue(slots[i].defaultValue);
            return true;
        }
    }
    return false;
}

uint32_t BindFormulasToOwner(RDConditionFormula* slots, int32_t count, RDReportObject* owner)
{
    uint32_t last = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!slots[i].formula)
            continue;
        // A later success does not hide an earlier failure: statuses 5, 0 return 5, while 5, 0, 7
        // return 7.
        if (uint32_t status = AttachConditionFormula(slots[i].formula, owner))
            last = status;
    }
    return last;
}

uint32_t SetFormulasCurrentField(RDConditionFormula* slots, int32_t count, RDFieldDefinition* field)
{
    uint32_t last = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!slots[i].formula)
            continue;
        if (uint32_t status = AttachConditionFormulaToField(slots[i].formula, field))
            last = status;
    }
    return last;
}

void VisitFormulas(RDConditionFormula* slots, int32_t count, RDFieldReferenceVisitor& visitor,
    bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas)
{
    for (int32_t i = 0; i < count; ++i)
        VisitFieldDefinition(slots[i].formula, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

uint32_t WriteFormulaValues(CSArchive& archive, const RDConditionFormula* slots, int32_t count)
{
    // No count is written, so the reader must pass the same count and keep the same slot order.
    for (int32_t i = 0; i < count; ++i) {
        if (uint32_t status = WriteOptionalObject(archive, slots[i].formula))
            return status;
    }
    return 0;
}

uint32_t ReadOneFormulaValue(CSArchive& archive, RDFieldManager* fields, RDFormulaFieldDefinition*& formula)
{
    formula = nullptr;
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    if (present == 0)
        return 0;
    // The manager is needed just for a formula that was written, so a null one is accepted as long
    // as the present words are 0.
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = fields->loadFieldDefinitionRef(archive, nullptr, field))
        return status;
    // A field of another kind ends as null with status 0, so the caller cannot tell it from a
    // formula that was not written.
    formula = dynamic_cast<RDFormulaFieldDefinition*>(field);
    return 0;
}

uint32_t StoreFormulaReference(CSRecordArchive& archive, const RDFormulaFieldDefinition* formula)
{
    return RDFieldManagerInterface::storeReference(formula, archive);
}

uint32_t LoadFormulaReference(CSRecordArchive& archive, RDFormulaFieldDefinition*& formula)
{
    formula = nullptr;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    formula = dynamic_cast<RDFormulaFieldDefinition*>(
        RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::FormulaKind));
    return 0;
}

uint32_t ReadArchivedFormula(CSArchive& archive, RDFormulaFieldDefinition*& formula)
{
    formula = nullptr;
    CObject* object = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, object))
        return status;
    formula = dynamic_cast<RDFormulaFieldDefinition*>(object);
    // A null object is a valid "no formula" and passes; an object of another class is handed back
    // to the archive before the error is reported.
    if (object && !formula) {
        archive.discardWrongObject(object);
        return ReportError(Status::BadVersion);
    }
    return 0;
}
