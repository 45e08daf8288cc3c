/*
 * Inserts an OLAP grid from a cube description, a stored state and a layout. The constructor
 * copies its arguments into members, so createObject can build the grid later without the caller's
 * lists. createObject then connects the cube, applies the view, gives the grid its heading,
 * applies the layout and measures the result. A unique_ptr holds the grid throughout, so an early
 * return destroys the unfinished grid.
 */
#include "commands/analysis/RDInsertOlapGridObjectCommand.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olap/style/RDOlapGridStyle.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>
#include <new>
#include <optional>

IMPLEMENT_DYNAMIC(RDInsertOlapGridObjectCommand, RDInsertObjectCommand)

namespace {

// The lists read from the image own their elements until the grid has
// taken copies.
struct OlapInsertLists {
    RDOlapGridQualifyDimConditionList conditions;
    RDOlapGridRowColumnParameterList parameters;
    // Runs on every return from createObject after the lists are declared, including when read
    // fails partway.
    ~OlapInsertLists()
    {
        conditions.destroyAll();
        parameters.deleteAll();
    }
};

} // namespace

RDInsertOlapGridObjectCommand::RDInsertOlapGridObjectCommand(RDReportDocument* document,
    const RDOlapCubeInfo& cubeInfo, IUnknown* cubeObject, const RDOlapGridRowColumnParameterList& parameters,
    const RDOlapGridQualifyDimConditionList& conditions, const VGridObjectLayoutDesc& layout,
    const OlapGridOptionRecord* options, RDSection* section, const RECT& rectangle)
    : RDInsertObjectCommand(document, NameId, section, rectangle)
{
    RDReportDefinition* report = getReportDefinition();
    // A constructor cannot return a status, so the first failure is kept, the later copies are
    // skipped and createObject reports it.
    if (!m_cubeInfo.copyFrom(cubeInfo))
        m_constructionStatus = Status::MemoryFull;
    if (!m_constructionStatus)
        m_constructionStatus = m_state.writeFromArguments(cubeObject, conditions, parameters, options,
            report ? report->getFieldManager() : nullptr);
    if (!m_constructionStatus)
        m_constructionStatus = m_layout.assign(layout);
}

RDInsertOlapGridObjectCommand::~RDInsertOlapGridObjectCommand() = default;

uint32_t RDInsertOlapGridObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    if (m_constructionStatus)
        return ReportError(m_constructionStatus);
    RDSection* section = getTargetSection();
    auto* manager = dynamic_cast<RDFieldManager*>(getReportDefinition()->getFieldManager());
    if (!section || !manager)
        return ReportError(Status::NotSupported);
    auto* style = new (std::nothrow) RDOlapGridStyle;
    if (!style)
        return ReportError(Status::MemoryFull);
    applyLayoutStyle(*style, m_layout);
    std::unique_ptr<RDOlapGridObject> grid(RDOlapGridObject::createNew(section, &m_cubeInfo, style,
        &m_layout.getRowLabelFormats(), &m_layout.getColumnLabelFormats(), &m_layout.getCellFormats()));
    if (!grid)
        return ReportError(Status::MemoryFull);
    RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
    IUnknown* connection = nullptr;
    if (uint32_t status = definition->getCubeInfo()->connect(&connection))
        return status;
    // The adopting ComPtr is a temporary, so the connection's reference is held no longer than
    // this statement.
    ComPtr<IUnknown>::adopt(connection);
    OlapInsertLists lists;
    std::optional<OlapGridOptionRecord> options;
    // Fills the lists and the optional heading options from the stored image; the cube object used
    // next is asked of m_state after this.
    if (uint32_t status = m_state.read(lists.conditions, lists.parameters, manager, &options))
        return status;
    if (uint32_t status = definition->applyViewpoint(*manager, m_state.getCubeObject(), lists.parameters,
            lists.conditions))
        return status;
    std::unique_ptr<RDOlapGridSectionHeadingObject> made;
    if (uint32_t status = RDOlapGridSectionHeadingObject::createForGrid(grid.get(), made))
        return status;
    // The plain pointer is taken before the move empties made; the grid owns the heading from then
    // on.
    RDOlapGridSectionHeadingObject* heading = made.get();
    grid->setSectionHeading(std::move(made));
    RDOlapSectHeadLayout headingLayout;
    // The conditions come from the definition, so applyViewpoint must have run by now. A state
    // without an option record gets a default-constructed one.
    if (uint32_t status = options.value_or(OlapGridOptionRecord()).toHeadingLayout(
            definition->getQualifyDimConditions(), headingLayout))
        return status;
    if (uint32_t status = heading->applyLayout(headingLayout, true))
        return status;
    if (uint32_t status = definition->applyLayout(m_layout))
        return status;
    grid->layout();
    // The grid's size is known after its layout, so the rectangle keeps its top left corner and
    // takes the measured extent. Placed at 100, 200 with a size of 3000 by 1500, it becomes 100,
    // 200, 3100, 1700.
    const RECT& placed = getRectangle();
    const SIZE size = grid->getSize();
    setRectangle(RECT{placed.left, placed.top, placed.left + size.cx, placed.top + size.cy});
    // Ownership leaves the unique_ptr once nothing more can fail; until then object stays null.
    object = grid.release();
    return 0;
}
