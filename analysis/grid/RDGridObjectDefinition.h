#pragma once
// The model behind one grid object (a cross-tab or an OLAP grid): it owns
// the rows, the columns and every cell, and keeps them consistent through
// insertion, removal, exchange and pivoting and when summaries are added to
// or removed from every cell. For each counted row and counted column there
// is one cell; the cross-tab kind keeps the cell list column-major (the
// cell of row r and column c at c x rows + r), which the pivot relies on.
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridFormats.h"
#include "analysis/grid/RDGridGroup.h"

#include <cstdint>

class RDGridOwner;
class RDGridStyle;

// Own their groups, deleting them from the last to the first.
class RDGridRowList : public CSObjectArray {
public:
    ~RDGridRowList() override;
    RDGridRow* row(int32_t index) const { return static_cast<RDGridRow*>(getAt(index)); }
};
class RDGridColumnList : public CSObjectArray {
public:
    ~RDGridColumnList() override;
    RDGridColumn* column(int32_t index) const { return static_cast<RDGridColumn*>(getAt(index)); }
};

class RDGridObjectDefinition : public CSObject {
public:
    RDGridObjectDefinition() = default;
    ~RDGridObjectDefinition() override;
    RDGridObjectDefinition(const RDGridObjectDefinition&) = delete;
    RDGridObjectDefinition& operator=(const RDGridObjectDefinition&) = delete;

    void addUse() { ++m_useCount; }
    // Deletes the definition at the last release.
    void release();
    RDGridOwner* getOwner() const { return m_owner; }
    void setOwner(RDGridOwner* owner) { m_owner = owner; }

    virtual RDGridStyle* getStyle() const = 0;
    // Every cell with more than i summaries loses summary i.
    [[nodiscard]] virtual uint32_t removeSummary(int32_t i);
    virtual int32_t countRowLabelColumns() const { return 0; }
    virtual int32_t countColumnLabelRows() const { return 0; }
    virtual bool hasColumnSummaryLabels() const { return false; }
    virtual bool hasRowSummaryLabels() const { return false; }
    virtual int32_t countColumns() const { return 0; }
    virtual int32_t countRows() const { return 0; }
    int16_t getRowGroupingCount() const { return static_cast<int16_t>(m_rows.getSize()); }
    int16_t getColumnGroupingCount() const { return static_cast<int16_t>(m_columns.getSize()); }
    RDGridRow* getRowGrouping(int32_t i) const { return m_rows.row(i); }
    RDGridColumn* getColumnGrouping(int32_t i) const { return m_columns.column(i); }
    [[nodiscard]] virtual uint32_t insertRow(int32_t position, RDGridRow* row);
    [[nodiscard]] virtual uint32_t insertColumn(int32_t position, RDGridColumn* column);
    // Exchanges rows and columns through the kinds' createRowFrom and
    // createColumnFrom; 14594 when one gives nothing.
    [[nodiscard]] virtual uint32_t pivot();
    // The kinds make a group that takes over the other one's cells, objects
    // and fields: the old group either lets go of them (releaseObjects) and
    // is deleted afterwards, or is deleted by the kind, which then clears
    // the pointer. The base can make none.
    virtual RDGridColumn* createColumnFrom(RDGridRow*&) { return nullptr; }
    virtual RDGridRow* createRowFrom(RDGridColumn*&) { return nullptr; }
    // The kinds make a cell of their own and hand it to insertCell; the
    // base makes none.
    [[nodiscard]] virtual uint32_t createCell(RDGridRow*, RDGridColumn*, RDGridCell*& cell, int32_t, int32_t)
    {
        cell = nullptr;
        return 0;
    }

    // One dimension of rows and of columns in the base; the OLAP kind has
    // more.
    virtual int32_t getFirstRowOfDimension(int32_t) const { return 0; }
    virtual int32_t getRowCountOfDimension(int32_t) const { return getRowGroupingCount(); }
    virtual int32_t getRowDimensionCount() const { return 1; }
    virtual int32_t getFirstColumnOfDimension(int32_t) const { return 0; }
    virtual int32_t getColumnCountOfDimension(int32_t) const { return getColumnGroupingCount(); }
    virtual int32_t getColumnDimensionCount() const { return 1; }
    // The total-label area width of the first row of the last dimension.
    virtual int32_t getRowHeadingWidth() const;

    // ---- groups ----
    [[nodiscard]] uint32_t addRow(RDGridRow* row);
    [[nodiscard]] uint32_t addColumn(RDGridColumn* column);
    [[nodiscard]] uint32_t removeRow(RDGridRow* row);
    [[nodiscard]] uint32_t removeColumn(RDGridColumn* column);
    [[nodiscard]] uint32_t removeRowAt(int32_t i) { return removeRow(getRowGrouping(i)); }
    [[nodiscard]] uint32_t removeColumnAt(int32_t i) { return removeColumn(getColumnGrouping(i)); }
    [[nodiscard]] uint32_t swapRows(int32_t i, int32_t j);
    [[nodiscard]] uint32_t swapColumns(int32_t i, int32_t j);
    [[nodiscard]] uint32_t renumberRows();
    [[nodiscard]] uint32_t renumberColumns();
    int32_t indexOfRow(const RDGridGroup* row) const { return m_rows.find(row); }
    int32_t indexOfColumn(const RDGridGroup* column) const { return m_columns.find(column); }
    RDGridRow* getLastRow() const;
    RDGridColumn* getLastColumn() const;
    int32_t getCountedRowNumber(const RDGridGroup* row) const;
    int32_t getCountedColumnNumber(const RDGridGroup* column) const;
    RDGridRow* getCountedRow(int32_t n) const;
    RDGridColumn* getCountedColumn(int32_t n) const;
    // The first row, then the first column, whose alias is `name` ignoring
    // case.
    RDGridGroup* findGroupByName(const CString& name) const;
    // The same, with the value type of the group's values: 11 (string) for
    // a specified order, else that of the condition's field (left alone
    // without one).
    RDGridGroup* findGroupByName(const CString& name, int32_t& valueType) const;
    // The legacy lists: cells, rows and columns, each of its own class;
    // then every group re-links its cells. The first failure is answered
    // with the lists as far as they were read.
    [[nodiscard]] uint32_t loadListsLegacy(CSArchive& archive);
    int32_t getColumnHeadingRowCount(bool withSummaryLabels) const;
    // With an indented row-label column when the grand totals hold
    // position 0 and are shown.
    int32_t getRowHeadingColumnCount(bool withSummaryLabels) const;
    const CString& getRowName(int32_t i) const { return getRowGrouping(i)->getAlias(); }
    const CString& getColumnName(int32_t i) const { return getColumnGrouping(i)->getAlias(); }
    // The first row, then the first column, whose condition's heading field
    // is `field`.
    bool findGroupOfHeadingField(const RDFieldDefinition* field, bool& isRow, int32_t& position) const;
    bool hasSpecifiedOrderGrouping() const;
    // Every cell's summary of the same index as `object` shows `field`.
    void changeSummaryField(RDFieldDefinition* field, const RDReportObject* object);
    // Appends a group read from a file, renumbering the list.
    [[nodiscard]] uint32_t appendLoadedRow(RDGridRow* row);
    [[nodiscard]] uint32_t appendLoadedColumn(RDGridColumn* column);

    // ---- cells ----
    // Takes the corner cell's summaries, joins the definition's list and the
    // row's and column's lists (appended at -1); deletes the cell on failure.
    [[nodiscard]] uint32_t insertCell(RDGridCell* cell, RDGridRow* row, RDGridColumn* column, int32_t rowPosition,
        int32_t columnPosition);
    const RDGridCellList& getCells() const { return m_cells; }
    int32_t getCellCount() const { return m_cells.getSize(); }
    RDGridCell* getCellAt(int32_t i) const { return m_cells.cell(i); }
    RDGridCell* getCell(int32_t r, int32_t c) const;
    RDGridCell* findCell(const RDGridRow* row, const RDGridColumn* column) const;
    RDGridCell* getCornerCell() const { return findCell(getLastRow(), getLastColumn()); }
    // Adds a cell read from a file to the definition's list (not the groups').
    [[nodiscard]] uint32_t appendLoadedCell(RDGridCell* cell);

    // ---- summaries ----
    int16_t getSummaryCount() const;
    RDFieldDefinition* getSummaryField(int32_t i) const;
    // Every cell takes the summary in its level's cell format; on a failure
    // the cells that took it lose it again.
    [[nodiscard]] uint32_t addSummaryToCells(RDFieldDefinition* field);
    bool findCellOfObject(const RDReportObject* object, RDGridRow*& row, RDGridColumn*& column) const;

protected:
    [[nodiscard]] uint32_t updateLayout();
    // Makes the cells of a new counted group, or removes it on failure.
    [[nodiscard]] uint32_t createCellsOfRow(RDGridRow* row, int32_t position);
    [[nodiscard]] uint32_t createCellsOfColumn(RDGridColumn* column, int32_t position);
    [[nodiscard]] uint32_t createLabels(RDGridGroup* group, const TextAndFieldLabelInGridFmtArray* formats,
        int32_t position);

    RDGridOwner* m_owner = nullptr;
    uint16_t m_useCount = 0;
    RDGridRowList m_rows;
    RDGridColumnList m_columns;
    RDGridCellList m_cells;
};
