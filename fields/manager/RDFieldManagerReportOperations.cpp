// The field manager's operations as the report reaches them through its
// interface: every field behind an interface is a field definition of this
// subsystem, so each forwards to the operation of the same name.
#include "fields/manager/RDFieldManager.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"

#include <new>

namespace {

RDFieldDefinition* definitionOf(RDFieldDefinitionInterface* field)
{
    // Null passes through as null, so the operations that call this test the pointer once, after
    // the conversion, instead of before and after.
    return field ? field->asFieldDefinition() : nullptr;
}

const RDFieldDefinition* definitionOf(const RDFieldDefinitionInterface* field)
{
    // The const form is a plain downcast. It holds because fields behind this interface are
    // RDFieldDefinition objects; a null pointer stays null through the cast.
    return static_cast<const RDFieldDefinition*>(field);
}

// Runs `operation` with a slot of the concrete type and hands its result
// to the interface's slot.
template <typename Field, typename Operation> uint32_t withSlot(RDFieldDefinitionInterface*& field, Operation operation)
{
    // A reference to a derived pointer cannot bind to an interface pointer, so the operation gets
    // a local slot of its own type. That type also makes the call inside each lambda pick the
    // concrete overload instead of calling the interface one again.
    Field* found = nullptr;
    const uint32_t status = operation(found);
    // The slot is overwritten on failure too: an operation that returns early without filling its
    // own slot leaves the caller with null, not with the earlier pointer.
    field = found;
    return status;
}

} // namespace

bool RDFieldManager::addField(RDFieldDefinitionInterface* field)
{
    return addField(definitionOf(field));
}

bool RDFieldManager::deleteField(RDFieldDefinitionInterface* field)
{
    RDFieldDefinition* definition = definitionOf(field);
    // The manager must let go of the field before it is deleted, or it would still list a dead
    // object. A null field, or one that removeField refuses, is left alone and reported as false.
    if (!definition || !removeField(definition))
        return false;
    delete definition;
    return true;
}

RDFieldDefinitionInterface* RDFieldManager::makeFormulaField(const CString& name, uint32_t useKind)
{
    // The new field is returned without a call to addField here, and a failed allocation gives
    // null, so the caller has to test the result.
    return new (std::nothrow) RDFormulaFieldDefinition(this, name, useKind);
}

uint32_t RDFieldManager::readFormulaField(CSRecordArchive& archive, RDFieldDefinitionInterface*& field)
{
    return withSlot<RDFormulaFieldDefinition>(field, [&](RDFormulaFieldDefinition*& read) {
        return RDFormulaFieldDefinition::createFormulaFromArchive(archive, this, read);
    });
}

uint16_t RDFieldManager::getFieldIndex(const RDFieldDefinitionInterface* field) const
{
    return getFieldIndex(definitionOf(field));
}

uint32_t RDFieldManager::loadFieldDefinitionRef(CSArchive& archive, RDSection* section,
    RDFieldDefinitionInterface*& field)
{
    return withSlot<RDFieldDefinition>(field,
        [&](RDFieldDefinition*& found) { return loadFieldDefinitionRef(archive, section, found); });
}

uint32_t RDFieldManager::createFormulaField(const CString& name, RDFieldDefinitionInterface*& field, uint32_t useKind)
{
    return withSlot<RDFormulaFieldDefinition>(field,
        [&](RDFormulaFieldDefinition*& made) { return createFormulaField(name, made, useKind); });
}

uint32_t RDFieldManager::getGroupNameField(int32_t gridKind, uint16_t index, RDFieldDefinitionInterface*& field)
{
    return withSlot<RDGroupNameFieldDefinition>(field,
        [&](RDGroupNameFieldDefinition*& found) { return getGroupNameField(gridKind, index, found); });
}

uint32_t RDFieldManager::getSpecialField(uint32_t specialKind, RDFieldDefinitionInterface*& field)
{
    return withSlot<RDSpecialVarFieldDefinition>(field,
        [&](RDSpecialVarFieldDefinition*& found) { return getSpecialField(specialKind, found); });
}

uint32_t RDFieldManager::getDatabaseField(const CString& tableName, const CString& fieldName,
    RDFieldDefinitionInterface*& field) const
{
    return withSlot<RDFieldDefinition>(field,
        [&](RDFieldDefinition*& found) { return getDatabaseField(tableName, fieldName, found); });
}

uint32_t RDFieldManager::createSpecialVarField(uint32_t specialKind, RDFieldDefinitionInterface*& field)
{
    return withSlot<RDSpecialVarFieldDefinition>(field,
        [&](RDSpecialVarFieldDefinition*& made) { return createSpecialVarField(specialKind, made); });
}

uint32_t RDFieldManager::createSummaryField(RDAreaPair* areaPair, RDFieldDefinitionInterface* field, int32_t operation,
    RDFieldDefinitionInterface* secondField, int32_t parameter, RDFieldDefinitionInterface*& result,
    uint32_t hierarchicalType, int32_t percentageGroup, int16_t percentageFlag)
{
    return withSlot<RDSummaryFieldDefinition>(result, [&](RDSummaryFieldDefinition*& made) {
        // Both inputs are converted before the call. A summary without a second field passes null,
        // which definitionOf keeps as null.
        return createSummaryField(areaPair, definitionOf(field), operation, definitionOf(secondField), parameter, made,
            hierarchicalType, percentageGroup, percentageFlag);
    });
}
