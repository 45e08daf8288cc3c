/*
 * Ties a grid instance to the value grid it shows, and gives the OLAP kind a viewpoint that is
 * saved and restored as a string. The instance registers as a dependent of its grid, which is how
 * update hears from it. A viewpoint comes from the host, is restored from its state when loading,
 * then built, and is kept only once that has worked.
 */
#include "totals/instances/DSGridInstance.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/valuegrids/DSValueGrid.h"

IMPLEMENT_DYNAMIC(DSGridInstance, DSObjectInstance)
IMPLEMENT_DYNAMIC(DSOlapGridInstance, DSGridInstance)

DSGridInstance::~DSGridInstance()
{
    // Takes the instance off the grid's dependents, so that the grid doesn't notify a destroyed
    // object.
    setGrid(nullptr);
}

void DSGridInstance::setGrid(DSValueGrid* grid)
{
    // Setting the same grid again must not register the instance twice. Null simply detaches; the
    // former grid is not deleted.
    if (m_grid == grid)
        return;
    if (m_grid)
        m_grid->removeDependent(this);
    m_grid = grid;
    if (m_grid)
        m_grid->addDependent(this);
}

void DSGridInstance::update(CSObject* sender, int32_t hint, void* data)
{
    // Hint 2 counts only from the grid held now. The pointer is cleared before the hint is passed
    // on, so dependents that ask during the call find no grid.
    if (hint == 2 && sender && sender == m_grid) {
        m_grid->removeDependent(this);
        m_grid = nullptr;
        notifyDependents(2, data);
    }
}

uint32_t DSOlapGridInstance::prepare(DSAnalysisInstanceHost& host)
{
    const CSObject* object = getKey().getReportObject();
    // An object that isn't an OLAP grid needs no viewpoint, so this is success, not an error.
    if (!object || host.getInstanceKind(*object) != DSInstanceKind::OlapGrid || !host.isOlapBased(*object))
        return 0;
    std::unique_ptr<DSOlapViewpoint> viewpoint = host.makeOlapViewpoint(*object);
    if (!viewpoint)
        return CubeNotOpened;
    if (uint32_t status = viewpoint->build())
        return status;
    // Reached only after a successful build; a failed one leaves the earlier viewpoint in place.
    m_viewpoint = std::move(viewpoint);
    return 0;
}

uint32_t DSOlapGridInstance::storeInstance(CSRecordArchive& archive, const DSAnalysisInstanceHost& host)
{
    CString state;
    if (m_viewpoint) {
        // Saved before the first record is begun, so a failure here writes nothing to the archive.
        if (uint32_t status = m_viewpoint->save(state))
            return status;
    }
    if (uint32_t status = archive.beginRecord(InstanceTag, RecordVersion, 4))
        return status;
    if (uint32_t status = archive.writeString(state.GetString()))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = getKey().storeKey(archive, host))
        return status;
    if (uint32_t status = archive.beginRecord(EndTag, RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t DSOlapGridInstance::loadFromRecord(CSRecordArchive& archive, uint16_t, DSAnalysisInstanceHost& host)
{
    CString state;
    if (uint32_t status = archive.readString(state))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The key has to be read first, since the report object used to make the viewpoint comes from
    // it.
    if (uint32_t status = getKey().loadFromRecord(archive, host))
        return status;
    setLoaded();
    std::unique_ptr<DSOlapViewpoint> viewpoint = host.makeOlapViewpoint(*getKey().getReportObject());
    if (!viewpoint)
        return CubeNotOpened;
    if (uint32_t status = viewpoint->restore(state))
        return status;
    // Restore comes before build, so that the build works from the saved state.
    if (uint32_t status = viewpoint->build())
        return status;
    m_viewpoint = std::move(viewpoint);
    if (uint32_t status = ReadNextRecord(archive, EndTag))
        return status;
    return archive.endRecordRead();
}

uint32_t DSOlapGridInstance::storeToArchive(CSArchive& archive)
{
    if (uint32_t status = DSGridInstance::storeToArchive(archive))
        return status;
    CString state;
    if (m_viewpoint) {
        if (uint32_t status = m_viewpoint->save(state))
            return status;
    }
    return archive.writeStringSafe(state);
}

uint32_t DSOlapGridInstance::loadFromArchive(CSArchive& archive, const CSObject& reportObject,
    DSAnalysisInstanceHost& host)
{
    // Made before anything is read: if the cube can't be opened, the archive hasn't moved and the
    // instance is unchanged.
    std::unique_ptr<DSOlapViewpoint> viewpoint = host.makeOlapViewpoint(reportObject);
    if (!viewpoint)
        return CubeNotOpened;
    if (uint32_t status = DSGridInstance::loadFromArchive(archive, reportObject, host))
        return status;
    CString state;
    if (uint32_t status = archive.readStringSafe(state))
        return status;
    if (uint32_t status = viewpoint->restore(state))
        return status;
    if (uint32_t status = viewpoint->build())
        return status;
    m_viewpoint = std::move(viewpoint);
    return 0;
}
