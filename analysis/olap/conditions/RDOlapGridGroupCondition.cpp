/*
 * Keeps four references for an OLAP group, each replaced through its own setter, and reads or
 * writes the ones that are persisted. The record form carries just the generation field, so
 * loadRecord leaves the selection, dimension object and save info as they were; the older archive
 * form read by serialize carries the selection and the field. The dimension is not stored but
 * asked of the generation field on each call, so it goes when the field goes.
 */
#include "analysis/olap/conditions/RDOlapGridGroupCondition.h"

#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/IUnknown.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_SERIAL(RDOlapGridGroupCondition, CSObject, 1)

namespace {

constexpr int32_t GenerationHoldMode = 1;

} // namespace

RDOlapGridGroupCondition::~RDOlapGridGroupCondition()
{
    // Null goes through the setters because each reference is given up in its own way, the field's
    // with `this` as its holder.
    setSelection(nullptr);
    setGenerationField(nullptr);
    setDimensionObject(nullptr);
    setSaveInfo(nullptr);
}

void RDOlapGridGroupCondition::update(CSObject* sender, int32_t hint, void*)
{
    // Cleared directly instead of through setGenerationField, so no reference work is done on a
    // field that is already going away. getField and getDimension answer null from here on.
    if (hint == 2 && sender && static_cast<CSObject*>(m_generationField) == sender)
        m_generationField = nullptr;
}

RDFieldDefinition* RDOlapGridGroupCondition::getField() const
{
    return m_generationField;
}

void RDOlapGridGroupCondition::setSelection(RDOlapDimensionSelection* selection)
{
    if (selection == m_selection)
        return;
    // The new reference is taken before the old is dropped, in case the old object is what keeps
    // the new one alive.
    if (selection)
        selection->addReference();
    // The member is switched before the release, so code run by the release already finds the new
    // selection here.
    RDOlapDimensionSelection* old = m_selection;
    m_selection = selection;
    if (old)
        old->release();
}

void RDOlapGridGroupCondition::setGenerationField(RDOlapGenerationFieldDefinition* field)
{
    AssignFieldDefinitionRef(m_generationField, field, this, GenerationHoldMode);
}

// The caller must Release what it gets, and must set `object` to null beforehand to tell that
// nothing was given.
void RDOlapGridGroupCondition::getDimensionObject(IUnknown*& object) const
{
    if (!m_dimensionObject)
        return;
    m_dimensionObject->AddRef();
    object = m_dimensionObject;
}

void RDOlapGridGroupCondition::setDimensionObject(IUnknown* object)
{
    if (object == m_dimensionObject)
        return;
    if (object)
        object->AddRef();
    if (m_dimensionObject)
        m_dimensionObject->Release();
    m_dimensionObject = object;
}

void RDOlapGridGroupCondition::setSaveInfo(RDOlapDimensionSelectionSaveInfo* saveInfo)
{
    AssignSaveInfo(m_saveInfo, saveInfo);
}

RDOlapDimensionFieldDefinition* RDOlapGridGroupCondition::getDimension() const
{
    return m_generationField ? m_generationField->getDimension() : nullptr;
}

uint32_t RDOlapGridGroupCondition::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1);
    status = status ? status : RDFieldManagerInterface::storeReference(m_generationField, archive);
    status = status ? status : archive.endRecord();
    status = status ? status : archive.beginRecord(EndRecordTag, RecordFormat::Version, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDOlapGridGroupCondition::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    // Only a generation field names an OLAP group.
    if (field && !field->isOlapGenerationField())
        return ReportError(Status::NotSupported);
    // The check above makes this cast valid. A null reference passes it and clears the field.
    setGenerationField(field ? static_cast<RDOlapGenerationFieldDefinition*>(field->asFieldDefinition()) : nullptr);
    if (uint32_t status = archive.endRecordRead())
        return status;
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDOlapGridGroupCondition::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, LegacyVersion, version))
        return status;
    CObject* selection = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(RUNTIME_CLASS(RDOlapDimensionSelection), selection))
        return status;
    // A null selection in the archive leaves the present one in place, while a null field below
    // clears the generation field.
    if (selection) {
        auto* read = static_cast<RDOlapDimensionSelection*>(selection);
        setSelection(read);
    }
    CObject* field = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDOlapGenerationFieldDefinition), field))
        return status;
    setGenerationField(static_cast<RDOlapGenerationFieldDefinition*>(field));
    return 0;
}
