/*
 * Moves an OLAP grid between two stored states, each made of a view, parameters, conditions and a
 * layout, and keeps the cube's own command history in step with the report's. The constructor
 * registers the given cube command and stores the new state; setup stores the old one and
 * completes the new layout's keys. perform and undo both go through applyState and then
 * applyLayout, while redo repeats the cube command and runs perform again. undo and redo need a
 * cube command, whereas perform can also run without one. makePivot is the entry for exchanging
 * rows and columns, and it runs the exchange on the view before the command exists.
 */
#include "commands/analysis/RDChangeOlapGridObjectCommand.h"

#include "analysis/olap/conditions/RDOlapGridGroupCondition.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/definition/OlapViewpointAxes.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olap/style/RDOlapGridStyle.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "database/olap/OlapStatus.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"
#include "totals/olap/DSOlapValueGridManager.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

IMPLEMENT_DYNAMIC(RDChangeOlapGridObjectCommand, RDChangeObjectCommand)

namespace {

// The lists read from an image own their elements until the grid has
// taken copies.
struct OlapStateLists {
    // The destructor frees the elements of both lists, so the early returns in the functions that
    // read an image need no cleanup of their own.
    RDOlapGridQualifyDimConditionList conditions;
    RDOlapGridRowColumnParameterList parameters;
    ~OlapStateLists()
    {
        conditions.destroyAll();
        parameters.deleteAll();
    }
};

// The dimensions along the grid's rows (or columns), each once, in order.
std::vector<CString> olapGridDimensions(const RDOlapGridDefinition& definition, bool rows)
{
    std::vector<CString> keys;
    const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
    for (int32_t i = 0; i < count; ++i) {
        RDGridGroup* group = rows ? static_cast<RDGridGroup*>(definition.getRowGrouping(i))
                                  : static_cast<RDGridGroup*>(definition.getColumnGrouping(i));
        const auto* condition = dynamic_cast<const RDOlapGridGroupCondition*>(group->getCondition());
        const RDOlapDimensionFieldDefinition* field = condition ? condition->getDimension() : nullptr;
        const CString key = field ? field->getKey() : CString();
        // Just neighbouring repeats are merged, which suits several levels of one dimension lying
        // side by side: keys {Time, Time, Region} give {Time, Region}. A group without a dimension
        // contributes an empty key.
        if (keys.empty() || keys.back() != key)
            keys.push_back(key);
    }
    return keys;
}

// The dimensions of one axis of a view; none when it cannot be read.
std::vector<CString> olapViewDimensions(IUnknown* view, int16_t axis)
{
    std::vector<CString> names;
    ComPtr<IOlapDimensionList> dimensions;
    int32_t count = 0;
    if (olapaxes::axisDimensions(view, axis, dimensions, OlapStatus::MetaDataFailed)
        || olapaxes::dimensionCount(dimensions.get(), count)) {
        // A view that cannot be read is an answer here and not a failure of the command, so the
        // error it left behind is cleared.
        ClearCurrentError();
        return names;
    }
    // The dimension list is counted from 1, so the last index is count itself.
    for (int32_t i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        CString name;
        if (!olapaxes::dimensionAt(dimensions.get(), i, dimension) || olapaxes::objectName(dimension.get(), name)) {
            ClearCurrentError();
            // Names gathered so far are discarded, since a partial list could match the grid's
            // dimensions by accident.
            return {};
        }
        names.push_back(name);
    }
    return names;
}

// Whether the view shows the grid's rows as its columns and its columns as
// its rows: the grid is then pivoted, keeping its levels and formats,
// rather than made again from the view.
bool olapViewSwapsGrid(const RDOlapGridDefinition& definition, IUnknown* view)
{
    const std::vector<CString> rows = olapGridDimensions(definition, true);
    const std::vector<CString> columns = olapGridDimensions(definition, false);
    // With rows {Time} and columns {Region}, a view that has Time on its columns and Region on its
    // rows is a swap. Equal lists on both axes are ruled out first, because a swap could not be
    // told from no change.
    return rows != columns && olapViewDimensions(view, olapaxes::ColumnAxis) == rows
        && olapViewDimensions(view, olapaxes::RowAxis) == columns;
}

} // namespace

RDChangeOlapGridObjectCommand::RDChangeOlapGridObjectCommand(RDReportDocument* document, RDOlapGridObject* grid,
    IUnknown* cubeObject, const RDOlapGridRowColumnParameterList& parameters,
    const RDOlapGridQualifyDimConditionList& conditions, const VGridObjectLayoutDesc& newLayout,
    IOlapCommand* olapCommand, const OlapGridOptionRecord* options, uint16_t keepHeadings)
    : RDChangeObjectCommand(document, NameId, grid), m_keepHeadings(keepHeadings)
{
    RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    RDOlapCubeInfo* cubeInfo = definition ? definition->getCubeInfo() : nullptr;
    if (cubeInfo) {
        IUnknown* cube = nullptr;
        cubeInfo->getCube(&cube);
        // getCube hands over a counted reference; adopting it releases that count at the end of
        // the block, while m_cube keeps its own from the query.
        ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(cube);
        m_cube = held ? ComPtr<IOlapCommandList>::query(held.get(), IID_IOlapCommandList) : ComPtr<IOlapCommandList>();
    }
    if (olapCommand) {
        m_olapCommand = ComPtr<IOlapCommand>(olapCommand);
        // A command the cube cannot keep cannot be undone through it.
        if (!m_cube || FAILED(m_cube->addCommand(olapCommand, 1)))
            m_constructionStatus = Status::NotSupported;
    }
    RDReportDefinition* report = getReportDefinition();
    if (!m_constructionStatus)
        m_constructionStatus = m_newState.writeFromArguments(cubeObject, conditions, parameters, options,
            report ? report->getFieldManager() : nullptr);
    // The first failure is the one kept; the layout is copied once the state image has been
    // written.
    if (!m_constructionStatus)
        m_constructionStatus = m_newLayout.assign(newLayout);
}

RDChangeOlapGridObjectCommand::~RDChangeOlapGridObjectCommand()
{
    // The cube forgets the command with the command that tied it.
    if (m_cube && m_olapCommand)
        (void)m_cube->removeCommand(m_olapCommand.get());
}

uint32_t RDChangeOlapGridObjectCommand::makePivot(RDReportDocument* document, RDOlapGridObject& grid,
    RDChangeOlapGridObjectCommand*& command)
{
    // The output stays null on every failure path; when the call succeeds, the caller receives a
    // new command that still has to be set up.
    command = nullptr;
    RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The grid is brought up to date with the cube first, so that the exchange starts from the
    // current view.
    if (uint32_t status = grid.refreshFromCube())
        return status;
    ComPtr<IOlapView> view = GetOlapGridView(*definition);
    if (!view)
        return ReportError(Status::NotSupported);
    ComPtr<IOlapCommand> exchange;
    // The axes are exchanged on the live view now. What is read below is therefore already the
    // pivoted state, which becomes the new state of the command.
    if (FAILED(CreateOlapComponentObject(CLSID_OlapAxesExchange, CLSCTX_INPROC_SERVER, IID_IOlapCommand,
            reinterpret_cast<void**>(exchange.out())))
        || FAILED(exchange->setTarget(view.get())) || FAILED(exchange->execute()))
        return ReportError(UndoRedoFailedStatus);
    IUnknown* viewpoint = nullptr;
    OlapStateLists lists;
    uint32_t status = definition->getViewpointState(viewpoint, lists.parameters, lists.conditions);
    ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    // The parameters were recorded against the axes before the exchange, so they are brought into
    // line with the view as it now stands.
    if (status == 0)
        status = RDOlapGridRowColumnParameterList::fixParameterAxes(lists.parameters, view.get());
    // The grid's own layout: its keys follow the pivoted view on setup.
    VGridObjectLayoutDesc layout;
    if (status == 0)
        status = definition->fillLayoutFromDefinition(layout);
    if (status == 0) {
        // No option record is passed and the headings are kept, so perform leaves the section
        // heading alone and rereads the grid instead. A failure inside the constructor does not
        // show in this status; setup reports it.
        command = new (std::nothrow) RDChangeOlapGridObjectCommand(document, &grid, held.get(), lists.parameters,
            lists.conditions, layout, exchange.get(), nullptr, 1);
        status = command ? 0 : ReportError(Status::MemoryFull);
    }
    // Without a command to tie it to, the view takes its axes back.
    if (status)
        (void)exchange->undo();
    return status;
}

RDOlapGridObject* RDChangeOlapGridObjectCommand::getGrid() const
{
    return dynamic_cast<RDOlapGridObject*>(getTargetObject());
}

// Records everything undo needs while the grid is still unchanged: its view and lists, its layout
// and finally its formats. The steps are chained, so the first failure skips the rest and is
// returned.
uint32_t RDChangeOlapGridObjectCommand::setup()
{
    if (m_constructionStatus)
        return ReportError(m_constructionStatus);
    RDOlapGridObject* grid = getGrid();
    RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    IUnknown* viewpoint = nullptr;
    OlapStateLists lists;
    uint32_t status = definition->getViewpointState(viewpoint, lists.parameters, lists.conditions);
    ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    if (status)
        return status;
    // With the headings kept, none is stored in the image, which matches undo, where no
    // replacement heading is loaded in that case.
    auto* heading = m_keepHeadings ? nullptr
                                   : dynamic_cast<RDOlapGridSectionHeadingObject*>(grid->getSectionHeading());
    status = m_oldState.writeFromGrid(held.get(), lists.conditions, lists.parameters, heading,
        getReportDefinition()->getFieldManager());
    status = status ? status : definition->fillLayoutFromDefinition(m_oldLayout);
    status = status ? status : readLayoutKeys();
    return status ? status : m_oldFormats.write(*grid);
}

// Fills in the new layout's keys from the axes of the new view, rows first and then columns. It
// runs in setup because the layout handed to the constructor may still carry the keys of the
// former arrangement, as it does for a pivot.
uint32_t RDChangeOlapGridObjectCommand::readLayoutKeys()
{
    IUnknown* view = m_newState.getCubeObject();
    const ComPtr<IOlapView> olapView = view ? ComPtr<IOlapView>::query(view, IID_IOlapView) : ComPtr<IOlapView>();
    ComPtr<IOlapDimensionList> rows;
    ComPtr<IOlapDimensionList> columns;
    if (uint32_t status = olapaxes::axisDimensions(view, olapaxes::RowAxis, rows, OlapStatus::OpenCubeFailed))
        return status;
    if (uint32_t status = olapaxes::axisDimensions(view, olapaxes::ColumnAxis, columns, OlapStatus::OpenCubeFailed))
        return status;
    if (uint32_t status = m_newLayout.readKeysFromServer(rows.get(), olapView.get(), true))
        return status;
    return m_newLayout.readKeysFromServer(columns.get(), olapView.get(), false);
}

// Puts the grid into the state held by the image. `options` receives the stored option record when
// the caller wants it; `heading`, when given, is filled from the image and still has to be
// installed by the caller. A failure returns at once and may leave part of the state applied, so
// callers stop there.
uint32_t RDChangeOlapGridObjectCommand::applyState(RDOlapGridObject& grid, const OlapGridStateImage& image,
    std::optional<OlapGridOptionRecord>* options, RDOlapGridSectionHeadingObject* heading)
{
    RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    RDOlapCubeInfo* cubeInfo = definition ? definition->getCubeInfo() : nullptr;
    auto* manager = dynamic_cast<RDFieldManager*>(getReportDefinition()->getFieldManager());
    if (!cubeInfo || !manager)
        return ReportError(Status::NotSupported);
    IUnknown* connection = nullptr;
    if (uint32_t status = cubeInfo->connect(&connection))
        return status;
    // The call was made to open the connection; the temporary pointer takes over the returned
    // reference and releases it at the end of this statement.
    ComPtr<IUnknown>::adopt(connection);
    if (heading) {
        // The heading's elements name the grid's conditions by index: the
        // grid takes the image's conditions before the heading loads.
        OlapStateLists first;
        if (uint32_t status = image.read(first.conditions, first.parameters, manager))
            return status;
        if (!definition->setQualifyDimConditions(first.conditions))
            return ReportError(Status::MemoryFull);
    }
    // A fresh pair of lists is read even after the pass above, this time with the heading and
    // option record loaded along with them.
    OlapStateLists lists;
    if (uint32_t status = image.read(lists.conditions, lists.parameters, manager, options, heading))
        return status;
    const bool hadParameters = definition->hasRowColumnParameters();
    // Going from no row and column parameters to some, or back, makes the fetched data unusable
    // for the new state. A change from one non-empty list to another does not drop it here.
    if (hadParameters != (lists.parameters.getSize() > 0))
        grid.dropFetchedData();
    IUnknown* current = nullptr;
    definition->getViewpoint(current);
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(current);
    // A pivot needs the same view object that the grid already shows, with its axes now exchanged.
    // makePivot, undoCommand and redoCommand change the view in place, which is how this case
    // arises; another view object goes through applyViewpoint.
    if (current && current == image.getCubeObject() && olapViewSwapsGrid(*definition, current)) {
        if (uint32_t status = definition->pivot())
            return status;
        // pivot() receives neither list, so the conditions and parameters are set separately here,
        // while applyViewpoint takes them as arguments.
        if (!definition->setQualifyDimConditions(lists.conditions)
            || !definition->setRowColumnParameters(lists.parameters))
            return ReportError(Status::MemoryFull);
        grid.notifyDependents(RDOlapGridObject::PivotedHint, nullptr);
    } else if (uint32_t status = definition->applyViewpoint(*manager, image.getCubeObject(), lists.parameters,
                   lists.conditions)) {
        return status;
    }
    // A grid with a corner cell is given its summary field before the layout is computed.
    if (definition->getCornerCell()) {
        if (uint32_t status = definition->ensureSummaryField(*manager))
            return status;
    }
    grid.layout();
    return 0;
}

// Brings the section heading into line with the new state; a grid without such a heading is left
// as it is. The record is translated with the conditions the grid holds now, so applyState has to
// run first.
uint32_t RDChangeOlapGridObjectCommand::rebuildHeading(RDOlapGridObject& grid, const OlapGridOptionRecord* options)
{
    auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(grid.getSectionHeading());
    if (!heading)
        return 0;
    // Without a stored record the heading is derived from the grid itself.
    if (!options)
        return heading->updateFromGrid(true);
    RDOlapSectHeadLayout layout;
    if (uint32_t status = options->toHeadingLayout(grid.getOlapGridDefinition()->getQualifyDimConditions(), layout))
        return status;
    return heading->applyLayout(layout, true);
}

uint32_t RDChangeOlapGridObjectCommand::applyLayout(RDOlapGridObject& grid, const VGridObjectLayoutDesc& layout)
{
    RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    // The style is updated before the definition takes the layout; a definition with another kind
    // of style skips this and still gets the layout.
    if (auto* style = dynamic_cast<RDOlapGridStyle*>(definition->getStyle()))
        applyLayoutStyle(*style, layout);
    if (uint32_t status = definition->applyLayout(layout))
        return status;
    grid.layout();
    return 0;
}

uint32_t RDChangeOlapGridObjectCommand::reread(RDOlapGridObject& grid)
{
    // The values kept for the grid go with what it read before.
    if (auto* kept = dynamic_cast<DSOlapValueGridManager*>(getDocument()->getOlapGridManager()))
        kept->removeObjectGrids(static_cast<uint16_t>(grid.getGridNumber()));
    if (uint32_t status = grid.refreshFromCube())
        return status;
    grid.layout();
    grid.notifyDependents(RereadHint, nullptr);
    return 0;
}

// The record pairs the bounds from before the step with the grid in its present state, so it is
// sent after the layout is finished.
void RDChangeOlapGridObjectCommand::reportBounds(RDOlapGridObject& grid, const RECT& previous)
{
    RDChangeObjectBoundsData record(&grid, grid.getSection(), previous, 0, 1);
    getDocument()->fireChange(nullptr, RDEditHints::ObjectBounds, &record);
}

uint32_t RDChangeOlapGridObjectCommand::perform()
{
    RDOlapGridObject* grid = getGrid();
    RDSection* section = grid ? grid->getSection() : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    // Taken on each run, redo included, since redo goes through perform. Undo later compares the
    // section with this height.
    m_oldOuterBounds = grid->getOuterBounds();
    m_oldSectionHeight = section->getHeight();
    RDChangeObjectContentsData contents(grid);
    // Announced before the grid changes, while its old contents are still in place.
    getDocument()->fireChange(nullptr, RDEditHints::ObjectContents, &contents);
    if (!grid->getOlapGridDefinition() || !grid->getOlapGridDefinition()->getCubeInfo())
        return ReportError(Status::NotSupported);
    std::optional<OlapGridOptionRecord> options;
    if (uint32_t status = applyState(*grid, m_newState, &options, nullptr))
        return status;
    // The heading is rebuilt between the state and the layout: it needs the new conditions, which
    // applyState has just set.
    if (!m_keepHeadings) {
        if (uint32_t status = rebuildHeading(*grid, options ? &*options : nullptr))
            return status;
    }
    if (uint32_t status = applyLayout(*grid, m_newLayout))
        return status;
    // When the headings stay, as for a pivot, the cached values are dropped and the grid is read
    // again from the cube.
    if (m_keepHeadings) {
        if (uint32_t status = reread(*grid))
            return status;
    }
    m_newOuterBounds = grid->getOuterBounds();
    // The section grows but does not shrink: with a height of 300, a grid ending at 420 gives 420
    // and one ending at 250 leaves 300.
    m_newSectionHeight = std::max(m_oldSectionHeight, static_cast<int32_t>(m_newOuterBounds.bottom));
    reportBounds(*grid, m_oldOuterBounds);
    if (m_newSectionHeight != m_oldSectionHeight)
        getReportDefinition()->changeSectionHeight(section, m_newSectionHeight, false);
    // With a cube command the change is already in the cube's list from the constructor. Without
    // one, the cube is told here that it has changed, and a cube that cannot be told makes the
    // step fail.
    if (!m_olapCommand && (!m_cube || FAILED(m_cube->markChanged(0))))
        return ReportError(Status::NotSupported);
    if (uint32_t status = grid->refreshDependentCharts(false))
        return status;
    // Reached after the dependent charts have been refreshed; the earlier error returns do not
    // mark the document.
    markModified();
    return 0;
}

uint32_t RDChangeOlapGridObjectCommand::undo()
{
    RDOlapGridObject* grid = getGrid();
    RDSection* section = grid ? grid->getSection() : nullptr;
    // Undo works through the cube's own history, so a command made without an IOlapCommand cannot
    // be undone.
    if (!section || !m_cube || !m_olapCommand)
        return ReportError(Status::NotSupported);
    RDChangeObjectContentsData contents(grid);
    getDocument()->fireChange(nullptr, RDEditHints::ObjectContents, &contents);
    // The cube goes back first. applyState then finds the view with its former axes and can
    // recognise the swap and pivot the grid back.
    if (FAILED(m_cube->undoCommand(m_olapCommand.get())))
        return ReportError(UndoRedoFailedStatus);
    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    if (!m_keepHeadings && grid->getSectionHeading()) {
        // A separate heading is loaded from the old image and replaces the present one after
        // applyState succeeds; on failure the unique_ptr deletes it and the grid keeps the heading
        // it has.
        heading.reset(new (std::nothrow) RDOlapGridSectionHeadingObject(section, grid));
        if (!heading)
            return ReportError(Status::MemoryFull);
    }
    if (!grid->getOlapGridDefinition() || !grid->getOlapGridDefinition()->getCubeInfo())
        return ReportError(ConnectionFailedStatus);
    if (uint32_t status = applyState(*grid, m_oldState, nullptr, heading.get()))
        return status;
    if (heading)
        grid->setSectionHeading(std::move(heading));
    if (uint32_t status = applyLayout(*grid, m_oldLayout))
        return status;
    auto* fields = dynamic_cast<RDFieldManager*>(getReportDefinition()->getFieldManager());
    // The formats go on last, over the restored layout, since applying the layout afterwards could
    // overwrite them; the grid is then laid out again with them in place.
    if (uint32_t status = m_oldFormats.read(*grid, fields))
        return status;
    grid->layout();
    reportBounds(*grid, m_newOuterBounds);
    // The height recorded by the last perform is restored, which takes back the growth made for
    // the new state.
    if (section->getHeight() != m_oldSectionHeight)
        getReportDefinition()->changeSectionHeight(section, m_oldSectionHeight, true);
    if (uint32_t status = grid->refreshDependentCharts(false))
        return status;
    markModified();
    return 0;
}

uint32_t RDChangeOlapGridObjectCommand::redo()
{
    if (!m_cube || !m_olapCommand)
        return ReportError(Status::NotSupported);
    // The cube command runs again before the report side follows, so perform finds the view as it
    // was on the first run and records bounds and heights anew.
    if (FAILED(m_cube->redoCommand(m_olapCommand.get())))
        return ReportError(UndoRedoFailedStatus);
    return perform();
}
