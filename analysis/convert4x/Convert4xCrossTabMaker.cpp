/*
 * Supplies the functions by which the 4.x conversion makes, extends, dresses and recognises
 * cross-tabs and puts a chart on one. They are gathered in one table, which
 * installConvert4xCrossTabMaker hands to the converter. Those that change an existing object take
 * it as a plain report object, find its real kind by dynamic_cast and answer NotSupported when it
 * does not fit. Making a cross-tab and adding groupings to one share addGroupings4x, so both
 * follow the same rules for conditions and summaries.
 */
#include "analysis/convert4x/Convert4xCrossTabMaker.h"

#include "analysis/convert4x/Convert4xCrossTabDressing.h"
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

using convert4x::Convert4xCrossTab;
using convert4x::Convert4xGroupCondition;

// The conditions run parallel to the groups by index. A group beyond the end of the list keeps the
// sort direction and condition it was created with.
void setGroupCondition4x(RDGroupOptions* options, const std::vector<Convert4xGroupCondition>& conditions, size_t i)
{
    if (!options || i >= conditions.size())
        return;
    options->setSortDirection(conditions[i].sortDirection);
    options->setCondition(conditions[i].condition);
}

// Adds the rows, then the columns, then the summary. A failure returns at once and leaves the
// groupings already added in the definition.
uint32_t addGroupings4x(RDCrossTabDefinition& definition, const Convert4xCrossTab& crossTab)
{
    for (size_t i = 0; i < crossTab.rows.size(); ++i) {
        if (const uint32_t status = definition.addRowGrouping(dynamic_cast<RDFieldDefinition*>(crossTab.rows[i])))
            return status;
        // The new grouping is looked up as the last one, not as number i, because the definition
        // may have had groupings before: with two already there and i = 0, the count is 3 and the
        // index 2.
        setGroupCondition4x(definition.getRowGroupCondition(definition.countRowGroupings() - 1),
            crossTab.rowConditions, i);
    }
    for (size_t i = 0; i < crossTab.columns.size(); ++i) {
        if (const uint32_t status
            = definition.addColumnGrouping(dynamic_cast<RDFieldDefinition*>(crossTab.columns[i])))
            return status;
        setGroupCondition4x(definition.getColumnGroupCondition(definition.countColumnGroupings() - 1),
            crossTab.columnConditions, i);
    }
    auto* summarized = dynamic_cast<RDFieldDefinition*>(crossTab.summarized);
    // Without a summarised field the groupings alone are a valid result.
    if (!summarized)
        return Status::Ok;
    // A summary field goes in at position 0, ahead of the summaries already there.
    if (summarized->isSummaryField())
        return definition.insertSummaryField(0, summarized);
    return definition.addSummary(summarized, RDSummaryFieldDefinitionBase::SumOperation, nullptr, 0, 0, 0);
}

// `object` stays null unless everything succeeds. Until then the unique_ptr owns the cross-tab and
// destroys it on an early return; release() then passes it to the caller.
uint32_t makeCrossTab4x(RDSection* section, const Convert4xCrossTab& crossTab, RDReportObject*& object)
{
    object = nullptr;
    std::unique_ptr<RDCrossTabObject> made(RDCrossTabObject::createCrossTab(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    RDCrossTabDefinition* definition = made->getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addGroupings4x(*definition, crossTab))
        return status;
    made->setLeft(crossTab.left);
    made->setTop(0);
    object = made.release();
    return Status::Ok;
}

uint32_t addCrossTabGroupings4x(RDReportObject& object, const Convert4xCrossTab& groups)
{
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(&object);
    RDCrossTabDefinition* definition = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    return addGroupings4x(*definition, groups);
}

// Creates the summary through the field manager of the cross-tab's definition and marks it as
// located in a cross-tab. The caller gets the field in `summary`; this function does not itself
// add it to the definition's summaries.
uint32_t makeCrossTabSummary4x(RDReportObject& object, RDFieldDefinitionInterface* summarized, int32_t operation,
    RDFieldDefinitionInterface*& summary)
{
    summary = nullptr;
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(&object);
    RDCrossTabDefinition* definition = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
    // Each step gives null when the one before it did, so the single test below covers a wrong
    // object, a missing definition and a missing manager.
    RDFieldManager* manager = definition ? definition->getFieldManager() : nullptr;
    auto* field = dynamic_cast<RDFieldDefinition*>(summarized);
    if (!manager || !field)
        return ReportError(Status::NotSupported);
    RDSummaryFieldDefinition* made = nullptr;
    if (const uint32_t status = manager->createSummaryField(nullptr, field, operation, nullptr, 0, made, 0, -1, 0))
        return status;
    made->setLocationKind(RDSummaryFieldDefinition::CrossTabLocation);
    summary = made;
    return Status::Ok;
}

bool isCrossTab4x(const RDReportObject& object)
{
    return dynamic_cast<const RDCrossTabObject*>(&object) != nullptr;
}

// The cross-tab summary that charts `field`: the summary itself or the
// summary of it; the first when none does.
uint16_t chartedSummaryIndex4x(const RDCrossTabObject& crossTab, const RDFieldDefinition* field)
{
    // A result of 0 can mean the first summary matched, none did, or there was nothing to compare.
    const RDGridObjectDefinition* definition = crossTab.getDefinition();
    if (!definition || !field)
        return 0;
    for (int16_t i = 0; i < definition->getSummaryCount(); ++i) {
        RDFieldDefinition* summary = definition->getSummaryField(i);
        const auto* base = dynamic_cast<const RDSummaryFieldDefinitionBase*>(summary);
        // For a charted field X and the summaries "sum of Y" and "sum of X", the second matches
        // through its summarised field and the result is 1.
        if (summary == field || (base && base->getSummarizedField() == field))
            return static_cast<uint16_t>(i);
    }
    return 0;
}

// Replaces the chart's value grid with one drawn from the cross-tab, keeping the charted summary,
// the layout and whether there are one or two levels.
uint32_t regridChart4x(RDReportObject& chart, RDReportObject& crossTab)
{
    auto* chartObject = dynamic_cast<RDChartObject*>(&chart);
    auto* grid = dynamic_cast<RDCrossTabObject*>(&crossTab);
    RDChartDefinition* definition = chartObject ? chartObject->getChartDefinition() : nullptr;
    if (!definition || !grid)
        return ReportError(Status::NotSupported);
    // When the chart has no group grid, `former` is null and the new grid gets summary 0, layout 0
    // and one level.
    const auto* former = dynamic_cast<const RDGroupValueGridDefinition*>(definition->getValueGridDefinition());
    const RDFieldDefinition* summarized = former && former->getSummaryCount() > 0 ? former->getSummaryField(0)
                                                                                   : nullptr;
    // Groups may be counted as made or still be pending, so the larger count decides: 0 made and 2
    // pending is two levels.
    const bool twoLevels
        = former && std::max<int32_t>(former->getGroupCount(), former->getPendingGroupCount()) >= 2;
    const uint32_t layout = former ? former->getLayout() : 0;
    auto* made = new (std::nothrow) RDCrossTabValueGridDefinition(definition->getReportDefinition(), grid,
        chartedSummaryIndex4x(*grid, summarized), layout, twoLevels ? 1 : 0);
    if (!made)
        return ReportError(Status::MemoryFull);
    // Everything wanted from the former grid has been read by now, so it is not touched after
    // being replaced.
    definition->setValueGridDefinition(made);
    return Status::Ok;
}

uint32_t dressCrossTabObject4x(RDReportObject& crossTab, const std::vector<RDReportObject*>& elements)
{
    auto* grid = dynamic_cast<RDCrossTabObject*>(&crossTab);
    if (!grid)
        return ReportError(Status::NotSupported);
    return dressCrossTab4x(*grid, elements);
}

// The cell margins of an old cross-tab, horizontal and vertical, in twips.
constexpr int32_t cellHorizontalMargin4x = 7;
// Twenty twips make a point, so this is 3 points and the horizontal margin about a third of one.
constexpr int32_t cellVerticalMargin4x = 60;

uint32_t applyCellDefaults4x(RDReportObject& crossTab)
{
    auto* grid = dynamic_cast<RDCrossTabObject*>(&crossTab);
    if (!grid)
        return ReportError(Status::NotSupported);
    // Row and column 0 are the totals: the counts take them in.
    for (int32_t column = 0; column < grid->getColumnCount(); ++column) {
        for (int32_t row = 0; row < grid->getRowCount(); ++row) {
            // Positions without a cell are skipped. The layout is updated once, after all margins
            // are set.
            if (RDGridCell* cell = grid->getCell(row, column))
                cell->setMargins(cellHorizontalMargin4x, cellVerticalMargin4x);
        }
    }
    return grid->updateLayout();
}

// The table is filled by position, so its order must follow the members of CrossTabMakers. It has
// static storage, so the pointer handed over on installation stays valid while the program runs.
const convert4x::CrossTabMakers crossTabMakers4x {makeCrossTab4x, isCrossTab4x, addCrossTabGroupings4x,
    makeCrossTabSummary4x, regridChart4x, dressCrossTabObject4x, applyCellDefaults4x};

} // namespace

void installConvert4xCrossTabMaker()
{
    (void)convert4x::installCrossTabMakers(&crossTabMakers4x);
}
