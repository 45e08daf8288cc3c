/*
 * Keeps the references of a dimension condition and moves the condition to and from record and
 * legacy archives. The static creators make an empty condition, let the matching loader fill it,
 * and hand it out only if the whole read succeeds. Fields, selection and member object are
 * replaced through setters that look after the old holding, and the destructor clears them the
 * same way. In both formats the selection follows the condition's own values and is announced by a
 * flag. The lists at the end share their elements between copies.
 */
#include "analysis/olap/RDOlapGridQualifyDimCondition.h"

#include "analysis/olap/RDOlapDimensionSelection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/IUnknown.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDOlapGridQualifyDimCondition, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(RDOlapGridQualifyDimConditionListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDOlapGridQualifyDimConditionList, RDOlapGridQualifyDimConditionListBase)
IMPLEMENT_DYNAMIC(RDOlapGridRowColumnParameterListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDOlapGridRowColumnParameterList, RDOlapGridRowColumnParameterListBase)

namespace {

constexpr uint32_t NarrowLimit = 0x7FFF;

} // namespace

RDOlapGridQualifyDimCondition::~RDOlapGridQualifyDimCondition()
{
    // Setting null goes through the same code as replacing a value, so each holding is given back
    // in the way its setter prescribes.
    setDimensionField(nullptr);
    setExtraField(nullptr);
    adoptSelection(nullptr);
    setMemberObject(nullptr);
}

uint32_t RDOlapGridQualifyDimCondition::createFromRecord(
    CSRecordArchive& archive, RDOlapGridQualifyDimCondition*& condition)
{
    // Cleared first, so the caller sees null after a failure. Until release() the unique_ptr owns
    // the condition and destroys a half-read one on the early return.
    condition = nullptr;
    std::unique_ptr<RDOlapGridQualifyDimCondition> made(new (std::nothrow) RDOlapGridQualifyDimCondition);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadRecord(archive))
        return status;
    condition = made.release();
    return 0;
}

uint32_t RDOlapGridQualifyDimCondition::createFromLegacy(
    CSArchive& archive, const RDFieldManagerInterface* manager, RDOlapGridQualifyDimCondition*& condition)
{
    condition = nullptr;
    std::unique_ptr<RDOlapGridQualifyDimCondition> made(new (std::nothrow) RDOlapGridQualifyDimCondition);
    if (!made)
        return ReportError(Status::MemoryFull);
    // The manager is needed here because legacy archives name fields by identities that it turns
    // back into fields.
    if (uint32_t status = made->loadLegacy(archive, manager))
        return status;
    condition = made.release();
    return 0;
}

void RDOlapGridQualifyDimCondition::update(CSObject* sender, int32_t hint, void*)
{
    // Other hints need no action, as this class keeps no values derived from the fields.
    if (hint != 2 || !sender)
        return;
    // The field is going away: forget it without touching it further.
    if (static_cast<CSObject*>(dynamic_cast<CSObject*>(m_dimensionField)) == sender)
        m_dimensionField = nullptr;
    // Tested separately, not as an alternative to the first, because one field may fill both
    // places. The casts bring both sides to the same base class, since an interface pointer may
    // hold a different address than the object's CSObject part. A null field casts to null and
    // cannot match the sender.
    if (static_cast<CSObject*>(dynamic_cast<CSObject*>(m_extraField)) == sender)
        m_extraField = nullptr;
}

void RDOlapGridQualifyDimCondition::setDimensionField(RDFieldDefinitionInterface* field)
{
    // The helper receives the member itself and this object as the holder, so the old field is let
    // go and the new one taken in one step. Writing the pointer directly would skip that; only
    // update does so, for a field that is being destroyed.
    AssignFieldDefinitionRef(m_dimensionField, field, this, 0);
}

void RDOlapGridQualifyDimCondition::setExtraField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_extraField, field, this, 0);
}

void RDOlapGridQualifyDimCondition::adoptSelection(RDOlapDimensionSelection* selection)
{
    // Without this return, the release below could destroy the very selection that is about to be
    // kept. Passing the held selection again changes no count.
    if (selection == m_selection)
        return;
    if (m_selection)
        m_selection->release();
    m_selection = selection;
}

IUnknown* RDOlapGridQualifyDimCondition::getMemberObject() const
{
    if (m_memberObject)
        m_memberObject->AddRef();
    return m_memberObject;
}

void RDOlapGridQualifyDimCondition::setMemberObject(IUnknown* member)
{
    if (member == m_memberObject)
        return;
    // The new object is referenced before the old one is released, in case the old one holds the
    // last other reference to it.
    if (member)
        member->AddRef();
    if (m_memberObject)
        m_memberObject->Release();
    m_memberObject = member;
}

uint32_t RDOlapGridQualifyDimCondition::store(CSRecordArchive& archive)
{
    // One choice covers both numbers, since the version applies to the whole record. Values 32,767
    // and 5 stay narrow; 32,768 and 5 make both wide.
    const bool wide = m_memberValue > NarrowLimit || m_levelValue > NarrowLimit;
    auto packed = [&](uint32_t value) { return wide ? archive.writePackedLong(value) : archive.writePackedWord(value); };
    uint32_t status = archive.beginRecord(RecordTag, wide ? WideVersion : NarrowVersion, 4);
    status = status ? status : RDFieldManagerInterface::storeReference(m_dimensionField, archive);
    status = status ? status : archive.writeString(m_memberName);
    status = status ? status : packed(m_memberValue);
    status = status ? status : archive.writeShort(m_selection ? 1 : 0);
    status = status ? status : packed(m_levelValue);
    status = status ? status : archive.writeString(m_firstText);
    status = status ? status : archive.writeString(m_secondText);
    status = status ? status : RDFieldManagerInterface::storeReference(m_extraField, archive);
    status = status ? status : archive.endRecord();
    // Written after endRecord because the selection has records of its own, which follow this one
    // instead of lying inside it. The flag above tells the reader whether to expect them.
    if (!status && m_selection)
        status = m_selection->store(archive);
    return status;
}

uint32_t RDOlapGridQualifyDimCondition::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = WideVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Set from the version that findRecord leaves in the variable, and used by the lambda below to
    // read both numbers in the width store gave them.
    const bool wide = version >= WideVersion;
    auto packed = [&](uint32_t& value) {
        if (wide) {
            int32_t read = 0;
            const uint32_t status = archive.readPackedLong(read);
            value = static_cast<uint32_t>(read);
            return status;
        }
        uint16_t read = 0;
        const uint32_t status = archive.readPackedWord(read);
        value = read;
        return status;
    };
    // The fields wait in locals until the record has been read to its end, so a failed read leaves
    // the held fields alone. The name, numbers and texts go straight into the members and may
    // already have changed by then.
    RDFieldDefinitionInterface* dimension = nullptr;
    RDFieldDefinitionInterface* extra = nullptr;
    int16_t hasSelection = 0;
    uint32_t status = RDFieldManagerInterface::loadReference(archive, dimension);
    status = status ? status : archive.readString(m_memberName);
    status = status ? status : packed(m_memberValue);
    status = status ? status : archive.readShort(hasSelection);
    status = status ? status : packed(m_levelValue);
    status = status ? status : archive.readString(m_firstText);
    status = status ? status : archive.readString(m_secondText);
    status = status ? status : RDFieldManagerInterface::loadReference(archive, extra);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    setDimensionField(dimension);
    setExtraField(extra);
    // Only 1 announces a selection. With another value nothing more is read, and a selection
    // already held stays.
    if (hasSelection == 1) {
        RDOlapDimensionSelection* selection = nullptr;
        if ((status = RDOlapDimensionSelection::createFromRecord(archive, selection)))
            return status;
        selection->addReference();
        adoptSelection(selection);
    }
    return 0;
}

uint32_t RDOlapGridQualifyDimCondition::storeLegacy(CSArchive& archive, const RDFieldManagerInterface* manager) const
{
    uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_dimensionField, archive);
    status = status ? status : archive.writeStringSafe(m_memberName);
    // The legacy form has 16 bits for each number: values up to 65,535 come back unchanged, and of
    // a larger one only the low 16 bits are kept, so 70,000 is stored as 4,464.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_memberValue));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_selection ? 1 : 0));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_levelValue));
    status = status ? status : archive.writeStringSafe(m_firstText);
    status = status ? status : archive.writeStringSafe(m_secondText);
    status = status ? status : RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_extraField, archive);
    if (!status && m_selection)
        status = m_selection->storeLegacyBody(archive);
    return status;
}

uint32_t RDOlapGridQualifyDimCondition::loadLegacy(CSArchive& archive, const RDFieldManagerInterface* manager)
{
    RDFieldDefinitionInterface* dimension = nullptr;
    RDFieldDefinitionInterface* extra = nullptr;
    // The archive reads into 16-bit variables, so the numbers pass through locals and are widened
    // without a sign: 40,000 stays 40,000. They reach the members only after all the reads have
    // succeeded.
    uint16_t value = 0;
    uint16_t hasSelection = 0;
    uint16_t level = 0;
    uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, dimension, archive);
    status = status ? status : archive.readStringSafe(m_memberName);
    status = status ? status : archive.readWordSafe(value);
    status = status ? status : archive.readWordSafe(hasSelection);
    status = status ? status : archive.readWordSafe(level);
    status = status ? status : archive.readStringSafe(m_firstText);
    status = status ? status : archive.readStringSafe(m_secondText);
    status = status ? status : RDFieldManagerInterface::loadFieldDefinitionRef2(manager, extra, archive);
    if (status)
        return status;
    m_memberValue = value;
    m_levelValue = level;
    setDimensionField(dimension);
    setExtraField(extra);
    // The selection's body comes last in the stream, so it can be read only once the extra field
    // has been.
    if (hasSelection == 1) {
        RDOlapDimensionSelection* selection = nullptr;
        if ((status = RDOlapDimensionSelection::createFromLegacy(archive, selection)))
            return status;
        adoptSelection(selection);
    }
    return 0;
}

RDOlapGridQualifyDimConditionListBase::RDOlapGridQualifyDimConditionListBase(
    const RDOlapGridQualifyDimConditionListBase& other)
    : CSObjectArray()
{
    // Copies the pointers, not the conditions. The result has to be kept because a constructor
    // cannot return it; callers ask isComplete before relying on the copy.
    m_complete = copy(other);
}

void RDOlapGridQualifyDimConditionListBase::destroyAll()
{
    // Other lists that hold the same elements, copies included, are left with dead pointers, so
    // only one of them may be used for destroying.
    deleteAll();
}
