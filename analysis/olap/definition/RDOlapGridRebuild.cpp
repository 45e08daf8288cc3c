// Rebuilding an OLAP grid from its viewpoint. What the viewpoint's row and
// column axes want is planned first (every server query is made here), the
// new groups and cells are then made aside, and only when all of them
// exist do the new lists take the place of the old ones; a failure on the
// way deletes what was made and leaves the grid as it was. Positions are
// full integers, so a grid of any size keeps every group.
#include "analysis/grid/RDGridOwner.h"
#include "analysis/olap/definition/OlapViewpointAxes.h"
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/OlapGenerationRange.h"
#include "analysis/olap/members/OlapViewSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "database/olap/OlapLevelNames.h"
#include "database/olap/OlapStatus.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace {

// What the OLAP rows and columns share, reached without knowing which.
const RDOlapGridGroupCondition* rebuildCondition(const RDGridGroup* group)
{
    return group ? dynamic_cast<const RDOlapGridGroupCondition*>(group->getCondition()) : nullptr;
}

RDOlapGridGroupCondition* rebuildCondition(RDGridGroup* group)
{
    return group ? dynamic_cast<RDOlapGridGroupCondition*>(group->getCondition()) : nullptr;
}

const RDOlapDimensionFieldDefinition* groupDimensionField(const RDGridGroup* group)
{
    const RDOlapGridGroupCondition* condition = rebuildCondition(group);
    return condition ? condition->getDimension() : nullptr;
}

// Answers -1 when the group has no generation. planAxis looks only for generations above 0, so
// such a group can never be taken as a match.
int32_t groupGeneration(const RDGridGroup* group)
{
    const RDOlapGridGroupCondition* condition = rebuildCondition(group);
    const RDOlapGenerationFieldDefinition* field = condition ? condition->getGenerationField() : nullptr;
    return field ? field->getGeneration() : -1;
}

// One group of an axis as the viewpoint wants it: a kept one or one to
// make.
struct Planned {
    // Belongs to the definition; the plan only points at it.
    RDGridGroup* existing = nullptr;
    // Belongs to the plan until the commit. Once makeGroups has succeeded, an entry has either
    // this or an existing group, not both.
    RDGridGroup* made = nullptr;
    ComPtr<IOlapDimension> dimension;
    int16_t generation = 0;
    bool showCells = false;
    // Not held by this entry: planAxis keeps the hold in the plan's list, while keepAxis borrows
    // the one the group's condition already has.
    RDOlapDimensionSelectionSaveInfo* saveInfo = nullptr;
    // What the viewpoint selects of the dimension; held by the plan.
    RDOlapDimensionSelection* selection = nullptr;

    // Null for a group still to be made, until makeGroups has run.
    RDGridGroup* group() const { return existing ? existing : made; }
};

// The plan of one axis, owning what was made until it is committed.
struct AxisPlan {
    bool rows = true;
    // Chosen by run: true sends the axis through planAxis, false through keepAxis. commit reads it
    // to know whether kept groups need new dimension objects.
    bool rebuild = false;
    std::vector<Planned> groups;
    // Old groups the new axis has no place for. They stay in the grid until commit deletes them,
    // and keepAxis leaves this empty.
    std::vector<RDGridGroup*> dropped;
    std::vector<RDOlapDimensionSelectionSaveInfo*> saveInfos;
    // One use of each selection read, given up when the groups have theirs.
    std::vector<RDOlapDimensionSelection*> selections;
    // Holds the new order until commit, and the definition's old list after the swap.
    CSObjectArray list;
    bool committed = false;

    AxisPlan() = default;
    AxisPlan(const AxisPlan&) = delete;
    AxisPlan& operator=(const AxisPlan&) = delete;
    // After a failure this deletes the groups made; entries for kept groups have a null there,
    // which delete ignores. After a commit the groups belong to the definition and only the holds
    // on save infos and selections are given up.
    ~AxisPlan()
    {
        list.setSize(0);
        if (!committed)
            for (Planned& planned : groups)
                delete planned.made;
        // A save info no group took goes with this hold.
        for (RDOlapDimensionSelectionSaveInfo* saveInfo : saveInfos)
            saveInfo->releaseUse();
        RDOlapGridDefinition::releaseServerSelections(selections);
    }
    bool showsCells(const RDGridGroup* group) const
    {
        for (const Planned& planned : groups)
            if (planned.group() == group)
                return planned.showCells;
        // A dropped group is in no entry, so its cells count as going away.
        return false;
    }
};

using CellKey = std::pair<const RDGridGroup*, const RDGridGroup*>;

} // namespace

// The rebuild's steps, with the definition's lists at hand.
class RDOlapGridRebuilder {
public:
    RDOlapGridRebuilder(RDOlapGridDefinition& definition, RDFieldManager& manager)
        : m_definition(definition), m_manager(manager)
    {
    }
    RDOlapGridRebuilder(const RDOlapGridRebuilder&) = delete;
    RDOlapGridRebuilder& operator=(const RDOlapGridRebuilder&) = delete;
    // This body runs before the members are destroyed, so leftover cells go before the plans
    // delete the groups those cells refer to. After a commit there are no made cells left, and the
    // lists deleted here are the old ones swapped out of the groups.
    ~RDOlapGridRebuilder()
    {
        m_cells.setSize(0);
        for (RDGridCell* cell : m_madeCells)
            delete cell;
        for (RDGridCellList* list : m_groupCells)
            delete list;
    }

    uint32_t run();

private:
    int32_t groupCount(bool rows) const
    {
        return rows ? m_definition.getRowGroupingCount() : m_definition.getColumnGroupingCount();
    }
    RDGridGroup* groupAt(bool rows, int32_t i) const
    {
        return rows ? static_cast<RDGridGroup*>(m_definition.getRowGrouping(i))
                    : static_cast<RDGridGroup*>(m_definition.getColumnGrouping(i));
    }
    // The casts are unchecked, so the flag must agree with the axis the group came from.
    bool matchesAxis(IOlapDimensionList* axis, const RDGridGroup* group, bool rows) const
    {
        return rows ? m_definition.rowMatchesAxis(axis, static_cast<const RDOlapGridRow*>(group))
                    : m_definition.columnMatchesAxis(axis, static_cast<const RDOlapGridColumn*>(group));
    }

    uint32_t keepAxis(AxisPlan& plan);
    uint32_t planAxis(IOlapDimensionList* axis, AxisPlan& plan);
    uint32_t makeGroups(AxisPlan& plan);
    uint32_t makeCells();
    uint32_t addSummaries();
    void commit(bool dropData);

    RDOlapGridDefinition& m_definition;
    RDFieldManager& m_manager;
    AxisPlan m_rows;
    AxisPlan m_columns;
    // The new cell list and each new group's cell list, in plan order.
    CSObjectArray m_cells;
    // Owned here until commit clears the list; until then any failure deletes these cells.
    std::vector<RDGridCell*> m_madeCells;
    // One list per planned group, rows first and columns after, in the order commit walks them.
    std::vector<RDGridCellList*> m_groupCells;
    // Old cells that also appear in the new list. commit spares them, and addSummaries must undo
    // its work on them.
    std::set<const RDGridCell*> m_keptCells;
};

// Plans an axis whose layout still fits: the present groups stay in order, none is made and none
// dropped. Selections are read afresh, so commit can still renew them.
uint32_t RDOlapGridRebuilder::keepAxis(AxisPlan& plan)
{
    if (uint32_t status = m_definition.readServerSelections(plan.rows, plan.selections))
        return status;
    for (int32_t i = 0; i < groupCount(plan.rows); ++i) {
        Planned planned;
        planned.existing = groupAt(plan.rows, i);
        // A group beyond the selections read gets null, and commit then leaves the selection it
        // has.
        planned.selection = static_cast<size_t>(i) < plan.selections.size() ? plan.selections[size_t(i)] : nullptr;
        planned.showCells = planned.existing->isCounted();
        if (const RDOlapGridGroupCondition* condition = rebuildCondition(planned.existing)) {
            IUnknown* object = nullptr;
            condition->getDimensionObject(object);
            ComPtr<IOlapDimension> dimension;
            if (object) {
                (void)object->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(dimension.out()));
                // The condition hands out a counted reference. The query takes its own, so this
                // one is given back; if the interface is missing, the entry's dimension stays
                // null.
                object->Release();
            }
            planned.dimension = dimension;
            planned.saveInfo = condition->getSaveInfo();
        }
        try {
            plan.groups.push_back(std::move(planned));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// Turns the axis into an ordered list of generations, pairing each with an old group where one
// fits. It changes nothing in the grid, so a server failure halfway costs only the plan.
uint32_t RDOlapGridRebuilder::planAxis(IOlapDimensionList* axis, AxisPlan& plan)
{
    int32_t count = 0;
    if (uint32_t status = olapaxes::dimensionCount(axis, count))
        return status;
    const int32_t oldCount = groupCount(plan.rows);
    // Marks old groups that fit the new axis and are not taken yet, so no old group can stand for
    // two entries.
    std::vector<bool> available(static_cast<size_t>(oldCount));
    for (int32_t k = 0; k < oldCount; ++k)
        available[static_cast<size_t>(k)] = matchesAxis(axis, groupAt(plan.rows, k), plan.rows);
    // A group that does not fit is an ordinary answer here, so any error noted while matching is
    // cleared.
    ClearCurrentError();
    try {
        // The axis is walked from its last dimension to its first. With two dimensions, the groups
        // of the second come first and those of the first come last.
        for (int32_t i = count; i >= 1; --i) {
            ComPtr<IOlapDimension> dimension;
            if (!olapaxes::dimensionAt(axis, i, dimension))
                return ReportError(OlapStatus::MetaDataFailed);
            CString name;
            if (uint32_t status = olapaxes::objectName(dimension.get(), name))
                return status;
            uint16_t first = 0;
            uint16_t last = 0;
            if (uint32_t status = GetOlapGenerationRange(dimension.get(), first, last))
                return status;
            auto* saveInfo = new (std::nothrow) RDOlapDimensionSelectionSaveInfo(first, last);
            if (!saveInfo)
                return ReportError(Status::MemoryFull);
            saveInfo->addUse();
            plan.saveInfos.push_back(saveInfo);
            RDOlapDimensionSelection* selection = nullptr;
            if (uint32_t status = ReadOlapViewSelection(dimension.get(), selection))
                return status;
            try {
                plan.selections.push_back(selection);
            } catch (const std::bad_alloc&) {
                // The list did not take the selection, so its use is given back here before the
                // outer handler turns the exception into a status.
                selection->release();
                throw;
            }
            // One entry for each generation in the range: 2 to 4 gives three, sharing dimension,
            // selection and save info. A first generation of 0 gives none. The counter is wider
            // than the limits, so it cannot wrap at the largest word.
            for (int32_t g = first; g <= last && first > 0; ++g) {
                Planned planned;
                planned.dimension = dimension;
                planned.selection = selection;
                planned.generation = static_cast<int16_t>(g);
                // Only groups of the axis's first dimension carry cells, and all of its
                // generations do.
                planned.showCells = i == 1;
                planned.saveInfo = saveInfo;
                for (int32_t k = 0; k < oldCount; ++k) {
                    RDGridGroup* old = groupAt(plan.rows, k);
                    const RDOlapDimensionFieldDefinition* field = groupDimensionField(old);
                    // An old group is reused when its dimension key equals the server's name and
                    // the generation is the same. If the range moves from 1 to 2 to 2 to 3,
                    // generation 2 keeps its group, 3 is made and 1 is dropped.
                    if (available[static_cast<size_t>(k)] && field && field->getKey() == name
                        && groupGeneration(old) == g) {
                        planned.existing = old;
                        available[static_cast<size_t>(k)] = false;
                        break;
                    }
                }
                plan.groups.push_back(std::move(planned));
            }
        }
        for (int32_t k = 0; k < oldCount; ++k) {
            RDGridGroup* old = groupAt(plan.rows, k);
            bool kept = false;
            // The plan itself is searched, because a false mark above can mean either taken or
            // never fitting.
            for (const Planned& planned : plan.groups)
                kept = kept || planned.existing == old;
            if (!kept)
                plan.dropped.push_back(old);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Fills the plan's list in plan order with old and new groups alike. New groups are completed
// here, while changes to kept ones wait for commit, so a failure leaves the old grid untouched by
// this step.
uint32_t RDOlapGridRebuilder::makeGroups(AxisPlan& plan)
{
    const RDGridStyle* style = m_definition.getStyle();
    const TextAndFieldLabelInGridFmtArray* formats =
        style ? (plan.rows ? &style->rowLabelFormats : &style->columnLabelFormats) : nullptr;
    for (size_t p = 0; p < plan.groups.size(); ++p) {
        Planned& planned = plan.groups[p];
        if (!planned.existing) {
            RDOlapDimensionFieldDefinition* field = nullptr;
            if (uint32_t status = m_definition.dimensionFieldOf(m_manager, planned.dimension.get(), field))
                return status;
            RDOlapGenerationFieldDefinition* level = nullptr;
            if (uint32_t status = m_manager.findOrCreateGenerationField(field, planned.generation, level))
                return status;
            // The constructor takes one byte, so the group at position 256 is passed 0.
            // createLabels gets the full position, and commit renumbers both axes.
            const auto index = static_cast<uint8_t>(p & 0xFF);
            RDGridGroup* made = plan.rows ? static_cast<RDGridGroup*>(new (std::nothrow) RDOlapGridRow(&m_definition, index))
                                          : static_cast<RDGridGroup*>(new (std::nothrow) RDOlapGridColumn(&m_definition, index));
            // One test covers two failures: no group at all, or a group whose constructor could
            // not get its condition. Deleting null is harmless in the first case.
            RDOlapGridGroupCondition* condition = rebuildCondition(made);
            if (!condition) {
                delete made;
                return ReportError(Status::MemoryFull);
            }
            // Handed to the plan before the steps that can fail, so its destructor deletes the
            // group if one of them does.
            planned.made = made;
            made->setCounted(planned.showCells);
            condition->setDimensionObject(planned.dimension.get());
            condition->setGenerationField(level);
            condition->setSaveInfo(planned.saveInfo);
            // Labels come before formats because a kept format is given to the group's heading,
            // and a null heading is passed over.
            if (uint32_t status = m_definition.createLabels(made, formats, static_cast<int32_t>(p)))
                return status;
            if (uint32_t status = m_definition.applyGroupFormats(made))
                return status;
        }
        if (!plan.list.add(planned.group()))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDOlapGridRebuilder::makeCells()
{
    // Old cells by their row and column pointers. A newly made group is in no old pair, so a cell
    // is found only when both its groups were kept.
    std::map<CellKey, RDGridCell*> present;
    for (int32_t i = 0; i < m_definition.getCellCount(); ++i) {
        RDGridCell* cell = m_definition.getCellAt(i);
        present[{cell->getRow(), cell->getColumn()}] = cell;
    }
    // Still the old grid's corner, as nothing has been swapped yet. It may be null, and new cells
    // then start without summaries.
    const RDGridCell* corner = m_definition.getCornerCell();
    std::map<const RDGridGroup*, RDGridCellList*> lists;
    for (AxisPlan* plan : {&m_rows, &m_columns}) {
        for (const Planned& planned : plan->groups) {
            // Groups that carry no cells get a list too: commit swaps one per group by position,
            // and a missing one would shift all those after it.
            auto* list = new (std::nothrow) RDGridCellList;
            if (!list)
                return ReportError(Status::MemoryFull);
            m_groupCells.push_back(list);
            lists[planned.group()] = list;
        }
    }
    // Cells where a cell-bearing row meets a cell-bearing column: the one
    // there already, else a new one with the corner's summaries.
    for (const Planned& row : m_rows.groups) {
        if (!row.showCells)
            continue;
        for (const Planned& column : m_columns.groups) {
            if (!column.showCells)
                continue;
            RDGridCell* cell = nullptr;
            const auto found = present.find({row.group(), column.group()});
            if (found != present.end()) {
                cell = found->second;
                m_keptCells.insert(cell);
            } else {
                auto* made = new (std::nothrow) RDOlapGridCell(&m_definition, static_cast<RDGridRow*>(row.group()),
                    static_cast<RDGridColumn*>(column.group()));
                if (!made)
                    return ReportError(Status::MemoryFull);
                // Recorded at once, so the cell is deleted if copying its summaries or adding it
                // to a list fails.
                m_madeCells.push_back(made);
                made->recalcSize();
                for (int32_t s = 0; corner && s < corner->getSummaryCount(); ++s)
                    if (uint32_t status = made->addSummary(corner->getSummaryField(s), nullptr))
                        return status;
                cell = made;
            }
            // The same cell goes into the grid's list and the lists of its row and column, so the
            // three must change together.
            if (!m_cells.add(cell) || !lists[row.group()]->add(cell) || !lists[column.group()]->add(cell))
                return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// The grid's summary for every cell when the corner has none; without
// cells there is nothing to show it in. A failure takes it back out of
// the cells that took it.
uint32_t RDOlapGridRebuilder::addSummaries()
{
    if (m_cells.getSize() == 0)
        return 0;
    const RDGridCell* corner = m_definition.getCornerCell();
    // A corner with summaries has already passed them to the new cells in makeCells, so nothing is
    // to be added.
    if (corner && corner->getSummaryCount() > 0)
        return 0;
    RDOlapGridSummaryFieldDefinition* summary = nullptr;
    if (uint32_t status = m_manager.getOlapGridSummaryField(summary))
        return status;
    const RDGridStyle* style = m_definition.getStyle();
    std::vector<RDGridCell*> taken;
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        auto* cell = static_cast<RDGridCell*>(m_cells.getAt(i));
        if (cell->getSummaryCount() > 0)
            continue;
        const ObjectInGridFmtOptions* format = nullptr;
        // The style's cell format depends on where the row and column stand in the new lists,
        // which is why makeGroups must have filled them first.
        if (style)
            format = RDGridStyle::getGridCellFormat(style->cellFormats,
                RDGridStyle::levelOf(m_rows.list.find(cell->getRow())),
                RDGridStyle::levelOf(m_columns.list.find(cell->getColumn())));
        uint32_t status = cell->addSummary(summary, format);
        if (!status) {
            // The summary is already in the cell when the note of it fails, so it is taken out
            // here; the undo below knows only the cells noted.
            try {
                taken.push_back(cell);
            } catch (const std::bad_alloc&) {
                (void)cell->removeSummaryAt(0);
                status = ReportError(Status::MemoryFull);
            }
        }
        if (status) {
            for (RDGridCell* back : taken)
                if (m_keptCells.count(back))
                    (void)back->removeSummaryAt(0);
            return status;
        }
    }
    return 0;
}

// Everything that can stop the rebuild is done by now. The order matters: groups are updated,
// lists swapped, old cells deleted, then old groups, and only then is the grid renumbered and laid
// out.
void RDOlapGridRebuilder::commit(bool dropData)
{
    size_t list = 0;
    for (AxisPlan* plan : {&m_rows, &m_columns}) {
        for (Planned& planned : plan->groups) {
            RDGridGroup* group = planned.group();
            // The group gets its selection before the plan gives up its own use in the destructor.
            // A null one leaves the group's present selection.
            if (RDOlapGridGroupCondition* condition = rebuildCondition(group); condition && planned.selection)
                condition->setSelection(planned.selection);
            // New groups were given these values in makeGroups, and groups of an axis that was not
            // rebuilt keep theirs. Only a kept group on a rebuilt axis still has the old dimension
            // object and save info.
            if (planned.existing && plan->rebuild) {
                group->setCounted(planned.showCells);
                if (RDOlapGridGroupCondition* condition = rebuildCondition(group)) {
                    condition->setDimensionObject(planned.dimension.get());
                    condition->setSaveInfo(planned.saveInfo);
                }
            }
            // The counter runs on from rows to columns, matching makeCells: with two rows and one
            // column, the column takes list 2. The group's old list ends up in the rebuilder,
            // which deletes it.
            group->getCells().swap(*m_groupCells[list++]);
        }
        // From here the plan's destructor must not delete the groups it made.
        plan->committed = true;
    }
    m_definition.m_rows.swap(m_rows.list);
    m_definition.m_columns.swap(m_columns.list);
    m_definition.m_cells.swap(m_cells);
    // The old lists now sit in the plans: the cells and groups not kept go.
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        auto* cell = static_cast<RDGridCell*>(m_cells.getAt(i));
        if (!m_keptCells.count(cell))
            delete cell;
    }
    // Empties the old list, whose entries are now deleted or back in the grid. The made cells
    // belong to the definition, so the rebuilder must forget them or it would delete them as well.
    m_cells.setSize(0);
    m_madeCells.clear();
    // Dropped groups go after the old cells, which refer to them.
    for (AxisPlan* plan : {&m_rows, &m_columns})
        for (RDGridGroup* group : plan->dropped)
            delete group;
    (void)m_definition.renumberRows();
    (void)m_definition.renumberColumns();
    (void)m_definition.updateLayout();
    // Done last, so the owner drops its data with the new rows and columns in place.
    if (dropData)
        if (RDGridOwner* owner = m_definition.getOwner())
            owner->dropFetchedData();
}

// Compares both axes, plans both, keeps the formats of what goes, makes the new parts and then
// commits. Failures return before the commit, and the destructors clean up what was made.
uint32_t RDOlapGridRebuilder::run()
{
    if (!m_definition.m_viewpoint)
        return ReportError(OlapStatus::UndoFailed);
    // Taken from the groups as they stand before any is replaced. A map that already has entries
    // is left as it is.
    if (m_definition.m_groupDescriptions.isEmpty())
        if (uint32_t status = m_definition.captureGroupDescriptions())
            return status;
    ComPtr<IOlapDimensionList> rowAxis;
    ComPtr<IOlapDimensionList> columnAxis;
    bool rowsSame = false;
    bool rowsKeep = false;
    bool columnsSame = false;
    bool columnsKeep = false;
    if (uint32_t status = olapaxes::axisDimensions(
            m_definition.m_viewpoint, olapaxes::RowAxis, rowAxis, OlapStatus::MetaDataFailed))
        return status;
    if (uint32_t status = m_definition.compareRowsWithAxis(rowAxis.get(), rowsSame, rowsKeep))
        return status;
    if (uint32_t status = olapaxes::axisDimensions(
            m_definition.m_viewpoint, olapaxes::ColumnAxis, columnAxis, OlapStatus::MetaDataFailed))
        return status;
    if (uint32_t status = m_definition.compareColumnsWithAxis(columnAxis.get(), columnsSame, columnsKeep))
        return status;
    // A save info that does not match on either axis forces both to be rebuilt, even where the
    // layout is the same.
    const bool mismatch = !(m_definition.saveInfosMatchColumns() && m_definition.saveInfosMatchRows());
    m_rows.rows = true;
    m_columns.rows = false;
    m_rows.rebuild = !rowsSame || mismatch;
    m_columns.rebuild = !columnsSame || mismatch;
    // Both axes are planned before formats are saved, because the loops below need to know which
    // rows and which columns still carry cells.
    for (AxisPlan* plan : {&m_rows, &m_columns}) {
        IOlapDimensionList* axis = plan->rows ? rowAxis.get() : columnAxis.get();
        if (uint32_t status = plan->rebuild ? planAxis(axis, *plan) : keepAxis(*plan))
            return status;
    }
    // The formats of what goes are kept for what comes back: the groups
    // dropped with their cells, then the cells of kept groups that stop
    // carrying cells (their results are not looked at: a format not kept
    // is only a format not given back).
    for (AxisPlan* plan : {&m_rows, &m_columns})
        for (RDGridGroup* group : plan->dropped)
            (void)m_definition.saveGroupFormats(group);
    for (int32_t i = m_definition.getCellCount() - 1; i >= 0; --i) {
        RDGridCell* cell = m_definition.getCellAt(i);
        // Cells of dropped groups are met here again, but their format is already kept and a
        // second save under the same key does nothing.
        if (!m_rows.showsCells(cell->getRow()) || !m_columns.showsCells(cell->getColumn()))
            (void)m_definition.transferCellFormat(cell, true);
    }
    // Clears any error noted by the saves whose results were ignored, so it is not taken for a
    // failure of the rebuild.
    ClearCurrentError();
    if (uint32_t status = makeGroups(m_rows))
        return status;
    if (uint32_t status = makeGroups(m_columns))
        return status;
    // Needs the groups of both axes, since each new cell is built with its row and its column.
    if (uint32_t status = makeCells())
        return status;
    if (uint32_t status = addSummaries())
        return status;
    // Fetched data survives only if both comparisons allow it.
    commit(!rowsKeep || !columnsKeep);
    // Runs on the grid's new list. A cell whose row and column generations were seen earlier gets
    // its kept format back; one with nothing kept is left alone.
    for (int32_t i = 0; i < m_definition.getCellCount(); ++i)
        (void)m_definition.transferCellFormat(m_definition.getCellAt(i), false);
    ClearCurrentError();
    return 0;
}

// ---- the definition's operations ----

uint32_t RDOlapGridDefinition::rebuildFromViewpoint(RDFieldManager& manager)
{
    RDOlapGridRebuilder rebuilder(*this, manager);
    return rebuilder.run();
}

uint32_t RDOlapGridDefinition::applyViewpoint(RDFieldManager& manager, IUnknown* viewpoint,
    const RDOlapGridRowColumnParameterList& parameters, const RDOlapGridQualifyDimConditionList& conditions)
{
    // A grid that cannot follow the new viewpoint keeps the old one with
    // the rows and columns it matches.
    ComPtr<IUnknown> previous(m_viewpoint);
    // Set before the rebuild, which reads the viewpoint from the definition. The hold above keeps
    // the old one alive so that it can be put back.
    setViewpoint(viewpoint);
    if (uint32_t status = rebuildFromViewpoint(manager)) {
        setViewpoint(previous.get());
        return status;
    }
    // Reached only after a successful rebuild, so a viewpoint that was refused leaves the
    // conditions and parameters as they were.
    if (!setQualifyDimConditions(conditions))
        return ReportError(Status::MemoryFull);
    if (!setRowColumnParameters(parameters))
        return ReportError(Status::MemoryFull);
    return 0;
}

uint32_t RDOlapGridDefinition::getViewpointState(IUnknown*& viewpoint, RDOlapGridRowColumnParameterList& parameters,
    RDOlapGridQualifyDimConditionList& conditions) const
{
    viewpoint = nullptr;
    // The reference goes to the caller, who has to release it even when one of the copies below
    // fails.
    getViewpoint(viewpoint);
    if (!RDOlapGridQualifyDimConditionList::copyList(conditions, m_qualifyDimConditions))
        return ReportError(Status::MemoryFull);
    if (!RDOlapGridRowColumnParameterList::copyParameterList(parameters, m_rowColumnParameters))
        return ReportError(Status::MemoryFull);
    return 0;
}

namespace {

// A difference in layout is an answer, given as two false flags with status 0. A status other than
// 0 means that the axis or a name could not be read, and the flags then say nothing.
template <typename Group>
uint32_t compareWithAxis(const RDOlapGridDefinition& definition, bool rows, IOlapDimensionList* axis,
    bool& sameLayout, bool& keepData)
{
    int32_t count = 0;
    if (uint32_t status = olapaxes::dimensionCount(axis, count))
        return status;
    const int32_t runs = rows ? definition.getRowDimensionCount() : definition.getColumnDimensionCount();
    sameLayout = false;
    keepData = false;
    if (runs != count)
        return 0;
    sameLayout = true;
    keepData = true;
    for (int32_t i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        if (!olapaxes::dimensionAt(axis, i, dimension))
            return ReportError(OlapStatus::MetaDataFailed);
        IUnknown* own = nullptr;
        // Axis dimensions are counted from 1 and the grid's from 0, hence the step of one.
        if (rows)
            definition.getRowDimensionObject(i - 1, own);
        else
            definition.getColumnDimensionObject(i - 1, own);
        // Takes over the reference handed out, so the returns inside the loop release it. No
        // object at all counts as a different layout.
        ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(own);
        if (!held.get()) {
            sameLayout = keepData = false;
            return 0;
        }
        CString axisName;
        CString ownName;
        if (uint32_t status = olapaxes::objectName(dimension.get(), axisName))
            return status;
        if (uint32_t status = olapaxes::objectName(held.get(), ownName))
            return status;
        if (axisName != ownName) {
            sameLayout = keepData = false;
            return 0;
        }
        uint16_t first = 0;
        uint16_t last = 0;
        if (uint32_t status = GetOlapGenerationRange(dimension.get(), first, last))
            return status;
        const int32_t start =
            rows ? definition.findRowOfDimension(held.get()) : definition.findColumnOfDimension(held.get());
        if (start < 0)
            return ReportError(OlapStatus::MetaDataFailed);
        int32_t smallest = -1;
        int32_t largest = -1;
        const int32_t groups = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
        // Measures the unbroken run of groups belonging to this dimension, ending at the first
        // with another dimension or without a generation field.
        for (int32_t g = start; g < groups; ++g) {
            const auto* group = static_cast<const Group*>(
                rows ? static_cast<RDGridGroup*>(definition.getRowGrouping(g))
                     : static_cast<RDGridGroup*>(definition.getColumnGrouping(g)));
            const RDOlapDimensionFieldDefinition* field = group->getDimension();
            const RDOlapGenerationFieldDefinition* level = group->getGenerationField();
            if (!field || field->getKey() != axisName || !level)
                break;
            const int32_t index = GetLevelFromFieldName(level->getName());
            // A negative value means nothing was seen yet, so the first group sets both ends.
            smallest = smallest < 0 || index < smallest ? index : smallest;
            largest = index > largest ? index : largest;
        }
        // Levels read from field names count from 0 and generations from 1. Levels 1 and 2
        // therefore match a range of 2 to 3. A run without groups leaves -1 at both ends and
        // matches only a range of 0 to 0.
        if (smallest + 1 != first || largest + 1 != last) {
            sameLayout = keepData = false;
            return 0;
        }
        keepData = false;
    }
    return 0;
}

// Every failure to read a name, find the dimension or get its range counts as no match, so the
// caller gets a plain answer. A null group leaves no object and returns before it is used again.
template <typename Group>
bool groupMatchesAxis(IOlapDimensionList* axis, const Group* group)
{
    IUnknown* object = nullptr;
    if (group)
        group->getDimensionObject(object);
    ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(object);
    CString name;
    if (!held.get() || olapaxes::objectName(held.get(), name))
        return false;
    ComPtr<IOlapDimension> found;
    if (olapaxes::findByName(axis, name, found) || !found.get())
        return false;
    uint16_t first = 0;
    uint16_t last = 0;
    if (GetOlapGenerationRange(found.get(), first, last))
        return false;
    const RDOlapGenerationFieldDefinition* level = group->getGenerationField();
    // A group without a generation field counts as 0, which is below any range starting at 1 or
    // more.
    const auto generation = static_cast<uint16_t>(level ? level->getGeneration() : 0);
    return first <= generation && generation <= last;
}

// Compares by name rather than by pointer, so two objects for the same dimension still match. The
// first group with the name wins, which gives compareWithAxis the start of its run.
int32_t findGroupOfDimension(const RDOlapGridDefinition& definition, bool rows, IUnknown* dimension)
{
    CString name;
    if (!dimension || olapaxes::objectName(dimension, name))
        return -1;
    const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
    for (int32_t i = 0; i < count; ++i) {
        const RDGridGroup* group = rows ? static_cast<const RDGridGroup*>(definition.getRowGrouping(i))
                                        : static_cast<const RDGridGroup*>(definition.getColumnGrouping(i));
        const RDOlapGridGroupCondition* condition = rebuildCondition(group);
        IUnknown* object = nullptr;
        if (condition)
            condition->getDimensionObject(object);
        ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(object);
        CString own;
        // A group without an object, or whose name cannot be read, is passed over and does not end
        // the search.
        if (held.get() && olapaxes::objectName(held.get(), own) == 0 && own == name)
            return i;
    }
    return -1;
}

} // namespace

uint32_t RDOlapGridDefinition::compareRowsWithAxis(IOlapDimensionList* axis, bool& sameLayout, bool& keepData) const
{
    return compareWithAxis<RDOlapGridRow>(*this, true, axis, sameLayout, keepData);
}

uint32_t RDOlapGridDefinition::compareColumnsWithAxis(IOlapDimensionList* axis, bool& sameLayout,
    bool& keepData) const
{
    return compareWithAxis<RDOlapGridColumn>(*this, false, axis, sameLayout, keepData);
}

bool RDOlapGridDefinition::rowMatchesAxis(IOlapDimensionList* axis, const RDOlapGridRow* row) const
{
    return groupMatchesAxis(axis, row);
}

bool RDOlapGridDefinition::columnMatchesAxis(IOlapDimensionList* axis, const RDOlapGridColumn* column) const
{
    return groupMatchesAxis(axis, column);
}

int32_t RDOlapGridDefinition::findRowOfDimension(IUnknown* dimension) const
{
    return findGroupOfDimension(*this, true, dimension);
}

int32_t RDOlapGridDefinition::findColumnOfDimension(IUnknown* dimension) const
{
    return findGroupOfDimension(*this, false, dimension);
}
