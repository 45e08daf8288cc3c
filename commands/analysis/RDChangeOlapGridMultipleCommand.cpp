/*
 * Keeps the requested OLAP grid state as an image and later makes the child command that applies
 * it. The constructor stores the arguments and remembers the first failure; setup checks that the
 * cube can be reached, reads the image back and builds the child from the result. Once the child
 * has changed the grid, addFollowUpCommands compares nothing itself but passes the style lists of
 * the new layout to the shared helpers. The grid is found by location each time it is needed.
 */
#include "commands/analysis/RDChangeOlapGridMultipleCommand.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "commands/analysis/GridStyleFollowUps.h"
#include "commands/analysis/RDChangeOlapGridObjectCommand.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <memory>
#include <new>
#include <optional>

IMPLEMENT_DYNAMIC(RDChangeOlapGridMultipleCommand, RDChangeGridMultipleCommand)

RDChangeOlapGridMultipleCommand::RDChangeOlapGridMultipleCommand(RDReportDocument* document, RDOlapGridObject* grid,
    IUnknown* cubeObject, const RDOlapGridRowColumnParameterList& parameters,
    const RDOlapGridQualifyDimConditionList& conditions, const VGridObjectLayoutDesc* newLayout,
    IOlapCommand* olapCommand, const OlapGridOptionRecord* options, uint16_t keepHeadings)
    : RDChangeGridMultipleCommand(document, NameId), m_olapCommand(olapCommand), m_keepHeadings(keepHeadings)
{
    (void)getObjectLocation(grid, m_gridLocation);
    RDReportDefinition* report = getReportDefinition();
    // The image is written at once, so the caller's lists need not outlive the constructor. A
    // failure is kept for setup, and the layout is then not copied.
    m_constructionStatus = m_newState.writeFromArguments(cubeObject, conditions, parameters, options,
        report ? report->getFieldManager() : nullptr);
    if (newLayout && !m_constructionStatus)
        m_constructionStatus = m_newLayout.assign(*newLayout);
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
    // The connection was requested to prove that the cube can be reached; the reference itself is
    // not needed and is given back.
    connection->Release();
    RDOlapGridQualifyDimConditionList conditions;
    RDOlapGridRowColumnParameterList parameters;
    std::optional<OlapGridOptionRecord> read;
    uint32_t status = m_newState.read(conditions, parameters, getReportDefinition()->getFieldManager(), &read);
    std::unique_ptr<RDChangeOlapGridObjectCommand> child;
    if (status == 0) {
        // An image without an option record leaves `read` empty, and a default record stands in,
        // so the child receives options in either case.
        const OlapGridOptionRecord options = read.value_or(OlapGridOptionRecord());
        child.reset(new (std::nothrow) RDChangeOlapGridObjectCommand(getDocument(), grid, m_newState.getCubeObject(),
            parameters, conditions, m_newLayout, m_olapCommand.get(), &options, m_keepHeadings));
        status = child ? 0 : ReportError(Status::MemoryFull);
    }
    // The child's constructor has written both lists into its own image, so their elements can be
    // freed here whether or not the child was made.
    conditions.destroyAll();
    parameters.deleteAll();
    // The status is tested first so that setup is not called through a null child when memory ran
    // out.
    status = status ? status : child->setup();
    if (status)
        return status;
    return addCommand(child.release()) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDChangeOlapGridMultipleCommand::addFollowUpCommands()
{
    RDGridObject* grid = getGridObject();
    if (!grid)
        return ReportError(Status::NotSupported);
    // A list is in use when it holds entries.
    if (!m_newLayout.getCellFormats().empty()) {
        // Cells come first, then row headings, then column headings; the first failure ends the
        // sequence and is returned.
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
