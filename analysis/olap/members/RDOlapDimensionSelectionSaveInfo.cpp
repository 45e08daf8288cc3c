/*
 * Keeps a pair of generation numbers that several holders share, and moves it to and from the
 * record archive and a plain copy form. Both creators go through one helper and hand back an
 * object whose use count is still 0. AssignSaveInfo is what counts it: each holder's slot adds a
 * use when it takes the object and gives it back when it takes another or null.
 */
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDOlapDimensionSelectionSaveInfo, CSObject, 1)
IMPLEMENT_DYNAMIC(RDOlapDimensionSelectionSaveInfoList, CSObjectArray)

namespace {

// Allocates, lets the given callable fill the object and hands it over only when that returns 0.
// Until then saveInfo is null and the unique_ptr deletes the object on failure, so a pair of which
// only the first number was read never gets out.
template <typename Read>
uint32_t createWith(RDOlapDimensionSelectionSaveInfo*& saveInfo, Read read)
{
    saveInfo = nullptr;
    std::unique_ptr<RDOlapDimensionSelectionSaveInfo> made(new (std::nothrow) RDOlapDimensionSelectionSaveInfo);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = read(*made))
        return status;
    saveInfo = made.release();
    return 0;
}

} // namespace

// The slot must hold null or a save info it has already counted. Passing null empties it. If the
// slot holds A with one use and takes B with none, B goes to 1, the slot changes, and A drops to 0
// and is deleted.
void AssignSaveInfo(RDOlapDimensionSelectionSaveInfo*& slot, RDOlapDimensionSelectionSaveInfo* saveInfo)
{
    if (slot == saveInfo)
        return;
    if (saveInfo)
        saveInfo->addUse();
    RDOlapDimensionSelectionSaveInfo* old = slot;
    // The slot is changed before the old save info is released, so it never points to a deleted
    // object.
    slot = saveInfo;
    if (old)
        old->releaseUse();
}

uint32_t RDOlapDimensionSelectionSaveInfo::createFromRecords(CSRecordArchive& archive,
    RDOlapDimensionSelectionSaveInfo*& saveInfo)
{
    return createWith(saveInfo, [&](RDOlapDimensionSelectionSaveInfo& made) { return made.loadRecord(archive); });
}

uint32_t RDOlapDimensionSelectionSaveInfo::createFromCopy(CSArchive& archive,
    RDOlapDimensionSelectionSaveInfo*& saveInfo)
{
    return createWith(saveInfo, [&](RDOlapDimensionSelectionSaveInfo& made) { return made.loadCopy(archive); });
}

void RDOlapDimensionSelectionSaveInfo::releaseUse()
{
    // Testing for 0 or less also covers an object that was never counted: its count goes from 0 to
    // -1 and it is deleted.
    if (--m_useCount <= 0)
        delete this;
}

uint32_t RDOlapDimensionSelectionSaveInfo::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2);
    status = status ? status : archive.writeLong(m_firstGeneration);
    status = status ? status : archive.writeLong(m_lastGeneration);
    status = status ? status : archive.endRecord();
    status = status ? status : archive.beginRecord(EndRecordTag, RecordFormat::Version, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDOlapDimensionSelectionSaveInfo::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length);
    status = status ? status : archive.readLong(m_firstGeneration);
    status = status ? status : archive.readLong(m_lastGeneration);
    status = status ? status : archive.endRecordRead();
    // findRecord takes the version by reference and may have changed it, so it is set again before
    // the second search.
    version = RecordFormat::Version;
    status = status ? status : archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length);
    return status ? status : archive.endRecordRead();
}

// The copy form has no tag and no version, so loadCopy depends on this order: first generation,
// then last.
uint32_t RDOlapDimensionSelectionSaveInfo::storeCopy(CSArchive& archive) const
{
    uint32_t status = archive.writeLongSafe(m_firstGeneration);
    return status ? status : archive.writeLongSafe(m_lastGeneration);
}

uint32_t RDOlapDimensionSelectionSaveInfo::loadCopy(CSArchive& archive)
{
    uint32_t status = archive.readLongSafe(m_firstGeneration);
    return status ? status : archive.readLongSafe(m_lastGeneration);
}
