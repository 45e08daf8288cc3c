// The OLAP grid checked against a viewpoint's three axes, and moved to
// another cube. The move plans everything on the new cube first and
// changes the grid only when every row and column finds its dimension
// there; a grid whose dimensions the new cube lacks stays on its cube.
#include "analysis/grid/RDGridOwner.h"
#include "analysis/olap/definition/OlapViewpointAxes.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <new>
#include <vector>

namespace {

// The hint sent with notifyGridChanged after a qualifying condition is deleted, both when
// synchronizing with a viewpoint and when changing cubes.
constexpr int32_t DroppedConditionHint = 13;
// "Dimension(s) used in OLAP grid is/are not found in new data source. ..."
constexpr uint32_t GridDimensionsNotFound = 29464;

// None for a missing group, a group without a condition, and a condition of another type; the cast
// of a null pointer gives null, so callers test only the result.
const RDOlapGridGroupCondition* axisCondition(const RDGridGroup* group)
{
    return group ? dynamic_cast<const RDOlapGridGroupCondition*>(group->getCondition()) : nullptr;
}

// Runs of consecutive groups with the same dimension object: the first
// whose dimension is not on the axis sets 0x01 and ends the walk.
uint32_t checkGroupsAgainstAxis(const RDOlapGridDefinition& definition, bool rows, IOlapDimensionList* axis,
    uint8_t& flags)
{
    const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
    IUnknown* previous = nullptr;
    // With groups Year and Quarter of one dimension followed by City of another, the axis is
    // searched twice, not three times: the second group repeats the object of the first and is
    // skipped.
    for (int32_t i = 0; i < count; ++i) {
        const RDGridGroup* group = rows ? static_cast<const RDGridGroup*>(definition.getRowGrouping(i))
                                        : static_cast<const RDGridGroup*>(definition.getColumnGrouping(i));
        IUnknown* object = nullptr;
        if (const RDOlapGridGroupCondition* condition = axisCondition(group))
            condition->getDimensionObject(object);
        // getDimensionObject hands out a reference; adopting it releases it at the end of each
        // pass, on the early returns too.
        ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(object);
        if (i > 0 && held.get() == previous && held.get())
            continue;
        // Kept only to compare addresses with the next group's object. It is not dereferenced,
        // because the reference in `held` is gone by then.
        previous = held.get();
        // A group without an OLAP condition or without a dimension object counts as off the axis.
        // That is a finding and not an error: the flag carries it while the status stays 0.
        if (!held.get()) {
            flags |= RDOlapGridDefinition::DimensionLeftAxis;
            return 0;
        }
        CString name;
        if (uint32_t status = olapaxes::objectName(held.get(), name))
            return status;
        ComPtr<IOlapDimension> found;
        if (uint32_t status = olapaxes::findByName(axis, name, found))
            return status;
        if (!found.get()) {
            flags |= RDOlapGridDefinition::DimensionLeftAxis;
            return 0;
        }
    }
    return 0;
}

// Answers false both when the dimension is not on the axis and when the question fails (null
// dimension, no axis list, unreadable name). The error is cleared afterwards, so that a plain "no"
// leaves nothing pending for the caller to report by mistake.
bool isOnAxis(IUnknown* viewpoint, int16_t axis, IOlapDimension* dimension)
{
    ComPtr<IOlapDimensionList> dimensions;
    CString name;
    ComPtr<IOlapDimension> found;
    const bool on = dimension && olapaxes::axisDimensions(viewpoint, axis, dimensions, OlapStatus::OpenCubeFailed) == 0
        && GetOlapObjectText2(dimension, name) == 0 && olapaxes::findByName(dimensions.get(), name, found) == 0
        && found.get();
    ClearCurrentError();
    return on;
}

// What the move to another cube gives one row or column.
struct MovedGroup {
    // The group and level are borrowed pointers, from the definition and the field manager; only
    // the dimension is held by a reference. An empty dimension marks a group the new cube cannot
    // serve.
    RDGridGroup* group = nullptr;
    RDOlapGenerationFieldDefinition* level = nullptr;
    ComPtr<IOlapDimension> dimension;
};

// The same for a qualifying condition. Entries are made only for conditions whose dimension was
// found, so `dimension` is set in each stored one.
struct MovedCondition {
    RDOlapGridQualifyDimCondition* condition = nullptr;
    RDOlapDimensionFieldDefinition* field = nullptr;
    ComPtr<IOlapDimension> dimension;
};

// The error chain grows by a record of `code` with `detail` on top of what
// is pending.
void chainError(CSErrorInfoRef& pending, uint32_t code, const CString& detail)
{
    pending = CSErrorInfoRef(CreateErrorRecord(code, pending, detail));
}

// Collects what each group needs on the new cube without touching the groups themselves; only the
// field manager may gain fields. A missing dimension does not stop the walk: it is added to
// `pending`, so that one message can name all of them. The caller must look at `pending` even when
// the status is 0.
uint32_t planMovedGroups(RDOlapGridDefinition& definition, RDFieldManager& manager, RDOlapCubeInfo* cubeInfo,
    IOlapDimensionList* axis, bool rows, std::vector<MovedGroup>& moved, CSErrorInfoRef& pending)
{
    const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
    for (int32_t i = 0; i < count; ++i) {
        RDGridGroup* group = rows ? static_cast<RDGridGroup*>(definition.getRowGrouping(i))
                                  : static_cast<RDGridGroup*>(definition.getColumnGrouping(i));
        const RDOlapGridGroupCondition* condition = axisCondition(group);
        const RDOlapGenerationFieldDefinition* level = condition ? condition->getGenerationField() : nullptr;
        const RDOlapDimensionFieldDefinition* field = level ? level->getDimension() : nullptr;
        // Each group must lead from its condition through a generation field to a dimension field.
        // changeCube relies on this check when it later uses the group's condition without testing
        // it.
        if (!field)
            return ReportError(Status::NotSupported);
        MovedGroup entry;
        entry.group = group;
        RDOlapDimensionFieldDefinition* newField = nullptr;
        const CString* unique = field->hasUniqueName() ? &field->getUniqueName() : nullptr;
        if (uint32_t status = manager.findOrCreateDimensionField(cubeInfo, field->getDimensionName(), unique, newField))
            return status;
        if (uint32_t status = manager.findOrCreateGenerationField(newField, level->getGeneration(), entry.level))
            return status;
        if (uint32_t status = olapaxes::findByName(axis, field->getKey(), entry.dimension))
            return status;
        if (!entry.dimension.get()) {
            // Two records per missing dimension, the general message first and the dimension's key
            // on top of it; two missing dimensions thus give a chain of four.
            chainError(pending, GridDimensionsNotFound, CString());
            chainError(pending, OlapStatus::DimensionNotFound, field->getKey());
        }
        try {
            moved.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

} // namespace

// `dimensions` is written only on success and then carries a reference the caller has to release;
// on failure it keeps its old value.
uint32_t RDOlapGridDefinition::getRowAxisDimensions(IOlapDimensionList*& dimensions) const
{
    ComPtr<IOlapDimensionList> list;
    if (uint32_t status = olapaxes::axisDimensions(m_viewpoint, olapaxes::RowAxis, list, OlapStatus::OpenCubeFailed))
        return status;
    dimensions = list.handOut();
    return 0;
}

uint32_t RDOlapGridDefinition::getColumnAxisDimensions(IOlapDimensionList*& dimensions) const
{
    ComPtr<IOlapDimensionList> list;
    if (uint32_t status =
            olapaxes::axisDimensions(m_viewpoint, olapaxes::ColumnAxis, list, OlapStatus::OpenCubeFailed))
        return status;
    dimensions = list.handOut();
    return 0;
}

bool RDOlapGridDefinition::isOnRowAxis(IOlapDimension* dimension) const
{
    return isOnAxis(m_viewpoint, olapaxes::RowAxis, dimension);
}

bool RDOlapGridDefinition::isOnColumnAxis(IOlapDimension* dimension) const
{
    return isOnAxis(m_viewpoint, olapaxes::ColumnAxis, dimension);
}

// Conditions are added for new filter dimensions first, then rows and columns are checked, and
// conditions that left the filter are dropped last. `flags` only gains bits, so the caller clears
// it beforehand. A failure reading the filter axis leaves the old viewpoint in place; a later
// failure leaves the new one set, perhaps with conditions already added.
uint32_t RDOlapGridDefinition::synchronizeWithViewpoint(IUnknown* viewpoint, RDFieldManager& manager, uint8_t& flags)
{
    ComPtr<IOlapDimensionList> filter;
    ComPtr<IOlapDimensionList> rows;
    ComPtr<IOlapDimensionList> columns;
    if (uint32_t status =
            olapaxes::axisDimensions(viewpoint, olapaxes::FilterAxis, filter, OlapStatus::MetaDataFailed))
        return status;
    // The axis checks ask the definition's own viewpoint.
    setViewpoint(viewpoint);
    if (uint32_t status = addMissingQualifyDimConditions(filter.get(), manager))
        return status;
    if (uint32_t status = olapaxes::axisDimensions(viewpoint, olapaxes::RowAxis, rows, OlapStatus::MetaDataFailed))
        return status;
    if (uint32_t status = checkRowsAgainstAxis(rows.get(), flags))
        return status;
    if (uint32_t status =
            olapaxes::axisDimensions(viewpoint, olapaxes::ColumnAxis, columns, OlapStatus::MetaDataFailed))
        return status;
    if (uint32_t status = checkColumnsAgainstAxis(columns.get(), flags))
        return status;
    return checkQualifyDimConditions(filter.get(), flags);
}

// Needs m_viewpoint to be the view `filter` came from, since the two axis tests ask the
// definition's own viewpoint. Both callers set it before coming here.
uint32_t RDOlapGridDefinition::addMissingQualifyDimConditions(IOlapDimensionList* filter, RDFieldManager& manager)
{
    int32_t count = 0;
    if (uint32_t status = olapaxes::dimensionCount(filter, count))
        return status;
    // Positions in the dimension list count from 1. One that yields no dimension is passed over
    // without an error.
    for (int32_t i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        if (!olapaxes::dimensionAt(filter, i, dimension))
            continue;
        // A dimension shown on rows or columns needs no fixed member, and one that has a condition
        // keeps it, so a repeated call adds no second condition.
        if (isOnRowAxis(dimension.get()) || isOnColumnAxis(dimension.get()) || findQualifyDimCondition(dimension.get()))
            continue;
        if (uint32_t status = addQualifyDimCondition(dimension.get(), manager))
            return status;
    }
    return 0;
}

uint32_t RDOlapGridDefinition::checkRowsAgainstAxis(IOlapDimensionList* axis, uint8_t& flags) const
{
    return checkGroupsAgainstAxis(*this, true, axis, flags);
}

uint32_t RDOlapGridDefinition::checkColumnsAgainstAxis(IOlapDimensionList* axis, uint8_t& flags) const
{
    return checkGroupsAgainstAxis(*this, false, axis, flags);
}

// Drops the conditions whose dimension is not found among the filter dimensions. An empty slot, a
// condition without a server dimension and one whose name cannot be read go the same way, because
// `found` stays empty for them. Only a failing search of the filter ends the walk with a status.
uint32_t RDOlapGridDefinition::checkQualifyDimConditions(IOlapDimensionList* filter, uint8_t& flags)
{
    // Backwards, because removeAt moves the later entries down; the indexes still to be visited
    // stay valid.
    for (int32_t i = m_qualifyDimConditions.getSize() - 1; i >= 0; --i) {
        RDOlapGridQualifyDimCondition* condition = m_qualifyDimConditions.condition(i);
        ComPtr<IUnknown> server = ComPtr<IUnknown>::adopt(condition ? condition->getServerDimension() : nullptr);
        CString name;
        ComPtr<IOlapDimension> found;
        if (server.get() && olapaxes::objectName(server.get(), name) == 0) {
            if (uint32_t status = olapaxes::findByName(filter, name, found))
                return status;
        }
        // A name that could not be read has already been answered by dropping the condition, so
        // its error must not stay pending.
        ClearCurrentError();
        if (found.get())
            continue;
        // Out of the list before it is deleted and before the owner hears of it, so that an owner
        // walking the conditions in reply does not meet a dead pointer.
        m_qualifyDimConditions.removeAt(i);
        delete condition;
        if (RDGridOwner* owner = getOwner())
            owner->notifyGridChanged(DroppedConditionHint);
        flags |= ConditionDropped;
    }
    return 0;
}

namespace {

// Whether the root of the view has a source object behind it. Each failure on the way counts as
// not bound, and its error is cleared.
bool olapViewIsBound(IUnknown* viewpoint)
{
    auto view = viewpoint ? ComPtr<IOlapView>::query(viewpoint, IID_IOlapView) : ComPtr<IOlapView>();
    ComPtr<IOlapView> root;
    ComPtr<IUnknown> source;
    const bool bound = view && GetRootOlapView(view.get(), root) == 0 && GetOlapItemObject(root.get(), source) == 0
        && source;
    ClearCurrentError();
    return bound;
}

} // namespace

// Runs in two phases: up to setCubeInfo the definition is only read and each return leaves the
// grid on its old cube; after it the grid stands on the new cube, whatever status follows. Missing
// row or column dimensions refuse the move, while missing filter dimensions only cost their
// conditions. Moving to the cube the grid already uses does nothing and returns 0.
uint32_t RDOlapGridDefinition::changeCube(RDFieldManager& manager, RDOlapCubeInfo* cubeInfo)
{
    if (!getOwner() || !getOwner()->hasReportDefinition() || !cubeInfo)
        return ReportError(Status::NotSupported);
    if (cubeInfo == m_cubeInfo)
        return 0;
    IUnknown* connection = nullptr;
    if (uint32_t status = cubeInfo->connect(&connection))
        return status;
    // Held until the function returns, so the connection's reference outlasts the work on the new
    // cube's views and lists.
    ComPtr<IUnknown> connected = ComPtr<IUnknown>::adopt(connection);
    IUnknown* cube = nullptr;
    cubeInfo->getCube(&cube);
    ComPtr<IUnknown> newCube = ComPtr<IUnknown>::adopt(cube);
    if (!connected.get() || !newCube.get())
        return ReportError(OlapStatus::OpenCubeFailed);

    // Starts as the present viewpoint and stays so unless transferViewpoint replaces it below.
    ComPtr<IUnknown> viewpoint(m_viewpoint);
    // A view not yet laid out is laid out on the new cube from the stored
    // selections; one laid out (its selections given back to the rows and
    // columns) goes over to the new cube.
    if (!getColumnDimensionSelection(0) || olapViewIsBound(m_viewpoint))
        if (uint32_t status = olapaxes::transferViewpoint(m_viewpoint, newCube.get(), viewpoint))
            return status;
    // The lists come from the view meant for the new cube, not from m_viewpoint, which may still
    // show the old one.
    ComPtr<IOlapDimensionList> rows;
    ComPtr<IOlapDimensionList> columns;
    ComPtr<IOlapDimensionList> filter;
    if (uint32_t status =
            olapaxes::axisDimensions(viewpoint.get(), olapaxes::RowAxis, rows, OlapStatus::MetaDataFailed))
        return status;
    if (uint32_t status =
            olapaxes::axisDimensions(viewpoint.get(), olapaxes::ColumnAxis, columns, OlapStatus::MetaDataFailed))
        return status;
    if (uint32_t status =
            olapaxes::axisDimensions(viewpoint.get(), olapaxes::FilterAxis, filter, OlapStatus::MetaDataFailed))
        return status;

    CSErrorInfoRef pending;
    std::vector<MovedGroup> movedRows;
    std::vector<MovedGroup> movedColumns;
    if (uint32_t status = planMovedGroups(*this, manager, cubeInfo, rows.get(), true, movedRows, pending))
        return status;
    if (uint32_t status = planMovedGroups(*this, manager, cubeInfo, columns.get(), false, movedColumns, pending))
        return status;
    // Rows and columns without their dimension: the user reformats the grid
    // first, and until then it stays where it is.
    if (pending)
        return SetCurrentError(pending);

    std::vector<MovedCondition> movedConditions;
    std::vector<int32_t> droppedConditions;
    try {
        // Walking down makes droppedConditions descend, which the removal below depends on. With
        // conditions 0 to 3 and the dimensions of 1 and 3 missing it holds 3, 1; removing 3 first
        // leaves 1 where it was.
        for (int32_t i = m_qualifyDimConditions.getSize() - 1; i >= 0; --i) {
            RDOlapGridQualifyDimCondition* condition = m_qualifyDimConditions.condition(i);
            if (!condition)
                continue;
            const CString name = condition->getDimensionFirstName();
            MovedCondition entry;
            entry.condition = condition;
            if (uint32_t status = olapaxes::findByName(filter.get(), name, entry.dimension))
                return status;
            // Unlike a row or column, a condition can be given up: it is noted in `pending` and
            // the move goes on.
            if (!entry.dimension.get()) {
                chainError(pending, OlapStatus::DimensionNotFound, name);
                droppedConditions.push_back(i);
                continue;
            }
            CString display;
            if (uint32_t status = GetOlapObjectText1(entry.dimension.get(), display))
                return status;
            if (uint32_t status = manager.findOrCreateDimensionField(cubeInfo, display, &name, entry.field))
                return status;
            movedConditions.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }

    // Everything is at hand: the grid moves.
    setCubeInfo(cubeInfo);
    // Must come before addMissingQualifyDimConditions, whose axis tests would otherwise ask the
    // old view.
    setViewpoint(viewpoint.get());
    for (std::vector<MovedGroup>* moved : {&movedRows, &movedColumns}) {
        for (MovedGroup& entry : *moved) {
            // The cast is not tested: planMovedGroups has turned away groups without such a
            // condition, and nothing in between replaces it.
            auto* condition = dynamic_cast<RDOlapGridGroupCondition*>(entry.group->getCondition());
            condition->setDimensionObject(entry.dimension.get());
            condition->setGenerationField(entry.level);
            // What a printing left on the labels belongs to the old cube.
            for (RDReportObject* label : {entry.group->getHeading(), entry.group->getTotalLabel()})
                if (label)
                    label->clearInstanceValues();
        }
    }
    // The headings show the new cube's levels, so that nothing holds the
    // old cube's fields (which go with their last use).
    for (std::vector<MovedGroup>* moved : {&movedRows, &movedColumns}) {
        for (MovedGroup& entry : *moved) {
            const uint32_t status = entry.group->assignHeadingField();
            // HeadingFieldKept is a nonzero status that means no failure here, so the remaining
            // groups still get their headings.
            if (status && status != RDGridGroupCondition::HeadingFieldKept)
                return status;
        }
    }
    // The grids kept for printings were fetched from the old cube.
    if (RDGridOwner* owner = getOwner())
        owner->dropFetchedData();
    // Done before conditions are added below, so that findQualifyDimCondition compares the new
    // cube's dimensions with conditions that already point at them.
    for (MovedCondition& entry : movedConditions) {
        entry.condition->setDimension(entry.field);
        entry.condition->setServerDimension(entry.dimension.get());
    }
    for (int32_t i : droppedConditions) {
        RDOlapGridQualifyDimCondition* condition = m_qualifyDimConditions.condition(i);
        m_qualifyDimConditions.removeAt(i);
        delete condition;
        if (RDGridOwner* owner = getOwner())
            owner->notifyGridChanged(DroppedConditionHint);
    }
    // The view is bound on the new cube only once the grid stands on it, so
    // that a grid left on its old cube never reads the new one.
    if (auto* object = dynamic_cast<RDOlapGridObject*>(getOwner()))
        if (uint32_t status = object->refreshFromCube())
            return status;
    if (uint32_t status = addMissingQualifyDimConditions(filter.get(), manager))
        return status;
    // The grid has moved even though a status is returned: it reports the conditions that were
    // dropped. A caller must not read it as a sign that the grid is still on its old cube.
    if (pending)
        return SetCurrentError(pending);
    return 0;
}
