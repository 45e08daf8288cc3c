#include "commands/objects/RDClearGridObjectCommand.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <vector>

IMPLEMENT_DYNAMIC(RDClearAnalysisObjectCommand, RDClearObjectCommand)
IMPLEMENT_DYNAMIC(RDClearAnalysisObjectCommandList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDClearGridObjectCommand, RDClearObjectCommand)

namespace {

// The grid a chart or map of the cross-tab or OLAP kind takes its data
// from; none for another kind.
RDGridObjectValueGridDefinition* clearedGridSourceOf(RDReportObject& object)
{
    auto* analysis = dynamic_cast<RDAnalysisObject*>(&object);
    if (!analysis || !(analysis->isCrossTabKind() || analysis->isOlapKind()))
        return nullptr;
    return dynamic_cast<RDGridObjectValueGridDefinition*>(analysis->getValueGridDefinition());
}

} // namespace

RDClearAnalysisObjectCommand::RDClearAnalysisObjectCommand(RDReportDocument* document, RDReportObject* object,
    uint16_t linesAdjust)
    : RDClearObjectCommand(document, object, linesAdjust)
{
}

uint32_t RDClearAnalysisObjectCommand::undo()
{
    if (uint32_t status = RDClearObjectCommand::undo())
        return status;
    RDReportObject* object = getTargetObject();
    RDGridObjectValueGridDefinition* source = object ? clearedGridSourceOf(*object) : nullptr;
    if (m_grid && source) {
        source->setGridObject(dynamic_cast<RDGridObject*>(m_grid));
        // A cross-tab's chart takes the plotted summary from it again.
        (void)source->resolveReferences();
    }
    return 0;
}

RDClearGridObjectCommand::RDClearGridObjectCommand(RDReportDocument* document, RDReportObject* object,
    uint16_t linesAdjust)
    : RDClearObjectCommand(document, object, linesAdjust)
{
}

RDClearGridObjectCommand::~RDClearGridObjectCommand()
{
    m_dependents.deleteAll();
}

uint32_t RDClearGridObjectCommand::setup()
{
    if (uint32_t status = RDClearObjectCommand::setup())
        return status;
    RDReportObject* grid = getTargetObject();
    const RDSectionList& sections = getReportDefinition()->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            RDGridObjectValueGridDefinition* source = clearedGridSourceOf(*object);
            if (!source || source->getGridObject() != grid)
                continue;
            auto* clear = new (std::nothrow) RDClearAnalysisObjectCommand(getDocument(), object, 0);
            if (!clear || !m_dependents.add(clear)) {
                delete clear;
                return ReportError(Status::MemoryFull);
            }
            if (uint32_t status = clear->setup())
                return status;
        }
    }
    return 0;
}

uint32_t RDClearGridObjectCommand::clear(bool firstTime)
{
    // Found before its charts go: their removal may shift its index, and
    // the location keeps the index that undo puts it back at.
    RDReportObject* grid = getTargetObject();
    if (!grid)
        return ReportError(Status::NotSupported);
    for (int32_t i = m_dependents.getSize() - 1; i >= 0; --i) {
        RDClearAnalysisObjectCommand* dependent = m_dependents.command(i);
        if (uint32_t status = firstTime ? dependent->perform() : dependent->redo())
            return status;
    }
    if (uint32_t status = keepClipboardForm(*grid))
        return status;
    const uint32_t status = getReportDefinition()->removeReportObject(grid, false);
    performLinesHeight();
    return status;
}

uint32_t RDClearGridObjectCommand::perform()
{
    return clear(true);
}

uint32_t RDClearGridObjectCommand::redo()
{
    return clear(false);
}

uint32_t RDClearGridObjectCommand::undo()
{
    RDSection* section = nullptr;
    RDReportObject* grid = nullptr;
    if (uint32_t status = recreateObject(section, grid))
        return status;
    // Section index, object index and what is put back there (-1 the grid).
    std::vector<std::tuple<uint16_t, uint16_t, int32_t>> order;
    order.emplace_back(getTargetLocation().words[0], getTargetLocation().words[1], -1);
    for (int32_t i = 0; i < m_dependents.getSize(); ++i) {
        const RDObjectIdentity& at = m_dependents.command(i)->getTargetLocation();
        order.emplace_back(at.words[0], at.words[1], i);
    }
    std::stable_sort(order.begin(), order.end());
    bool inserted = false;
    for (const auto& [sectionIndex, objectIndex, which] : order) {
        if (which < 0) {
            // A failing insertion deletes the grid.
            inserted = true;
            if (uint32_t status = reinsertObject(section, grid))
                return status;
            undoLinesHeight();
            continue;
        }
        RDClearAnalysisObjectCommand* dependent = m_dependents.command(which);
        dependent->setGridForUndo(grid);
        if (uint32_t status = dependent->undo()) {
            if (!inserted)
                delete grid;
            return status;
        }
    }
    return 0;
}
