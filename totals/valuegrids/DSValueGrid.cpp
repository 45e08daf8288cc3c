/*
 * Keeps the row and column headers of a value grid and works out the order in which they are
 * shown. Headers are first stored in flat lists, either by setSize with setRowAt and setColumnAt
 * or by addRow and addColumn. linkGroups then builds the group tree from their levels and walks it
 * to fill the display lists, so it has to run once the headers are in place. getRow, getColumn and
 * getCell use the display lists when totals come first, and the stored order otherwise. The OLAP
 * grid differs from the base in the direction in which it links and walks the tree.
 */
#include "totals/valuegrids/DSValueGrid.h"

#include "data/values/DSDataValue.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"

#include <array>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNAMIC(DSValueGrid, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(DSCrossTabGrid, DSValueGrid)
IMPLEMENT_DYNAMIC(DSOLAPGrid, DSValueGrid)

namespace {

// The value type a field must have before DSOLAPGrid makes its undefined value from it.
constexpr int32_t StringType = 11;

// The headers a linking pass puts at the front of their lists, gathered
// per list and written in one move each: inserting them one by one
// searched and shifted the whole list for every header. Each list ends as
// it would have: the headers added in the reverse of their order, then
// what it held, a header it held already not added again.
class FrontLinks {
public:
    void add(DSGridGroupList& list, DSGridGroup* header)
    {
        // The size of m_pending is the position the new entry will take if the list has not been
        // seen before. Positions stay valid while the vector grows, which pointers to its entries
        // would not.
        const auto [place, made] = m_index.try_emplace(&list, m_pending.size());
        if (made) {
            m_pending.push_back({&list, {}, {}});
            // What the list held is noted once, at its first header. That stays correct because no
            // list changes before write.
            for (int32_t i = 0; i < list.getSize(); ++i)
                m_pending.back().held.insert(list.getAt(i));
        }
        Pending& pending = m_pending[place->second];
        // A pass visits each header once, so only what the list held
        // before can repeat it.
        if (!pending.held.contains(header))
            pending.added.push_back(header);
    }
    // Every list grown first, so that without memory (false) each keeps
    // what it held.
    bool write()
    {
        // Counts the lists already grown, which are the ones to shrink again if a later one fails.
        size_t grown = 0;
        for (; grown < m_pending.size(); ++grown) {
            const Pending& pending = m_pending[grown];
            const int32_t held = pending.list->getSize();
            if (!pending.list->setSize(held + static_cast<int32_t>(pending.added.size())))
                break;
        }
        if (grown < m_pending.size()) {
            for (size_t i = 0; i < grown; ++i)
                static_cast<void>(m_pending[i].list->setSize(m_pending[i].list->getSize()
                    - static_cast<int32_t>(m_pending[i].added.size())));
            return false;
        }
        for (const Pending& pending : m_pending) {
            DSGridGroupList& list = *pending.list;
            const auto added = static_cast<int32_t>(pending.added.size());
            // Runs from the end down, so that no held header is overwritten before it has been
            // moved. With X held and A, then B added, X moves from 0 to 2 and the next loop puts B
            // at 0 and A at 1.
            for (int32_t i = list.getSize() - 1; i >= added; --i)
                list.setAt(i, list.getAt(i - added));
            for (int32_t i = 0; i < added; ++i)
                list.setAt(i, pending.added[static_cast<size_t>(added - 1 - i)]);
        }
        return true;
    }

private:
    // Refers to headers and lists it does not own. `added` keeps the order of the add calls, which
    // write reverses.
    struct Pending {
        DSGridGroupList* list;
        std::vector<DSGridGroup*> added;
        std::unordered_set<const CSObject*> held;
    };
    std::unordered_map<const DSGridGroupList*, size_t> m_index;
    std::vector<Pending> m_pending;
};

} // namespace

// The grid object is not owned and may be null; the methods here test for that before they use it.
DSValueGrid::DSValueGrid(const DSGridObjectView* gridObject) : m_gridObject(gridObject) {}

// The headers and the scratch cell go first, so dependents are notified when the grid no longer
// has any.
DSValueGrid::~DSValueGrid()
{
    deleteHeaders();
    m_scratchCell.reset();
    notifyDependents(2, nullptr);
}

// m_rows and m_columns own the headers, while the top and display lists hold the same pointers.
// All of them are emptied together, or the latter would point at deleted headers. Slots still null
// after setSize are harmless to delete.
void DSValueGrid::deleteHeaders()
{
    for (int32_t i = 0; i < m_rows.getSize(); ++i)
        delete m_rows.rowAt(i);
    for (int32_t i = 0; i < m_columns.getSize(); ++i)
        delete m_columns.columnAt(i);
    m_rows.setSize(0);
    m_columns.setSize(0);
    m_topRows.reset();
    m_topColumns.reset();
    dropDisplayLists();
}

// Deletes the grid when the count falls from 1 to 0, so the caller must not touch it afterwards. A
// count that is already 0 does nothing.
void DSValueGrid::release()
{
    if (m_useCount > 0 && --m_useCount == 0)
        delete this;
}

// The display list is used only when row totals come first, the list exists and the index lies
// within it; otherwise the stored order answers. A display slot that no linked header reached
// gives null.
DSGridRow* DSValueGrid::getRow(int32_t index, bool useDisplayOrder) const
{
    if (useDisplayOrder && m_gridObject && m_gridObject->rowTotalsFirst() && m_displayRows
        && index < m_displayRows->getSize())
        return static_cast<DSGridRow*>(m_displayRows->groupAt(index));
    return m_rows.rowAt(index);
}

DSGridColumn* DSValueGrid::getColumn(int32_t index, bool useDisplayOrder) const
{
    if (useDisplayOrder && m_gridObject && m_gridObject->columnTotalsFirst() && m_displayColumns
        && index < m_displayColumns->getSize())
        return static_cast<DSGridColumn*>(m_displayColumns->groupAt(index));
    return m_columns.columnAt(index);
}

// Positions are display positions, but a row files its cells under the stored column index, so the
// column header is looked up first to translate one into the other.
DSGridCell* DSValueGrid::getCell(int32_t rowPosition, int32_t columnPosition)
{
    DSGridRow* row = getRow(rowPosition, true);
    DSGridColumn* column = getColumn(columnPosition, true);
    const uint16_t columnIndex = column ? column->getIndex() : 0;
    if (row) {
        if (DSGridCell* cell = row->findCell(columnIndex))
            return cell;
    }
    // A position without a cell is answered with one shared cell, set up anew for each such call.
    // The caller must not delete it or keep it, as the next miss changes its row and column.
    if (!ensureScratchCell())
        return nullptr;
    m_scratchCell->setRow(row);
    m_scratchCell->setColumnIndex(columnIndex);
    return m_scratchCell.get();
}

// Made on first need through createCell, so that it has the cell class of the derived grid.
bool DSValueGrid::ensureScratchCell()
{
    if (!m_scratchCell)
        m_scratchCell.reset(createCell(nullptr, 0));
    return m_scratchCell != nullptr;
}

// Slots not yet filled since setSize are null and are not counted.
int32_t DSValueGrid::countVisibleRows() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_rows.getSize(); ++i) {
        if (m_rows.rowAt(i) && !m_rows.rowAt(i)->isHidden())
            ++count;
    }
    return count;
}

int32_t DSValueGrid::countVisibleColumns() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_columns.getSize(); ++i) {
        if (m_columns.columnAt(i) && !m_columns.columnAt(i)->isHidden())
            ++count;
    }
    return count;
}

// Gives the grid new lists of null slots, to be filled by setRowAt and setColumnAt. Both lists are
// made before anything is dropped, so on failure the grid keeps its headers.
uint32_t DSValueGrid::setSize(int32_t rowCount, int32_t columnCount)
{
    if (rowCount < 0 || columnCount < 0)
        return Status::NotSupported;
    DSGridRowList rows;
    DSGridColumnList columns;
    if (!rows.setSize(rowCount) || !columns.setSize(columnCount))
        return Status::MemoryFull;
    for (int32_t i = 0; i < rowCount; ++i)
        rows.setAt(i, nullptr);
    for (int32_t i = 0; i < columnCount; ++i)
        columns.setAt(i, nullptr);
    // Has to come before the swaps: afterwards the old headers would be in the local lists, and
    // this call would find just the new null slots.
    deleteHeaders();
    m_rows.swap(rows);
    m_columns.swap(columns);
    return 0;
}

void DSValueGrid::fillHeader(DSGridGroup& header, const HeaderValues& values) const
{
    // Header values are numbered from 1, the arrays from 0. The texts are pointers to the caller's
    // strings and are needed only during this call.
    for (int32_t which = 1; which <= 3; ++which) {
        header.setValue(which, values.values[which - 1]);
        header.setText(which, *values.texts[which - 1]);
    }
    header.setHidden(values.hidden);
}

// Replaces the header in a slot that setSize has made; an index past the end is refused. The top
// and display lists are not updated, so linkGroups has to run after the last such call.
uint32_t DSValueGrid::setRowAt(uint16_t level, DSDataValue* value1, DSDataValue* value2,
    DSDataValue* value3, uint16_t index, bool hidden, const CString& text1, const CString& text2,
    const CString& text3)
{
    if (index >= m_rows.getSize())
        return Status::NotSupported;
    auto* row = new (std::nothrow) DSGridRow(this, level, index);
    if (!row)
        return Status::MemoryFull;
    fillHeader(*row, {level, {value1, value2, value3}, hidden, {&text1, &text2, &text3}});
    // The old header is deleted only once its replacement is complete, so a lack of memory for the
    // new row leaves the slot as it was.
    delete m_rows.rowAt(index);
    m_rows.setAt(index, row);
    return 0;
}

uint32_t DSValueGrid::setColumnAt(uint16_t level, DSDataValue* value1, DSDataValue* value2,
    DSDataValue* value3, uint16_t index, bool hidden, const CString& text1, const CString& text2,
    const CString& text3)
{
    if (index >= m_columns.getSize())
        return Status::NotSupported;
    auto* column = new (std::nothrow) DSGridColumn(level, index);
    if (!column)
        return Status::MemoryFull;
    fillHeader(*column, {level, {value1, value2, value3}, hidden, {&text1, &text2, &text3}});
    delete m_columns.columnAt(index);
    m_columns.setAt(index, column);
    return 0;
}

uint32_t DSValueGrid::addRow(uint16_t level, DSDataValue* value1, DSDataValue* value2,
    DSDataValue* value3, bool hidden, const CString& text1, const CString& text2, const CString& text3)
{
    // The new row's index is the present size and has to fit in 16 bits. At size 65535 a last row
    // with index 65535 is still added; at 65536 the call is refused.
    if (m_rows.getSize() > 0xFFFF)
        return Status::NotSupported;
    auto* row = new (std::nothrow) DSGridRow(this, level, static_cast<uint16_t>(m_rows.getSize()));
    if (!row)
        return Status::MemoryFull;
    fillHeader(*row, {level, {value1, value2, value3}, hidden, {&text1, &text2, &text3}});
    // The list has not taken the row, so it is still this method's to delete.
    if (!m_rows.add(row)) {
        delete row;
        return Status::MemoryFull;
    }
    return 0;
}

uint32_t DSValueGrid::addColumn(uint16_t level, DSDataValue* value1, DSDataValue* value2,
    DSDataValue* value3, bool hidden, const CString& text1, const CString& text2, const CString& text3)
{
    if (m_columns.getSize() > 0xFFFF)
        return Status::NotSupported;
    auto* column = new (std::nothrow) DSGridColumn(level, static_cast<uint16_t>(m_columns.getSize()));
    if (!column)
        return Status::MemoryFull;
    fillHeader(*column, {level, {value1, value2, value3}, hidden, {&text1, &text2, &text3}});
    if (!m_columns.add(column)) {
        delete column;
        return Status::MemoryFull;
    }
    return 0;
}

// Stops at the first row that fails; the rows before it stay compacted, and the spare room of the
// header lists is then not released.
uint32_t DSValueGrid::compactCells()
{
    for (int32_t i = 0; i < m_rows.getSize(); ++i) {
        if (DSGridRow* row = m_rows.rowAt(i)) {
            if (uint32_t status = row->compactCells())
                return status;
        }
    }
    m_rows.freeExtra();
    m_columns.freeExtra();
    return 0;
}

// The level count is checked because the linking pass keeps a table of MaxLevels entries. If its
// containers run out of memory, the header lists are still unchanged, since they are written at
// the end, but parents already set stay set.
uint32_t DSValueGrid::linkList(const CSObjectArray& headers, int32_t levelCount, bool backward,
    DSGridGroupList& top)
{
    if (levelCount < 0 || levelCount > MaxLevels)
        return Status::NotSupported;
    try {
        return linkListAtFront(headers, levelCount, backward, top);
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
}

// Turns the flat list into a tree. `table` holds the latest open header of each level, and a
// header goes to the front of its group's list. Walking backward therefore restores the stored
// order: stored a (level 1), b (level 1), G (level 0) is visited as G, b, a and leaves G with the
// children a, b. Walking forward leaves siblings reversed.
uint32_t DSValueGrid::linkListAtFront(const CSObjectArray& headers, int32_t levelCount, bool backward,
    DSGridGroupList& top)
{
    std::array<DSGridGroup*, MaxLevels> table{};
    FrontLinks links;
    uint32_t status = 0;
    const int32_t count = headers.getSize();
    for (int32_t step = 0; step < count; ++step) {
        auto* header = static_cast<DSGridGroup*>(headers.getAt(backward ? count - 1 - step : step));
        if (!header)
            continue;
        const int32_t level = header->getLevel();
        // A level the grid object does not have lies outside the table;
        // the headers linked before it stay linked.
        if (level >= levelCount) {
            status = Status::NotSupported;
            break;
        }
        // Looks for the nearest open level above, as levels may be missing: with headers open at 0
        // and 1, one of level 3 goes under level 1. If none is open, the header enters no list.
        if (level > 0) {
            int32_t enclosing = level - 1;
            while (enclosing >= 0 && !table[static_cast<size_t>(enclosing)])
                --enclosing;
            if (enclosing >= 0) {
                DSGridGroup* outer = table[static_cast<size_t>(enclosing)];
                // A skipped parent is not set on the header, but the header still joins the lists
                // of that group.
                if (!skipsParentAtLevel(enclosing))
                    header->setParent(outer);
                // Headers of another dimension go to a separate list, which the display order
                // shows before the children. Without a grid object, they are all treated as the
                // same dimension.
                const bool same = !m_gridObject || DSGridGroup::isInSameDimension(*outer, *header, *m_gridObject);
                links.add(same ? outer->getChildren() : outer->getNestedChildren(), header);
            }
        }
        // A new header closes the deeper levels. After levels 0, 1, 0, a header of level 2 thus
        // goes under the second level 0, not under the level 1 of the group before.
        table[static_cast<size_t>(level)] = header;
        for (int32_t later = level + 1; later < levelCount; ++later)
            table[static_cast<size_t>(later)] = nullptr;
        if (level == 0)
            links.add(top, header);
    }
    // What was gathered before an unsupported level is still written; running out of memory here
    // takes precedence over that status.
    return links.write() ? status : Status::MemoryFull;
}

// The top lists are made anew, but the headers keep their own child lists. Linking again is still
// possible, because FrontLinks does not add a header that a list already holds. If the rows fail,
// the columns are not linked.
uint32_t DSValueGrid::linkHeaders(bool backward)
{
    m_topRows.reset();
    m_topColumns.reset();
    auto rows = std::unique_ptr<DSGridGroupList>(new (std::nothrow) DSGridGroupList);
    auto columns = std::unique_ptr<DSGridGroupList>(new (std::nothrow) DSGridGroupList);
    if (!rows || !columns)
        return Status::MemoryFull;
    m_topRows = std::move(rows);
    m_topColumns = std::move(columns);
    const int32_t rowLevels = m_gridObject ? m_gridObject->getRowCount() : MaxLevels;
    const int32_t columnLevels = m_gridObject ? m_gridObject->getColumnCount() : MaxLevels;
    if (uint32_t status = linkList(m_rows, rowLevels, backward, *m_topRows))
        return status;
    return linkList(m_columns, columnLevels, backward, *m_topColumns);
}

uint32_t DSValueGrid::linkGroups()
{
    if (uint32_t status = linkHeaders(true))
        return status;
    return buildDisplayOrder();
}

// Without these lists getRow and getColumn fall back to the stored order.
void DSValueGrid::dropDisplayLists()
{
    m_displayRows.reset();
    m_displayColumns.reset();
}

// Sizes both lists to the stored headers and fills them with null. They become members only when
// both are ready, so there is never one without the other.
uint32_t DSValueGrid::makeDisplayLists()
{
    dropDisplayLists();
    auto rows = std::unique_ptr<DSGridGroupList>(new (std::nothrow) DSGridGroupList);
    auto columns = std::unique_ptr<DSGridGroupList>(new (std::nothrow) DSGridGroupList);
    if (!rows || !columns || !rows->setSize(m_rows.getSize()) || !columns->setSize(m_columns.getSize()))
        return Status::MemoryFull;
    for (int32_t i = 0; i < rows->getSize(); ++i)
        rows->setAt(i, nullptr);
    for (int32_t i = 0; i < columns->getSize(); ++i)
        columns->setAt(i, nullptr);
    m_displayRows = std::move(rows);
    m_displayColumns = std::move(columns);
    return 0;
}

// Needs the top lists from linkHeaders. The counter runs on from one top header to the next, since
// it is the next free display slot. On failure the display lists are dropped rather than left half
// filled.
uint32_t DSValueGrid::buildDisplayOrder()
{
    if (uint32_t status = makeDisplayLists())
        return status;
    int32_t rowCounter = 0;
    for (int32_t i = 0; m_topRows && i < m_topRows->getSize(); ++i) {
        if (uint32_t status = addRowInDisplayOrder(m_topRows->groupAt(i), rowCounter)) {
            dropDisplayLists();
            return status;
        }
    }
    int32_t columnCounter = 0;
    for (int32_t i = 0; m_topColumns && i < m_topColumns->getSize(); ++i) {
        if (uint32_t status = addColumnInDisplayOrder(m_topColumns->groupAt(i), columnCounter)) {
            dropDisplayLists();
            return status;
        }
    }
    return 0;
}

namespace {

// Pre-order: the header, its nested children, then its children.
void addInOrder(DSGridGroup* header, int32_t& counter, DSGridGroupList& display)
{
    // Past the end of the list headers are counted but not written. A group precedes its details:
    // G with nested child N and children a, b gives G, N, a, b.
    if (counter < display.getSize())
        display.setAt(counter, header);
    ++counter;
    for (int32_t i = 0; i < header->getNestedChildren().getSize(); ++i)
        addInOrder(header->getNestedChildren().groupAt(i), counter, display);
    for (int32_t i = 0; i < header->getChildren().getSize(); ++i)
        addInOrder(header->getChildren().groupAt(i), counter, display);
}

} // namespace

// A null header or a missing display list adds nothing and counts as success.
uint32_t DSValueGrid::addRowInDisplayOrder(DSGridGroup* row, int32_t& counter)
{
    if (row && m_displayRows)
        addInOrder(row, counter, *m_displayRows);
    return 0;
}

uint32_t DSValueGrid::addColumnInDisplayOrder(DSGridGroup* column, int32_t& counter)
{
    if (column && m_displayColumns)
        addInOrder(column, counter, *m_displayColumns);
    return 0;
}

DSCrossTabGrid::~DSCrossTabGrid()
{
    setSummaryInfoList(nullptr);
}

// The grid holds one reference to its list. The new list is referenced before the old one is
// released, and null just gives up the old one, as the destructor does.
void DSCrossTabGrid::setSummaryInfoList(DSSummaryInfoList* list)
{
    if (list == m_summaryInfoList)
        return;
    if (list)
        list->addRef();
    if (m_summaryInfoList)
        m_summaryInfoList->release();
    m_summaryInfoList = list;
}

// Gives null without memory. ensureScratchCell calls it with a null row, so a cell has to accept
// that.
DSGridCell* DSCrossTabGrid::createCell(DSGridRow* row, uint16_t columnIndex)
{
    return new (std::nothrow) DSCrossTabGridCell(row, columnIndex);
}

// The undefined value is made only for a string field; with another field, or none, the grid goes
// without it.
DSOLAPGrid::DSOLAPGrid(const DSGridObjectView* gridObject, RDFieldDefinition* undefinedField)
    : DSValueGrid(gridObject)
{
    if (!undefinedField || undefinedField->getValueType() != StringType)
        return;
    DSCachedDataValue* value = nullptr;
    if (DSCachedDataValue::make(undefinedField, UndefinedText, value) == 0 && value) {
        // This reference is the grid's own, and the destructor releases it.
        value->addRef();
        m_undefinedValue = value;
    } else {
        delete value;
    }
}

DSOLAPGrid::~DSOLAPGrid()
{
    if (m_undefinedValue)
        m_undefinedValue->release();
}

// Forward linking leaves siblings reversed, and the OLAP display walk reverses them again: stored
// G, a, b is shown as G, a, b. With a column dimension linking runs backward, so stored a, b, G is
// shown as G, b, a.
uint32_t DSOLAPGrid::linkGroups()
{
    const bool backward = m_gridObject && m_gridObject->hasColumnDimension();
    if (uint32_t status = linkHeaders(backward))
        return status;
    return buildDisplayOrder();
}

// The same walk as addInOrder with each list read from its end. The header still comes first, and
// nested children still precede the children.
uint32_t DSOLAPGrid::addBackward(DSGridGroup* header, int32_t& counter, DSGridGroupList& display)
{
    if (counter < display.getSize())
        display.setAt(counter, header);
    ++counter;
    for (int32_t i = header->getNestedChildren().getSize() - 1; i >= 0; --i)
        static_cast<void>(addBackward(header->getNestedChildren().groupAt(i), counter, display));
    for (int32_t i = header->getChildren().getSize() - 1; i >= 0; --i)
        static_cast<void>(addBackward(header->getChildren().groupAt(i), counter, display));
    return 0;
}

// The statuses are discarded because addBackward returns 0 in all cases. Without a top list the
// index starts at -1 and the loop does not run.
uint32_t DSOLAPGrid::buildDisplayOrder()
{
    if (uint32_t status = makeDisplayLists())
        return status;
    int32_t rowCounter = 0;
    for (int32_t i = m_topRows ? m_topRows->getSize() - 1 : -1; i >= 0; --i)
        static_cast<void>(addRowInDisplayOrder(m_topRows->groupAt(i), rowCounter));
    int32_t columnCounter = 0;
    for (int32_t i = m_topColumns ? m_topColumns->getSize() - 1 : -1; i >= 0; --i)
        static_cast<void>(addColumnInDisplayOrder(m_topColumns->groupAt(i), columnCounter));
    return 0;
}

uint32_t DSOLAPGrid::addRowInDisplayOrder(DSGridGroup* row, int32_t& counter)
{
    return row && m_displayRows ? addBackward(row, counter, *m_displayRows) : 0;
}

uint32_t DSOLAPGrid::addColumnInDisplayOrder(DSGridGroup* column, int32_t& counter)
{
    return column && m_displayColumns ? addBackward(column, counter, *m_displayColumns) : 0;
}

// Deletes the cells but keeps the row headers and their links.
void DSOLAPGrid::removeAllCells()
{
    for (int32_t r = 0; r < getRowCount(); ++r) {
        DSGridRow* row = m_rows.rowAt(r);
        if (!row)
            continue;
        for (int32_t slot = 0; slot < row->getSlotCount(); ++slot)
            delete row->getSlot(slot);
        // Takes the slots away as well, so that the row keeps no pointers to the cells just
        // deleted.
        row->replaceCells(nullptr, 0);
    }
}

DSGridCell* DSOLAPGrid::createCell(DSGridRow* row, uint16_t columnIndex)
{
    return new (std::nothrow) DSOLAPGridCell(row, columnIndex);
}
