/*
 * Ties a bursting field to one field definition and carries that tie through the record archive
 * and the legacy archive. Apart from copying and destruction, each change of field goes through
 * setField, which moves the use and the dependant registration and then derives the option again.
 * Both readers resolve the reference into a local first, so a reference that cannot be read leaves
 * the previous field in place. The field reports back through update, which relies on that
 * registration.
 */
#include "report/fields/RDBurstingField.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/document/ReportStatus.h"

#include <new>

IMPLEMENT_DYNAMIC(RDBurstingField, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(RDBurstingFieldList, CSObjectArray)

RDBurstingField::RDBurstingField(RDFieldDefinitionInterface* field)
{
    setField(field);
}

// The base is default-constructed, not copied from the other object. The new object registers
// itself with the field and takes its own use, so either one can be destroyed without disturbing
// the other's reference.
RDBurstingField::RDBurstingField(const RDBurstingField& other) : CSObjectWithDependencies()
{
    AssignFieldDefinitionRef(m_field, other.m_field, this, 0);
    m_option = other.m_option;
}

// Drops the registration along with the use; otherwise the field would go on notifying a destroyed
// object. Dependants are not told here, only in update.
RDBurstingField::~RDBurstingField()
{
    AssignFieldDefinitionRef(m_field, static_cast<RDFieldDefinitionInterface*>(nullptr), this, 0);
}

// On success the caller owns the new object; on either failure the pointer comes back null.
uint32_t RDBurstingField::createFromRecord(CSRecordArchive& archive, RDBurstingField*& burstingField)
{
    burstingField = new (std::nothrow) RDBurstingField;
    if (!burstingField)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = burstingField->load(archive)) {
        delete burstingField;
        burstingField = nullptr;
        return status;
    }
    return 0;
}

void RDBurstingField::computeOption()
{
    m_option = m_field && m_field->getValueType() == RDFieldDefinitionInterface::DateTimeType ? DateTimeOption : 0;
}

void RDBurstingField::setField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_field, field, this, 0);
    computeOption();
}

void RDBurstingField::update(CSObject* sender, int32_t hint, void*)
{
    // The null test is needed because a bursting field without a field would otherwise accept a
    // null sender as its own.
    if (!sender || sender != m_field)
        return;
    if (hint == ValueTypeChangedHint) {
        computeOption();
    } else if (hint == DestroyedHint) {
        setField(nullptr);
        // A dependant may delete this bursting field: nothing may follow.
        notifyDependents(DestroyedHint, nullptr);
    }
}

// Fields are compared by pointer, so two bursting fields without a field are equal. The runtime
// class is checked before the cast, and an object of a derived class is not equal.
BOOL RDBurstingField::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    return other && other->GetRuntimeClass() == GetRuntimeClass()
        && static_cast<const RDBurstingField*>(other)->m_field == m_field;
}

// The option is not written, since load derives it again from the field's value type.
uint32_t RDBurstingField::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_field, archive))
        return status;
    return archive.endRecord();
}

uint32_t RDBurstingField::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    // The field is taken before the record is closed, so a failure in endRecordRead is returned
    // with the new field already set.
    setField(field);
    return archive.endRecordRead();
}

uint32_t RDBurstingField::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (!m_field)
            return archive.writeWordSafe(static_cast<uint16_t>(1));
        const RDFieldManagerInterface* manager = m_field->getFieldManagerInterface();
        return manager ? RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_field, archive)
                       : ReportError(ReportStatus::FieldReferenceFailed);
    }
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    const RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    RDFieldDefinitionInterface* field = nullptr;
    if (manager) {
        if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, field, archive))
            return status;
    } else {
        // Without a report only the absent form can be read.
        uint16_t absent = 0;
        if (uint32_t status = archive.readWordSafe(absent))
            return status;
        // Word 1 means no field and loads as such; 0 announces a reference, which cannot be
        // resolved without a field manager.
        if (absent == 0)
            return ReportError(ReportStatus::FieldReferenceFailed);
    }
    setField(field);
    return 0;
}

RDBurstingFieldList::RDBurstingFieldList(const RDBurstingFieldList& other) : CSObjectArray()
{
    copy(other);
}
