/*
 * Moves a formula field between memory and its stored forms: a tagged record, a legacy archive
 * form and a flat identity. Each form starts from what the base classes read or write; the record
 * and the identity then add the two flags held here, while the legacy form adds just a closing
 * version. The create functions make a new formula and run a load method on it. Both load methods
 * end in readFormulaRecord, where the presence of a reference list picks deferred or immediate
 * reading. The first non-zero status ends an operation and goes back to the caller.
 */
#include "report/RDFormulaFieldDefinition.h"

#include "foundation/CSArchive.h"
#include "foundation/CSRecordArchive.h"
#include "report/RDFieldDefinitionReference.h"
#include "report/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinition, RDFormulaFieldDefinitionBase)

RDFormulaFieldDefinition::RDFormulaFieldDefinition() : RDFormulaFieldDefinition(nullptr, CString(), ReportFormula) {}

RDFormulaFieldDefinition::RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind)
    : RDFormulaFieldDefinitionBase(manager, name, useKind)
{
}

uint32_t RDFormulaFieldDefinition::createFormulaFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDFormulaFieldDefinition*& formula)
{
    return ReadNewFieldDefinition(formula, [&](RDFormulaFieldDefinition& made) {
        uint32_t counter = 0;
        return made.loadFormulaRecord(archive, manager, counter);
    });
}

uint32_t RDFormulaFieldDefinition::createFormulaFromArchiveDeferred(CSRecordArchive& archive,
    RDFieldManager* manager, RDFormulaFieldDefinition*& formula, RDFieldDefinitionReferenceList& references)
{
    return ReadNewFieldDefinitionDeferred(formula, references, [&](RDFormulaFieldDefinition& made) {
        return made.loadFormulaRecordDeferred(archive, manager, references);
    });
}

uint32_t RDFormulaFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeFormulaBaseRecord(archive))
        return status;
    // The flags are unsigned but are written as signed shorts and cast back on reading, so the
    // bits survive: 0xFFFF goes out as -1 and returns as 0xFFFF.
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(compilerFlagJ)))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(sharedVariableAssigned)))
        return status;
    return archive.endRecord();
}

uint32_t RDFormulaFieldDefinition::readFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter, RDFieldDefinitionReferenceList* references)
{
    // This has to come before the nested record is read, because the base class looks up the
    // referenced fields through getFieldManager.
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = references ? loadRecordDeferred(archive, inner, *references) : loadRecord(archive, inner))
        return status;
    // Both flags are cleared first, so a formula that is loaded again does not keep old values
    // when the record lacks them.
    compilerFlagJ = 0;
    sharedVariableAssigned = 0;
    // The order matches store. A record that ends right after the nested one leaves both flags 0;
    // one with a single short left sets compilerFlagJ and leaves sharedVariableAssigned 0.
    for (uint16_t* flag : {&compilerFlagJ, &sharedVariableAssigned}) {
        if (archive.bytesLeftInRecord() == 0)
            break;
        int16_t value = 0;
        if (uint32_t status = archive.readShort(value))
            return status;
        *flag = static_cast<uint16_t>(value);
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The count grows by this record's length after everything succeeded; the nested count in
    // inner is dropped.
    counter += length;
    return 0;
}

uint32_t RDFormulaFieldDefinition::loadFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter)
{
    return readFormulaRecord(archive, manager, counter, nullptr);
}

uint32_t RDFormulaFieldDefinition::loadFormulaRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& references)
{
    uint32_t counter = 0;
    return readFormulaRecord(archive, manager, counter, &references);
}

uint32_t RDFormulaFieldDefinition::serialize(CSArchive& archive)
{
    // The base part handles both directions itself. Neither flag belongs to this form, so loading
    // leaves them as they were.
    if (uint32_t status = serializeFormulaBase(archive))
        return status;
    if (archive.IsStoring())
        return archive.writeWordSafe(RecordFormat::LegacyVersion);
    return RecordFormat::readLegacyVersion(archive);
}

uint32_t RDFormulaFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    if (uint32_t status = archive.writeStringSafe(getFormulaText()))
        return status;
    // The flags are widened because a braced list in a range loop needs a single element type;
    // each value is then written as a 16-bit word.
    for (uint32_t value : {getSyntax(), getUseKind(), getFormatValueClass(), static_cast<uint32_t>(compilerFlagJ),
             static_cast<uint32_t>(sharedVariableAssigned), getSpareValue()}) {
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(value)))
            return status;
    }
    return 0;
}
