/*
 * Holds the table as an array of row arrays, so a cell is reached by finding its row through rowAt
 * and then indexing in it. A null from rowAt means the row is out of range, which the cell methods
 * turn into a refusal. The column count is read from row 0 alone, so a change of columns has to
 * reach every row or none.
 */
#include "widgets/grid/CSObjectGrid.h"

#include <new>

IMPLEMENT_DYNAMIC(CSObjectGrid, CSObject)

namespace {

// A new row of `cells` empty cells; null when memory runs out.
CSObjectArray* objectGridRow(int32_t cells)
{
    auto* row = new (std::nothrow) CSObjectArray;
    // A row that cannot take its full length is deleted, so callers see a whole row or null.
    if (row && !row->setSize(cells)) {
        delete row;
        return nullptr;
    }
    return row;
}

} // namespace

CSObjectGrid::CSObjectGrid(uint16_t rows, uint16_t columns)
{
    for (uint16_t i = 0; i < rows; ++i) {
        CSObjectArray* row = objectGridRow(columns);
        if (!row)
            return;
        if (!m_rows.add(row)) {
            // The destructor finds only the rows held in m_rows, so one that was not added has to
            // go here.
            delete row;
            return;
        }
    }
}

CSObjectGrid::~CSObjectGrid()
{
    for (int32_t row = m_rows.getSize(); row > 0; --row)
        removeRow(static_cast<uint16_t>(row - 1));
}

CSObjectArray* CSObjectGrid::rowAt(uint16_t row) const
{
    return row < m_rows.getSize() ? static_cast<CSObjectArray*>(m_rows.getAt(row)) : nullptr;
}

CSObject* CSObjectGrid::getAt(uint16_t row, uint16_t column) const
{
    const CSObjectArray* cells = rowAt(row);
    return cells && column < cells->getSize() ? cells->getAt(column) : nullptr;
}

bool CSObjectGrid::setAt(CSObject* object, uint16_t row, uint16_t column)
{
    CSObjectArray* cells = rowAt(row);
    if (!cells || column >= cells->getSize())
        return false;
    cells->setAt(column, object);
    return true;
}

BOOL CSObjectGrid::insertRow(uint16_t row)
{
    CSObjectArray* cells = objectGridRow(getColumnCount());
    if (!cells)
        return FALSE;
    if (!m_rows.insertAt(cells, row)) {
        delete cells;
        return FALSE;
    }
    return TRUE;
}

BOOL CSObjectGrid::insertColumn(uint16_t column)
{
    for (int32_t row = 0; row < m_rows.getSize(); ++row) {
        if (rowAt(static_cast<uint16_t>(row))->insertAt(nullptr, column))
            continue;
        // Take the cells out of the rows done so far: the rows keep one length.
        for (int32_t done = 0; done < row; ++done) {
            CSObjectArray* cells = rowAt(static_cast<uint16_t>(done));
            // An insertion past the end was appended, so there the last cell goes: in rows of 4
            // grown to 5, column 2 removes cell 2 and column 9 removes cell 4.
            cells->removeAt(column < cells->getSize() - 1 ? column : cells->getSize() - 1);
        }
        return FALSE;
    }
    return TRUE;
}

void CSObjectGrid::removeRow(uint16_t row)
{
    CSObjectArray* cells = rowAt(row);
    if (!cells)
        return;
    // Out of the table first, so that m_rows never holds a deleted row.
    m_rows.removeAt(row);
    delete cells;
}

void CSObjectGrid::removeColumn(uint16_t column)
{
    if (column >= getColumnCount())
        return;
    for (int32_t row = 0; row < m_rows.getSize(); ++row)
        rowAt(static_cast<uint16_t>(row))->removeAt(column);
}

uint16_t CSObjectGrid::getRowCount() const
{
    return static_cast<uint16_t>(m_rows.getSize());
}

uint16_t CSObjectGrid::getColumnCount() const
{
    const CSObjectArray* first = rowAt(0);
    return first ? static_cast<uint16_t>(first->getSize()) : 0;
}
