// The OLAP grid definition's conditions, parameters, gathered selections
// and save infos, and the rows and columns it inserts for one generation.
#include "analysis/olap/definition/RDOlapGridDefinition.h"

#include "analysis/grid/RDGridOwner.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/OlapViewSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "database/olap/OlapDimensionTexts.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

#include <new>
#include <type_traits>

namespace {

// Conditions and parameters changed.
constexpr int32_t ConditionsChangedHint = 13;

// Null for a missing group as well as for a group whose condition is of another class, so callers
// test one pointer and treat both as a group without dimension, selection or save info.
const RDOlapGridGroupCondition* olapConditionOf(const RDGridGroup* group)
{
    return group ? dynamic_cast<const RDOlapGridGroupCondition*>(group->getCondition()) : nullptr;
}

// The casts bring rows and columns to their common base, which lets the helpers below serve either
// axis through the `rows` flag. Callers keep `i` below groupCount for the same axis.
const RDGridGroup* groupAt(const RDGridObjectDefinition& definition, bool rows, int32_t i)
{
    return rows ? static_cast<const RDGridGroup*>(definition.getRowGrouping(i))
                : static_cast<const RDGridGroup*>(definition.getColumnGrouping(i));
}

int32_t groupCount(const RDGridObjectDefinition& definition, bool rows)
{
    return rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
}

// The distinct values `of` gives consecutive groups, with every group's
// index among them.
template <typename Value, typename Of>
void collectRuns(const RDGridObjectDefinition& definition, bool rows, std::vector<Value*>& runs,
    std::vector<int32_t>& indexes, Of of)
{
    // Values are compared by pointer and only with the last one present, not with the whole list,
    // so a value that comes back after another starts a new run: A, B, A gives three runs.
    const Value* previous = nullptr;
    int32_t index = 0;
    // One index is pushed for each group, whether or not it has a value, so `indexes` gains
    // exactly the group count. It is appended to, not cleared; entries the caller left in it stay
    // in front.
    for (int32_t i = 0; i < groupCount(definition, rows); ++i) {
        const RDOlapGridGroupCondition* condition = olapConditionOf(groupAt(definition, rows, i));
        Value* value = condition ? of(*condition) : nullptr;
        // The index grows only from the second run on, which keeps it equal to the position of the
        // newest entry in `runs`. Groups holding none, A, A, none, B give runs A, B and indexes 0,
        // 0, 0, 0, 1: a group without a value shares the index of the run before it, or 0 at the
        // start.
        if (value && value != previous) {
            if (!runs.empty())
                ++index;
            runs.push_back(value);
        }
        // A gap does not reset `previous`, so A, none, A remains one run.
        if (value)
            previous = value;
        indexes.push_back(index);
    }
}

// Gathers all runs on each call and picks one. The pointer is returned without an added use, so
// the caller must not release it; null when `i` is negative or past the last run.
RDOlapDimensionSelection* selectionRun(const RDGridObjectDefinition& definition, bool rows, int32_t i)
{
    std::vector<RDOlapDimensionSelection*> runs;
    std::vector<int32_t> indexes;
    collectRuns(definition, rows, runs, indexes,
        [](const RDOlapGridGroupCondition& condition) { return condition.getSelection(); });
    return i >= 0 && static_cast<size_t>(i) < runs.size() ? runs[static_cast<size_t>(i)] : nullptr;
}

// Walks from the innermost group outward and leaves `first` and `last` untouched unless it returns
// true.
bool findRange(const RDGridObjectDefinition& definition, bool rows, const CString& name, int32_t& first,
    int32_t& last)
{
    const RDOlapDimensionFieldDefinition* previous = nullptr;
    for (int32_t i = groupCount(definition, rows) - 1; i >= 0; --i) {
        const RDOlapGridGroupCondition* condition = olapConditionOf(groupAt(definition, rows, i));
        if (!condition)
            continue;
        const RDOlapDimensionFieldDefinition* field = condition->getDimension();
        // Groups of one run share their dimension field, so only the run's last group is asked for
        // its server name. With rows Time, Time, Region, Region the groups 3 and 1 are asked, and
        // 2 and 0 skipped. The test on `i` lets the last group through even when its field is null
        // and so equals the initial `previous`.
        if (field == previous && i != groupCount(definition, rows) - 1)
            continue;
        previous = field;
        IUnknown* object = nullptr;
        condition->getDimensionObject(object);
        ComPtr<IOlapDimension> dimension;
        CString own;
        const bool named = object
            && SUCCEEDED(object->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(dimension.out())))
            && GetOlapObjectText2(dimension.get(), own) == 0;
        // The queried interface in `dimension` holds its own reference, so the one from
        // getDimensionObject is given back here on success and failure alike.
        if (object)
            object->Release();
        // A dimension without an object or a readable name ends the whole search, even if a group
        // further out would have matched.
        if (!named)
            return false;
        // A matching dimension without a save info does not end the search; the walk goes on
        // outward.
        if (own == name && condition->getSaveInfo()) {
            first = condition->getSaveInfo()->getFirstGeneration();
            last = condition->getSaveInfo()->getLastGeneration();
            return true;
        }
    }
    return false;
}

} // namespace

// False also covers a null dimension and a name that cannot be read, so false does not prove that
// the dimension has no condition.
bool RDOlapGridDefinition::findQualifyDimCondition(IOlapDimension* dimension) const
{
    CString name;
    if (!dimension || GetOlapObjectText2(dimension, name))
        return false;
    RDOlapGridQualifyDimCondition* found = nullptr;
    return m_qualifyDimConditions.findByDimensionName(name, found);
}

// Does not call findQualifyDimCondition itself; a caller that wants one condition for a dimension
// asks that first, with the same dimension.
uint32_t RDOlapGridDefinition::addQualifyDimCondition(IOlapDimension* dimension, RDFieldManager& manager)
{
    RDOlapGridQualifyDimCondition* condition = nullptr;
    if (uint32_t status =
            RDOlapGridQualifyDimConditionList::createForServerDimension(dimension, manager, m_cubeInfo, condition))
        return status;
    // The list owns the condition only once add succeeds; until then it is this method's to
    // delete. The owner is told last, when the list already holds the new condition.
    if (!m_qualifyDimConditions.add(condition)) {
        delete condition;
        return ReportError(Status::MemoryFull);
    }
    if (RDGridOwner* owner = getOwner())
        owner->notifyGridChanged(ConditionsChangedHint);
    return 0;
}

bool RDOlapGridDefinition::setQualifyDimConditions(const RDOlapGridQualifyDimConditionList& conditions)
{
    if (!RDOlapGridQualifyDimConditionList::copyList(m_qualifyDimConditions, conditions))
        return false;
    if (RDGridOwner* owner = getOwner())
        owner->notifyGridChanged(ConditionsChangedHint);
    return true;
}

// Unlike setQualifyDimConditions, this sends the owner no hint.
bool RDOlapGridDefinition::setRowColumnParameters(const RDOlapGridRowColumnParameterList& parameters)
{
    return RDOlapGridRowColumnParameterList::copyParameterList(m_rowColumnParameters, parameters);
}

void RDOlapGridDefinition::collectRowSaveInfos(RDOlapDimensionSelectionSaveInfoList& list,
    std::vector<int32_t>& indexes) const
{
    std::vector<RDOlapDimensionSelectionSaveInfo*> runs;
    collectRuns(*this, true, runs, indexes,
        [](const RDOlapGridGroupCondition& condition) { return condition.getSaveInfo(); });
    for (RDOlapDimensionSelectionSaveInfo* saveInfo : runs)
        (void)list.add(saveInfo);
}

void RDOlapGridDefinition::collectColumnSaveInfos(RDOlapDimensionSelectionSaveInfoList& list,
    std::vector<int32_t>& indexes) const
{
    std::vector<RDOlapDimensionSelectionSaveInfo*> runs;
    collectRuns(*this, false, runs, indexes,
        [](const RDOlapGridGroupCondition& condition) { return condition.getSaveInfo(); });
    for (RDOlapDimensionSelectionSaveInfo* saveInfo : runs)
        (void)list.add(saveInfo);
}

// A failure part way returns at once and leaves in both lists what was added so far, with the uses
// taken for it; clearing them is up to the caller.
uint32_t RDOlapGridDefinition::collectDimensionSelections(RDOlapDimensionSelectionList& columnSelections,
    std::vector<int32_t>& columnIndexes, RDOlapDimensionSelectionList& rowSelections,
    std::vector<int32_t>& rowIndexes) const
{
    for (bool rows : {false, true}) {
        std::vector<RDOlapDimensionSelection*> runs;
        collectRuns(*this, rows, runs, rows ? rowIndexes : columnIndexes,
            [](const RDOlapGridGroupCondition& condition) { return condition.getSelection(); });
        for (RDOlapDimensionSelection* selection : runs) {
            if (!(rows ? rowSelections : columnSelections).addSelection(selection))
                return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// The result lines up with the groups: entry i belongs to row or column i, and a group without a
// selection gets a null entry. Each non-null entry carries one use, so the caller ends with
// releaseServerSelections.
uint32_t RDOlapGridDefinition::readServerSelections(bool rows, std::vector<RDOlapDimensionSelection*>& selections) const
{
    // What the list holds on entry is released, so it must be empty or hold uses that are the
    // caller's to give up.
    releaseServerSelections(selections);
    const RDOlapDimensionFieldDefinition* runField = nullptr;
    RDOlapDimensionSelection* runSelection = nullptr;
    try {
        // With room for one entry a group reserved up front, the pushes below cannot run out of
        // memory and lose a use already taken.
        selections.reserve(static_cast<size_t>(groupCount(*this, rows)));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (int32_t i = 0; i < groupCount(*this, rows); ++i) {
        const RDOlapGridGroupCondition* condition = olapConditionOf(groupAt(*this, rows, i));
        const RDOlapDimensionFieldDefinition* field = condition ? condition->getDimension() : nullptr;
        // The server is read once a run, at its first group. Groups without a dimension field
        // never count as one run, so nothing is carried over from one to the next.
        if (field != runField || !field) {
            runField = field;
            runSelection = nullptr;
            IUnknown* object = nullptr;
            if (condition)
                condition->getDimensionObject(object);
            // Adopting takes over the reference from getDimensionObject, which is then given back
            // on every way out of this block.
            const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(object);
            if (held) {
                if (uint32_t status = ReadOlapViewSelection(held.get(), runSelection)) {
                    releaseServerSelections(selections);
                    return status;
                }
                // The reader's use is this group's.
                selections.push_back(runSelection);
                continue;
            }
        }
        // Later groups of the run add a use of their own. A run of three groups makes one read and
        // two added uses, matching the three releases made for its three entries.
        if (runSelection)
            runSelection->addReference();
        selections.push_back(runSelection);
    }
    return 0;
}

void RDOlapGridDefinition::releaseServerSelections(std::vector<RDOlapDimensionSelection*>& selections)
{
    for (RDOlapDimensionSelection* selection : selections)
        if (selection)
            selection->release();
    selections.clear();
}

// Both axes are read before any group is changed, so a failure on the columns also leaves the rows
// as they were.
uint32_t RDOlapGridDefinition::takeServerSelections()
{
    std::vector<RDOlapDimensionSelection*> rows;
    std::vector<RDOlapDimensionSelection*> columns;
    uint32_t status = readServerSelections(true, rows);
    if (!status)
        status = readServerSelections(false, columns);
    for (bool onRows : {true, false}) {
        const std::vector<RDOlapDimensionSelection*>& read = onRows ? rows : columns;
        for (size_t i = 0; !status && i < read.size(); ++i) {
            RDGridGroup* group = onRows ? static_cast<RDGridGroup*>(getRowGrouping(static_cast<int32_t>(i)))
                                        : static_cast<RDGridGroup*>(getColumnGrouping(static_cast<int32_t>(i)));
            auto* condition = group ? dynamic_cast<RDOlapGridGroupCondition*>(group->getCondition()) : nullptr;
            // A group for which no selection was read keeps the one it had.
            if (condition && read[i])
                condition->setSelection(read[i]);
        }
    }
    // The uses taken by the reads are given back on success and failure alike; an axis that was
    // not read has an empty list.
    releaseServerSelections(rows);
    releaseServerSelections(columns);
    return status;
}

RDOlapDimensionSelection* RDOlapGridDefinition::getRowDimensionSelection(int32_t i) const
{
    return selectionRun(*this, true, i);
}

RDOlapDimensionSelection* RDOlapGridDefinition::getColumnDimensionSelection(int32_t i) const
{
    return selectionRun(*this, false, i);
}

bool RDOlapGridDefinition::findRowGenerationRange(const CString& name, int32_t& first, int32_t& last) const
{
    return findRange(*this, true, name, first, last);
}

bool RDOlapGridDefinition::findColumnGenerationRange(const CString& name, int32_t& first, int32_t& last) const
{
    return findRange(*this, false, name, first, last);
}

uint32_t RDOlapGridDefinition::dimensionFieldOf(RDFieldManager& manager, IOlapDimension* dimension,
    RDOlapDimensionFieldDefinition*& field) const
{
    // The matching name (text 2) is the field's key, the display name
    // (text 1) its name.
    CString display;
    CString matching;
    if (uint32_t status = GetOlapObjectText1(dimension, display))
        return status;
    if (uint32_t status = GetOlapObjectText2(dimension, matching))
        return status;
    // The field is looked up under the grid's cube at the time of the call, so the cube must be
    // the one `dimension` belongs to.
    return manager.findOrCreateDimensionField(m_cubeInfo, display, &matching, field);
}

// Both fields are obtained before the group is made, so a failure there inserts nothing. `group`
// stays null unless the insertion itself succeeded.
template <typename Group>
uint32_t RDOlapGridDefinition::insertDimensionGroup(RDFieldManager& manager, IOlapDimension* dimension,
    int16_t generation, bool showCells, int32_t index, RDOlapDimensionSelectionSaveInfo* saveInfo, Group*& group)
{
    group = nullptr;
    RDOlapDimensionFieldDefinition* field = nullptr;
    if (uint32_t status = dimensionFieldOf(manager, dimension, field))
        return status;
    RDOlapGenerationFieldDefinition* level = nullptr;
    if (uint32_t status = manager.findOrCreateGenerationField(field, generation, level))
        return status;
    auto* made = new (std::nothrow) Group(this, static_cast<uint8_t>(index));
    // A group whose condition could not be made is treated as out of memory too, since the
    // dimension, generation and save info set below need that condition.
    if (!made || !made->getOlapCondition()) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    made->setCounted(showCells);
    made->setDimensionObject(dimension);
    made->setGenerationField(level);
    made->setSaveInfo(saveInfo);
    uint32_t status = 0;
    // The choice has to be made at compile time: `made` is either a row or a column type, and the
    // call for the other axis would not accept it.
    if constexpr (std::is_same_v<Group, RDOlapGridRow>)
        status = insertRow(index, made);
    else
        status = insertColumn(index, made);
    if (status)
        return status;
    group = made;
    return 0;
}

uint32_t RDOlapGridDefinition::insertDimensionRow(RDFieldManager& manager, IOlapDimension* dimension,
    int16_t generation, bool showCells, int32_t index, RDOlapDimensionSelectionSaveInfo* saveInfo, RDOlapGridRow*& row)
{
    return insertDimensionGroup(manager, dimension, generation, showCells, index, saveInfo, row);
}

uint32_t RDOlapGridDefinition::insertDimensionColumn(RDFieldManager& manager, IOlapDimension* dimension,
    int16_t generation, bool showCells, int32_t index, RDOlapDimensionSelectionSaveInfo* saveInfo,
    RDOlapGridColumn*& column)
{
    return insertDimensionGroup(manager, dimension, generation, showCells, index, saveInfo, column);
}

// Runs are told apart here by dimension name, not by field pointer as in readServerSelections.
// Groups without a generation field or dimension are passed over and do not split a run: Time,
// Time, none, Time, Region gives Time, Region. A name that returns after a different one is listed
// again.
std::vector<CString> RDOlapGridDefinition::getDimensionRunNames(bool rows) const
{
    std::vector<CString> names;
    const int32_t count = rows ? getRowGroupingCount() : getColumnGroupingCount();
    for (int32_t i = 0; i < count; ++i) {
        const RDOlapGenerationFieldDefinition* field = nullptr;
        if (rows) {
            if (const auto* row = dynamic_cast<const RDOlapGridRow*>(getRowGrouping(i)))
                field = row->getGenerationField();
        } else if (const auto* column = dynamic_cast<const RDOlapGridColumn*>(getColumnGrouping(i))) {
            field = column->getGenerationField();
        }
        const RDOlapDimensionFieldDefinition* dimension = field ? field->getDimension() : nullptr;
        if (dimension && (names.empty() || names.back() != dimension->getDimensionName()))
            names.push_back(dimension->getDimensionName());
    }
    return names;
}
