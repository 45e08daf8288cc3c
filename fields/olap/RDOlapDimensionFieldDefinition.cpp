#include "fields/olap/RDOlapDimensionFieldDefinition.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapCubeInfoIndex.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/Bstr.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDOlapDimensionFieldDefinition, RDFieldDefinition)

namespace {

// The cube's fifth text names what qualifies its dimensions' names.

} // namespace

RDOlapDimensionFieldDefinition::RDOlapDimensionFieldDefinition(RDFieldManager* manager, RDOlapCubeInfo* cubeInfo,
    const CString& dimensionName, const CString* uniqueName)
    : RDFieldDefinition(manager), m_cubeInfo(cubeInfo), m_dimensionName(dimensionName)
{
    if (m_cubeInfo)
        m_cubeInfo->addUse();
    if (uniqueName) {
        m_uniqueName = *uniqueName;
        m_hasUniqueName = true;
    }
}

RDOlapDimensionFieldDefinition::~RDOlapDimensionFieldDefinition()
{
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
}

uint32_t RDOlapDimensionFieldDefinition::refreshFromSource()
{
    if (m_dimensionName.IsEmpty())
        return ReportError(Status::MemoryFull);
    setName(m_dimensionName);
    return 0;
}

void RDOlapDimensionFieldDefinition::setNames(const CString& dimensionName, const CString& uniqueName)
{
    m_dimensionName = dimensionName;
    m_uniqueName = uniqueName;
    m_hasUniqueName = !uniqueName.IsEmpty();
    setName(m_dimensionName);
}

CString RDOlapDimensionFieldDefinition::getQualifiedName() const
{
    const BSTR qualifier = m_cubeInfo ? m_cubeInfo->getText(RDOlapCubeInfo::DatabaseName) : nullptr;
    if (!qualifier || !*qualifier)
        return getName();
    CString name(qualifier);
    name += u".";
    name += getName();
    return name;
}

void RDOlapDimensionFieldDefinition::releaseUse()
{
    RDFieldDefinition::releaseUse();
    deleteWhenUnused();
}

void RDOlapDimensionFieldDefinition::releaseHold()
{
    RDFieldDefinition::releaseHold();
    deleteWhenUnused();
}

void RDOlapDimensionFieldDefinition::deleteWhenUnused()
{
    // Only a field the manager lists is deleted: one being read or made
    // stays with its owner.
    RDFieldManager* manager = getFieldManager();
    if (getUseCount() == 0 && getHoldCount() == 0 && manager)
        manager->removeOlapField(this);
}

uint32_t RDOlapDimensionFieldDefinition::store(CSRecordArchive& archive)
{
    const RDFieldManager* manager = getFieldManager();
    const RDOlapCubeInfoIndex* cubes = manager ? manager->getOlapCubeIndex() : nullptr;
    if (!cubes)
        return ReportError(Status::NotSupported);
    const int32_t position = cubes->findCubeInfo(m_cubeInfo);
    // A position no reader could resolve is refused rather than written.
    if (position >= cubes->getCubeInfoCount())
        return ReportError(Status::NotSupported);
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    if (uint32_t status = archive.writeString(m_dimensionName))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(position)))
        return status;
    if (uint32_t status = archive.writeString(m_uniqueName))
        return status;
    return archive.endRecord();
}

uint32_t RDOlapDimensionFieldDefinition::loadDimensionRecord(CSRecordArchive& archive, RDFieldManager* manager,
    const RDOlapCubeInfoIndex& cubes)
{
    setFieldManager(nullptr);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    if (uint32_t status = archive.readString(m_dimensionName))
        return status;
    uint16_t position = 0;
    if (uint32_t status = archive.readWord(position))
        return status;
    RDOlapCubeInfo* cubeInfo = cubes.getCubeInfoAt(position);
    if (!cubeInfo)
        return ReportError(Status::NotSupported);
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
    m_cubeInfo = cubeInfo;
    m_cubeInfo->addUse();
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(m_uniqueName))
            return status;
        // A field without a unique name wrote an empty one.
        m_hasUniqueName = !m_uniqueName.IsEmpty();
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    setFieldManager(manager);
    return 0;
}

uint32_t RDOlapDimensionFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (!m_cubeInfo)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeOptionalBSTRSafe(m_dimensionName.IsEmpty() ? nullptr : m_dimensionName.GetString()))
        return status;
    // The cube information's own copy form.
    if (uint32_t status = m_cubeInfo->writeLayout(archive))
        return status;
    return archive.writeOptionalBSTRSafe(m_hasUniqueName ? m_uniqueName.GetString() : nullptr);
}

uint32_t RDOlapDimensionFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFieldDefinition::serialize(archive); }))
        return status;
    char16_t* name = nullptr;
    if (uint32_t status = archive.readOptionalBSTRSafe(name))
        return status;
    m_dimensionName = name ? CString(name) : CString();
    SysFreeString(name);
    return ReportError(Status::NotSupported);
}
