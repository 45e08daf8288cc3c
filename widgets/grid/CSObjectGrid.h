#pragma once
// A table of object pointers addressed by row and column, whole rows and
// columns inserted and removed; the value grids that feed charts and maps
// keep their cells in one. The grid does not own the cells: removing a row
// or column never deletes the objects in it, only the row arrays the grid
// made. Every row is as long as the others, the column count. An index out
// of range is refused and changes nothing.
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class CSObjectGrid : public CSObject {
    DECLARE_DYNAMIC(CSObjectGrid)
public:
    // `rows` rows of `columns` empty cells; when memory runs out part-way
    // the grid keeps the whole rows made so far.
    CSObjectGrid(uint16_t rows, uint16_t columns);
    // Removes the rows from the last to the first.
    ~CSObjectGrid() override;
    CSObjectGrid(const CSObjectGrid&) = delete;
    CSObjectGrid& operator=(const CSObjectGrid&) = delete;

    // The cell's pointer; null for an empty cell or one outside the grid.
    virtual CSObject* getAt(uint16_t row, uint16_t column) const;
    // The cell takes `object`, the one it held left alone; false outside the grid.
    virtual bool setAt(CSObject* object, uint16_t row, uint16_t column);
    // A row of as many empty cells as row 0 has (none in a grid without
    // rows) at `row`, appended past the end; FALSE, nothing changed, when
    // memory runs out.
    virtual BOOL insertRow(uint16_t row);
    // An empty cell at `column` of every row, appended past the end; FALSE,
    // nothing changed, when memory runs out.
    virtual BOOL insertColumn(uint16_t column);
    // The row's array goes; its cells' objects stay.
    virtual void removeRow(uint16_t row);
    // The cell at `column` goes from every row; its objects stay.
    virtual void removeColumn(uint16_t column);
    virtual uint16_t getRowCount() const;
    virtual uint16_t getColumnCount() const;

private:
    CSObjectArray* rowAt(uint16_t row) const;

    CSObjectArray m_rows;
};
