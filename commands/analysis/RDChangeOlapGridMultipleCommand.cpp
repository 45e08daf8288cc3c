#include "commands/analysis/RDChangeOlapGridMultipleCommand.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "commands/analysis/GridStyleFollowUps.h"
#include "commands/analysis/RDChangeOlapGridObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeOlapGridMultipleCommand, RDChangeGridMultipleCommand)

RDChangeOlapGridMultipleCommand::RDChangeOlapGridMultipleCommand(RDReportDocument* document, RDOlapGridObject* grid,
    IUnknown* cubeObject, const RDOlapGridRowColumnParameterList& parameters,
    const RDOlapGridQualifyDimConditionList& conditions, const VGridObjectLayoutDesc* newLayout,
    IOlapCommand* olapCommand, uint16_t keepHeadings)
    : RDChangeGridMultipleCommand(document, NameId)
{
    (void)getObjectLocation(grid, m_gridLocation);
    if (newLayout)
        m_constructionStatus = m_newLayout.assign(*newLayout);
    // Child 0 is made now: it hands the OLAP command to the cube as it is
    // built, tying it to this command.
    m_firstChild.reset(new (std::nothrow) RDChangeOlapGridObjectCommand(document, grid, cubeObject, parameters,
        conditions, olapCommand, keepHeadings));
    if (!m_firstChild && !m_constructionStatus)
        m_constructionStatus = Status::MemoryFull;
}

RDChangeOlapGridMultipleCommand::~RDChangeOlapGridMultipleCommand() = default;

RDGridObject* RDChangeOlapGridMultipleCommand::getGridObject()
{
    return dynamic_cast<RDOlapGridObject*>(getObjectAtLocation(m_gridLocation));
}

uint32_t RDChangeOlapGridMultipleCommand::setup()
{
    if (m_constructionStatus)
        return ReportError(m_constructionStatus);
    auto* grid = dynamic_cast<RDOlapGridObject*>(getGridObject());
    RDOlapCubeInfo* cube = grid && grid->getOlapGridDefinition() ? grid->getOlapGridDefinition()->getCubeInfo()
                                                                 : nullptr;
    IUnknown* connection = nullptr;
    if (!cube || cube->connect(&connection) != Status::Ok || !connection)
        return ReportError(ConnectionFailedStatus);
    connection->Release();
    if (!m_firstChild)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_firstChild->setup())
        return status;
    return addCommand(m_firstChild.release()) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDChangeOlapGridMultipleCommand::addFollowUpCommands()
{
    RDGridObject* grid = getGridObject();
    if (!grid)
        return ReportError(Status::NotSupported);
    if (!m_newLayout.getCellFormats().empty()) {
        if (uint32_t status = addCellStyleCommands(*this, *grid, m_newLayout.getCellFormats()))
            return status;
    }
    if (!m_newLayout.getRowLabelFormats().empty()) {
        if (uint32_t status = addRowStyleCommands(*this, *grid, m_newLayout.getRowLabelFormats()))
            return status;
    }
    if (!m_newLayout.getColumnLabelFormats().empty())
        return addColumnStyleCommands(*this, *grid, m_newLayout.getColumnLabelFormats());
    return 0;
}
