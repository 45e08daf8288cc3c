/*
 * Keeps the structure of a grid: ordered lists of rows and columns, and a list of cells that owns
 * them, while rows and columns hold further pointers to the cells they share. A new group first
 * gets its cells, then joins its list, is renumbered and receives its labels; if one of these
 * steps reports failure, the group is deleted, so the caller must not use it afterwards. Removal
 * detaches the cells from the crossing groups before they and the group are destroyed. Summaries
 * are addressed by an index that has to mean the same thing in each cell. Status results are 0 on
 * success, and layout updates go to the owner if there is one.
 */
#include "analysis/grid/RDGridObjectDefinition.h"

#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDGridStyle.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/objects/RDReportObject.h"

#include "foundation/object/CSArchive.h"

#include <vector>

namespace {

// The value type of strings, which the groups of a specified order show.
constexpr int32_t kStringValueType = 11;

// Deletes every element from the last to the first.
void deleteBackwards(CSObjectArray& list)
{
    // Working from the end means that no removal shifts an element still to be visited.
    for (int32_t i = list.getSize() - 1; i >= 0; --i) {
        delete list.getAt(i);
        list.removeAt(i);
    }
}

// A negative position or one at or past the end appends: in a list of three, -1 and 3 both append,
// while 1 inserts before the second element. On failure the element is not deleted, so it remains
// the caller's to deal with.
uint32_t insertOrAppend(CSObjectArray& list, CSObject* element, int32_t position)
{
    const bool done = position < 0 || position >= list.getSize() ? list.add(element) : list.insertAt(element, position);
    return done ? 0 : ReportError(Status::MemoryFull);
}

} // namespace

// The list owns its rows: whatever it still holds is deleted with it. Code that hands rows
// elsewhere must take them out first.
RDGridRowList::~RDGridRowList()
{
    deleteBackwards(*this);
}

RDGridColumnList::~RDGridColumnList()
{
    deleteBackwards(*this);
}

// The lists are emptied here, so a list destructor that runs later finds nothing left to delete.
RDGridObjectDefinition::~RDGridObjectDefinition()
{
    deleteBackwards(m_rows);
    deleteBackwards(m_columns);
    deleteBackwards(m_cells);
}

// The object may be gone when this returns, so the caller must not touch it again. It has to live
// on the heap, since it deletes itself when the count is 0.
void RDGridObjectDefinition::release()
{
    if (m_useCount > 0)
        --m_useCount;
    if (m_useCount == 0)
        delete this;
}

uint32_t RDGridObjectDefinition::updateLayout()
{
    // A definition without an owner reports success, so it can be edited before it is attached to
    // one.
    return m_owner ? m_owner->updateLayout() : 0;
}

// ---- numbering ----

uint32_t RDGridObjectDefinition::renumberRows()
{
    // Index and display position are both set to the place in the list, so this must follow a
    // change of order or length. HeadingFieldKept is nonzero but no error. The first real error is
    // remembered and the loop goes on, so that the remaining rows are still numbered.
    uint32_t result = 0;
    for (int32_t i = 0; i < getRowGroupingCount(); ++i) {
        getRowGrouping(i)->setIndex(i);
        getRowGrouping(i)->setDisplayPosition(static_cast<uint16_t>(i));
        const uint32_t status = getRowGrouping(i)->assignHeadingField();
        if (status && status != RDGridGroupCondition::HeadingFieldKept && !result)
            result = status;
    }
    return result;
}

// Follows the same rule as renumberRows: an error from one heading field does not stop the
// numbering of the columns after it.
uint32_t RDGridObjectDefinition::renumberColumns()
{
    uint32_t result = 0;
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i) {
        getColumnGrouping(i)->setIndex(i);
        getColumnGrouping(i)->setDisplayPosition(static_cast<uint16_t>(i));
        const uint32_t status = getColumnGrouping(i)->assignHeadingField();
        if (status && status != RDGridGroupCondition::HeadingFieldKept && !result)
            result = status;
    }
    return result;
}

RDGridRow* RDGridObjectDefinition::getLastRow() const
{
    return m_rows.isEmpty() ? nullptr : m_rows.row(m_rows.getSize() - 1);
}

RDGridColumn* RDGridObjectDefinition::getLastColumn() const
{
    return m_columns.isEmpty() ? nullptr : m_columns.column(m_columns.getSize() - 1);
}

namespace {

// Counts the counted groups that stand before the given one. In a list of counted, uncounted,
// counted, the third entry gets number 1. A group that is not in the list yields the total, here
// 2, and not an error value.
int32_t countedNumber(const CSObjectArray& list, const RDGridGroup* group)
{
    int32_t number = 0;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const auto* entry = static_cast<const RDGridGroup*>(list.getAt(i));
        if (entry == group)
            return number;
        if (entry->isCounted())
            ++number;
    }
    return number;
}

// The reverse of countedNumber. The && lets n go down at counted entries alone, so in a list of
// counted, uncounted, counted, n = 1 reaches the third entry. A negative n or one past the last
// counted group gives null.
RDGridGroup* countedGroup(const CSObjectArray& list, int32_t n)
{
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<RDGridGroup*>(list.getAt(i));
        if (entry->isCounted() && n-- == 0)
            return entry;
    }
    return nullptr;
}

} // namespace

int32_t RDGridObjectDefinition::getCountedRowNumber(const RDGridGroup* row) const
{
    return countedNumber(m_rows, row);
}

int32_t RDGridObjectDefinition::getCountedColumnNumber(const RDGridGroup* column) const
{
    return countedNumber(m_columns, column);
}

RDGridRow* RDGridObjectDefinition::getCountedRow(int32_t n) const
{
    return static_cast<RDGridRow*>(countedGroup(m_rows, n));
}

RDGridColumn* RDGridObjectDefinition::getCountedColumn(int32_t n) const
{
    return static_cast<RDGridColumn*>(countedGroup(m_columns, n));
}

// Ignores case and searches the rows first, so a name used by both a row and a column finds the
// row.
RDGridGroup* RDGridObjectDefinition::findGroupByName(const CString& name) const
{
    for (int32_t i = 0; i < getRowGroupingCount(); ++i)
        if (getRowGrouping(i)->getAlias().CompareNoCase(name) == 0)
            return getRowGrouping(i);
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i)
        if (getColumnGrouping(i)->getAlias().CompareNoCase(name) == 0)
            return getColumnGrouping(i);
    return nullptr;
}

// valueType is written only if the group has a specified order or a condition with a field.
// Otherwise it keeps the caller's value, even when a group is returned, so it should be set
// beforehand.
RDGridGroup* RDGridObjectDefinition::findGroupByName(const CString& name, int32_t& valueType) const
{
    RDGridGroup* group = findGroupByName(name);
    if (!group)
        return nullptr;
    if (group->isSpecifiedOrder())
        valueType = kStringValueType;
    else if (const RDGridGroupCondition* condition = group->getCondition(); condition && condition->getField())
        valueType = condition->getField()->getValueType();
    return group;
}

namespace {

// The definition owns the elements of its legacy lists, each of the list's
// class; another class ends the read (the element deleted), and a null
// element is damage: it is dropped, the others kept in order.
uint32_t loadTypedList(CSArchive& archive, CSObArray& list, const CRuntimeClass* expected)
{
    // The status is held back until the list has been compacted, so that even a failed read leaves
    // no null elements for later loops to dereference.
    const uint32_t status = list.serializeOwned(archive, expected);
    int32_t kept = 0;
    // Elements move down over the gaps: A, null, B becomes A, B with kept = 2, and since the size
    // was 3 the list counts as damaged. The places cut off afterwards hold nulls or pointers
    // already copied down, so no element is lost.
    for (int32_t i = 0; i < list.getSize(); ++i)
        if (CSObject* element = list.getAt(i))
            list.setAt(kept++, element);
    const bool damaged = kept != list.getSize();
    list.setSize(kept);
    // A read error takes precedence over the report of dropped nulls.
    if (status)
        return status;
    return damaged ? ReportError(Status::BadVersion) : 0;
}

} // namespace

// The order of cells, rows, columns is the order in which they stand in the archive and cannot be
// changed. If one list fails, the elements loaded so far stay in the definition and are deleted
// with it.
uint32_t RDGridObjectDefinition::loadListsLegacy(CSArchive& archive)
{
    if (uint32_t status = loadTypedList(archive, m_cells, RUNTIME_CLASS(RDGridCell)))
        return status;
    if (uint32_t status = loadTypedList(archive, m_rows, RUNTIME_CLASS(RDGridRow)))
        return status;
    if (uint32_t status = loadTypedList(archive, m_columns, RUNTIME_CLASS(RDGridColumn)))
        return status;
    // Rows and columns attach their cells only after the three lists have been read.
    for (int32_t i = 0; i < getRowGroupingCount(); ++i)
        getRowGrouping(i)->attachCellsAsRow();
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i)
        getColumnGrouping(i)->attachCellsAsColumn();
    return 0;
}

// Takes ownership of the row. Unlike addRow it creates neither cells nor labels and does not
// update the layout.
uint32_t RDGridObjectDefinition::appendLoadedRow(RDGridRow* row)
{
    row->setDefinition(this);
    if (!m_rows.add(row)) {
        delete row;
        return ReportError(Status::MemoryFull);
    }
    // An error from here leaves the row in the list, whereas the failure above has deleted it; the
    // caller must not delete the row in either case.
    return renumberRows();
}

uint32_t RDGridObjectDefinition::appendLoadedColumn(RDGridColumn* column)
{
    column->setDefinition(this);
    if (!m_columns.add(column)) {
        delete column;
        return ReportError(Status::MemoryFull);
    }
    return renumberColumns();
}

uint32_t RDGridObjectDefinition::appendLoadedCell(RDGridCell* cell)
{
    // The cell joins just the definition's own list here; its row and column are not set.
    cell->setDefinition(this);
    if (!m_cells.add(cell)) {
        delete cell;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// ---- cells ----

uint32_t RDGridObjectDefinition::insertCell(RDGridCell* cell, RDGridRow* row, RDGridColumn* column,
    int32_t rowPosition, int32_t columnPosition)
{
    // A new cell copies the summary fields of the corner cell in the same order, so that a summary
    // index means the same in both. Until the cell is in m_cells nothing else owns it, which is
    // why the failures up to there delete it.
    if (const RDGridCell* corner = getCornerCell()) {
        for (int32_t i = 0; i < corner->getSummaryCount(); ++i) {
            if (uint32_t status = cell->addSummary(corner->getSummaryField(i), nullptr)) {
                delete cell;
                return status;
            }
        }
    }
    if (!m_cells.add(cell)) {
        delete cell;
        return ReportError(Status::MemoryFull);
    }
    cell->setDefinition(this);
    cell->setRow(row);
    cell->setColumn(column);
    // The positions cross over: columnPosition is the place in the row's list, rowPosition the
    // place in the column's. With rowPosition 2 and columnPosition -1 the cell is appended to its
    // row and inserted at index 2 of its column. From here on m_cells owns the cell, so a failure
    // does not delete it.
    if (row)
        if (uint32_t status = insertOrAppend(row->getCells(), cell, columnPosition))
            return status;
    if (column)
        if (uint32_t status = insertOrAppend(column->getCells(), cell, rowPosition))
            return status;
    return 0;
}

RDGridCell* RDGridObjectDefinition::getCell(int32_t r, int32_t c) const
{
    // Finds the cell that the row's list and the column's list have in common, without relying on
    // the cell's own row and column pointers. Both positions must be valid; null means that the
    // two groups share no cell.
    const RDGridCellList& rowCells = getRowGrouping(r)->getCells();
    const RDGridCellList& columnCells = getColumnGrouping(c)->getCells();
    for (int32_t i = 0; i < rowCells.getSize(); ++i)
        if (columnCells.find(rowCells.getAt(i)) >= 0)
            return rowCells.cell(i);
    return nullptr;
}

// Goes by the cell's own pointers instead of the groups' lists, so a null row or column matches
// cells that have none.
RDGridCell* RDGridObjectDefinition::findCell(const RDGridRow* row, const RDGridColumn* column) const
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        RDGridCell* cell = m_cells.cell(i);
        if (cell->getRow() == row && cell->getColumn() == column)
            return cell;
    }
    return nullptr;
}

// ---- groups ----

uint32_t RDGridObjectDefinition::createCellsOfRow(RDGridRow* row, int32_t position)
{
    // Groups that are not counted have no cells, on either side: a row that is not counted gets
    // none, and columns that are not counted are passed over.
    if (!row->isCounted())
        return 0;
    for (int32_t c = 0; c < getColumnGroupingCount(); ++c) {
        RDGridColumn* column = getColumnGrouping(c);
        if (!column->isCounted())
            continue;
        RDGridCell* cell = nullptr;
        // The row's position applies to the lists of the columns, while -1 appends to the row's
        // own list, which therefore fills up in column order. On an error the row is gone when
        // this returns, so callers simply pass the status on.
        if (uint32_t status = createCell(row, column, cell, position, -1)) {
            // The row joins the list so that its removal takes its new cells.
            if (m_rows.add(row))
                (void)removeRow(row);
            else
                delete row;
            return status;
        }
    }
    return 0;
}

uint32_t RDGridObjectDefinition::createCellsOfColumn(RDGridColumn* column, int32_t position)
{
    if (!column->isCounted())
        return 0;
    for (int32_t r = 0; r < getRowGroupingCount(); ++r) {
        RDGridRow* row = getRowGrouping(r);
        if (!row->isCounted())
            continue;
        RDGridCell* cell = nullptr;
        // The positions are the reverse of those in createCellsOfRow: the cell is appended to the
        // column's list and placed at `position` in the row's.
        if (uint32_t status = createCell(row, column, cell, -1, position)) {
            if (m_columns.add(column))
                (void)removeColumn(column);
            else
                delete column;
            return status;
        }
    }
    return 0;
}

uint32_t RDGridObjectDefinition::createLabels(RDGridGroup* group, const TextAndFieldLabelInGridFmtArray* formats,
    int32_t position)
{
    // Without formats, or without an entry for this position, both labels are created from a null
    // format. The heading comes first, and if it fails the total label is not attempted.
    const TextAndFieldLabelInGridFmt* entry = formats ? RDGridStyle::getLabelFormat(*formats, position) : nullptr;
    if (uint32_t status = group->createHeadingObject(entry ? &entry->fieldPart : nullptr))
        return status;
    return group->createTotalLabel(entry ? &entry->textPart : nullptr);
}

// Takes ownership of the row in every outcome: the error paths delete it, directly or through the
// functions they call.
uint32_t RDGridObjectDefinition::insertRow(int32_t position, RDGridRow* row)
{
    row->setDefinition(this);
    if (uint32_t status = createCellsOfRow(row, position))
        return status;
    if (uint32_t status = insertOrAppend(m_rows, row, position)) {
        delete row;
        return status;
    }
    (void)renumberRows();
    const RDGridStyle* style = getStyle();
    // The labels come after the row has joined the list and been numbered, so undoing them takes a
    // full removeRow, which also removes the cells from the columns.
    if (uint32_t status = createLabels(row, style ? &style->rowLabelFormats : nullptr, position)) {
        (void)removeRow(row);
        return status;
    }
    (void)updateLayout();
    return 0;
}

// The column counterpart of insertRow, with the same ownership: after an error the column no
// longer exists.
uint32_t RDGridObjectDefinition::insertColumn(int32_t position, RDGridColumn* column)
{
    column->setDefinition(this);
    if (uint32_t status = createCellsOfColumn(column, position))
        return status;
    if (uint32_t status = insertOrAppend(m_columns, column, position)) {
        delete column;
        return status;
    }
    (void)updateLayout();
    (void)renumberColumns();
    const RDGridStyle* style = getStyle();
    if (uint32_t status = createLabels(column, style ? &style->columnLabelFormats : nullptr, position)) {
        (void)removeColumn(column);
        return status;
    }
    return 0;
}

uint32_t RDGridObjectDefinition::addRow(RDGridRow* row)
{
    row->setDefinition(this);
    // Passing -1 appends the new cells to the columns' lists, matching the row's place at the end
    // of m_rows.
    if (uint32_t status = createCellsOfRow(row, -1))
        return status;
    if (!m_rows.add(row)) {
        delete row;
        return ReportError(Status::MemoryFull);
    }
    (void)renumberRows();
    const RDGridStyle* style = getStyle();
    // The row is already in the list, so its own position is the size less one: as the third row
    // it asks for label format 2.
    if (uint32_t status = createLabels(row, style ? &style->rowLabelFormats : nullptr, m_rows.getSize() - 1)) {
        (void)removeRow(row);
        return status;
    }
    (void)updateLayout();
    return 0;
}

uint32_t RDGridObjectDefinition::addColumn(RDGridColumn* column)
{
    column->setDefinition(this);
    // As in addRow, the cells are made before the column joins m_columns, and a failure has
    // already disposed of the column.
    if (uint32_t status = createCellsOfColumn(column, -1))
        return status;
    if (!m_columns.add(column)) {
        delete column;
        return ReportError(Status::MemoryFull);
    }
    (void)renumberColumns();
    const RDGridStyle* style = getStyle();
    if (uint32_t status =
            createLabels(column, style ? &style->columnLabelFormats : nullptr, m_columns.getSize() - 1)) {
        (void)removeColumn(column);
        return status;
    }
    (void)updateLayout();
    return 0;
}

// Deletes the row, so the pointer is dead afterwards whatever status comes back; that status tells
// only how the renumbering went. It also serves as the undo step for rows that were not completed.
uint32_t RDGridObjectDefinition::removeRow(RDGridRow* row)
{
    if (row->isCounted()) {
        for (int32_t c = 0; c < getColumnGroupingCount(); ++c) {
            RDGridColumn* column = getColumnGrouping(c);
            if (!column->isCounted())
                continue;
            // The columns must let go of the cells while these still exist, since the lookup goes
            // through them. There may be no cell for a column when createCellsOfRow stopped half
            // way.
            if (RDGridCell* cell = column->findCellFor(row))
                column->getCells().remove(cell, false);
        }
        RDGridCellList& cells = row->getCells();
        for (int32_t i = 0; i < cells.getSize(); ++i)
            m_cells.remove(cells.getAt(i), true);
        // The cells have been removed through m_cells by now, so the row's pointers to them are
        // cleared before the row itself is deleted.
        cells.setSize(0);
    }
    m_rows.remove(row, false);
    delete row;
    (void)updateLayout();
    return renumberRows();
}

// Mirrors removeRow: the rows drop their pointers first, then the cells go, then the column. The
// same order is needed for the same reasons.
uint32_t RDGridObjectDefinition::removeColumn(RDGridColumn* column)
{
    if (column->isCounted()) {
        for (int32_t r = 0; r < getRowGroupingCount(); ++r) {
            RDGridRow* row = getRowGrouping(r);
            if (!row->isCounted())
                continue;
            if (RDGridCell* cell = row->findCellFor(column))
                row->getCells().remove(cell, false);
        }
        RDGridCellList& cells = column->getCells();
        for (int32_t i = 0; i < cells.getSize(); ++i)
            m_cells.remove(cells.getAt(i), true);
        // Clears pointers that no longer lead to live cells before the column is deleted.
        cells.setSize(0);
    }
    m_columns.remove(column, false);
    delete column;
    (void)updateLayout();
    return renumberColumns();
}

namespace {

// Exchanges pointers only; nothing is created or deleted, and equal positions leave the list as it
// was.
void swapEntries(CSObjectArray& list, int32_t i, int32_t j)
{
    CSObject* first = list.getAt(i);
    list.setAt(i, list.getAt(j));
    list.setAt(j, first);
}

} // namespace

uint32_t RDGridObjectDefinition::swapRows(int32_t i, int32_t j)
{
    swapEntries(m_rows, i, j);
    // A column lists its cells by row, so its entries i and j have to change places along with the
    // rows. The rows' own lists run by column and need no change, and the order of m_cells is left
    // alone.
    for (int32_t c = 0; c < getColumnGroupingCount(); ++c)
        getColumnGrouping(c)->swapCells(i, j);
    return renumberRows();
}

uint32_t RDGridObjectDefinition::swapColumns(int32_t i, int32_t j)
{
    swapEntries(m_columns, i, j);
    // Here the rows' lists are the ones ordered by column, so these are the lists that follow the
    // exchange.
    for (int32_t r = 0; r < getRowGroupingCount(); ++r)
        getRowGrouping(r)->swapCells(i, j);
    return renumberColumns();
}

// Turns rows into columns and columns into rows by building a replacement for each group. An error
// comes back with the grid partly converted, so the definition must then be discarded and not used
// further.
uint32_t RDGridObjectDefinition::pivot()
{
    std::vector<RDGridColumn*> oldColumns;
    oldColumns.reserve(static_cast<size_t>(m_columns.getSize()));
    for (int32_t c = 0; c < m_columns.getSize(); ++c)
        oldColumns.push_back(m_columns.column(c));
    // Empties the list without deleting the columns, which oldColumns still refers to; the list
    // then has room for the groups made from rows.
    m_columns.setSize(0);
    std::vector<RDGridRow*> oldRows;
    for (int32_t r = 0; r < m_rows.getSize(); ++r)
        oldRows.push_back(m_rows.row(r));
    // The replacements take the old groups over; the old ones then go.
    for (size_t r = 0; r < oldRows.size(); ++r) {
        // The call may set oldRows[r] to null once it has consumed the row, which is why the error
        // path looks at the pointer before dropping the first list entry.
        RDGridColumn* column = createColumnFrom(oldRows[r]);
        if (!column || !m_columns.add(column)) {
            delete column;
            // A row the kind consumed is gone from the list too.
            if (!oldRows[r])
                m_rows.removeAt(0);
            // The old columns go back to the list so that the definition,
            // which is now to be discarded, still owns them.
            for (RDGridColumn* oldColumn : oldColumns)
                if (!m_columns.add(oldColumn))
                    delete oldColumn;
            return ReportError(Status::MemoryFull);
        }
        column->setDefinition(this);
        // Earlier rows have already left the list, so row r stands at index 0. It is taken out
        // before its deletion to keep the list free of dead pointers.
        m_rows.removeAt(0);
        delete oldRows[r];
        oldRows[r] = nullptr;
    }
    for (size_t c = 0; c < oldColumns.size(); ++c) {
        // m_rows is empty at this point, so the rows added here keep the order of the old columns.
        RDGridRow* row = createRowFrom(oldColumns[c]);
        if (!row || !m_rows.add(row)) {
            delete row;
            // The columns not taken over stay owned until the definition goes.
            for (size_t rest = c; rest < oldColumns.size(); ++rest)
                delete oldColumns[rest];
            return ReportError(Status::MemoryFull);
        }
        row->setDefinition(this);
        delete oldColumns[c];
        oldColumns[c] = nullptr;
    }
    // The column-major list of the old grid becomes that of the new one.
    const int32_t a = countColumns();
    // After the exchange, a is the old number of rows and b the old number of columns. The size
    // test keeps the indices below inside the list; cells beyond a * b keep their places.
    const int32_t b = countRows();
    if (a > 0 && b > 0 && a * b <= m_cells.getSize()) {
        std::vector<CSObject*> old;
        old.reserve(static_cast<size_t>(m_cells.getSize()));
        for (int32_t i = 0; i < m_cells.getSize(); ++i)
            old.push_back(m_cells.getAt(i));
        // Reads from a copy because writing in place would overwrite cells still needed. With
        // three old rows and two old columns, a = 3 and b = 2, and the old indices end up in the
        // order 0, 3, 1, 4, 2, 5: new column 1, row 1 is place 3 and takes old place 1 * 3 + 1 =
        // 4.
        for (int32_t i = 0; i < a; ++i)
            for (int32_t j = 0; j < b; ++j)
                m_cells.setAt(i * b + j, old[static_cast<size_t>(j * a + i)]);
    }
    (void)renumberRows();
    (void)renumberColumns();
    (void)updateLayout();
    if (m_owner)
        m_owner->equaliseCellSizes();
    return 0;
}

// ---- summaries ----

int16_t RDGridObjectDefinition::getSummaryCount() const
{
    // The first cell speaks for the whole grid, which relies on the cells having the same
    // summaries in the same order.
    return m_cells.isEmpty() ? 0 : m_cells.cell(0)->getSummaryCount();
}

RDFieldDefinition* RDGridObjectDefinition::getSummaryField(int32_t i) const
{
    // Needs at least one cell. A loop bounded by getSummaryCount never gets here on an empty grid,
    // as the count is then 0.
    return m_cells.cell(0)->getSummaryField(i);
}

uint32_t RDGridObjectDefinition::removeSummary(int32_t i)
{
    for (int32_t c = 0; c < m_cells.getSize(); ++c) {
        RDGridCell* cell = m_cells.cell(c);
        // Cells with too few summaries are skipped, which lets addSummaryToCells use this to undo
        // an addition that reached only some of them.
        if (cell->getSummaryCount() > i)
            if (uint32_t status = cell->removeSummaryAt(i))
                return status;
    }
    return updateLayout();
}

uint32_t RDGridObjectDefinition::addSummaryToCells(RDFieldDefinition* field)
{
    // The count before the addition is also the index the new summary will have, which is what the
    // undo needs. If there were 2 and the third cell fails, the first two cells hold 3, and
    // removing index 2 restores them while cells with 2 are passed over.
    const int16_t before = getSummaryCount();
    const RDGridStyle* style = getStyle();
    for (int32_t c = 0; c < m_cells.getSize(); ++c) {
        RDGridCell* cell = m_cells.cell(c);
        const ObjectInGridFmtOptions* format = nullptr;
        // The format is looked up by the indices of row and column, so a cell lacking either one
        // gets a null format.
        if (style && cell->getRow() && cell->getColumn())
            format = RDGridStyle::getGridCellFormat(style->cellFormats, cell->getRow()->getIndex(),
                cell->getColumn()->getIndex());
        if (uint32_t status = cell->addSummary(field, format)) {
            (void)removeSummary(before);
            return status;
        }
    }
    return updateLayout();
}

bool RDGridObjectDefinition::findCellOfObject(const RDReportObject* object, RDGridRow*& row,
    RDGridColumn*& column) const
{
    // row and column are written only on a match, so after false they still hold the caller's
    // values.
    for (int32_t c = 0; c < m_cells.getSize(); ++c) {
        RDGridCell* cell = m_cells.cell(c);
        if (cell->containsSummaryObject(object)) {
            row = cell->getRow();
            column = cell->getColumn();
            return true;
        }
    }
    return false;
}

int32_t RDGridObjectDefinition::getRowHeadingWidth() const
{
    const int32_t dimensions = getRowDimensionCount();
    // Asks for the last dimension: 2 when there are three. With no dimensions it asks for 0, and
    // the range check below turns a position without a row into a width of 0.
    const int32_t position = getFirstRowOfDimension(dimensions == 0 ? 0 : dimensions - 1);
    if (position < 0 || position >= getRowGroupingCount())
        return 0;
    return getRowGrouping(position)->getTotalLabelAreaWidth();
}

bool RDGridObjectDefinition::findGroupOfHeadingField(const RDFieldDefinition* field, bool& isRow,
    int32_t& position) const
{
    // Rows are searched before columns, and the first match decides. isRow and position are set
    // only when true is returned.
    for (int32_t i = 0; i < getRowGroupingCount(); ++i) {
        const RDGridGroupCondition* condition = getRowGrouping(i)->getCondition();
        if (condition && condition->getHeadingField() == field) {
            isRow = true;
            position = i;
            return true;
        }
    }
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i) {
        const RDGridGroupCondition* condition = getColumnGrouping(i)->getCondition();
        if (condition && condition->getHeadingField() == field) {
            isRow = false;
            position = i;
            return true;
        }
    }
    return false;
}

bool RDGridObjectDefinition::hasSpecifiedOrderGrouping() const
{
    for (int32_t i = 0; i < getRowGroupingCount(); ++i)
        if (getRowGrouping(i)->isSpecifiedOrder())
            return true;
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i)
        if (getColumnGrouping(i)->isSpecifiedOrder())
            return true;
    return false;
}

void RDGridObjectDefinition::changeSummaryField(RDFieldDefinition* field, const RDReportObject* object)
{
    // The object belongs to one cell, but the change applies to the whole grid: its index in that
    // cell is found first and then used in the others, so that the cells keep matching summaries.
    int32_t index = -1;
    for (int32_t c = 0; c < m_cells.getSize() && index < 0; ++c) {
        const RDGridCell* cell = m_cells.cell(c);
        for (int32_t i = 0; i < cell->getSummaryCount(); ++i)
            if (cell->getSummaryObject(i) == object) {
                index = i;
                break;
            }
    }
    // An object that is no summary of this grid changes nothing.
    if (index < 0)
        return;
    for (int32_t c = 0; c < m_cells.getSize(); ++c) {
        RDGridCell* cell = m_cells.cell(c);
        // A missing summary object is skipped, and the status of showField is dropped, so one
        // refusal does not stop the remaining cells.
        if (index < cell->getSummaryCount())
            if (RDReportObject* summary = cell->getSummaryObject(index))
                (void)summary->showField(field);
    }
}

int32_t RDGridObjectDefinition::getColumnHeadingRowCount(bool withSummaryLabels) const
{
    // The labels of the summaries add one row at most, however many summaries there are.
    return countColumnLabelRows() + (withSummaryLabels && hasColumnSummaryLabels() ? 1 : 0);
}

int32_t RDGridObjectDefinition::getRowHeadingColumnCount(bool withSummaryLabels) const
{
    int32_t count = countRowLabelColumns() + (withSummaryLabels && hasRowSummaryLabels() ? 1 : 0);
    const RDGridStyle* style = getStyle();
    // The extra column for indented row labels does not depend on withSummaryLabels. It needs an
    // owner that reserves the grand total position and a style that indents and does not suppress
    // the column grand total. Two label columns with summary labels and this indent give 2 + 1 + 1
    // = 4.
    if (m_owner && m_owner->reservesGrandTotalPosition() && style && style->indentRowLabels
        && !style->isColumnGrandTotalSuppressed())
        ++count;
    return count;
}
