/*
 * Refreshes a report's OLAP grids and decides when an old OLAP report needs that refresh. The
 * installed provider lists the cubes, refreshOlapGrids owns them for one walk, and
 * RefreshOlapGrids does the walk over borrowed pointers. verifyOldOlapReport runs it after asking
 * the user, then has the report verified against its database.
 */
#include "report/definition/RDOlapGridRefresh.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <new>

namespace {

constexpr uint32_t GridDimensionsMissing = 29464;
constexpr uint32_t GridSliceDimensionRemoved = 29478;
constexpr UINT VerifyDatabaseText = 16730;
constexpr int32_t OlapWizardKind = 16;
constexpr uint16_t FirstVersionWithOlapFieldNames = 8;

// Whether a database field name is one the OLAP wizard of older versions
// did not write: without ", level ", or ending in ")" without " (long)".
bool isOlderOlapFieldName(const CString& name)
{
    if (name.Find(u", level ") < 0)
        return true;
    // So "Time, level 1" is not older, "Time, level 1 (a)" is, and "Time, level 1 (long)" is not.
    return name.Right(1) == u")" && name.Find(u" (long)") < 0;
}

InstalledMaker<RDOlapCubeProvider> installedProvider;

} // namespace

RDOlapCubeProvider SetOlapCubeProvider(RDOlapCubeProvider provider)
{
    return installedProvider.exchange(provider);
}

RDOlapCubeProvider GetOlapCubeProvider()
{
    return installedProvider.get();
}

uint32_t RefreshOlapGrids(const std::vector<RDOlapCubeRefreshTarget*>& cubes)
{
    uint32_t losses = 0;
    for (RDOlapCubeRefreshTarget* cube : cubes) {
        if (!cube)
            continue;
        if (const uint32_t status = cube->makeInfoAvailable())
            return status;
        for (RDOlapGridRefreshTarget* grid : cube->getGrids()) {
            uint32_t lost = 0;
            if (grid) {
                if (const uint32_t status = grid->refreshFromServer(lost))
                    return status;
            }
            // The bits of all grids are joined, so each kind of loss is told once however many
            // grids had it.
            losses |= lost;
        }
    }
    uint32_t status = 0;
    if (losses & RDOlapGridRefreshTarget::DimensionsMissing)
        status = ReportError(GridDimensionsMissing);
    // Passing the earlier status chains this message to the first one; with no missing dimensions
    // it is 0.
    if (losses & RDOlapGridRefreshTarget::SliceDimensionRemoved)
        status = ReportError(GridSliceDimensionRemoved, status);
    return status;
}

uint32_t RDReportDefinition::refreshOlapGrids()
{
    const RDOlapCubeProvider provider = GetOlapCubeProvider();
    if (!provider)
        return 0;
    std::vector<std::unique_ptr<RDOlapCubeRefreshTarget>> cubes;
    if (const uint32_t status = provider(*this, cubes))
        return status;
    // These pointers are borrowed from `cubes`, which must outlive the walk. Reserving first keeps
    // the later appends from allocating.
    std::vector<RDOlapCubeRefreshTarget*> walked;
    try {
        walked.reserve(cubes.size());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (const std::unique_ptr<RDOlapCubeRefreshTarget>& cube : cubes)
        walked.push_back(cube.get());
    return RefreshOlapGrids(walked);
}

uint32_t RDReportDefinition::verifyOldOlapReport()
{
    // Once the flag is set, later calls return at once without asking the user again.
    if (m_databaseVerified)
        return Status::Ok;
    const bool olderOlapReport = m_creationWizardKind == OlapWizardKind && m_document
        && m_document->getVersionMajor() < FirstVersionWithOlapFieldNames;
    bool olderNames = false;
    if (olderOlapReport && m_fieldManager) {
        const int32_t count = m_fieldManager->getNFields(RDFieldDefinitionInterface::DatabaseKind);
        for (int32_t index = 0; index < count && !olderNames; ++index) {
            const RDFieldDefinitionInterface* field =
                m_fieldManager->getField(RDFieldDefinitionInterface::DatabaseKind, index);
            olderNames = field && isOlderOlapFieldName(field->getFormulaName());
        }
    }
    if (olderNames) {
        // Cancelling leaves m_databaseVerified unset, so the next call asks again.
        if (MessageBoxFromResources(VerifyDatabaseText, VerifyDatabaseText, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return ReportError(Status::UserCancelled);
        // A failed refresh is told to the user and cleared from the error state, and the
        // verification below still runs. Its failure does not reach the caller of this method.
        if (const uint32_t status = refreshOlapGrids()) {
            if (m_document)
                (void)m_document->reportError(status);
            ClearCurrentError();
        }
        RDDatabaseVerifyRequest request;
        request.markModified = true;
        (void)VerifyReportDatabase(*this, request);
    }
    m_databaseVerified = 1;
    return Status::Ok;
}
