/*
 * Presents one level of an OLAP dimension as a field, named from the dimension's name and the
 * level number. A field with a dimension holds one use of it, taken when the field is built or
 * read and given back in the destructor. Losing a use or a hold leads to deleteWhenUnused, which
 * asks the field manager to remove the field once both counts are zero, so the object may be gone
 * when releaseUse or releaseHold returns. In a record the dimension is only a position in the
 * manager's dimension list, so dimensions have to be listed before the levels that name them are
 * read.
 */
#include "fields/olap/RDOlapGenerationFieldDefinition.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <string>

IMPLEMENT_SERIAL(RDOlapGenerationFieldDefinition, RDFieldDefinition, 1)

CString MakeOlapLevelName(const CString& dimensionName, int32_t generation)
{
    // The number is printed as given, since the callers have already taken one off: a field of
    // generation 3 on a dimension Region passes 2 and becomes "Region, Level 2".
    CString name(dimensionName);
    name += u", Level ";
    // Digits and a minus sign are ASCII, so widening each char to char16_t keeps the text intact.
    const std::string digits = std::to_string(generation);
    name += CString(std::u16string(digits.begin(), digits.end()).c_str());
    return name;
}

RDOlapGenerationFieldDefinition::RDOlapGenerationFieldDefinition(RDFieldManager* manager,
    RDOlapDimensionFieldDefinition* dimension, int16_t generation)
    : RDFieldDefinition(manager), m_dimension(dimension), m_generation(generation)
{
    // A null dimension is allowed: no use is taken, and buildName then leaves the name as it is.
    if (m_dimension)
        m_dimension->addUse();
    buildName();
}

RDOlapGenerationFieldDefinition::~RDOlapGenerationFieldDefinition()
{
    // A listed field deleted by another (a reader giving it up) leaves the
    // list.
    if (RDFieldManager* manager = getFieldManager())
        manager->removeField(this);
    // The dimension may go with its last use.
    if (RDOlapDimensionFieldDefinition* dimension = m_dimension) {
        // Cleared before the release, because releaseUse may delete the dimension and the member
        // would then point at freed memory.
        m_dimension = nullptr;
        dimension->releaseUse();
    }
}

void RDOlapGenerationFieldDefinition::buildName()
{
    if (m_dimension)
        setName(MakeOlapLevelName(m_dimension->getName(), m_generation - 1));
}

CString RDOlapGenerationFieldDefinition::getQualifiedName() const
{
    // Answers without a dimension too: the name part is then empty, so a field with the default
    // generation -1 gives ", Level -2".
    return MakeOlapLevelName(m_dimension ? m_dimension->getQualifiedName() : CString(), m_generation - 1);
}

void RDOlapGenerationFieldDefinition::releaseUse()
{
    // The base has to lower the count first, since deleteWhenUnused judges by what is left.
    // Nothing may touch the field after that second call.
    RDFieldDefinition::releaseUse();
    deleteWhenUnused();
}

void RDOlapGenerationFieldDefinition::releaseHold()
{
    RDFieldDefinition::releaseHold();
    deleteWhenUnused();
}

void RDOlapGenerationFieldDefinition::deleteWhenUnused()
{
    // A field without a manager, such as one still being read by loadGenerationRecord, is left to
    // whoever made it.
    RDFieldManager* manager = getFieldManager();
    if (getUseCount() == 0 && getHoldCount() == 0 && manager)
        manager->removeOlapField(this);
}

uint32_t RDOlapGenerationFieldDefinition::store(CSRecordArchive& archive)
{
    // Finds the position by comparing pointers. Without a manager the count is 0, so the search
    // ends at once in the error below.
    const RDFieldManager* manager = getFieldManager();
    const int32_t count = manager ? manager->getNFields(OlapDimensionKind) : 0;
    int32_t position = 0;
    while (position < count && manager->getField(OlapDimensionKind, position) != m_dimension)
        ++position;
    // Tested before the record is begun, so an unlisted dimension leaves no half-written record
    // behind.
    if (position >= count)
        return ReportError(Status::NotSupported);
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    if (uint32_t status = archive.writeShort(m_generation))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(position)))
        return status;
    return archive.endRecord();
}

uint32_t RDOlapGenerationFieldDefinition::loadGenerationRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    // The field stays without a manager until all has been read, so after a failure its destructor
    // has no list to leave.
    setFieldManager(nullptr);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    if (uint32_t status = archive.readShort(m_generation))
        return status;
    uint16_t position = 0;
    if (uint32_t status = archive.readWord(position))
        return status;
    RDFieldDefinition* dimension = manager ? manager->getField(OlapDimensionKind, position) : nullptr;
    if (!dimension)
        return ReportError(Status::NotSupported);
    // The record is closed before the dimension is taken, so a failure up to here changes no use
    // count.
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The unchecked cast relies on the position having been looked up in the list of the dimension
    // kind.
    m_dimension = static_cast<RDOlapDimensionFieldDefinition*>(dimension);
    m_dimension->addUse();
    buildName();
    setFieldManager(manager);
    return 0;
}

uint32_t RDOlapGenerationFieldDefinition::writeIdentity(CSArchive& archive) const
{
    // Checked first, so that a field without a dimension writes nothing at all.
    if (!m_dimension)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_generation)))
        return status;
    return m_dimension->writeIdentity(archive);
}

uint32_t RDOlapGenerationFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFieldDefinition::serialize(archive); }))
        return status;
    // The base names no manager when the writer left it out: the report
    // being read is the field's.
    if (!getFieldManager())
        setFieldManager(RDFieldManager::ofLegacyArchive(archive));
    if (uint32_t status = archive.readShortSafe(m_generation))
        return status;
    CObject* read = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDOlapDimensionFieldDefinition), read))
        return status;
    // A dimension made by this read is listed by its own manager already;
    // either way it must be one of this field's manager's dimensions.
    auto* dimension = static_cast<RDOlapDimensionFieldDefinition*>(read);
    RDFieldManager* manager = getFieldManager();
    // All tests come before the exchange below, so a refused dimension leaves the one held, and
    // its use, unchanged.
    if (!dimension || !manager || dimension->getFieldManager() != manager || !manager->listsField(dimension))
        return ReportError(Status::NotSupported);
    if (m_dimension)
        m_dimension->releaseUse();
    m_dimension = dimension;
    m_dimension->addUse();
    buildName();
    // Last, so that a failed read leaves nothing listed.
    if (!manager->listsField(this) && !manager->addField(this))
        return ReportError(Status::MemoryFull);
    return 0;
}
