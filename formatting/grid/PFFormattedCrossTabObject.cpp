/*
 * Ties the formatted grid to cross-tabs: it obtains the computed value grid through one finder
 * shared by the whole program, makes the row, column and cell objects, and answers which empty
 * rows, empty columns and subtotals are to be left out. The finder has to be installed before
 * fetchValueGrid runs; without one the fetch hands back a null grid. The emptiness tests read that
 * value grid and answer 0 while there is none.
 */
#include "formatting/grid/PFFormattedCrossTabObject.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <new>

namespace {

PFCrossTabGridFinder installedFinder = nullptr;

bool subtotalSuppressedAt(const RDGridGroup* group)
{
    const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
    return condition && condition->isSubtotalSuppressed();
}

} // namespace

PFCrossTabGridFinder SetFormattedCrossTabGridFinder(PFCrossTabGridFinder finder)
{
    const PFCrossTabGridFinder previous = installedFinder;
    installedFinder = finder;
    return previous;
}

PFFormattedCrossTabObject::PFFormattedCrossTabObject(RDCrossTabObject* crossTab, PFFormattedSection* section)
    : PFFormattedGridObject(crossTab, section), crossTabObject(crossTab)
{
}

uint32_t PFFormattedCrossTabObject::fetchValueGrid(FormulaDataSource* context, DSValueGrid*& grid)
{
    // A null grid is an ordinary answer here, not an error: the status stays 0, so callers have to
    // test the grid itself.
    grid = installedFinder && crossTabObject ? installedFinder(*crossTabObject, context, recordDataContext())
                                             : nullptr;
    return 0;
}

DSDataContext* PFFormattedCrossTabObject::recordDataContext() const
{
    // The cast gives null for any other kind of formatting context, and the finder is then called
    // with no record context.
    auto* records = dynamic_cast<PFFormattingDataContext*>(getFormattingContext());
    return records ? records->getRecordDataContext() : nullptr;
}

PFFormattedGridCell* PFFormattedCrossTabObject::createCell(RDGridCell* definition)
{
    return new (std::nothrow) PFFormattedCrossTabCell(this, definition);
}

PFFormattedGridGroup* PFFormattedCrossTabObject::createGroup(RDGridGroup* definition, uint16_t valueIndex, bool row)
{
    // The definition decides when there is one, and the row flag counts only without it. A
    // definition that is neither row nor column therefore yields null, whatever the flag says.
    const bool isRow = definition ? definition->isRow() : row;
    const bool isColumn = definition ? definition->isColumn() : !row;
    if (isRow)
        return new (std::nothrow) PFFormattedCrossTabRow(this, definition, valueIndex);
    if (isColumn)
        return new (std::nothrow) PFFormattedCrossTabColumn(this, definition, valueIndex);
    return nullptr;
}

PFFormattedGridObject* PFFormattedCrossTabObject::createPart() const
{
    // The part refers to the same cross-tab definition and section as this object. The formatting
    // context is not a constructor argument, so it is handed over separately.
    auto* part = new (std::nothrow) PFFormattedCrossTabObject(crossTabObject, formattedSection);
    if (part)
        part->setFormattingContext(getFormattingContext());
    return part;
}

uint16_t PFFormattedCrossTabObject::isRowEmpty(uint16_t row)
{
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    if (!style || !style->suppressEmptyRows || !valueGrid)
        return 0;
    // The first cell that shows something settles the answer. A value grid without columns never
    // enters the loop, so its rows count as empty.
    for (int32_t c = 0; c < valueGrid->getColumnCount(); ++c)
        if (!isCellEmpty(valueGrid->getCell(row, c)))
            return 0;
    return 1;
}

uint16_t PFFormattedCrossTabObject::isColumnEmpty(uint16_t column)
{
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    if (!style || !style->suppressEmptyColumns || !valueGrid)
        return 0;
    for (int32_t r = 0; r < valueGrid->getRowCount(); ++r)
        if (!isCellEmpty(valueGrid->getCell(r, column)))
            return 0;
    return 1;
}

uint16_t PFFormattedCrossTabObject::isRowSubtotalSuppressed(uint16_t level) const
{
    // The range test comes before the definition lookup. With rowCount 4, levels 1 and 2 ask their
    // group's condition, while levels 0 and 3 answer 0 at once.
    return level != 0 && level < rowCount - 1 && subtotalSuppressedAt(definitionRow(level)) ? 1 : 0;
}

uint16_t PFFormattedCrossTabObject::isColumnSubtotalSuppressed(uint16_t level) const
{
    return level != 0 && level < columnCount - 1 && subtotalSuppressedAt(definitionColumn(level)) ? 1 : 0;
}
