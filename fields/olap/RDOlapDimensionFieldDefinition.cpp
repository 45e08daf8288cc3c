/*
 * Holds a field for one OLAP dimension, keeps it alive by counting uses and holds, and moves it
 * through a record, a flat reference and a legacy archive form. The record names the cube by its
 * position in the manager's cube list, so storing and loading both need that list; the flat
 * reference carries the cube's own layout instead. Wherever the cube is replaced, the old one
 * loses a use and the new one gains one, and the destructor gives back the last. Reading a legacy
 * field ends by listing it in its manager, which can later delete it.
 */
#include "fields/olap/RDOlapDimensionFieldDefinition.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapCubeInfoIndex.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/Bstr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_SERIAL(RDOlapDimensionFieldDefinition, RDFieldDefinition, 1)

RDOlapDimensionFieldDefinition::RDOlapDimensionFieldDefinition(RDFieldManager* manager, RDOlapCubeInfo* cubeInfo,
    const CString& dimensionName, const CString* uniqueName)
    : RDFieldDefinition(manager), m_cubeInfo(cubeInfo), m_dimensionName(dimensionName)
{
    // This use is matched by the release in the destructor. The constructor sets the dimension
    // name but not the field's own name; refreshFromSource or setNames copies it over.
    if (m_cubeInfo)
        m_cubeInfo->addUse();
    if (uniqueName) {
        m_uniqueName = *uniqueName;
        m_hasUniqueName = true;
    }
}

RDOlapDimensionFieldDefinition::~RDOlapDimensionFieldDefinition()
{
    // A listed field deleted by another (a reader giving it up) leaves the
    // list.
    if (RDFieldManager* manager = getFieldManager())
        manager->removeField(this);
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
}

uint32_t RDOlapDimensionFieldDefinition::refreshFromSource()
{
    // An empty dimension name is refused before setName, so the field keeps the name it had.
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
    // Null and empty qualifiers are treated alike, so no name starts with a bare dot. A database
    // text "Sales" and a field "Region" give "Sales.Region"; without the text the result is
    // "Region".
    if (!qualifier || !*qualifier)
        return getName();
    CString name(qualifier);
    name += u".";
    name += getName();
    return name;
}

void RDOlapDimensionFieldDefinition::releaseUse()
{
    // The base lowers the count first, so the check that follows sees the new value. That check
    // may delete this object, so nothing may touch a member after it.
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
    // Both counts must be 0: a field with no uses but one hold stays until releaseHold brings the
    // second count down as well.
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
    // Written even when there is no unique name; the reader takes the empty text to mean none.
    if (uint32_t status = archive.writeString(m_uniqueName))
        return status;
    return archive.endRecord();
}

uint32_t RDOlapDimensionFieldDefinition::loadDimensionRecord(CSRecordArchive& archive, RDFieldManager* manager,
    const RDOlapCubeInfoIndex& cubes)
{
    // The field has no manager while it is being read. If the read fails, deleting it or releasing
    // its last use does not reach into the manager's list. The manager is set again after the
    // record has been closed.
    setFieldManager(nullptr);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    if (uint32_t status = archive.readString(m_dimensionName))
        return status;
    uint16_t position = 0;
    if (uint32_t status = archive.readWord(position))
        return status;
    // The stored position is checked by the list itself, which gives null outside its range; a
    // record naming position 5 in a list of three is refused here.
    RDOlapCubeInfo* cubeInfo = cubes.getCubeInfoAt(position);
    if (!cubeInfo)
        return ReportError(Status::NotSupported);
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
    m_cubeInfo = cubeInfo;
    m_cubeInfo->addUse();
    // Older records end before the unique name; a newly made field then keeps its empty one, and
    // getKey falls back to the dimension name.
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

// The cube is checked before the base writes its part, so a field without one leaves nothing in
// the archive.
uint32_t RDOlapDimensionFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (!m_cubeInfo)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    // An empty name is passed as null, which the optional text form records as missing rather than
    // as an empty text.
    if (uint32_t status = archive.writeOptionalBSTRSafe(m_dimensionName.IsEmpty() ? nullptr : m_dimensionName.GetString()))
        return status;
    // The cube information's own copy form.
    if (uint32_t status = m_cubeInfo->writeLayout(archive))
        return status;
    return archive.writeOptionalBSTRSafe(m_hasUniqueName ? m_uniqueName.GetString() : nullptr);
}

// Settles who owns the cube that was just read. One made by this read belongs to nobody until the
// report's cube manager adopts it; one that was a reference back to an earlier object skips the
// adoption.
uint32_t RDOlapDimensionFieldDefinition::takeLegacyCube(CSArchive& archive, RDOlapCubeInfo* cubeInfo, bool made)
{
    RDFieldManager* manager = getFieldManager();
    RDReportDefinition* report = manager ? manager->getReportDefinition() : nullptr;
    RDOLAPCubeManager* reportCubes = report ? report->getOlapCubeManager() : nullptr;
    if (made && (!reportCubes || !reportCubes->adopt(cubeInfo))) {
        // Nobody would own it.
        archive.discardLoadedObject(cubeInfo);
        // The status tells the two cases apart: a cube manager that could not take the cube, or no
        // cube manager at all.
        return ReportError(reportCubes ? Status::MemoryFull : Status::NotSupported);
    }
    // Whether made here or read before, the cube must be one the report's
    // records can name.
    const RDOlapCubeInfoIndex* cubes = manager ? manager->getOlapCubeIndex() : nullptr;
    if (!cubeInfo || !cubes || cubes->findCubeInfo(cubeInfo) >= cubes->getCubeInfoCount())
        return ReportError(Status::NotSupported);
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
    m_cubeInfo = cubeInfo;
    m_cubeInfo->addUse();
    return 0;
}

// The base part is read inside beginLegacyLoad, then the name and the cube follow in stored order.
// The cube is settled only after a field manager has been looked for, because takeLegacyCube
// reaches the report through it.
uint32_t RDOlapDimensionFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFieldDefinition::serialize(archive); }))
        return status;
    // The base names no manager when the writer left it out: the report
    // being read is the field's.
    if (!getFieldManager())
        setFieldManager(RDFieldManager::ofLegacyArchive(archive));
    char16_t* name = nullptr;
    if (uint32_t status = archive.readOptionalBSTRSafe(name))
        return status;
    // The text is copied before it is freed; SysFreeString accepts null, so a missing name needs
    // no separate branch.
    m_dimensionName = name ? CString(name) : CString();
    SysFreeString(name);
    // This form has no unique name, so any earlier one is cleared and the dimension name serves as
    // the key.
    m_uniqueName.Empty();
    m_hasUniqueName = false;
    CObject* cube = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDOlapCubeInfo), cube))
        return status;
    // The question whether the object was made refers to the latest read, so it has to be asked
    // before anything else is read from the archive.
    if (uint32_t status = takeLegacyCube(archive, static_cast<RDOlapCubeInfo*>(cube), archive.WasLastObjectMade()))
        return status;
    // Last, so that a failed read leaves nothing listed: the manager owns
    // the field from here on.
    RDFieldManager* manager = getFieldManager();
    // The manager is not null here, since takeLegacyCube fails without one. The list is checked
    // first so that a field already in it is not added twice.
    if (!manager->listsField(this) && !manager->addField(this))
        return ReportError(Status::MemoryFull);
    return 0;
}
