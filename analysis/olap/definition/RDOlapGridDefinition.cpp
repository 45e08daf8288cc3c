/*
 * Manages the rows and columns of an OLAP grid as runs, a run being neighbouring groups that share
 * one dimension field. The local Axis helper does the walking for both directions, and most public
 * getters only choose the direction. Two numberings are in use: run indexes count from the first
 * group, while dimension objects and save infos are looked up from the last group backwards.
 * Appending a dimension adds one group for each of its generations, and rebuildSaveInfos gives the
 * runs new save infos when their numbers no longer match. Style, cube info and viewpoint are
 * counted references that change only through their setters.
 */
#include "analysis/olap/definition/RDOlapGridDefinition.h"

#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/OlapGenerationRange.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <new>
#include <type_traits>

namespace {

// The dimension field of an OLAP group; none for another kind or none set.
const RDOlapDimensionFieldDefinition* dimensionOf(const RDGridGroup* group)
{
    // Rows and columns have separate classes, so both casts are tried. A null group passes through
    // both and yields null.
    if (const auto* row = dynamic_cast<const RDOlapGridRow*>(group))
        return row->getDimension();
    if (const auto* column = dynamic_cast<const RDOlapGridColumn*>(group))
        return column->getDimension();
    return nullptr;
}

const RDOlapGridGroupCondition* conditionOf(const RDGridGroup* group)
{
    return group ? dynamic_cast<const RDOlapGridGroupCondition*>(group->getCondition()) : nullptr;
}

// The walks of the dimension runs over one axis.
struct Axis {
    // Held by reference, so an Axis must not outlive the definition; the methods here make one on
    // the spot.
    const RDGridObjectDefinition& definition;
    bool rows;

    int32_t count() const { return rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount(); }
    const RDGridGroup* at(int32_t i) const
    {
        // The casts give both branches the common base type that the conditional expression needs.
        return rows ? static_cast<const RDGridGroup*>(definition.getRowGrouping(i))
                    : static_cast<const RDGridGroup*>(definition.getColumnGrouping(i));
    }
    // Compares field pointers of neighbours only, so a dimension that returns later counts again:
    // A, A, B, A are three runs.
    int32_t runCount() const
    {
        int32_t runs = 0;
        const RDOlapDimensionFieldDefinition* previous = nullptr;
        for (int32_t i = 0; i < count(); ++i) {
            const RDOlapDimensionFieldDefinition* field = dimensionOf(at(i));
            if (field != previous)
                ++runs;
            previous = field;
        }
        return runs;
    }
    // Counts the changes of dimension up to `row`, from 0: with A, A, B, C row 1 gives 0, row 2
    // gives 1 and row 3 gives 2. The test of `previous` keeps the first group from counting as a
    // change. A row past the end gives the index of the last run.
    int32_t runIndex(int32_t row) const
    {
        int32_t index = 0;
        const RDOlapDimensionFieldDefinition* previous = nullptr;
        for (int32_t i = 0; i <= row && i < count(); ++i) {
            const RDOlapDimensionFieldDefinition* field = dimensionOf(at(i));
            if (field != previous && previous)
                ++index;
            previous = field;
        }
        return index;
    }
    // With A, A, B run 0 starts at 0 and run 1 at 2. A run that does not exist gives the group
    // count, here 3, which is no valid index, so callers must check.
    int32_t firstOfRun(int32_t d) const
    {
        for (int32_t i = 0; i < count(); ++i) {
            if (runIndex(i) == d)
                return i;
        }
        return count();
    }
    int32_t countOfRun(int32_t d) const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < count(); ++i) {
            if (runIndex(i) == d)
                ++n;
        }
        return n;
    }
    // The group that starts run `i` counted from the last group.
    const RDGridGroup* runFromEnd(int32_t i) const
    {
        // Starting at -1 makes the last group open run 0 whatever its dimension is. With A, A, B
        // at 0 to 2, run 0 gives group 2 and run 1 gives group 1, the A group met first from the
        // end.
        int32_t run = -1;
        const RDOlapDimensionFieldDefinition* previous = nullptr;
        for (int32_t g = count() - 1; g >= 0; --g) {
            const RDOlapDimensionFieldDefinition* field = dimensionOf(at(g));
            if (run < 0 || field != previous)
                ++run;
            previous = field;
            if (run == i)
                return at(g);
        }
        return nullptr;
    }
    // `object` is left alone when the run or its OLAP condition is missing, so callers set it to
    // null beforehand. An object received carries a reference that the caller releases.
    void dimensionObject(int32_t i, IUnknown*& object) const
    {
        if (const RDOlapGridGroupCondition* condition = conditionOf(runFromEnd(i)))
            condition->getDimensionObject(object);
    }
    // Run `i` (from 1) of distinct save infos counted from the last group.
    RDOlapDimensionSelectionSaveInfo* saveInfo(int32_t i) const
    {
        // With save infos S, S, T on three groups, 1 gives T, 2 gives S and 3 gives null. A group
        // without a save info resets `previous`, so the same save info beyond such a gap counts as
        // a new run.
        int32_t run = 0;
        const RDOlapDimensionSelectionSaveInfo* previous = nullptr;
        for (int32_t g = count() - 1; g >= 0; --g) {
            const RDOlapGridGroupCondition* condition = conditionOf(at(g));
            RDOlapDimensionSelectionSaveInfo* own = condition ? condition->getSaveInfo() : nullptr;
            if (own && own != previous && ++run == i)
                return own;
            previous = own;
        }
        return nullptr;
    }
    // Asks for one run after another until none is left, so it always agrees with the numbering of
    // saveInfo.
    int32_t saveInfoRuns() const
    {
        int32_t runs = 0;
        while (saveInfo(runs + 1))
            ++runs;
        return runs;
    }
    // Looks only at the dimension of the last group. Generations 2 to 4 give 4 - 2 + 1 = 3; a
    // missing object or a failed range gives 0.
    int32_t cellCount() const
    {
        IUnknown* object = nullptr;
        dimensionObject(0, object);
        if (!object)
            return 0;
        uint16_t first = 0;
        uint16_t last = 0;
        const uint32_t status = GetOlapGenerationRange(object, first, last);
        // Released before the status is looked at, so that both outcomes give the reference back.
        object->Release();
        return status ? 0 : static_cast<int16_t>(last - first + 1);
    }
};

} // namespace

RDOlapGridDefinition::RDOlapGridDefinition(RDOlapGridStyle* style)
{
    setStyle(style);
}

RDOlapGridDefinition::~RDOlapGridDefinition()
{
    m_qualifyDimConditions.destroyAll();
    m_rowColumnParameters.deleteAll();
    // Setting null gives back the reference held on each of the three shared objects.
    setCubeInfo(nullptr);
    setStyle(nullptr);
    setViewpoint(nullptr);
}

void RDOlapGridDefinition::setStyle(RDOlapGridStyle* style)
{
    if (style == m_style)
        return;
    // The new style is counted before the old one is released, so a style kept alive only through
    // the old one survives the change.
    if (style)
        style->addUse();
    RDOlapGridStyle* old = m_style;
    m_style = style;
    if (old)
        old->release();
}

void RDOlapGridDefinition::setCubeInfo(RDOlapCubeInfo* cubeInfo)
{
    if (cubeInfo == m_cubeInfo)
        return;
    if (cubeInfo)
        cubeInfo->addUse();
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
    m_cubeInfo = cubeInfo;
}

uint32_t RDOlapGridDefinition::pivot()
{
    if (m_style)
        m_style->transpose();
    const uint32_t status = RDGridObjectDefinition::pivot();
    // When the pivot fails the style is transposed a second time, so that it does not stay turned
    // while the grid reports failure.
    if (status && m_style)
        m_style->transpose();
    return status;
}

// The caller receives a reference of its own and must release it. Without a viewpoint the
// parameter is not written, so it should come in as null.
void RDOlapGridDefinition::getViewpoint(IUnknown*& viewpoint) const
{
    if (!m_viewpoint)
        return;
    m_viewpoint->AddRef();
    viewpoint = m_viewpoint;
}

void RDOlapGridDefinition::setViewpoint(IUnknown* viewpoint)
{
    if (viewpoint == m_viewpoint)
        return;
    // Referenced before the old viewpoint is released, for the same reason as in setStyle.
    if (viewpoint)
        viewpoint->AddRef();
    if (m_viewpoint)
        m_viewpoint->Release();
    m_viewpoint = viewpoint;
}

bool RDOlapGridDefinition::usesParameters() const
{
    for (int32_t i = 0; i < m_qualifyDimConditions.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = m_qualifyDimConditions.condition(i);
        if (condition && condition->usesParameter())
            return true;
    }
    return hasRowColumnParameters();
}

RDGridColumn* RDOlapGridDefinition::createColumnFrom(RDGridRow*& row)
{
    auto* olapRow = dynamic_cast<RDOlapGridRow*>(row);
    if (!olapRow)
        return nullptr;
    // The constructor deletes the row and clears `olapRow`, which is only a local copy of the
    // pointer. The caller's `row` must therefore be cleared here too, or it would point to the
    // deleted row. When the allocation fails no constructor runs and the row stays the caller's.
    auto* column = new (std::nothrow) RDOlapGridColumn(olapRow);
    if (column)
        row = nullptr;
    return column;
}

RDGridRow* RDOlapGridDefinition::createRowFrom(RDGridColumn*& column)
{
    auto* olapColumn = dynamic_cast<RDOlapGridColumn*>(column);
    if (!olapColumn)
        return nullptr;
    // Mirrors createColumnFrom: the column is consumed only when the new row was made, and the
    // caller's pointer is cleared to match.
    auto* row = new (std::nothrow) RDOlapGridRow(olapColumn);
    if (row)
        column = nullptr;
    return row;
}

uint32_t RDOlapGridDefinition::createCell(RDGridRow* row, RDGridColumn* column, RDGridCell*& cell, int32_t rowIndex,
    int32_t columnIndex)
{
    cell = nullptr;
    auto* made = new (std::nothrow) RDOlapGridCell(this, row, column);
    if (!made)
        return ReportError(Status::MemoryFull);
    // The new cell has no object yet, so this gives it the size of its insets and margins alone.
    made->recalcSize();
    if (uint32_t status = insertCell(made, row, column, rowIndex, columnIndex))
        return status;
    // Set only once the cell is in the grid; on failure the caller sees null.
    cell = made;
    return 0;
}

int32_t RDOlapGridDefinition::getRowDimensionCount() const
{
    return Axis{*this, true}.runCount();
}

int32_t RDOlapGridDefinition::getColumnDimensionCount() const
{
    return Axis{*this, false}.runCount();
}

int32_t RDOlapGridDefinition::getRowDimensionIndex(int32_t i) const
{
    return Axis{*this, true}.runIndex(i);
}

int32_t RDOlapGridDefinition::getColumnDimensionIndex(int32_t i) const
{
    return Axis{*this, false}.runIndex(i);
}

int32_t RDOlapGridDefinition::getFirstRowOfDimension(int32_t d) const
{
    return Axis{*this, true}.firstOfRun(d);
}

int32_t RDOlapGridDefinition::getFirstColumnOfDimension(int32_t d) const
{
    return Axis{*this, false}.firstOfRun(d);
}

int32_t RDOlapGridDefinition::getRowCountOfDimension(int32_t d) const
{
    return Axis{*this, true}.countOfRun(d);
}

int32_t RDOlapGridDefinition::getColumnCountOfDimension(int32_t d) const
{
    return Axis{*this, false}.countOfRun(d);
}

void RDOlapGridDefinition::getRowDimensionObject(int32_t i, IUnknown*& dimension) const
{
    Axis{*this, true}.dimensionObject(i, dimension);
}

void RDOlapGridDefinition::getColumnDimensionObject(int32_t i, IUnknown*& dimension) const
{
    Axis{*this, false}.dimensionObject(i, dimension);
}

int32_t RDOlapGridDefinition::getCellRowCount() const
{
    return Axis{*this, true}.cellCount();
}

int32_t RDOlapGridDefinition::getCellColumnCount() const
{
    return Axis{*this, false}.cellCount();
}

RDOlapDimensionSelectionSaveInfo* RDOlapGridDefinition::getRowSaveInfo(int32_t i) const
{
    return Axis{*this, true}.saveInfo(i);
}

RDOlapDimensionSelectionSaveInfo* RDOlapGridDefinition::getColumnSaveInfo(int32_t i) const
{
    return Axis{*this, false}.saveInfo(i);
}

// `i` counts from 1 and from the last row group, as for getRowSaveInfo. The two outputs stay
// unwritten when there is no such save info.
uint32_t RDOlapGridDefinition::getRowGenerationRange(int32_t i, int32_t& first, int32_t& last) const
{
    const RDOlapDimensionSelectionSaveInfo* saveInfo = getRowSaveInfo(i);
    if (!saveInfo)
        return ReportError(Status::NotSupported);
    first = saveInfo->getFirstGeneration();
    last = saveInfo->getLastGeneration();
    return 0;
}

// Compares the number of runs, not their contents: rows A, A, B with save infos S, S, T match as 2
// and 2, while rows without save infos give 2 and 0.
bool RDOlapGridDefinition::saveInfosMatchRows() const
{
    const Axis axis{*this, true};
    return axis.runCount() == axis.saveInfoRuns();
}

bool RDOlapGridDefinition::saveInfosMatchColumns() const
{
    const Axis axis{*this, false};
    return axis.runCount() == axis.saveInfoRuns();
}

uint32_t RDOlapGridDefinition::rebuildSaveInfos()
{
    // One axis that does not match is enough to renew the save infos of both.
    if (saveInfosMatchRows() && saveInfosMatchColumns())
        return 0;
    uint32_t result = 0;
    for (bool rows : {true, false}) {
        const Axis axis{*this, rows};
        const RDOlapDimensionFieldDefinition* previous = nullptr;
        RDOlapDimensionSelectionSaveInfo* current = nullptr;
        for (int32_t g = axis.count() - 1; g >= 0; --g) {
            auto* condition = const_cast<RDOlapGridGroupCondition*>(conditionOf(axis.at(g)));
            if (!condition)
                continue;
            const RDOlapDimensionFieldDefinition* field = condition->getDimension();
            // A new save info starts at each change of dimension, and neighbours share it. Walking
            // A, A, B from the end, B gets the first and both A groups the second.
            if (!current || field != previous) {
                IUnknown* object = nullptr;
                condition->getDimensionObject(object);
                uint16_t first = 0;
                uint16_t last = 0;
                result = GetOlapGenerationRange(object, first, last);
                // Gives back the reference that getDimensionObject handed out.
                if (object)
                    object->Release();
                current = new (std::nothrow) RDOlapDimensionSelectionSaveInfo(first, last);
                if (!current)
                    return ReportError(Status::MemoryFull);
                previous = field;
            }
            // The first holder counts the new save info; one no group took
            // cannot exist.
            condition->setSaveInfo(current);
        }
    }
    return result;
}

// Appends one group for each generation of the dimension behind the groups the axis already has,
// all with the same `saveInfo`. Generations 1 to 3 on an axis with two groups add positions 2, 3
// and 4. Groups added before a failure remain on the axis.
template <typename Group>
uint32_t RDOlapGridDefinition::appendDimensionGroups(RDFieldManager& manager, IOlapDimension* dimension,
    bool showCells, RDOlapDimensionSelectionSaveInfo* saveInfo)
{
    uint16_t first = 0;
    uint16_t last = 0;
    if (uint32_t status = GetOlapGenerationRange(dimension, first, last))
        return status;
    RDOlapDimensionFieldDefinition* field = nullptr;
    if (uint32_t status = dimensionFieldOf(manager, dimension, field))
        return status;
    // The counter is wider than the 16-bit bounds; with their type a `last` of 65535 would wrap to
    // 0 and the loop would not end.
    for (uint32_t g = first; g <= last; ++g) {
        RDOlapGenerationFieldDefinition* generation = nullptr;
        if (uint32_t status = manager.findOrCreateGenerationField(field, static_cast<int16_t>(g), generation))
            return status;
        constexpr bool rows = std::is_same_v<Group, RDOlapGridRow>;
        // Read again on each pass, since the group added in the pass before has lengthened the
        // axis.
        const int32_t position = rows ? getRowGroupingCount() : getColumnGroupingCount();
        auto* group = new (std::nothrow) Group(this, static_cast<uint8_t>(position));
        // A group that comes without its OLAP condition is treated as out of memory and deleted,
        // as nothing else holds it yet.
        if (!group || !group->getOlapCondition()) {
            delete group;
            return ReportError(Status::MemoryFull);
        }
        group->setCounted(showCells);
        // Dimension, field and save info are set before the group is added, so it is complete when
        // it enters the grid.
        group->setDimensionObject(dimension);
        group->setGenerationField(generation);
        group->setSaveInfo(saveInfo);
        uint32_t status = 0;
        // Decided at compile time, because each add method takes only its own kind of group and
        // the other branch must not be compiled.
        if constexpr (rows)
            status = addRow(group);
        else
            status = addColumn(group);
        if (status)
            return status;
    }
    return 0;
}

uint32_t RDOlapGridDefinition::appendDimensionRows(RDFieldManager& manager, IOlapDimension* dimension, bool showCells,
    RDOlapDimensionSelectionSaveInfo* saveInfo)
{
    return appendDimensionGroups<RDOlapGridRow>(manager, dimension, showCells, saveInfo);
}

uint32_t RDOlapGridDefinition::appendDimensionColumns(RDFieldManager& manager, IOlapDimension* dimension,
    bool showCells, RDOlapDimensionSelectionSaveInfo* saveInfo)
{
    return appendDimensionGroups<RDOlapGridColumn>(manager, dimension, showCells, saveInfo);
}

uint32_t RDOlapGridDefinition::ensureSummaryField(RDFieldManager& manager)
{
    const RDGridCell* corner = getCornerCell();
    if (!corner)
        return ReportError(Status::NotSupported);
    // The corner cell is taken as the sign for the whole grid: if it has a summary nothing is
    // added, so repeated calls do no harm.
    if (corner->getSummaryCount() > 0)
        return 0;
    RDOlapGridSummaryFieldDefinition* summary = nullptr;
    if (uint32_t status = manager.getOlapGridSummaryField(summary))
        return status;
    return addSummaryToCells(summary);
}
