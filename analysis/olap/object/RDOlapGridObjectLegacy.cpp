// The OLAP grid object's legacy form (archive version 0x500), read only:
// the grid object's legacy form, then, when a further version word is
// there, the cube information, the conditions and the fetch option.
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/olap/OlapViewChain.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/records/RecordFormat.h"

#include <memory>

namespace {

constexpr uint16_t LegacyVersion = 0x500;

// The cube information read joins the report's list unless it is listed
// already, so that it has one owner.
uint32_t takeCubeInfo(RDReportDefinition* report, RDOlapCubeInfo* info)
{
    RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    if (!cubes)
        return ReportError(Status::NotSupported);
    return cubes->adopt(info) ? 0 : ReportError(Status::MemoryFull);
}

} // namespace

uint32_t RDOlapGridObject::serialize(CSArchive& archive)
{
    if (!archive.IsLoading())
        return ReportError(Status::NotSupported);
    if (!getOlapGridDefinition())
        if (uint32_t status = createDefinition())
            return status;
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    if (uint32_t status = RDGridObject::serialize(archive))
        return status;
    uint16_t version = 0;
    // Older forms end with the grid object's part.
    if (archive.readWordSafe(version) == 0) {
        if (version != LegacyVersion)
            return ReportError(Status::BadVersion);
        CObject* read = nullptr;
        if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDOlapCubeInfo), read))
            return status;
        if (auto* info = static_cast<RDOlapCubeInfo*>(read)) {
            // The object is placed in its section only after it is read:
            // the report is the archive's until then.
            RDReportDefinition* report = RDReportObject::getReportDefinition();
            if (uint32_t status = takeCubeInfo(report ? report : RecordFormat::reportDefinition(archive), info))
                return status;
            definition->setCubeInfo(info);
        }
        RDOlapGridQualifyDimConditionList conditions;
        const uint32_t listed = conditions.serializeOwned(archive, RUNTIME_CLASS(RDOlapGridQualifyDimCondition));
        for (int32_t i = 0; i < conditions.getSize(); ++i)
            if (!definition->getQualifyDimConditions().add(conditions.condition(i)))
                delete conditions.condition(i);
        conditions.setSize(0);
        if (listed)
            return listed;
        int16_t fetchOption = 0;
        if (uint32_t status = archive.readShortSafe(fetchOption))
            return status;
        definition->setFetchOption(static_cast<uint16_t>(fetchOption));
    } else {
        ClearCurrentError();
    }
    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    if (uint32_t status = RDOlapGridSectionHeadingObject::createForGrid(this, heading))
        return status;
    heading->setPlacement(RDOlapGridHeading::NotPlaced);
    m_sectionHeading = std::move(heading);
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    layout();
    ComPtr<IOlapView> viewpoint;
    if (uint32_t status = CreateOlapQueryView(viewpoint))
        return status;
    definition->setViewpoint(viewpoint.get());
    return 0;
}
