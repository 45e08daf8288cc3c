#include "commands/analysis/RDUpdateAllOLAPGridLocations.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportUpdates.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "totals/olap/DSOlapValueGridManager.h"

IMPLEMENT_DYNAMIC(RDUpdateAllOLAPGridLocations, RDNotUndoableCommand)

namespace {

constexpr int32_t LocaleEqual = 2;
// The views' hint of a change of an object's contents.
constexpr int32_t ContentsChanged = 1004;

bool sameLocation(const CString& wanted, BSTR text)
{
    return LocaleCompare(0, wanted.GetString(), -1, text ? text : u"", -1) == LocaleEqual;
}

} // namespace

RDUpdateAllOLAPGridLocations::RDUpdateAllOLAPGridLocations(RDReportDocument* document, const CString& oldServer,
    const CString& oldDatabase, RDOlapCubeInfo* newCube, HWND owner)
    : RDNotUndoableCommand(document), m_reportDocument(document), m_oldServer(oldServer),
      m_oldDatabase(oldDatabase), m_newCube(newCube), m_owner(owner)
{
}

bool RDUpdateAllOLAPGridLocations::isOnOldLocation(const RDOlapCubeInfo& cube) const
{
    return sameLocation(m_oldServer, cube.getText(RDOlapCubeInfo::ServerName))
        && sameLocation(m_oldDatabase, cube.getText(RDOlapCubeInfo::DatabaseName));
}

uint32_t RDUpdateAllOLAPGridLocations::perform()
{
    RDReportDefinition* report = m_reportDocument ? m_reportDocument->getReportDefinition() : nullptr;
    if (!report || !m_newCube)
        return ReportError(Status::NotSupported);
    bool ontoEssbase = false;
    bool ontoOleDb8 = false;
    for (int32_t i = 0; i < report->getOlapGridObjectCount(); ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(report->getOlapGridObjectAt(i));
        RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
        const RDOlapCubeInfo* old = definition ? definition->getCubeInfo() : nullptr;
        if (!old || !isOnOldLocation(*old))
            continue;
        // An Essbase grid of the long form, or one with columns, needs its
        // members bound again on the short form.
        ontoEssbase = ontoEssbase || (m_newCube->isEssbaseServer()
            && (old->isEssbaseServerLong() || definition->getColumnDimensionCount() > 0));
        ontoOleDb8 = ontoOleDb8
            || (old->isOleDbForOlap() && !old->isOleDbForOlap8() && m_newCube->isOleDbForOlap8());
        if (const uint32_t status = grid->updateLocation(m_newCube))
            ShowError(status, m_owner);
        m_reportDocument->setModified(TRUE, FALSE);
        if (auto* kept = dynamic_cast<DSOlapValueGridManager*>(m_reportDocument->getOlapGridManager()))
            kept->removeObjectGrids(static_cast<uint16_t>(grid->getGridNumber()));
        RDChangeObjectContentsData record(grid);
        m_reportDocument->fireChange(nullptr, ContentsChanged, &record);
    }
    if (ontoEssbase)
        if (const uint32_t status = UpdateEssbaseGrids(report))
            return status;
    return ontoOleDb8 ? UpdateReportOlapGroupConditions(report) : Status::Ok;
}
